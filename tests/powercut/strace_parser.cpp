/*
 * Replays a trace line by line against a running picture of the folder and records each change as
 * a file op. Parser::line joins calls that were split over two lines and passes each whole call to
 * handle, which picks a handler by the call's name. A handler returns true when the call concerns
 * the folder, which puts it in the list of calls, and false when it does not; refuse throws.
 * Changes go through emit, which updates the folder state and places the op. Lines must come in
 * trace order, as open descriptors, the working directory and the inode numbers all follow from
 * earlier lines.
 */
#include "powercut/strace_parser.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "powercut/strace_calls.h"

namespace dugout::powercut {
namespace {

// The call as a report shows it: strings by their length only.
std::string shortened(const Call& call) {
  std::string out = call.name + "(";
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    if (i > 0) out += ", ";
    const std::string& arg = call.args[i];
    if (!arg.empty() && arg[0] == '"') {
      const StringArg s = string_arg(arg);
      // The length 1 is needed: a plain "\0" would make an empty string, and a search for no
      // characters finds nothing. A string of up to 40 bytes without a zero byte is shown as it
      // is, any other by its size.
      const bool printable = s.bytes.size() <= 40 && s.bytes.find_first_of(std::string("\0", 1)) == std::string::npos;
      out += printable ? "\"" + s.bytes + "\"" : "<" + std::to_string(s.bytes.size()) + " bytes>";
    } else if (arg.find('<') != std::string::npos) {
      const FdArg fd = fd_arg(arg);
      out += (fd.fd == kAtFdcwd ? std::string("AT_FDCWD") : std::to_string(fd.fd)) + "<" +
             std::filesystem::path(fd.path).filename().string() + ">";
    } else {
      out += arg;
    }
  }
  return out + ") = " + std::to_string(call.result);
}

// Calls that make links, folders or devices: refused when a path of theirs
// (a descriptor argument's index and the path argument's) is in the folder.
struct PathCall {
  const char* name;
  // A descriptor index of -1 means the path is relative to the working directory.
  std::vector<std::pair<int, std::size_t>> paths;
};
// For symlink and symlinkat only the new name is checked, since the other string is just the text
// stored in the link.
const std::vector<PathCall> kPathCalls = {
    {"mkdir", {{-1, 0}}},      {"rmdir", {{-1, 0}}},      {"link", {{-1, 0}, {-1, 1}}}, {"symlink", {{-1, 1}}},
    {"mknod", {{-1, 0}}},      {"mkdirat", {{0, 1}}},     {"linkat", {{0, 1}, {2, 3}}}, {"symlinkat", {{1, 2}}},
    {"mknodat", {{0, 1}}},     {"openat2", {{0, 1}}},
};

// A descriptor open on the folder itself or on one of its files.
struct OpenFile {
  bool is_folder = false;
  // Stays -1 for the folder itself.
  int inode = -1;
  // Where the next plain read or write starts. Descriptors made by dup point to the same OpenFile
  // and so move together, while two opens of one file each have their own.
  std::uint64_t position = 0;
  bool append = false;
};

class Parser {
 public:
  // Inode numbers of new files go on after those of the start: with one file there, numbered 0,
  // the first file created gets 1.
  Parser(const std::string& folder, const StartingFolder& start)
      : folder_(folder), cwd_(folder), state_(start), next_inode_(static_cast<int>(start.inode_names.size())) {
    // The folder's path spelled the way -xx prints it, lower-case digits included, so that
    // mentions_folder can search the raw text of a call.
    std::ostringstream hex;
    for (unsigned char c : folder) hex << "\\x" << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
    folder_hex_ = hex.str();
  }

