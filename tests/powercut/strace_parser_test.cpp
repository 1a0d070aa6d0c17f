// The reading of strace's lines, on lines written here: the calls of a save
// become its ops, and every call that would change the folder in a way the
// crash model has no op for is refused.
#include "powercut/strace_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dugout::powercut {
namespace {

// The blank in the name makes each test show that paths are not split at blanks.
constexpr char kFolder[] = "/league dir";

// A string as strace -xx prints it.
std::string hex(const std::string& bytes) {
  // Every byte is escaped, letters too, as -xx does; the parser looks for the folder in this very
  // spelling.
  static const char digits[] = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : bytes) out += std::string("\\x") + digits[c >> 4] + digits[c & 15];
  return out + "\"";
}
// A descriptor as strace -yy -xx prints it.
std::string fd(int number, const std::string& path) {
  const std::string quoted = hex(path);
  // The path between the angle brackets is escaped like a string but has no quotes, so they are
  // cut off.
  return std::to_string(number) + "<" + quoted.substr(1, quoted.size() - 2) + ">";
}
// The "0" that fd() puts in front is dropped, which leaves the bracketed path to follow AT_FDCWD.
std::string cwd() { return "AT_FDCWD" + fd(0, kFolder).substr(1); }
std::string in_folder(int number, const std::string& name) { return fd(number, std::string(kFolder) + "/" + name); }

// All lines belong to one task. With the default image the file already there has inode 0, so the
// first one created gets 1.
Recording parse(const std::vector<std::string>& lines, const FolderImage& files = {{"team00.sta", "old"}}) {
  std::string text;
  for (const std::string& line : lines) text += "4242  " + line + "\n";
  return parse_strace(text, kFolder, starting_folder(files));
}

// One whole save, from the removal of a leftover to the flush of the folder. Descriptor 3 is used
// twice, first for the new file and after the close for the folder, so the last fsync comes out
// right only if the close was followed.
TEST(StraceParser, SaveBecomesItsOps) {
  const Recording recording = parse({
      "unlink(" + hex("team00.sta.tmp") + ") = -1 ENOENT (No such file or directory)",
      "openat(" + cwd() + ", " + hex("team00.sta.tmp") + ", O_WRONLY|O_CREAT|O_EXCL|O_CLOEXEC, 0666) = " +
          in_folder(3, "team00.sta.tmp"),
      "openat(" + cwd() + ", " + hex("/usr/share/x") + ", O_RDONLY) = " + fd(4, "/usr/share/x"),
      "write(" + in_folder(3, "team00.sta.tmp") + ", " + hex("new") + ", 3) = 3",
      "write(" + in_folder(3, "team00.sta.tmp") + ", " + hex("er!") + ", 3 <unfinished ...>",
      "<... write resumed>) = 2",
      "fsync(" + in_folder(3, "team00.sta.tmp") + ") = 0",
      "close(" + in_folder(3, "team00.sta.tmp") + ") = 0",
      "rename(" + hex("team00.sta.tmp") + ", " + hex("team00.sta") + ") = 0",
      "openat(" + cwd() + ", " + hex(".") + ", O_RDONLY|O_CLOEXEC|O_DIRECTORY) = " + fd(3, kFolder),
      "fsync(" + fd(3, kFolder) + ") = 0",
      "--- SIGCHLD {si_signo=SIGCHLD} ---",
  });
  std::vector<std::string> ops;
  for (const FileOp& op : recording.ops) ops.push_back(describe(op));
  const std::vector<std::string> want = {"create team00.sta.tmp (inode 1)", "write 3 bytes at 0 (inode 1)",
                                         "write 2 bytes at 3 (inode 1)",     "fsync (inode 1)",
                                         "rename team00.sta.tmp -> team00.sta", "fsync of the folder"};
  EXPECT_EQ(ops, want);
  // Three bytes were handed over and two written, so the op holds two. The second write starts at
  // 3, where the first one ended.
  EXPECT_EQ(recording.ops[2].bytes, "er");
  // Unlink, open, two writes, fsync, close, rename, open and fsync make nine. The write split over
  // two lines counts once.
  EXPECT_EQ(recording.calls.size(), 9u) << "the failed unlink counts, the file elsewhere does not";
}

