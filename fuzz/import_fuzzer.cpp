// Any bytes as the input of dugout-import, over a small league with games
// (and a hostile name and a NaN count), in each of its three modes. An
// input it refuses must leave every file as it was; an input it takes must
// leave whole files, the slots in use together from slot 0 with their
// data files, and nothing behind.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz_folder.h"
#include "import_tool/import_run.h"
#include "league_check.h"
#include "league_preset.h"

using namespace dugout;

namespace {

std::string read_whole(const char* file) {
  std::string bytes;
  if (FILE* in = std::fopen(file, "rb")) {
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, got);
    std::fclose(in);
  }
  return bytes;
}

std::map<std::string, std::string> league_bytes() {
  std::map<std::string, std::string> files;
  for (const char* file : {"index.sta", "team00.sta", "team01.sta", "team02.sta", "team03.sta", "tempd.sta"})
    if (has_file(file)) files[file] = read_whole(file);
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 1 || size > 64 * 1024) return -1;
  enter_empty_league();
  write_preset_league();
  const auto before = league_bytes();

  // The input is read from a file in memory, outside the league's folder.
  const int input = ::memfd_create("import-input", MFD_CLOEXEC);
  if (input < 0 || ::write(input, bytes + 1, size - 1) != static_cast<ssize_t>(size - 1)) std::abort();
  ::lseek(input, 0, SEEK_SET);
  const char* modes[] = {"--add", "--replace", "--dry-run"};
  std::vector<std::string> args = {"/proc/self/fd/" + std::to_string(input)};
  if (bytes[0] % 4 < 3) args.insert(args.begin(), modes[bytes[0] % 4]);

  std::string out, err;
  ProgressLine progress(2, false);
  const int status = run_import(args, out, err, progress);
  ::close(input);

  if (status != 0 || bytes[0] % 4 == 2) {
    if (league_bytes() != before) std::abort();  // refused or a dry run: nothing changed
  } else {
    if (!league_fault().empty()) std::abort();
  }
  if (!foreign_files().empty()) std::abort();
  return 0;
}
