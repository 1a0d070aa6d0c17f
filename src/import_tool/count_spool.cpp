#include "import_tool/count_spool.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>

#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "base/utf8.h"

namespace dugout {

namespace {

constexpr char kSpoolMessage[] = "Can't write the import's temporary file.\n";

// Where the lines wait: TMPDIR, or /tmp without it.
std::string spool_folder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

// What the messages call it.
std::string spool_name() {
  return "the import's temporary file in " + printable_input(spool_folder()) +
         (std::getenv("TMPDIR") && *std::getenv("TMPDIR") ? " (TMPDIR)" : " (TMPDIR is not set)");
}

// A file without a name in the temporary folder: nothing is left behind.
FileDescriptor unnamed_file() {
  const std::string dir = spool_folder();
  FileDescriptor file = open_file(dir, O_TMPFILE | O_RDWR, 0600);
  if (file.is_open()) return file;
  // A file system without O_TMPFILE: a named file, unlinked at once.
  std::string pattern = dir + "/dugout-import-XXXXXX";
  FileDescriptor named(::mkostemp(pattern.data(), O_CLOEXEC));
  if (named.is_open()) ::unlink(pattern.c_str());
  return named;
}

}  // namespace

void CountSpool::write_block(Team& team) {
  if (!file_.is_open()) file_ = unnamed_file();
  if (!file_.is_open()) fail_on_errno(kSpoolMessage, "make", spool_name());
  // Blocks go one after another: reads never move the file's position.
  const std::size_t bytes = kBlockLines * sizeof(SpooledLine);
  if (!write_all(file_.get(), team.open.get(), bytes)) fail_on_errno(kSpoolMessage, "write", spool_name());
  team.blocks.push_back(end_);
  end_ += bytes;
  team.filled = 0;
}

void CountSpool::add_filling(std::size_t team, const SpooledLine& line) {
  if (team >= teams_.size()) teams_.resize(team + 1);
  Team& spooled = teams_[team];
  if (!spooled.open) spooled.open.reset(new SpooledLine[kBlockLines]);
  spooled.open[spooled.filled++] = line;
  if (spooled.filled == kBlockLines) write_block(spooled);
}

void CountSpool::read_team(std::size_t team,
                           const std::function<void(std::span<const SpooledLine>)>& visit) const {
  if (team >= teams_.size()) return;
  const Team& spooled = teams_[team];
  // The full blocks come back a few lines at a time: teams are read side
  // by side, and a block's room taken and given back by each would be
  // memory mapped and unmapped again, which stops every thread.
  constexpr std::size_t kReadLines = 512;
  std::array<SpooledLine, kReadLines> lines;
  for (const std::uint64_t block : spooled.blocks)
    for (std::size_t from = 0; from < kBlockLines; from += kReadLines) {
      if (!read_all_at(file_.get(), lines.data(), sizeof lines, block + from * sizeof(SpooledLine)))
        fail_on_errno("Can't read the import's temporary file.\n", "read", spool_name());
      visit(lines);
    }
  visit({spooled.open.get(), spooled.filled});
}

}  // namespace dugout
