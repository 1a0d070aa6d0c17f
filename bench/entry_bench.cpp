// Saving a game line against a plain write of the same bytes.
//
// A team with 162 games on file (every game a 4715-byte record of 15
// players) takes one more hitting line for one of its stored dates:
//   BM_SaveToUpdateMenu  from the Enter that ends the save answer to the
//                        moment the redrawn Update Menu is handed to the
//                        terminal: add the line, rebuild the team file from
//                        the working copy, flush it to disk, rename it, and
//                        draw the menu;
//   BM_SaveDataAlone     save_data by itself on the same team, the store's
//                        share of the above;
//   BM_PlainWriteFlushRename/0  writing a file of the same size in one go,
//                        flushing it to disk and renaming it over another;
//   BM_PlainWriteFlushRename/1  the same and then the directory flushed.
// All run in one program on the same disk so the ratios are meaningful.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "console/console.h"
#include "dialogs/page_loads.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "shell/menus.h"
#include "store/index.h"
#include "store/record.h"
#include "store/snapshot.h"

using namespace dugout;

namespace {

constexpr int kGames = 162;
constexpr int kPlayers = 15;
using Clock = std::chrono::steady_clock;

// A league folder in the temporary directory, the working directory while
// the benchmark runs.
class League {
 public:
  League() {
    char pattern[] = "/tmp/dugout-entry-bench-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~League() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  static void write(const char* file, const std::string& bytes) {
    std::FILE* f = std::fopen(file, "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) std::abort();
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

std::string game_date(int game) {
  return std::to_string(4 + game / 28) + "/" + std::to_string(1 + game % 28) + "/93";
}

// 162 records of 15 players each; SMITH plays every game.
std::string season_bytes() {
  std::string bytes;
  for (int game = 0; game < kGames; ++game) {
    char date[kNameSize] = {};
    name_copy(date, game_date(game));
    for (int r = 0; r < kRows; ++r) {
      const bool used = r < kPlayers;
      name_copy(current_page.name[r], used ? (r == 0 ? std::string("SMITH") : "PLAYER" + std::to_string(r)) : "*");
      name_copy(current_page.position[r], used ? "SS" : "*");
      for (int c = 0; c < kStats; ++c) current_page.data[c][r] = used ? static_cast<float>((game + c) % 5) : 0.0f;
    }
    RecordBytes out;
    page_as_new_record(date, current_page, out);
    bytes.append(reinterpret_cast<const char*>(out.data()), out.size());
  }
  return bytes;
}

// Keys from a script; notes the time when the key at `mark` is handed out
// and the time of the first screen shown after it.
class TimedTerminal : public Terminal {
 public:
  TimedTerminal(std::string keys, std::size_t mark) : keys_(std::move(keys)), mark_(mark) {}
  void show(const Screen& screen, int, int) override {
    if (!marked_ || shown_) return;
    shown_at_ = Clock::now();
    shown_ = true;
    menu_row_ = screen.text(8, 24, 31);
  }
  int read_key() override {
    if (next_ >= keys_.size()) return kKeyEnd;
    const char key = keys_[next_++];
    if (next_ == mark_) {
      marked_at_ = Clock::now();
      marked_ = true;
    }
    return key == '\n' ? kKeyEnter : static_cast<unsigned char>(key);
  }
  bool measured() const { return shown_; }
  double seconds() const { return std::chrono::duration<double>(shown_at_ - marked_at_).count(); }
  const std::string& menu_row() const { return menu_row_; }

 private:
  std::string keys_;
  std::size_t mark_;
  std::size_t next_ = 0;
  bool marked_ = false;
  bool shown_ = false;
  Clock::time_point marked_at_, shown_at_;
  std::string menu_row_;
};

void BM_SaveToUpdateMenu(benchmark::State& state) {
  League league;
  League::write("index.sta", std::string("TIGERS") + std::string(300 - 6, '\0'));
  League::write("team00.sta", season_bytes());
  League::write("tempd.sta", "");
  reset_globals();
  load_index();
  name_copy(context.team_name, "TIGERS");
  name_copy(context.enter_date, game_date(kGames / 2));
  // Update Menu "2", the player (already in the game), ten counts, then the
  // save answer: the clock starts when its Enter is handed out.
  const std::string keys = "2\nsmith\ny\n1\n3\n0\n0\n1\n0\n0\n0\n1\n0\ny\n";
  for (auto _ : state) {
    auto terminal = std::make_unique<TimedTerminal>(keys, keys.size());
    TimedTerminal* timed = terminal.get();
    console_init(std::move(terminal));
    try {
      for (;;) update_player();
    } catch (const InputEnded&) {
    }
    if (!timed->measured() || timed->menu_row().find("Update Menu") == std::string::npos) {
      state.SkipWithError("the Update Menu did not come back");
      break;
    }
    state.SetIterationTime(timed->seconds());
  }
  state.SetBytesProcessed(state.iterations() * kGames * static_cast<std::int64_t>(kRecordSize));
}
BENCHMARK(BM_SaveToUpdateMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// save_data alone on the same team (the page loaded before the clock
// starts), to tell the store's share from the dialog's.
void BM_SaveDataAlone(benchmark::State& state) {
  League league;
  League::write("index.sta", std::string("TIGERS") + std::string(300 - 6, '\0'));
  League::write("team00.sta", season_bytes());
  League::write("tempd.sta", "");
  reset_globals();
  load_index();
  name_copy(context.team_name, "TIGERS");
  name_copy(context.enter_date, game_date(kGames / 2));
  for (auto _ : state) {
    load_data();
    current_page.data[kHits][0] += 1.0f;
    const auto start = Clock::now();
    save_data();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_SaveDataAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// state.range(0) = 1 also flushes the directory after the rename, as the
// team store does so that the rename itself survives a power cut.
void BM_PlainWriteFlushRename(benchmark::State& state) {
  const bool flush_directory = state.range(0) == 1;
  League league;
  const std::string bytes = season_bytes();
  League::write("team00.sta", bytes);
  for (auto _ : state) {
    const auto start = Clock::now();
    const int fd = ::open("team00.sta.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || std::rename("team00.sta.tmp", "team00.sta") != 0) {
      state.SkipWithError("plain write failed");
      break;
    }
    if (flush_directory) {
      const int dir = ::open(".", O_RDONLY | O_DIRECTORY);
      if (dir < 0 || ::fsync(dir) != 0 || ::close(dir) != 0) {
        state.SkipWithError("directory flush failed");
        break;
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_PlainWriteFlushRename)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
