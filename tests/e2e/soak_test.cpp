// The real program in a terminal, typed at by long random key streams over a
// league of several teams: menu choices, names, counts, dates, answers and
// report keys, drawn with weights that keep it moving through the menus.
// Each run of the program ends either by its own Quit or by a hang-up; after
// each one every file of the league must still parse. The stream's seed is
// printed; DUGOUT_TEST_SEED replays one, DUGOUT_SOAK_SECONDS sets the length.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "support/league_files.h"
#include "support/pty_session.h"
#include "support/scratch_dir.h"
#include "support/test_seed.h"

namespace dugout {

namespace {

using Clock = std::chrono::steady_clock;
using league_files::make_record;
using league_files::player;

constexpr int kHangUpStatus = 128 + 1;  // SIGHUP, ended through the program's own unwinding
constexpr int kQuietMs = 250;           // a key that draws nothing costs this much

const std::vector<std::string> kTeams = {"CUBS", "REDS", "METS", "EXPOS"};
const std::vector<std::string> kPlayers = {"GRACE", "SANDBERG", "MADDUX", "LARKIN", "RIJO", "GOODEN", "WALKER"};

long env_number(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// Four teams with a few games each, hitters and pitchers.
void write_league(const ScratchDir& dir) {
  league_files::write_index(dir.file("index.sta"), kTeams);
  for (std::size_t k = 0; k < kTeams.size(); ++k) {
    std::vector<league_files::Record> games;
    for (int game = 0; game < static_cast<int>(k) + 1; ++game) {
      games.push_back(make_record("5/" + std::to_string(game + 1) + "/93",
                                  {player(kPlayers[k], "SS", {2, 4, 1, 0, 1, 0, 1, 0, 1, 0, 0.5f}),
                                   player(kPlayers[k + 1], "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 7, 5, 1, 2.57f}),
                                   player(kPlayers[k + 2], "CF", {1, 3})}));
    }
    league_files::write_team_file(dir.file(league_files::team_file_name(static_cast<int>(k))), games);
  }
}

// What a scorekeeper might type next, weighted toward what moves the program on.
class KeyStream {
 public:
  explicit KeyStream(unsigned seed) : rng_(seed) {}

  std::string next() {
    switch (pick({30, 14, 14, 14, 8, 10, 5, 3, 2})) {
      case 0: return std::to_string(between(1, 6)) + "\r";  // a menu choice
      case 1: return one_of({"y", "Y", "n", "N", "x", " "}) + "\r";
      case 2: return name() + "\r";
      case 3: return count() + "\r";
      case 4: return date();
      case 5: return one_of({" ", "x", "1", "\r"});  // a report page's key
      case 6: return "\r";
      case 7: return one_of({"ss", "P", "1b", "c"}) + "\r";
      default: return "\x7f";  // Backspace
    }
  }

 private:
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  int pick(std::initializer_list<double> weights) {
    return std::discrete_distribution<int>(weights)(rng_);
  }
  std::string one_of(std::initializer_list<const char*> choices) {
    auto it = choices.begin() + between(0, static_cast<int>(choices.size()) - 1);
    return *it;
  }
  std::string lower(std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
  }
  std::string name() {
    switch (between(0, 3)) {
      case 0: return kTeams[static_cast<std::size_t>(between(0, 3))];
      case 1: return lower(kPlayers[static_cast<std::size_t>(between(0, 6))]);
      case 2: return "\u00e9" + std::string("TOILE");  // a letter the keyboard sends as UTF-8
      default: {
        std::string text;
        for (int n = between(1, 12); n > 0; --n) text += static_cast<char>('A' + between(0, 25));
        return text;
      }
    }
  }
  std::string count() {
    if (between(0, 4) > 0) return std::to_string(between(0, 12));
    return one_of({"9999", "12345", "x", "-1", "1.5", " 7", "0007", ""});
  }
  std::string date() {
    if (between(0, 3) > 0) return std::to_string(between(1, 12)) + "\r" + std::to_string(between(1, 9)) + "\r93\r";
    return one_of({"13", "0", "x"}) + "\r" + one_of({"32", "1", ""}) + "\r" + one_of({"x", "00", "0"}) + "\r";
  }

  std::mt19937 rng_;
};

bool own_file(const std::string& file) {
  if (file == "index.sta" || file == "tempd.sta") return true;
  for (int slot = 0; slot < league_files::kTeamSlots; ++slot)
    if (file == league_files::team_file_name(slot)) return true;
  return false;
}

// Every file parses: the index is 300 bytes with its teams together from
// slot 0, each team's file is whole records, the working copy too, and
// nothing else is left in the folder. Returns the number of files checked.
int check_league(const ScratchDir& dir) {
  int checked = 0;
  const std::string index = read_file(dir.file("index.sta"));
  EXPECT_EQ(index.size(), league_files::kIndexSize);
  ++checked;
  const std::vector<std::string> teams = league_files::parse_index(index);
  bool free_seen = false;
  for (int slot = 0; slot < league_files::kTeamSlots; ++slot) {
    const std::string file = dir.file(league_files::team_file_name(slot));
    const bool in_use = !teams[static_cast<std::size_t>(slot)].empty();
    EXPECT_FALSE(in_use && free_seen) << "a team after a free slot: " << teams[static_cast<std::size_t>(slot)];
    free_seen = free_seen || !in_use;
    EXPECT_EQ(file_exists(file), in_use) << file;
    if (!file_exists(file)) continue;
    std::size_t tail = 0;
    const auto records = league_files::read_team_file(file, &tail);
    EXPECT_EQ(tail, 0u) << file << " is not whole records";
    for (const auto& record : records) EXPECT_FALSE(record.date.empty()) << file << " holds a record without a date";
    ++checked;
  }
  std::size_t tail = 0;
  league_files::read_team_file(dir.file("tempd.sta"), &tail);
  EXPECT_EQ(tail, 0u) << "tempd.sta is not whole records";
  ++checked;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_TRUE(own_file(entry.path().filename().string())) << "left behind: " << entry.path();
  return checked;
}

TEST(Soak, RandomKeysLeaveEveryFileWhole) {
  const unsigned seed = test_seed();
  const long seconds = env_number("DUGOUT_SOAK_SECONDS", 20);
  SCOPED_TRACE("soak seed " + std::to_string(seed));

  ScratchDir dir;
  write_league(dir);
  KeyStream keys(seed);
  std::mt19937 lengths(seed ^ 0x5eedu);
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  long sent = 0, runs = 0, quits = 0, files = 0;

  while (Clock::now() < deadline && !HasFailure()) {
    PtySession session = start_dugout(dir.path());
    ++runs;
    std::string recent;  // the last keys, to tell where a run went wrong
    int status = -1;
    const int tokens = std::uniform_int_distribution<int>(50, 600)(lengths);
    for (int t = 0; t < tokens && Clock::now() < deadline; ++t) {
      const std::string key = keys.next();
      const std::size_t before = session.bytes_received();
      session.send(key);
      sent += static_cast<long>(key.size());
      recent += key;
      if (recent.size() > 200) recent.erase(0, recent.size() - 200);
      session.wait_for([&] { return session.bytes_received() > before; }, kQuietMs);
      status = session.wait_exit(0);
      if (status != -1) break;
    }
    if (status == -1) {
      session.hang_up();
      status = session.wait_exit(10000);
    } else {
      ++quits;
    }
    EXPECT_TRUE(status == 0 || status == kHangUpStatus)
        << "run " << runs << " ended with status " << status << " after the keys: " << recent << "\n"
        << session.screen_text();
    files += check_league(dir);
  }
  const auto teams = league_files::parse_index(read_file(dir.file("index.sta")));
  int in_use = 0;
  std::size_t games = 0;
  for (int slot = 0; slot < league_files::kTeamSlots; ++slot) {
    if (teams[static_cast<std::size_t>(slot)].empty()) continue;
    ++in_use;
    games += league_files::read_team_file(dir.file(league_files::team_file_name(slot))).size();
  }
  std::cout << "soak: " << sent << " keys in " << runs << " runs (" << quits << " ended by Quit), " << files
            << " files checked; the league ends with " << in_use << " teams and " << games << " games" << std::endl;
  RecordProperty("keys_sent", std::to_string(sent));
  RecordProperty("files_checked", std::to_string(files));
  EXPECT_GT(runs, 0);
}

}  // namespace

}  // namespace dugout
