// The team store against plain file work on the same bytes, in one run on
// the same disk:
//   BM_SeasonTotals/162        load_total_data over a 162-game team file;
//   BM_PlainRead/4715          the same file read start to end, a record per read;
//   BM_PlainRead/65536         the same, in 64 KiB reads;
//   BM_LoadSave/0              load_data + save_data of that team (a stored
//                              date), without the flush to disk;
//   BM_LoadSave/1              the same with every flush the program does;
//   BM_PlainWriteFlushRename/1 one write of a file of the team file's size,
//                              fsync, rename over another;
//   BM_PlainWriteFlushRename/2 the same for two such files, as a load + save
//                              writes two (the working copy and the team file);
//   BM_PeakMemory/10, /1000    the most heap the store holds at once during
//                              totals and load + save of 10 and 1000 games,
//                              and the growth of the process's peak RSS.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/page_loads.h"
#include "heap_count.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/atomic_file.h"
#include "store/record.h"
#include "store/snapshot.h"

using namespace dugout;

namespace {

// A league folder on the benchmark's disk with one team of `games` games,
// each a record of 15 players.
class League {
 public:
  explicit League(int games) {
    char pattern[] = "/tmp/dugout-bench-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    reset_globals();
    name_copy(context.team_index[0], "SOX");
    std::FILE* index = std::fopen("index.sta", "wb");
    for (auto& slot : context.team_index) std::fwrite(slot, 1, kNameSize, index);
    std::fclose(index);
    std::FILE* team = std::fopen("team00.sta", "wb");
    RecordBytes record;
    for (int g = 0; g < games; ++g) {
      for (int r = 0; r < kRows; ++r) {
        char player[32];
        std::snprintf(player, sizeof player, "PLAYER%d", r);
        name_copy(current_page.name[r], r < 15 ? player : "*");
        name_copy(current_page.position[r], r < 15 ? "CF" : "*");
        for (int c = 0; c < kStats; ++c) current_page.data[c][r] = r < 15 ? static_cast<float>((g + r + c) % 5) : 0.0f;
      }
      char date[kNameSize] = {};
      char typed[32];
      std::snprintf(typed, sizeof typed, "%d/%d/93", 1 + g % 12, 1 + g / 12);
      name_copy(date, typed);
      page_as_new_record(date, current_page, record);
      std::fwrite(record.data(), 1, record.size(), team);
    }
    std::fclose(team);
    std::fclose(std::fopen("tempd.sta", "ab"));
    name_copy(context.team_name, "SOX");
    name_copy(context.enter_date, "6/1/93");  // a stored date: each save replaces it in place
  }
  ~League() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  std::size_t team_bytes() const { return std::filesystem::file_size(path_ + "/team00.sta"); }

 private:
  std::string path_;
  std::filesystem::path previous_;
};

void BM_SeasonTotals(benchmark::State& state) {
  League league(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    name_copy(context.team_name, "SOX");
    load_total_data();
    benchmark::DoNotOptimize(current_page.data);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * league.team_bytes()));
}
BENCHMARK(BM_SeasonTotals)->Arg(162)->Unit(benchmark::kMicrosecond);

void BM_PlainRead(benchmark::State& state) {
  League league(162);
  std::vector<unsigned char> buffer(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const int fd = ::open("team00.sta", O_RDONLY);
    long long sum = 0;
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) sum += buffer[0];
    ::close(fd);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * league.team_bytes()));
}
BENCHMARK(BM_PlainRead)->Arg(4715)->Arg(65536)->Unit(benchmark::kMicrosecond);

void BM_LoadSave(benchmark::State& state) {
  League league(162);
  const bool before = set_flush_to_disk(state.range(0) != 0);
  for (auto _ : state) {
    load_data();
    current_page.data[0][0] += 1;
    save_data();
  }
  set_flush_to_disk(before);
}
BENCHMARK(BM_LoadSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlainWriteFlushRename(benchmark::State& state) {
  League league(162);
  const std::vector<char> bytes(league.team_bytes(), 'x');
  for (auto _ : state) {
    for (int file = 0; file < state.range(0); ++file) {
      const std::string temp = "plain" + std::to_string(file) + ".tmp";
      const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
      ::fsync(fd);
      ::close(fd);
      ::rename(temp.c_str(), ("plain" + std::to_string(file) + ".sta").c_str());
    }
  }
}
BENCHMARK(BM_PlainWriteFlushRename)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

long peak_rss_kib() {
  rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_PeakMemory(benchmark::State& state) {
  League league(static_cast<int>(state.range(0)));
  const bool before = set_flush_to_disk(false);
  long long heap = 0;
  long rss_growth = 0;
  for (auto _ : state) {
    const long rss_before = peak_rss_kib();
    heap_count::restart_peak();
    const long long base = heap_count::in_use();
    name_copy(context.team_name, "SOX");
    load_total_data();
    load_data();
    save_data();
    heap = heap_count::peak() - base;
    rss_growth = peak_rss_kib() - rss_before;
  }
  set_flush_to_disk(before);
  state.counters["team_file_KiB"] = static_cast<double>(league.team_bytes()) / 1024.0;
  state.counters["heap_peak_bytes"] = static_cast<double>(heap);
  state.counters["maxrss_growth_KiB"] = static_cast<double>(rss_growth);
}
// The bigger league runs second: a store that held a file whole would
// raise the peak RSS there, where the smaller one could not.
BENCHMARK(BM_PeakMemory)->Arg(10)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
