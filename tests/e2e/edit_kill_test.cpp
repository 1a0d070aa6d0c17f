// Player deletions and game entries of the real program, in a terminal,
// killed with SIGKILL at random moments again and again. After each kill a
// new start must find every team's file as it was or, for the one team
// edited, as the edit leaves it, and exactly that once the program had
// shown its menu again (the user's sign that the change was made). Half of
// the kills fall on the moments just after the last answer, where the save
// runs.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/league_files.h"
#include "support/child_process.h"
#include "support/pty_session.h"
#include "support/scratch_dir.h"
#include "support/test_seed.h"

namespace dugout {

namespace {

namespace lf = league_files;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

const std::vector<std::string> kTeams = {"ANTS", "BEARS", "CUBS"};
constexpr int kGames = 200;  // about 940 KB a team: a save takes a while
constexpr int kPlayers = 6;

// Team k's players carry its first letter, so a row in another team's file
// would show at once: "A1".."A6" for ANTS.
std::string player_of(int team, int n) { return kTeams[team].substr(0, 1) + std::to_string(n); }
std::string date_of(int game) { return std::to_string(1 + game / 28) + "/" + std::to_string(1 + game % 28) + "/93"; }

std::vector<lf::Record> games_of(int team) {
  std::vector<lf::Record> games;
  for (int g = 0; g < kGames; ++g) {
    std::vector<lf::Row> rows;
    for (int p = 1; p <= kPlayers; ++p)
      rows.push_back(lf::player(player_of(team, p), "C", {float(g % 5), float(4), float(team)}));
    games.push_back(lf::make_record(date_of(g), rows));
  }
  return games;
}

// A step of an edit: keys typed, then what shows that the program is
// ready for the next: a text on the screen, or the cursor at a cell.
struct Step {
  std::string keys;
  std::string shows;
  std::pair<int, int> cursor{0, 0};
};

// One edit as the user types it; the last step's keys are the answer that
// saves. `after` is the edited team's file once saved.
struct Edit {
  const char* what;
  int team;
  std::vector<Step> steps;
  std::string menu;  // the menu title that comes back after the save
  std::string after;
};

Edit delete_player(std::mt19937& random) {
  const int team = static_cast<int>(random() % kTeams.size());
  const int game = static_cast<int>(random() % kGames);
  const int row = static_cast<int>(random() % kPlayers);
  const std::string date = date_of(game);
  const std::string month = date.substr(0, date.find('/'));
  const std::string day = date.substr(month.size() + 1, date.rfind('/') - month.size() - 1);
  std::vector<lf::Record> games = games_of(team);
  auto& rows = games[static_cast<std::size_t>(game)].rows;
  std::rotate(rows.begin() + row, rows.begin() + row + 1, rows.end());
  rows.back() = lf::Row{};
  return {"player deletion",
          team,
          {{"4\r", "Delete Menu"},
           {"2\r", " Enter Date"},
           {month + "\r" + day + "\r93\r", " Enter Team Name"},
           {kTeams[team] + "\r", " Enter Player Name"},
           {player_of(team, row + 1) + "\r", " Already Exists."},
           {"y\r", " Delete "},
           {"y\r", " Are You Sure"},
           {"y\r", ""}},
          "Delete Menu",
          lf::encode_records(games)};
}

Edit enter_game(std::mt19937& random) {
  const int team = static_cast<int>(random() % kTeams.size());
  const std::string day = std::to_string(1 + random() % 28);
  std::vector<lf::Record> games = games_of(team);
  lf::Row line = lf::player("NEW", "SS", {2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f});
  games.push_back(lf::make_record("9/" + day + "/93", {line}));
  std::string counts = "2\r4\r";
  for (int c = 2; c < 10; ++c) counts += "0\r";
  return {"game entry",
          team,
          {{"1\r", "Update Menu"},
           {"2\r", " Enter Date"},
           {"9\r" + day + "\r93\r", " Enter Team Name"},
           {kTeams[team] + "\r", " Enter Player Name"},
           {"new\r", "Save Y/N"},
           {"SS\r" + counts, "", {42, 19}},  // the cursor at the save answer
           {"y\r", ""}},
          "Update Menu",
          lf::encode_records(games)};
}

class EditKill : public ::testing::Test {
 protected:
  void make_league() {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) std::filesystem::remove(entry.path());
    lf::write_index(dir_.file("index.sta"), kTeams);
    for (std::size_t k = 0; k < kTeams.size(); ++k) {
      const std::string bytes = lf::encode_records(games_of(static_cast<int>(k)));
      write_file(dir_.file(lf::team_file_name(static_cast<int>(k))), bytes);
      before_[k] = bytes;
    }
  }

