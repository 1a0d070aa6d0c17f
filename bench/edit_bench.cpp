// dugout-edit of one line of the real 1993 season, against writing the one
// file it changes plainly, in one run on the same disk:
//   BM_EditOneLineOfTheSeason  the whole process, started and waited for, as
//                              a user runs it: `set BRAVES 4/6/93 NIXON H=..`
//                              (the count changes every time), which
//                              rewrites team00.sta, 162 games;
//   BM_PlainWriteOfTheFile     the same bytes written by one write, fsync,
//                              rename and folder fsync, as the edit flushes
//                              the file and then the folder once;
//   BM_PlainWriteByAProcess    the same, the bytes read and written by a
//                              process of their own (dd conv=fsync), the
//                              rename and folder fsync here: a whole-process
//                              write of the file beside the edit's.
// Run with --benchmark_enable_random_interleaving=true, so that a busy
// moment of the machine falls on all of them alike.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

int run_quietly(const std::vector<std::string>& argv) {
  dugout::Child child(argv, {"", RLIM_INFINITY, true});
  child.close_input();
  return child.wait_exit(std::chrono::minutes(5));
}

// The season imported once into a folder next to the build, on the disk
// the league would be on.
const std::string& season_folder() {
  static const std::string folder = [] {
    const fs::path path = fs::current_path() / ("edit-bench-" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directory(path);
    if (run_quietly({DUGOUT_IMPORT_BINARY, "-C", path.string(), DUGOUT_SEASON_CSV}) != 0) std::abort();
    std::atexit([] { fs::remove_all(season_folder()); });
    return path.string();
  }();
  return folder;
}

void BM_EditOneLineOfTheSeason(benchmark::State& state) {
  const std::string& folder = season_folder();
  int hits = 0;
  for (auto _ : state) {
    hits = (hits + 1) % 5;
    if (run_quietly({DUGOUT_EDIT_BINARY, "-C", folder, "set", "BRAVES", "4/6/93", "NIXON", "H=" + std::to_string(hits)}) != 0)
      state.SkipWithError("dugout-edit failed");
  }
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(folder + "/team00.sta"));
}
BENCHMARK(BM_EditOneLineOfTheSeason)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainWriteOfTheFile(benchmark::State& state) {
  const std::string& folder = season_folder();
  std::ifstream in(folder + "/team00.sta", std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  const std::string bytes = all.str();
  const std::string target = folder + "/plain.sta", temp = target + ".tmp";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
      std::abort();
    ::close(fd);
    if (::rename(temp.c_str(), target.c_str()) != 0 || ::fsync(dir) != 0) std::abort();
  }
  ::close(dir);
  fs::remove(target);
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PlainWriteOfTheFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainWriteByAProcess(benchmark::State& state) {
  const std::string& folder = season_folder();
  const std::string source = folder + "/team00.sta", target = folder + "/plain.sta", temp = target + ".tmp";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  for (auto _ : state) {
    if (run_quietly({"/bin/dd", "if=" + source, "of=" + temp, "bs=1M", "conv=fsync", "status=none"}) != 0)
      state.SkipWithError("dd failed");
    if (::rename(temp.c_str(), target.c_str()) != 0 || ::fsync(dir) != 0) std::abort();
  }
  ::close(dir);
  fs::remove(target);
}
BENCHMARK(BM_PlainWriteByAProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