// The size goes from 3 to 4 with the append, to 1 with the ftruncate and to 9 with two bytes
// written at 7. The last open therefore finds something to empty and gives an op, while the first
// open gives none.
TEST(StraceParser, AppendsAndTruncationsFollowTheFile) {
  const Recording recording = parse({
      "openat(" + cwd() + ", " + hex("team00.sta") + ", O_WRONLY|O_APPEND) = " + in_folder(3, "team00.sta"),
      "write(" + in_folder(3, "team00.sta") + ", " + hex("+") + ", 1) = 1",
      "ftruncate(" + in_folder(3, "team00.sta") + ", 1) = 0",
      "pwrite64(" + in_folder(3, "team00.sta") + ", " + hex("ab") + ", 2, 7) = 2",
      "openat(" + cwd() + ", " + hex("team00.sta") + ", O_WRONLY|O_TRUNC) = " + in_folder(4, "team00.sta"),
  });
  // Stops the test here if the count is wrong, since the lines below index into the ops.
  ASSERT_EQ(recording.ops.size(), 4u);
  EXPECT_EQ(recording.ops[0].offset, 3u) << "an append goes to the end of the 3 bytes there";
  EXPECT_EQ(recording.ops[1].kind, FileOp::Kind::SetSize);
  EXPECT_EQ(recording.ops[2].offset, 7u);
  EXPECT_EQ(recording.ops[3].kind, FileOp::Kind::SetSize);
  EXPECT_EQ(recording.ops[3].offset, 0u);
}

// Lines of two tasks, each "tid  call".
Recording parse_tasks(const std::vector<std::pair<int, std::string>>& lines) {
  std::string text;
  for (const auto& [tid, line] : lines) text += std::to_string(tid) + "  " + line + "\n";
  return parse_strace(text, kFolder, starting_folder({{"team00.sta", "old"}, {"team01.sta", "old"}}));
}

// The flush starts when no op is recorded yet, and the rename comes while it runs. Placed by its
// end, the flush would make the rename durable, which the kernel never promised; placed by its
// start, it goes before it.
TEST(StraceParser, FlushOfOneThreadCoversOnlyWhatWasDoneWhenItStarted) {
  // CLONE_FILES is what makes task 8 a thread here. Without it the rename below would be refused
  // as the work of a second process.
  const std::string thread = "clone3({flags=CLONE_VM|CLONE_FS|CLONE_FILES|CLONE_SIGHAND|CLONE_THREAD, exit_signal=0}"
                             " => {parent_tid=[8]}, 88) = 8";
  const Recording recording = parse_tasks({
      {7, thread},
      {7, "openat(" + cwd() + ", " + hex(".") + ", O_RDONLY|O_DIRECTORY) = " + fd(3, kFolder)},
      {7, "fsync(" + fd(3, kFolder) + " <unfinished ...>"},
      {8, "rename(" + hex("team01.sta") + ", " + hex("team02.sta") + ") = 0"},
      {7, "<... fsync resumed>) = 0"},
      {8, "unlink(" + hex("team00.sta") + ") = 0"},
  });
  std::vector<std::string> ops;
  for (const FileOp& op : recording.ops) ops.push_back(describe(op));
  const std::vector<std::string> want = {"fsync of the folder", "rename team01.sta -> team02.sta", "unlink team00.sta"};
  EXPECT_EQ(ops, want);
}

// Two flushes of two threads overlap, the first ending first: the second
// still covers the write made before it began, and follows it.
TEST(StraceParser, OverlappingFlushesKeepTheirPlaces) {
  const std::string index = in_folder(4, "index.sta.tmp");
  // The folder's flush starts after one op and the file's after two. When the first ends it goes
  // in at 1 and moves the write to 2, so the second must move from 2 to 3 to stay behind the
  // write.
  const Recording recording = parse_tasks({
      {7, "openat(" + cwd() + ", " + hex(".") + ", O_RDONLY|O_DIRECTORY) = " + fd(3, kFolder)},
      {8, "openat(" + cwd() + ", " + hex("index.sta.tmp") + ", O_WRONLY|O_CREAT|O_EXCL, 0666) = " + index},
      {7, "fsync(" + fd(3, kFolder) + " <unfinished ...>"},
      {8, "write(" + index + ", " + hex("abc") + ", 3) = 3"},
      {8, "fsync(" + index + " <unfinished ...>"},
      {7, "<... fsync resumed>) = 0"},
      {8, "<... fsync resumed>) = 0"},
  });
  std::vector<std::string> ops;
  for (const FileOp& op : recording.ops) ops.push_back(describe(op));
  const std::vector<std::string> want = {"create index.sta.tmp (inode 2)", "fsync of the folder",
                                         "write 3 bytes at 0 (inode 2)", "fsync (inode 2)"};
  EXPECT_EQ(ops, want);
}

// strace lines up the results of short lines, a resumed call's end among
// them: the open and the flush below must both count.
TEST(StraceParser, ResultLinedUpWithBlanksIsRead) {
  // If the padded end of the first open were missed, the read would throw, as its descriptor would
  // count as opened unseen. The flush at the end is split and padded in the same way.
  const Recording recording = parse_tasks({
      {7, "openat(" + cwd() + ", " + hex("team00.sta") + ", O_RDONLY <unfinished ...>"},
      {8, "getpid()                          = 8"},
      {7, "<... openat resumed>)             = " + in_folder(4, "team00.sta")},
      {7, "read(" + in_folder(4, "team00.sta") + ", " + hex("old") + ", 65536) = 3"},
      {7, "openat(" + cwd() + ", " + hex(".") + ", O_RDONLY|O_DIRECTORY) = " + fd(3, kFolder)},
      {7, "unlink(" + hex("team01.sta") + ") = 0"},
      {7, "fsync(" + fd(3, kFolder) + " <unfinished ...>"},
      {7, "<... fsync resumed>)              = 0"},
  });
  std::vector<std::string> ops;
  for (const FileOp& op : recording.ops) ops.push_back(describe(op));
  const std::vector<std::string> want = {"unlink team01.sta", "fsync of the folder"};
  EXPECT_EQ(ops, want);
  // Two opens, a read, an unlink and a flush; getpid does not concern the folder.
  EXPECT_EQ(recording.calls.size(), 5u);
}