  // Runs the edit and kills the program at `kill_at` (counted from the
  // start, or from the saving answer when `after_answer`); whether the menu
  // came back after that answer before the kill.
  bool run_killed(const Edit& edit, microseconds kill_at, bool after_answer, microseconds* save_took = nullptr) {
    PtySession session = start_dugout(dir_.path());
    auto deadline = Clock::now() + (after_answer ? std::chrono::hours(1) : kill_at);
    const auto until_kill = [&] {
      return static_cast<int>(
          std::clamp<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count(),
                                0, 10000));
    };
    bool confirmed = false;
    for (std::size_t s = 0; s < edit.steps.size(); ++s) {
      const Step& step = edit.steps[s];
      if (s + 1 == edit.steps.size()) {
        const auto answered = Clock::now();
        if (after_answer) deadline = answered + kill_at;
        session.send(step.keys);
        // The answer's box goes when the menu is drawn again.
        confirmed = session.wait_for(
            [&] {
              const std::string screen = session.screen_text();
              return screen.find(edit.menu) != std::string::npos && screen.find("Y/N") == std::string::npos;
            },
            until_kill());
        if (save_took) *save_took = std::chrono::duration_cast<microseconds>(Clock::now() - answered);
        break;
      }
      session.send(step.keys);
      const bool ready = step.shows.empty()
                             ? session.wait_for([&] { return session.cursor() == step.cursor; }, until_kill())
                             : session.wait_for_text(step.shows, until_kill());
      if (!ready) break;
    }
    if (save_took) return confirmed;
    session.kill(SIGKILL);
    EXPECT_EQ(session.wait_exit(10000), 128 + SIGKILL);
    return confirmed;
  }

  // After a new start (which may finish what the killed run left): every
  // team's file as before, the edited one as before or as edited, and as
  // edited when the user saw the menu again. Returns whether it was edited.
  bool expect_league_after(const Edit& edit, bool confirmed) {
    const ChildResult restart = run_piped(dir_.path(), {}, "x", 10000);
    EXPECT_EQ(restart.status, 0) << restart.err;
    EXPECT_EQ(read_file(dir_.file("index.sta")), lf::index_bytes(kTeams));
    bool edited = false;
    for (std::size_t k = 0; k < kTeams.size(); ++k) {
      const std::string bytes = read_file(dir_.file(lf::team_file_name(static_cast<int>(k))));
      if (static_cast<int>(k) != edit.team) {
        EXPECT_TRUE(bytes == before_[k]) << kTeams[k] << "'s file changed";
        continue;
      }
      edited = bytes == edit.after;
      if (confirmed) {
        EXPECT_TRUE(edited) << edit.what << " confirmed on screen but not in " << kTeams[k] << "'s file";
      } else {
        EXPECT_TRUE(edited || bytes == before_[k]) << kTeams[k] << "'s file is neither as before nor as edited ("
                                                   << bytes.size() << " bytes)";
      }
    }
    return edited;
  }

  ScratchDir dir_;
  std::string before_[3];
};

TEST_F(EditKill, KilledAtRandomMomentsNothingIsLostOrMislabelled) {
  const unsigned seed = test_seed();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));

  struct Kind {
    Edit (*make)(std::mt19937&);
    microseconds whole{0}, save{0};
    int runs = 0, confirmed = 0, edited_unconfirmed = 0, not_edited = 0, mid_save = 0;
  };
  Kind kinds[] = {{delete_player}, {enter_game}};
  // How long a whole edit and its save take when nothing kills them (the
  // quicker of two each): the kill moments are drawn from those spans.
  for (Kind& kind : kinds) {
    kind.whole = kind.save = std::chrono::seconds(10);
    for (int i = 0; i < 2; ++i) {
      make_league();
      const Edit edit = kind.make(random);
      microseconds save{};
      const auto start = Clock::now();
      ASSERT_TRUE(run_killed(edit, std::chrono::seconds(10), true, &save)) << edit.what << " never showed its menu again";
      kind.whole = std::min(kind.whole, std::chrono::duration_cast<microseconds>(Clock::now() - start));
      kind.save = std::min(kind.save, save);
      expect_league_after(edit, true);
    }
  }

  const auto deadline = Clock::now() + std::chrono::seconds(10);
  int runs = 0;
  while (runs < 300 && Clock::now() < deadline && !HasFailure()) {
    Kind& kind = kinds[runs++ % 2];
    ++kind.runs;
    make_league();
    const Edit edit = kind.make(random);
    const bool after_answer = random() % 2 == 0;
    const microseconds span = after_answer ? kind.save * 3 / 2 : kind.whole;
    const microseconds kill_at(std::uniform_int_distribution<long long>(0, span.count())(random));
    SCOPED_TRACE(std::string(edit.what) + ", run " + std::to_string(runs) + ", killed at " +
                 std::to_string(kill_at.count()) + " us" + (after_answer ? " after the answer" : ""));
    const bool confirmed = run_killed(edit, kill_at, after_answer);
    const std::string temp = dir_.file(lf::team_file_name(edit.team) + ".tmp");
    kind.mid_save += file_exists(temp);
    std::filesystem::remove(temp);
    const bool edited = expect_league_after(edit, confirmed);
    kind.confirmed += confirmed;
    kind.edited_unconfirmed += edited && !confirmed;
    kind.not_edited += !edited;
  }
  for (const Kind& kind : kinds) {
    const Edit sample = kind.make(random);
    std::printf("[ figures  ] %s: save %lld us of %lld us; %d runs: %d confirmed, %d saved but killed before the "
                "menu, %d killed before the save (%d of them mid-save)\n",
                sample.what, static_cast<long long>(kind.save.count()), static_cast<long long>(kind.whole.count()),
                kind.runs, kind.confirmed, kind.edited_unconfirmed, kind.not_edited, kind.mid_save);
  }
}

}  // namespace

}  // namespace dugout
