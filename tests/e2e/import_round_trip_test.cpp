// A league exported by dugout-report games and imported into an empty
// folder gives the same league: for leagues typed through the forms, the
// same in every byte a reader uses (Dugout's saves leave older text after
// a field's NUL, the import leaves zeros); for leagues the import wrote,
// the same bytes.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "e2e/import_fixture.h"
#include "support/piped_run.h"
#include "support/test_seed.h"

namespace dugout {
namespace {

namespace lf = league_files;

// The league as readers see it: the index texts and every record.
::testing::AssertionResult same_league(const std::string& a, const std::string& b) {
  const auto slots_a = lf::parse_index(read_file(a + "/index.sta"));
  const auto slots_b = lf::parse_index(read_file(b + "/index.sta"));
  if (slots_a != slots_b) return ::testing::AssertionFailure() << "the indexes differ";
  for (int k = 0; k < lf::kTeamSlots && !slots_a[k].empty(); ++k) {
    const auto records_a = lf::read_team_file(a + "/" + lf::team_file_name(k));
    const auto records_b = lf::read_team_file(b + "/" + lf::team_file_name(k));
    if (records_a.size() != records_b.size())
      return ::testing::AssertionFailure() << slots_a[k] << ": " << records_a.size() << " games against " << records_b.size();
    for (std::size_t r = 0; r < records_a.size(); ++r)
      if (!lf::same_record(records_a[r], records_b[r]))
        return ::testing::AssertionFailure() << slots_a[k] << ": game " << records_a[r].date << " differs";
  }
  return ::testing::AssertionSuccess();
}

// The league of `folder` exported and imported into `into`.
void export_and_import(const std::string& folder, const std::string& into) {
  const import_test::Run exported = report_tool::report({"-C", folder, "games", "--format", "csv"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const import_test::Run imported = import_test::import({"-C", into, "-"}, exported.out);
  ASSERT_EQ(imported.status, 0) << imported.err;
}

// Keys that type game lines through the Update Menu, keeping track of what
// the program will ask: a new team, the old-data question, a player
// already in the game.
class FormTyping {
 public:
  FormTyping() : keys_("x1\n") {}  // past the title page, into the Update Menu
  void team_and_date(const std::string& team, const std::string& month, const std::string& day, const std::string& year) {
    date_ = month + "/" + day + "/" + year;
    team_ = team;
    keys_ += "1\n" + month + "\n" + day + "\n" + year + "\n" + team + "\n";
    if (teams_.insert(team).second) keys_ += "y\n";
    old_data_due_ = games_.count(game()) > 0;
  }
  void hitter(const std::string& player, const std::string& position, const std::vector<int>& counts) {
    keys_ += "2\n";
    start_line(player);
    if (players_[game()].insert(player).second) keys_ += position + "\n";
    for (int c = 0; c < 10; ++c) keys_ += std::to_string(c < static_cast<int>(counts.size()) ? counts[c] : 0) + "\n";
    keys_ += "y\n";
  }
  void pitcher(const std::string& player, int er, int ip, int so, int bb) {
    keys_ += "3\n";
    start_line(player);
    players_[game()].insert(player);
    keys_ += std::to_string(er) + "\n" + std::to_string(ip) + "\n" + std::to_string(so) + "\n" + std::to_string(bb) + "\ny\n";
  }
  const std::string& keys() const { return keys_; }

 private:
  std::string game() const { return team_ + " " + date_; }
  void start_line(const std::string& player) {
    if (old_data_due_) keys_ += "y\n";
    old_data_due_ = false;
    games_.insert(game());
    keys_ += player + "\n";
    if (players_[game()].count(player)) keys_ += "y\n";  // already in the game: update
  }
  std::string keys_, team_, date_;
  bool old_data_due_ = false;
  std::set<std::string> teams_, games_;
  std::map<std::string, std::set<std::string>> players_;
};

TEST(ImportRoundTrip, ALeagueTypedThroughTheFormsComesBackAsItWas) {
  ScratchDir typed;
  FormTyping forms;
  forms.team_and_date("lions", "5", "7", "93");
  forms.hitter("smith", "ss", {2, 4, 1, 0, 1, 0, 1, 0, 1, 0});
  forms.hitter("jones", "CF", {0, 3});
  forms.pitcher("smith", 1, 2, 3, 0);  // a hitter's pitching line: SS stays
  forms.pitcher("kid", 2, 9, 5, 1);
  forms.hitter("smith", "", {1, 1});  // a second line adds to the first
  forms.team_and_date("TIGERS", "05", "07", "93");  // another text, another game
  forms.hitter("PEREZ", "C", {3, 2, 9999, 9999});
  forms.hitter("PEREZ", "", {0, 0, 9999});  // 19998 RBIs: two lines of the export
  forms.pitcher("ACE", 0, 0, 0, 0);
  forms.team_and_date("LIONS", "5", "8", "93");
  forms.hitter("JONES", "LF", {1, 4});
  forms.team_and_date("LIONS", "5", "7", "93");  // the stored game again
  forms.hitter("NEW", "2B", {0, 1});
  const PipedResult run = run_piped(typed.path(), {}, forms.keys(), 20000);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(lf::read_team_file(typed.file("team00.sta")).size(), 2u) << "the keys typed what they meant to";
  ASSERT_EQ(lf::read_team_file(typed.file("team01.sta")).size(), 1u);

  ScratchDir back;
  export_and_import(typed.path(), back.path());
  EXPECT_TRUE(same_league(typed.path(), back.path()));
}

// A random league as CSV: up to 20 teams with names the code page has,
// dates as people type them, up to 48 players a game with a line or two
// each, counts up to 9999 and innings in thirds.
std::string random_league(std::mt19937& random) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* letters[] = {"A", "B", "K", "Z", "\xC3\x91", "\xC3\xA9", "'", ".", " ", ",", "\"", "-", "1"};
  auto name = [&](int most) {
    std::string text;
    const int length = 1 + pick(most);
    for (int i = 0; i < length; ++i) text += letters[pick(13)];
    return text == "*" ? std::string("X") : text;
  };
  auto field = [](const std::string& text) {
    if (text.find_first_of(",\"") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  };
  auto count = [&]() { return pick(4) == 0 ? pick(10000) : pick(6); };
  std::string csv = "NAME,DATE,TEAM,POS,H,AB,RBI,HR,SO,BB,2B,3B,R,SF,ER,IPOUTS,PSO,PBB\r\n";
  const int teams = 1 + pick(20);
  std::set<std::string> team_names;
  for (int t = 0; t < teams; ++t) {
    std::string team = name(9);
    while (!team_names.insert(team).second) team = name(9);
    const int games = 1 + pick(6);
    // A date drawn twice would be one game of up to 96 players.
    std::set<std::string> dates;
    for (int g = 0; g < games; ++g) {
      std::string date;
      do {
        date = std::to_string(1 + pick(12)) + "/" + (pick(2) ? "0" : "") + std::to_string(1 + pick(9)) + "/" +
               std::to_string(pick(100));
      } while (!dates.insert(date).second);
      std::vector<std::string> players;
      const int count_of_players = 1 + pick(48);
      for (int p = 0; p < count_of_players; ++p) players.push_back(name(7) + std::to_string(p));
      for (std::size_t p = 0; p < players.size(); ++p) {
        for (int lines = 1 + (pick(5) == 0); lines > 0; --lines) {
          const bool pitching_only = pick(4) == 0;
          std::string row = field(players[p]) + "," + date + "," + field(team) + "," +
                            (pitching_only ? std::string() : field(name(2)));
          for (int c = 0; c < 14; ++c) row += "," + std::to_string(pitching_only && c < 10 ? 0 : c >= 10 && pick(2) ? 0 : count());
          csv += row + "\r\n";
        }
      }
    }
  }
  return csv;
}

TEST(ImportRoundTrip, RandomLeaguesImportedExportedAndImportedAgainAreTheSameBytes) {
  std::mt19937 random(test_seed());
  for (int league = 0; league < 12; ++league) {
    SCOPED_TRACE("league " + std::to_string(league));
    const std::string csv = random_league(random);
    ScratchDir first;
    const import_test::Run imported = import_test::import({"-"}, csv);
    ASSERT_EQ(imported.status, 0) << imported.err;
    ScratchDir second;
    export_and_import(first.path(), second.path());
    EXPECT_EQ(import_test::league_bytes(second.path()), import_test::league_bytes(first.path()));
  }
}

// The export marks a text that a spreadsheet would take for a formula, and
// the import takes exactly that mark off: a text that starts with an
// apostrophe itself comes back with it, and stays apart from the text
// without it.
TEST(ImportRoundTrip, TextsThatLookLikeFormulasComeBackAsTheyWere) {
  ScratchDir first;
  const import_test::Run imported = import_test::import(
      {"-"}, std::string(import_test::kHeader) + import_test::line("5/2/93", "''+TEAM", "''=X", "C", {1, 1}) +
                 import_test::line("5/2/93", "''+TEAM", "'=X", "C", {2, 2}) +
                 import_test::line("5/2/93", "'+TEAM", "'@A", "C", {3, 3}));
  ASSERT_EQ(imported.status, 0) << imported.err;
  ASSERT_EQ(lf::parse_index(read_file(first.file("index.sta")))[0], "'+TEAM");
  ASSERT_EQ(lf::parse_index(read_file(first.file("index.sta")))[1], "+TEAM");
  const auto games = lf::read_team_file(first.file("team00.sta"));
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].rows[0].name, "'=X");
  EXPECT_EQ(games[0].rows[1].name, "=X") << "two players, not one with summed counts";
  ScratchDir second;
  export_and_import(first.path(), second.path());
  EXPECT_EQ(import_test::league_bytes(second.path()), import_test::league_bytes(first.path()));
}

}  // namespace
}  // namespace dugout