TEST(StraceParser, UnreadableLineIsRefused) {
  // This has a name and parentheses but no " = ", so it is no whole call. Passing over it could
  // hide a removal.
  EXPECT_THROW(parse({"unlink(" + hex("team00.sta") + ") <garbled> 0"}), TraceError);
  // A call that never returns shows "?" as its result and is still a whole call; the line with
  // plus signs is no call and is skipped.
  EXPECT_NO_THROW(parse({"exit_group(0)                     = ?", "+++ exited with 0 +++"}));
}

TEST(StraceParser, SecondProcessInTheFolderIsRefused) {
  // The flags lack CLONE_FILES, so task 9 is a process with its own descriptors, known as such
  // before its unlink is read.
  EXPECT_THROW(parse_tasks({
                   {7, "clone(child_stack=NULL, flags=CLONE_CHILD_CLEARTID|CLONE_CHILD_SETTID|SIGCHLD) = 9"},
                   {9, "unlink(" + hex("team00.sta") + ") = 0"},
               }),
               TraceError);
  // The same two lines the other way round, as happens when the child runs before the parent's
  // clone returns. Here it is the clone's line that throws.
  EXPECT_THROW(parse_tasks({
                   {9, "unlink(" + hex("team00.sta") + ") = 0"},
                   {7, "clone(child_stack=NULL, flags=CLONE_CHILD_CLEARTID|CLONE_CHILD_SETTID|SIGCHLD) = 9"},
               }),
               TraceError);
}

TEST(StraceParser, CallsTheModelCannotShowAreRefused) {
  // Opening the file first makes descriptor 3 known, so that a case using it is refused for the
  // call that follows and not for a descriptor opened unseen.
  const std::string open_team = "openat(" + cwd() + ", " + hex("team00.sta") + ", O_RDWR) = " + in_folder(3, "team00.sta");
  struct Case {
    const char* what;
    std::vector<std::string> lines;
  };
  // The cases reach different checks. The link and the sub-folder are refused by their paths, and
  // the vectored write and the kernel copy because they mention the folder and nothing lists them
  // as harmless. The shortened write has 2 bytes to show for the 9 it reports, and the last open
  // succeeds on a name the folder never had, without O_CREAT.
  const Case cases[] = {
      {"a hard link", {"link(" + hex("team00.sta") + ", " + hex("copy.sta") + ") = 0"}},
      {"a sub-folder", {"mkdirat(" + cwd() + ", " + hex("old") + ", 0777) = 0"}},
      {"a vectored write", {open_team, "writev(" + in_folder(3, "team00.sta") + ", [{iov_base=" + hex("x") +
                                           ", iov_len=1}], 1) = 1"}},
      {"a write through a descriptor opened unseen", {"write(" + in_folder(5, "team00.sta") + ", " + hex("x") + ", 1) = 1"}},
      {"a shared writable mapping", {open_team, "mmap(NULL, 4096, PROT_READ|PROT_WRITE, MAP_SHARED, " +
                                                    in_folder(3, "team00.sta") + ", 0) = 0x7f0000000000"}},
      {"an exchange of two names",
       {"renameat2(" + cwd() + ", " + hex("team00.sta") + ", " + cwd() + ", " + hex("index.sta") + ", RENAME_EXCHANGE) = 0"}},
      {"a file moved in from elsewhere", {"rename(" + hex("/tmp/x") + ", " + hex("team00.sta") + ") = 0"}},
      {"bytes strace shortened", {open_team, "write(" + in_folder(3, "team00.sta") + ", " + hex("ab") + "..., 9) = 9"}},
      {"a copy inside the kernel", {open_team, "copy_file_range(" + in_folder(3, "team00.sta") + ", NULL, 4, NULL, 9, 0) = 9"}},
      {"a file opened that the folder did not hold", {"openat(" + cwd() + ", " + hex("ghost.sta") + ", O_RDONLY) = 3"}},
  };
  for (const Case& c : cases) {
    // Puts the name of the case into a failure message, which would otherwise give the same line
    // for all of them.
    SCOPED_TRACE(c.what);
    EXPECT_THROW(parse(c.lines), TraceError);
  }
}

}  // namespace
}  // namespace dugout::powercut