  void line(const std::string& raw) {
    std::string text = raw;
    std::string pid;
    // With -f a line starts with the task's number. A line without one keeps an empty pid, which
    // then serves as a task like the others.
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits > 0 && digits < text.size() && text[digits] == ' ') {
      pid = text.substr(0, digits);
      text = text.substr(text.find_first_not_of(' ', digits));
    }
    if (text.starts_with("+++") || text.starts_with("---")) return;
    // A call another thread interrupted shows in two lines, its start and
    // its end. Its effect is placed at its end, except a flush's: that only
    // covers what was done when it started.
    const std::string unfinished = " <unfinished ...>";
    if (text.ends_with(unfinished)) {
      // The count of ops so far is kept with the text, since a flush has to be placed by its
      // start.
      unfinished_[pid] = {text.substr(0, text.size() - unfinished.size()), recording_.ops.size()};
      return;
    }
    sync_at_ = recording_.ops.size();
    if (text.starts_with("<... ")) {
      const std::size_t resumed = text.find(" resumed>");
      const auto started = unfinished_.find(pid);
      if (resumed == std::string::npos || started == unfinished_.end())
        throw TraceError("unreadable line: " + text.substr(0, 120));
      // The 9 is the length of " resumed>". The start "write(3<...>, ..., 3" and the rest ") = 2"
      // give one whole call again.
      text = started->second.text + text.substr(resumed + 9);
      sync_at_ = started->second.ops_before;
      // Removed before the call is handled, so that emit does not shift the entry of the very call
      // it is placing.
      unfinished_.erase(started);
    }
    Call call;
    // Any other line is a call; one not read could hide a change of the folder.
    if (!parse_call(text, call)) throw TraceError("unreadable line: " + text.substr(0, 120));
    if (call.name == "clone" || call.name == "clone3" || call.name == "fork" || call.name == "vfork")
      note_new_task(call);
    // A call that does not concern the folder leaves no mark, and its task may then be any
    // process.
    if (!handle(call)) return;
    // Threads share the descriptors and the calls of one program; another
    // process would need a table of its own, which this reader does not keep.
    if (processes_.count(pid))
      throw TraceError("a second process works in the league folder: " + shortened(call));
    // Remembered for the case that the line of the clone which made this task comes later in the
    // trace than the task's own calls.
    folder_tasks_.insert(pid);
    recording_.calls.push_back(shortened(call));
  }

  Recording finish() { return std::move(recording_); }

 private:
  enum class Where { Folder, Inside, Elsewhere };
  struct Place {
    Where where = Where::Elsewhere;
    std::string name;
  };

  // Works on the text of the path alone and does not look at the disk. "." from "/league dir"
  // normalizes to "/league dir/", loses the slash at its end and is then the folder itself.
  Place place_of(const std::string& base, const std::string& path) const {
    namespace fs = std::filesystem;
    const fs::path full = (path.starts_with("/") ? fs::path(path) : fs::path(base) / path).lexically_normal();
    std::string text = full.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    if (text == folder_) return {Where::Folder, ""};
    // The slash keeps a neighbour whose name merely begins like the folder's, such as "/league
    // dir2", from counting as inside.
    if (text.starts_with(folder_ + "/")) {
      const std::string rest = text.substr(folder_.size() + 1);
      if (rest.find('/') != std::string::npos) throw TraceError("a path below the league folder: " + text);
      return {Where::Inside, rest};
    }
    return {};
  }

  // The path argument `at` of a call, relative to the descriptor argument
  // `dir_at` (-1: relative to the working directory).
  Place path_place(const Call& call, std::size_t at, int dir_at = -1) const {
    std::string base = cwd_;
    if (dir_at >= 0) {
      const FdArg dir = fd_arg(call.args.at(static_cast<std::size_t>(dir_at)));
      // strace's own path for the directory is preferred; cwd_ serves when AT_FDCWD comes without
      // one. An absolute path argument ignores the base altogether.
      if (dir.fd == kAtFdcwd && !dir.path.empty()) base = dir.path;
      else if (dir.fd != kAtFdcwd) base = dir.path;
    }
    return place_of(base, string_arg(call.args.at(at)).bytes);
  }

  // Null means a descriptor on something outside the folder. One that strace places in the folder
  // but that no earlier line opened throws, because its position and append flag would be unknown.
  std::shared_ptr<OpenFile> open_file(const Call& call, std::size_t at) {
    const FdArg fd = fd_arg(call.args.at(at));
    const auto found = fds_.find(fd.fd);
    if (found != fds_.end()) return found->second;
    // With "/" as the base, names that are no paths, such as a pipe's, fall outside the folder
    // instead of being taken relative to it.
    if (!fd.path.empty() && place_of("/", fd.path).where != Where::Elsewhere)
      throw TraceError("a descriptor on the league folder opened unseen: " + shortened(call));
    return nullptr;
  }

