// League leaders against a plain read of the same files.
//
// A league of 20 teams, each with G games on file (every game a 4715-byte
// record of 14 players of a 45-man roster), is read two ways:
//   BM_LeagueLeaders  the whole league_sort: season totals of every team and
//                     the 100-row merge, as the Leader Menu runs it;
//   BM_PlainRead      the same 20 files read start to end in 4715-byte
//                     records with fread, touching every record;
//   BM_SeasonTotalsOnly  the 20 season totals without the merge.
// The second argument is the line-up: 0 = kept (twelve players keep their
// rows from game to game, two rows go to bench players, as a scorekeeper
// entering a batting order leaves it), 1 = shuffled (every player's row
// changes every game: the worst case for the season fold's name lookup).
// Counters: bytes read per run, the process's peak resident memory after the
// runs (ru_maxrss), to show that it does not grow with G, and the size of
// the merge buffer.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "dialogs/page_loads.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "screens/league_leaders.h"
#include "reports/league_merge.h"

using namespace dugout;

namespace {

constexpr int kTeams = 20;
constexpr int kRoster = 45;
constexpr int kPlayersPerGame = 14;
constexpr std::size_t kRecordBytes = 4715;
constexpr std::size_t kRowBytes = 94;

void put_field(unsigned char* at, const std::string& text) {
  std::memset(at, 0, kNameSize);
  std::memcpy(at, text.data(), std::min(text.size(), std::size_t{kNameSize - 1}));
}

void put_float(unsigned char* at, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// Small deterministic generator, so that every run reads the same league.
struct Lcg {
  std::uint32_t state;
  std::uint32_t next() { return state = state * 1664525u + 1013904223u; }
  int below(int n) { return static_cast<int>((next() >> 8) % static_cast<std::uint32_t>(n)); }
};

std::string team_label(int t) { return "TEAM" + std::to_string(t); }

enum Lineup { kKept = 0, kShuffled = 1 };

// The roster number of the player in row r of a game.
int player_in_row(int r, Lineup lineup, Lcg& rng, int first) {
  if (lineup == kShuffled) return (first + r * 3) % kRoster;  // 14 distinct players
  if (r < 12) return r;
  return r == 12 ? 12 + rng.below(16) : 28 + rng.below(17);
}

void write_team(const std::string& path, int t, int games, Lineup lineup) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  Lcg rng{static_cast<std::uint32_t>(t * 7919 + 1)};
  std::vector<unsigned char> record(kRecordBytes);
  for (int g = 0; g < games; ++g) {
    std::fill(record.begin(), record.end(), 0);
    put_field(record.data(), std::to_string(g / 31 % 12 + 1) + "/" + std::to_string(g % 31 + 1) + "/" +
                                  std::to_string(93 + g / 372));
    const int first = rng.below(kRoster);
    for (int r = 0; r < 50; ++r) {
      unsigned char* row = record.data() + kNameSize + kRowBytes * static_cast<std::size_t>(r);
      if (r >= kPlayersPerGame) {
        put_field(row, "*");
        put_field(row + kNameSize, "*");
        continue;
      }
      const int player = player_in_row(r, lineup, rng, first);
      put_field(row, "P" + std::to_string(t) + "X" + std::to_string(player));
      put_field(row + kNameSize, player % 5 == 0 ? "P" : "SS");
      float v[kStats] = {};
      v[kAtBats] = static_cast<float>(rng.below(6));
      v[kHits] = static_cast<float>(rng.below(static_cast<int>(v[kAtBats]) + 1));
      v[kHomeRuns] = static_cast<float>(rng.below(2));
      if (v[kAtBats] != 0) v[kAverage] = batting_average(v[kHits], v[kAtBats]);
      if (player % 5 == 0) {
        v[kEarnedRuns] = static_cast<float>(rng.below(4));
        v[kInnings] = static_cast<float>(rng.below(8) + 1);
        v[kEra] = earned_run_average(v[kEarnedRuns], v[kInnings]);
      }
      for (int c = 0; c < kStats; ++c) put_float(row + 2 * kNameSize + 4 * static_cast<std::size_t>(c), v[c]);
    }
    if (std::fwrite(record.data(), 1, kRecordBytes, file) != kRecordBytes) std::abort();
  }
  if (std::fclose(file) != 0) std::abort();
}

// One league folder per game count, made once and kept for the whole run.
class League {
 public:
  League(int games, Lineup lineup) : games_(games), lineup_(lineup) {
    dir_ = std::filesystem::temp_directory_path() / ("dugout-bench-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(games) + "-" + std::to_string(lineup));
    std::filesystem::create_directories(dir_);
    for (int t = 0; t < kTeams; ++t) {
      char file[16];
      std::snprintf(file, sizeof file, "team%02d.sta", t);
      write_team((dir_ / file).string(), t, games, lineup);
    }
  }
  ~League() { std::filesystem::remove_all(dir_); }
  const std::filesystem::path& dir() const { return dir_; }
  bool is(int games, Lineup lineup) const { return games_ == games && lineup_ == lineup; }

 private:
  int games_;
  Lineup lineup_;
  std::filesystem::path dir_;
};

League& league(const benchmark::State& state) {
  const int games = static_cast<int>(state.range(0));
  const auto lineup = static_cast<Lineup>(state.range(1));
  static std::vector<std::unique_ptr<League>> leagues;
  for (auto& l : leagues)
    if (l->is(games, lineup)) return *l;
  leagues.push_back(std::make_unique<League>(games, lineup));
  return *leagues.back();
}

long peak_rss_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void enter(const League& l) {
  std::filesystem::current_path(l.dir());
  reset_globals();
  for (int t = 0; t < kTeams; ++t) name_copy(context.team_index[t], team_label(t));
  console_init(std::make_unique<ScriptedTerminal>(""));
}

void BM_LeagueLeaders(benchmark::State& state) {
  const int games = static_cast<int>(state.range(0));
  enter(league(state));
  for (auto _ : state) {
    flags.flag_list = 0;
    flags.flag_sort = kHits;
    league_sort();
    benchmark::DoNotOptimize(current_page.data[kHits][0]);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kTeams * games *
                          static_cast<std::int64_t>(kRecordBytes));
  state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
  state.counters["buffer_bytes"] = static_cast<double>(sizeof(LeagueBuffer));
}

// The season totals of the 20 teams alone, without the merge: what
// league_sort costs above this is its own share.
void BM_SeasonTotalsOnly(benchmark::State& state) {
  enter(league(state));
  for (auto _ : state) {
    for (int t = 0; t < kTeams; ++t) {
      name_copy(context.team_name, team_label(t));
      load_total_data();
    }
    benchmark::DoNotOptimize(current_page.data[kHits][0]);
  }
}

void BM_PlainRead(benchmark::State& state) {
  const int games = static_cast<int>(state.range(0));
  enter(league(state));
  std::vector<unsigned char> record(kRecordBytes);
  for (auto _ : state) {
    unsigned sum = 0;
    for (int t = 0; t < kTeams; ++t) {
      char file[16];
      std::snprintf(file, sizeof file, "team%02d.sta", t);
      std::FILE* f = std::fopen(file, "rb");
      if (!f) std::abort();
      while (std::fread(record.data(), 1, kRecordBytes, f) == kRecordBytes) sum += record[kNameSize + 1];
      std::fclose(f);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kTeams * games *
                          static_cast<std::int64_t>(kRecordBytes));
  state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}

// Plain read and league leaders of one league run next to each other.
void league_args(benchmark::internal::Benchmark* b) {
  for (int lineup : {kKept, kShuffled})
    for (int games : {10, 162, 1000}) b->Args({games, lineup});
}
BENCHMARK(BM_PlainRead)->Apply(league_args)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeagueLeaders)->Apply(league_args)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeasonTotalsOnly)->Apply(league_args)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
