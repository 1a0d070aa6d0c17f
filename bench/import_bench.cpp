// dugout-import of the real 1993 season (the season folder's games.csv:
// 31,570 lines, 14 teams) into a fresh folder, against writing the same
// files plainly, in one run on the same disk:
//   BM_ImportRealSeason       the whole process, started and waited for, as
//                             a user runs it; its peak RSS as a counter;
//   BM_PlainWriteOfTheFiles   the index and the 14 team files that import
//                             writes, each by one write, fsync and rename;
//   BM_PlainWriteAndFolderFlush  the same with the folder flushed after each
//                             rename, as every save of the store does;
//   BM_ImportHeap/1, /2       the most heap the import holds at once, run in
//                             this process on the season and on two seasons
//                             (the second a year later), against the size of
//                             the largest team file it writes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "heap_count.h"
#include "import_tool/import_run.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder next to the build, on the disk the league would be on.
std::string fresh_folder() {
  static int count = 0;
  const fs::path folder = fs::current_path() / ("import-bench-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
  fs::remove_all(folder);
  fs::create_directory(folder);
  return folder.string();
}

// Runs dugout-import to its end; its exit status and peak RSS in KiB.
int run_import_process(const std::string& folder, long* peak_rss_kib) {
  dugout::Child import({DUGOUT_IMPORT_BINARY, "-C", folder, DUGOUT_SEASON_CSV}, {"", RLIM_INFINITY, true});
  import.close_input();
  const int status = import.wait_exit(std::chrono::minutes(5));
  *peak_rss_kib = import.usage().ru_maxrss;
  return status;
}

// The files an import of the season writes, read once.
const std::map<std::string, std::string>& imported_files() {
  static const std::map<std::string, std::string> files = [] {
    const std::string folder = fresh_folder();
    long rss = 0;
    if (run_import_process(folder, &rss) != 0) std::abort();
    std::map<std::string, std::string> bytes;
    for (const auto& entry : fs::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream all;
      all << in.rdbuf();
      bytes[entry.path().filename().string()] = all.str();
    }
    fs::remove_all(folder);
    return bytes;
  }();
  return files;
}

void BM_ImportRealSeason(benchmark::State& state) {
  long rss = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string folder = fresh_folder();
    state.ResumeTiming();
    if (run_import_process(folder, &rss) != 0) state.SkipWithError("dugout-import failed");
    state.PauseTiming();
    fs::remove_all(folder);
    state.ResumeTiming();
  }
  state.counters["peak_rss_kib"] = static_cast<double>(rss);
}
BENCHMARK(BM_ImportRealSeason)->Unit(benchmark::kMillisecond)->UseRealTime();

void plain_write(const std::string& folder, bool flush_folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  for (const auto& [name, bytes] : imported_files()) {
    const std::string target = folder + "/" + name, temp = target + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
      std::abort();
    ::close(fd);
    if (::rename(temp.c_str(), target.c_str()) != 0) std::abort();
    if (flush_folder) ::fsync(dir);
  }
  ::close(dir);
}

void BM_PlainWrite(benchmark::State& state, bool flush_folder) {
  imported_files();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string folder = fresh_folder();
    state.ResumeTiming();
    plain_write(folder, flush_folder);
    state.PauseTiming();
    fs::remove_all(folder);
    state.ResumeTiming();
  }
  std::size_t bytes = 0;
  for (const auto& file : imported_files()) bytes += file.second.size();
  state.counters["files"] = static_cast<double>(imported_files().size());
  state.counters["bytes"] = static_cast<double>(bytes);
}
void BM_PlainWriteOfTheFiles(benchmark::State& state) { BM_PlainWrite(state, false); }
void BM_PlainWriteAndFolderFlush(benchmark::State& state) { BM_PlainWrite(state, true); }
BENCHMARK(BM_PlainWriteOfTheFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWriteAndFolderFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

// The season's lines, `seasons` times over, each time a year later: its
// dates and its game ids.
std::string seasons_input(int seasons) {
  std::ifstream in(DUGOUT_SEASON_CSV, std::ios::binary);
  std::string header, line, out;
  std::getline(in, header);
  out = header + "\n";
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  for (int s = 0; s < seasons; ++s)
    for (const std::string& l : lines) {
      const std::size_t year = l.find("/93,");
      std::string moved = l.substr(0, year) + "/" + std::to_string(93 + s) + l.substr(year + 3);
      // The game id, the last field (CHN199304050), a year later too.
      moved.replace(moved.rfind(',') + 4, 4, std::to_string(1993 + s));
      out += moved + "\n";
    }
  return out;
}

void BM_ImportHeap(benchmark::State& state) {
  const std::string input_folder = fresh_folder();
  const std::string input = input_folder + "/in.csv";
  std::ofstream(input, std::ios::binary) << seasons_input(static_cast<int>(state.range(0)));
  long long peak = 0;
  std::size_t largest = 0;
  for (auto _ : state) {
    const std::string folder = fresh_folder();
    const long long before = heap_count::in_use();
    heap_count::restart_peak();
    std::string out, err;
    const fs::path here = fs::current_path();
    dugout::ProgressLine progress(2, false);
    // -C moves this process into the folder; it comes back before the folder goes.
    if (dugout::run_import({"-C", folder, input}, out, err, progress) != 0) state.SkipWithError(err.c_str());
    fs::current_path(here);
    peak = heap_count::peak() - before;
    for (const auto& entry : fs::directory_iterator(folder))
      largest = std::max(largest, static_cast<std::size_t>(entry.file_size()));
    fs::remove_all(folder);
  }
  fs::remove_all(input_folder);
  state.counters["heap_peak_bytes"] = static_cast<double>(peak);
  state.counters["largest_team_file_bytes"] = static_cast<double>(largest);
  state.counters["input_bytes"] = static_cast<double>(fs::file_size(DUGOUT_SEASON_CSV) * static_cast<std::size_t>(state.range(0)));
}
BENCHMARK(BM_ImportHeap)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