  void emit(FileOp op) {
    // line() adds the call to the list only after its handler returns, so the present size is the
    // index the call will have.
    op.call = recording_.calls.size();
    // Keeps inode_of and size_of right for the handlers of later lines.
    state_.apply(op);
    const bool flush = op.kind == FileOp::Kind::SyncFile || op.kind == FileOp::Kind::SyncDir;
    // Ops since the start of the flush go after it, a call that ended later.
    const std::size_t at = flush ? sync_at_++ : recording_.ops.size();
    // Calls still running started after the ops before them, this one too.
    for (auto& [pid, call] : unfinished_)
      if (call.ops_before >= at && at < recording_.ops.size()) ++call.ops_before;
    recording_.ops.insert(recording_.ops.begin() + static_cast<std::ptrdiff_t>(at), std::move(op));
  }

  // A task made without CLONE_FILES is a process of its own.
  void note_new_task(const Call& call) {
    // A failed clone made no task.
    if (call.result <= 0) return;
    const bool thread = call.text.find("CLONE_FILES") != std::string::npos;
    if (thread) return;
    const std::string child = std::to_string(call.result);
    // The child may run before its parent's clone returns, so its work can already have been read.
    // line() checks the other order, through processes_.
    if (folder_tasks_.count(child)) throw TraceError("a second process worked in the league folder: " + call.name);
    processes_.insert(child);
  }

  // AT_FDCWD carries the working directory (the folder) as its path, also
  // when the call's path is absolute and elsewhere: it is left out here.
  bool mentions_folder(const Call& call) const {
    std::string text = call.text;
    // The path is escaped and holds no ">", so the next one closes it.
    for (std::size_t at; (at = text.find("AT_FDCWD<")) != std::string::npos;) {
      const std::size_t end = text.find('>', at);
      text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
    // A search in the raw text needs no knowledge of where a call keeps its paths. It also finds
    // the folder as the beginning of a longer path, which leans towards refusing.
    return text.find(folder_hex_) != std::string::npos;
  }

  // Being noreturn, it lets a handler carry on below the check, and lets handle end with it,
  // without a return.
  [[noreturn]] void refuse(const Call& call) const {
    throw TraceError("a call on the league folder that the crash model has no op for: " + shortened(call));
  }

  bool handle_open(const Call& call, int dir_at, std::size_t path_at, const std::string& flags) {
    const Place place = path_place(call, path_at, dir_at);
    if (place.where == Where::Elsewhere) return false;
    // A failed call changed nothing but still counts as one on the folder; the other handlers do
    // the same.
    if (call.result < 0) return true;
    auto file = std::make_shared<OpenFile>();
    if (place.where == Where::Folder || flags.find("O_DIRECTORY") != std::string::npos) {
      // O_DIRECTORY on a name inside the folder means a sub-folder.
      if (place.where != Where::Folder) refuse(call);
      file->is_folder = true;
    } else {
      if (flags.find("O_TMPFILE") != std::string::npos) refuse(call);
      const bool writes = flags.find("O_WRONLY") != std::string::npos || flags.find("O_RDWR") != std::string::npos;
      file->inode = state_.inode_of(place.name);
      // The open succeeded, so without O_CREAT the file must have been there, and the state no
      // longer agrees with the trace.
      if (file->inode < 0) {
        if (flags.find("O_CREAT") == std::string::npos)
          throw TraceError("a file opened that the folder did not hold: " + shortened(call));
        file->inode = next_inode_++;
        // Only a file new to the state gets a create op; O_CREAT on one that exists makes none.
        emit(create_op(place.name, file->inode));
      } else if (writes && flags.find("O_TRUNC") != std::string::npos && state_.size_of(file->inode) > 0) {
        // Emptying a file of no bytes changes nothing, so it gets no op.
        emit(set_size_op(file->inode, 0));
      }
      file->append = flags.find("O_APPEND") != std::string::npos;
    }
    // Replaces whatever an earlier use of the same number left here.
    fds_[call.result] = file;
    return true;
  }

  bool handle_write(const Call& call, bool at_offset) {
    const auto file = open_file(call, 0);
    if (!file) return false;
    if (file->is_folder) refuse(call);
    if (call.result <= 0) return true;
    const StringArg data = string_arg(call.args.at(1));
    const auto written = static_cast<std::size_t>(call.result);
    // What counts is the bytes written, not those asked for: a string cut short will do if it
    // still holds all of them.
    if (data.bytes.size() < written) throw TraceError("strace shortened the bytes of " + shortened(call));
    std::uint64_t offset = at_offset ? std::stoull(call.args.at(3)) : file->position;
    // The end is taken from the state, as another descriptor may have made the file longer since.
    // After an append to 3 bytes the offset is 3, and one byte written leaves the position at 4.
    if (!at_offset && file->append) offset = state_.size_of(file->inode);
    emit(write_op(file->inode, offset, data.bytes.substr(0, written)));
    if (!at_offset) file->position = offset + written;
    return true;
  }

  bool handle_sync(const Call& call) {
    const auto file = open_file(call, 0);
    if (!file) return false;
    // A failed flush promises nothing, so no op may claim that the earlier ones are durable.
    if (call.result != 0) return true;
    if (file->is_folder) emit(sync_dir_op());
    else emit(sync_file_op(file->inode));
    return true;
  }

  // There is no op for a flush of everything, so it becomes one of the folder and one of each
  // inode numbered so far, those whose names are gone included.
  bool handle_sync_all(const Call& call) {
    if (call.result != 0) return false;
    emit(sync_dir_op());
    for (int inode = 0; inode < next_inode_; ++inode) emit(sync_file_op(inode));
    return true;
  }

  bool handle_rename(const Call& call, int from_dir, std::size_t from_at, int to_dir, std::size_t to_at) {
    const Place from = path_place(call, from_at, from_dir);
    const Place to = path_place(call, to_at, to_dir);
    if (from.where == Where::Elsewhere && to.where == Where::Elsewhere) return false;
    if (call.result != 0) return true;
    // A file that crosses the folder's border has no op: one moved in would bring bytes the trace
    // never showed.
    if (from.where != Where::Inside || to.where != Where::Inside) refuse(call);
    // Only renameat2 has a fifth argument. RENAME_NOREPLACE passes, since a call that succeeded
    // with it replaced nothing and equals a plain rename.
    if (call.args.size() > 4 && call.args[4].find("RENAME_EXCHANGE") != std::string::npos) refuse(call);
    if (call.args.size() > 4 && call.args[4].find("RENAME_WHITEOUT") != std::string::npos) refuse(call);
    emit(rename_op(from.name, to.name));
    return true;
  }

  bool handle_unlink(const Call& call, int dir_at, std::size_t path_at) {
    const Place place = path_place(call, path_at, dir_at);
    if (place.where == Where::Elsewhere) return false;
    if (call.result != 0) return true;
    // With AT_REMOVEDIR the call removes a sub-folder, not a file.
    if (place.where != Where::Inside ||
        (call.args.size() > 2 && call.args[2].find("AT_REMOVEDIR") != std::string::npos))
      refuse(call);
    emit(unlink_op(place.name));
    return true;
  }

  // Takes its target one of two ways: ftruncate gives `file` and an empty place, truncate a null
  // `file` and the place of its path.
  bool handle_truncate(const Call& call, const std::shared_ptr<OpenFile>& file, const Place& place) {
    if (!file && place.where == Where::Elsewhere) return false;
    if (call.result != 0) return true;
    if ((file && file->is_folder) || place.where == Where::Folder) refuse(call);
    const int inode = file ? file->inode : state_.inode_of(place.name);
    emit(set_size_op(inode, std::stoull(call.args.at(1))));
    return true;
  }

  bool handle_dup(const Call& call) {
    const auto file = open_file(call, 0);
    if (!file) return false;
    // The search also matches F_DUPFD_CLOEXEC. Other fcntl commands count as calls on the folder
    // but open nothing.
    if (call.name == "fcntl" && call.args.at(1).find("F_DUPFD") == std::string::npos) return true;
    if (call.result >= 0) fds_[call.result] = file;
    return true;
  }

  bool handle_position(const Call& call) {
    const auto file = open_file(call, 0);
    if (!file) return false;
    if (call.result < 0) return true;
    // lseek returns the new position itself, a read the number of bytes to move on by.
    if (call.name == "lseek") file->position = static_cast<std::uint64_t>(call.result);
    else file->position += static_cast<std::uint64_t>(call.result);
    return true;
  }

  // Calls that change no file: let pass when they name the folder.
  static bool changes_nothing(const std::string& name) {
    // Modes, owners and times appear in no op, so the calls that set them may pass. pread64
    // belongs here and not in handle_position because it leaves the position alone, and
    // sync_file_range passes without counting as a flush.
    static const std::set<std::string> names = {
        "fstat",  "newfstatat", "stat",      "lstat",    "statx",      "access",      "faccessat",  "faccessat2",
        "flock",  "fchmod",     "fchmodat",  "chmod",    "fchown",     "fchownat",    "getdents64", "getdents",
        "readlink", "readlinkat", "ioctl",   "fadvise64", "fstatfs",   "statfs",      "pread64",    "preadv",
        "preadv2", "inotify_add_watch", "poll", "ppoll", "select", "pselect6", "epoll_ctl", "fgetxattr",
        "getxattr", "lgetxattr", "flistxattr", "listxattr", "utimensat", "sync_file_range", "getcwd"};
    return names.count(name) > 0;
  }

  // The order matters: calls with a handler come first, then those that are refused by their
  // paths, and last the rule for every other name, which refuses a call that mentions the folder
  // unless changes_nothing lists it.
  bool handle(const Call& call) {
    const std::string& n = call.name;
    if (n == "openat") return handle_open(call, 0, 1, call.args.at(2));
    if (n == "open") return handle_open(call, -1, 0, call.args.at(1));
    if (n == "creat") return handle_open(call, -1, 0, "O_WRONLY|O_CREAT|O_TRUNC");
    if (n == "write") return handle_write(call, false);
    if (n == "pwrite64") return handle_write(call, true);
    if (n == "fsync" || n == "fdatasync") return handle_sync(call);
    if (n == "sync") return handle_sync_all(call);
    // A syncfs counts only through a descriptor known to be on the folder or in it, and is then
    // treated like a sync.
    if (n == "syncfs") return open_file(call, 0) ? handle_sync_all(call) : false;
    if (n == "rename") return handle_rename(call, -1, 0, -1, 1);
    if (n == "renameat" || n == "renameat2") return handle_rename(call, 0, 1, 2, 3);
    if (n == "unlink") return handle_unlink(call, -1, 0);
    if (n == "unlinkat") return handle_unlink(call, 0, 1);
    if (n == "ftruncate") return handle_truncate(call, open_file(call, 0), {});
    if (n == "truncate") return handle_truncate(call, nullptr, path_place(call, 0));
    if (n == "dup" || n == "dup2" || n == "dup3" || n == "fcntl") return handle_dup(call);
    if (n == "read" || n == "readv" || n == "lseek") return handle_position(call);
    if (n == "close") {
      // Looked up before the number is forgotten, as the result depends on it.
      const auto file = open_file(call, 0);
      fds_.erase(fd_arg(call.args.at(0)).fd);
      return file != nullptr;
    }
    if (n == "chdir" && call.result == 0) {
      // An absolute argument replaces the old directory, a relative one is added to it.
      cwd_ = std::filesystem::path(cwd_) / string_arg(call.args.at(0)).bytes;
      cwd_ = std::filesystem::path(cwd_).lexically_normal().string();
      return false;
    }
    if (n == "fchdir" && call.result == 0) {
      cwd_ = fd_arg(call.args.at(0)).path;
      return false;
    }
    if (n == "mmap") {
      if (call.args.size() < 5 || !open_file(call, 4)) return false;
      // Writes through such a mapping reach the file without any call that a trace could show. A
      // private one never changes the file.
      if (call.args[2].find("PROT_WRITE") != std::string::npos && call.args[3].find("MAP_SHARED") != std::string::npos)
        refuse(call);
      return true;
    }
    for (const PathCall& path_call : kPathCalls) {
      if (n != path_call.name) continue;
      // The result is not looked at, so a failed call of these is refused too.
      for (const auto& [dir_at, path_at] : path_call.paths)
        if (path_at < call.args.size() && path_place(call, path_at, dir_at).where != Where::Elsewhere) refuse(call);
      return false;
    }
    if (!mentions_folder(call)) return false;
    if (changes_nothing(n)) return false;
    refuse(call);
  }

  std::string folder_;
  std::string folder_hex_;
  std::string cwd_;
  FolderState state_;
  int next_inode_;
  // One table for all tasks, which holds only because a second process in the folder is refused.
  std::map<long, std::shared_ptr<OpenFile>> fds_;
  struct Unfinished {
    std::string text;
    std::size_t ops_before;  // the ops recorded when the call started
  };
  std::map<std::string, Unfinished> unfinished_;
  std::size_t sync_at_ = 0;  // where a flush of the current call goes among the ops
  // Tasks that have a descriptor table of their own; none of them may work in the folder.
  std::set<std::string> processes_;
  std::set<std::string> folder_tasks_;
  Recording recording_;
};

}  // namespace

Recording parse_strace(const std::string& text, const std::string& folder, const StartingFolder& start) {
  Parser parser(folder, start);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) parser.line(line);
  return parser.finish();
}

}  // namespace dugout::powercut
