// dugout-report on the real 1993 season (see the season folder's README),
// written into team files by the tests' own writer: the CSV of every team's
// season equals the sums this test makes from games.csv, and the one team
// with more than 50 names is told about, naming the player left out.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "e2e/report_tool_fixture.h"
#include "e2e/site_in_chromium.h"
#include "support/external_program.h"
#include "support/season_data.h"

namespace dugout {

namespace {

using season_data::Team;

// The sums of one player over the season, in the 16 columns of a team page,
// worked out here from the game lines (the mapping of season_data).
struct Expected {
  std::string name;
  std::string position;  // from the player's first game
  std::array<double, 16> sums{};
};

std::vector<Expected> expected_season(const Team& team) {
  std::vector<Expected> players;
  std::map<std::string, std::size_t> row_of;
  for (const auto& game : team.games) {
    for (const auto& line : game.lines) {
      auto [it, fresh] = row_of.emplace(line.name, players.size());
      if (fresh) players.push_back({line.name, line.position, {}});
      const auto v = season_data::page_values(line);
      for (int c = 0; c < 16; ++c) players[it->second].sums[c] += v[c];
    }
  }
  return players;
}

// A figure as the CSV writes it: rounded to single precision like the
// season fold, then to `places` decimals.
std::string fixed(double value, int places) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", places, static_cast<double>(static_cast<float>(value)));
  return text;
}

class ReportToolSeason : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    teams_ = new std::vector<Team>(season_data::load_season(season_data::games_csv_path()));
    folder_ = new ScratchDir();
    season_data::write_league(*teams_);
    write_file("tempd.sta", "");
  }
  static void TearDownTestSuite() {
    delete folder_;
    delete teams_;
  }
  static std::vector<Team>* teams_;
  static ScratchDir* folder_;
};

std::vector<Team>* ReportToolSeason::teams_ = nullptr;
ScratchDir* ReportToolSeason::folder_ = nullptr;

TEST_F(ReportToolSeason, EveryTeamsSeasonCsvEqualsTheSumsOfItsGames) {
  NEEDS_PROGRAM("python3", "python3");
  ASSERT_EQ(teams_->size(), 14u);
  // CSV columns after Team, Name and Position: the 16 stat columns in order,
  // with IPOUTS after the innings.
  constexpr int kFirstStat = 3;
  const auto field = [](int c) { return kFirstStat + c + (c > 12 ? 1 : 0); };
  for (const Team& team : *teams_) {
    SCOPED_TRACE(team.name);
    const auto run = report_tool::report({"season", team.name, "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = report_tool::python_csv(run.out);
    const std::vector<Expected> players = expected_season(team);
    const std::size_t shown = std::min<std::size_t>(players.size(), 50);
    ASSERT_EQ(rows.size(), shown + 1);
    for (std::size_t i = 0; i < shown; ++i) {
      const Expected& want = players[i];
      const auto& row = rows[i + 1];
      SCOPED_TRACE(want.name);
      ASSERT_EQ(row.size(), 25u);
      EXPECT_EQ(row[0], team.name);
      EXPECT_EQ(row[1], want.name);
      EXPECT_EQ(row[2], want.position);
      for (int c : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 14})
        EXPECT_EQ(std::stod(row[field(c)]), want.sums[c]) << "column " << c;
      // The innings of this league are whole: "8.0", and their outs beside them.
      const double innings = want.sums[12];
      EXPECT_EQ(row[field(12)], std::to_string(static_cast<long>(innings)) + ".0");
      EXPECT_EQ(row[field(12) + 1], std::to_string(static_cast<long>(innings) * 3));
      const double at_bats = want.sums[1];
      if (at_bats != 0) {
        EXPECT_EQ(row[field(10)], fixed(want.sums[0] / at_bats, 3));
        // Slugging from the same sums.
        EXPECT_EQ(row[field(15) + 1],
                  fixed((want.sums[0] + want.sums[6] + 2 * want.sums[7] + 3 * want.sums[3]) / at_bats, 3));
      } else {
        EXPECT_EQ(row[field(10)], "");
        EXPECT_EQ(row[field(15) + 1], "");
      }
      if (innings != 0) {
        EXPECT_EQ(row[field(15)], fixed(want.sums[11] * 9 / innings, 2));
      } else {
        EXPECT_EQ(row[field(15)], "");
      }
    }
    if (players.size() > 50) {
      std::string left_out;
      for (std::size_t i = 50; i < players.size(); ++i) left_out += (left_out.empty() ? "" : ", ") + players[i].name;
      EXPECT_EQ(run.err, "dugout-report: warning: team \"" + team.name +
                             "\" has more player names than the 50 rows of a season list; left out: " + left_out +
                             "\n");
    } else {
      EXPECT_EQ(run.err, "");
    }
  }
}

TEST_F(ReportToolSeason, OnlyTheRedsLoseAPlayerAndCheckWarnsOfHim) {
  std::vector<std::string> over;
  std::string reds_left_out;
  for (const Team& team : *teams_) {
    const auto players = expected_season(team);
    if (players.size() <= 50) continue;
    over.push_back(team.name);
    for (std::size_t i = 50; i < players.size(); ++i) reds_left_out += players[i].name;
  }
  ASSERT_EQ(over, std::vector<std::string>{"REDS"});
  // A legitimate team of 51 names is no damage: a warning, and status 0.
  const auto run = report_tool::report({"check"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("team02.sta: warning: team \"REDS\" has 51 player names, more than the 50 rows of a season list; left out of its "
                         "season lists: " +
                         reds_left_out + "\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("No damage found. 1 warning.\n"), std::string::npos) << run.out;
}

TEST_F(ReportToolSeason, LeagueLeadersByHomeRunsAreTheLeaguesBest) {
  NEEDS_PROGRAM("python3", "python3");
  const auto run = report_tool::report({"leaders", "--stat", "hr", "-f", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = report_tool::python_csv(run.out);
  ASSERT_EQ(rows.size(), 51u);  // header and the 50 carried leaders
  // The best home-run total of any player on any team's season page.
  double best = 0;
  std::string best_name;
  for (const Team& team : *teams_) {
    auto players = expected_season(team);
    players.resize(std::min<std::size_t>(players.size(), 50));
    for (const auto& p : players)
      if (p.sums[3] > best) best = p.sums[3], best_name = p.name;
  }
  EXPECT_EQ(rows[1][1], best_name);
  EXPECT_EQ(std::stod(rows[1][6]), best);
  for (std::size_t i = 2; i < rows.size(); ++i) EXPECT_LE(std::stod(rows[i][6]), std::stod(rows[i - 1][6]));
}

std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
  return n;
}

TEST_F(ReportToolSeason, TheLeaguePageRendersInChromiumWithTenBars) {
  NEEDS_PROGRAM("chromium", "chromium");
  const auto run = report_tool::report({"leaders", "--stat", "hr", "--format", "html"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The REDS' season list is on the page too, so its warning comes along.
  EXPECT_NE(run.err.find("team \"REDS\" has more player names"), std::string::npos) << run.err;
  const auto folder = report_tool::artefact_folder();
  const std::string page = (folder / "league.html").string();
  write_file(page, run.out);

  const std::pair<const char*, const char*> shots[] = {{"league.png", "1280,2400"}, {"league-phone.png", "390,2400"}};
  std::vector<std::vector<std::string>> runs = {{"--dump-dom", "file://" + page}};
  for (const auto& [file, size] : shots) {
    std::filesystem::remove(folder / file);
    runs.push_back({"--window-size=" + std::string(size), "--screenshot=" + (folder / file).string(), "file://" + page});
  }
  const auto seen = site_in_chromium::chromium(runs);

  const auto& dom = seen[0];
  ASSERT_EQ(dom.status, 0) << dom.err;
  EXPECT_EQ(count(dom.out, "<rect class=\"bar\""), 10u);
  // Every team's season lists are in the rendered document.
  for (const Team& team : *teams_) EXPECT_NE(dom.out.find("<h2>" + team.name + "</h2>"), std::string::npos) << team.name;
  EXPECT_EQ(count(dom.out, "<table>"), 1u + 2u * teams_->size());

  for (std::size_t i = 0; i < std::size(shots); ++i) {
    const char* file = shots[i].first;
    ASSERT_EQ(seen[i + 1].status, 0) << file << ": " << seen[i + 1].err;
    const std::string png = read_file((folder / file).string());
    ASSERT_GT(png.size(), 1000u) << file;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << file;
  }
}

// One real player's game log: a row for each of his lines in games.csv, in
// the order played, with the same counts, and AVE and ERA to date from them.
TEST_F(ReportToolSeason, AGameLogIsThePlayersLinesOfTheSeasonFile) {
  NEEDS_PROGRAM("python3", "python3");
  const Team* braves = nullptr;
  for (const Team& team : *teams_)
    if (team.name == "BRAVES") braves = &team;
  ASSERT_NE(braves, nullptr);
  const auto run = report_tool::report({"player", "MADDUX", "BRAVES", "-f", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = report_tool::python_csv(run.out);
  // Team, Game, Date, Name, Position, 10 hitting counts, 4 pitching counts
  // (the innings in notation with IPOUTS after them), AVE and ERA to date.
  constexpr int kCounts = 5;
  std::array<double, 16> sums{};
  std::size_t at = 1;
  for (std::size_t g = 0; g < braves->games.size(); ++g) {
    for (const auto& line : braves->games[g].lines) {
      if (line.name != "MADDUX") continue;
      ASSERT_LT(at, rows.size());
      const auto& row = rows[at++];
      SCOPED_TRACE(braves->games[g].date);
      EXPECT_EQ(row[1], std::to_string(g + 1));
      EXPECT_EQ(row[2], braves->games[g].date);
      EXPECT_EQ(row[4], line.position);
      const auto v = season_data::page_values(line);
      int field = kCounts;
      for (int c : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}) {
        const std::string count = std::to_string(static_cast<long>(v[c]));
        if (c == 12) {
          EXPECT_EQ(row[field++], count + ".0") << "innings";
          EXPECT_EQ(row[field++], std::to_string(static_cast<long>(v[c]) * 3)) << "outs";
        } else {
          EXPECT_EQ(row[field++], count) << "column " << c;
        }
        sums[c] += v[c];
      }
      EXPECT_EQ(row[field++], sums[1] != 0 ? fixed(sums[0] / sums[1], 3) : "");
      EXPECT_EQ(row[field], sums[12] != 0 ? fixed(sums[11] * 9 / sums[12], 2) : "");
    }
  }
  ASSERT_GT(at, 30u);  // a season's starts
  ASSERT_EQ(rows.size(), at + 1);
  // The season line is the season list's row.
  const auto season = report_tool::python_csv(report_tool::report({"season", "BRAVES", "-f", "csv"}).out);
  const auto& last = rows[at];
  EXPECT_EQ(last[2], "Season");
  for (const auto& row : season) {
    if (row[1] != "MADDUX") continue;
    EXPECT_EQ(std::vector<std::string>(last.begin() + kCounts, last.begin() + kCounts + 10),
              std::vector<std::string>(row.begin() + 3, row.begin() + 13));
    EXPECT_EQ(last[kCounts + 15], row[13]);  // AVE
    EXPECT_EQ(last[kCounts + 16], row[19]);  // ERA
  }
}

// The site of the season in headless Chromium, driven through its DevTools
// protocol by a script of ours (tests/e2e/browser): the pages at 1280 and at
// 390 pixels (every page, or one page of each kind, two of players: a
// hitter's and a pitcher's), checked by axe-core (of every page, all but
// the box scores and players' pages, and one in ten of those; of one of
// each kind, all but the players page, which axe takes longest over and
// checks in the whole crawl and in the small league's), the leader
// boards, a header click and a table scrolled sideways on a phone. The
// site, the screenshots and axe's findings stay in the build folder, under
// `name`.
void expect_the_site_in_chromium(const std::vector<Team>& teams, const std::string& name, bool one_of_each_kind) {
  NEEDS_THE_SITE_IN_CHROMIUM();
  const auto folder = report_tool::artefact_folder() / name;
  std::filesystem::create_directories(folder);
  const std::string site = (folder / "site").string();
  const auto built = report_tool::report({"site", site});
  ASSERT_EQ(built.status, 0) << built.err;
  // A page's kind is its name up to its first "-" (game-braves-4-5-93.html).
  std::set<std::string> pages;
  std::size_t checked = 0;
  constexpr unsigned kAxeOneIn = 10;
  for (const auto& entry : std::filesystem::directory_iterator(site)) {
    if (entry.path().extension() != ".html") continue;
    std::string page = entry.path().filename().string();
    checked += site_in_chromium::axe_checks(page, kAxeOneIn);
    if (one_of_each_kind) page = page.substr(0, page.find('-'));
    pages.insert(page);
  }
  ASSERT_GE(pages.size(), 4u);  // the home page, a team's, a game's and a player's at least
  // Of the players' pages, a hitter's and a pitcher's.
  const std::size_t opened = pages.size() + (one_of_each_kind ? 1 : 0);
  const std::string shots = (folder / "site-screenshots").string();
  std::filesystem::remove_all(shots);
  std::vector<std::string> flags = {"--axe-one-in", std::to_string(kAxeOneIn)};
  if (one_of_each_kind) {
    flags = {"--one-of-each-kind", "--page", "player-braves-gant.html", "--page", "player-braves-maddux.html",
             "--no-axe", "players.html"};
    checked = opened - 1;
  }
  const auto seen = site_in_chromium::see(site, shots, flags);
  ASSERT_EQ(seen.status, 0) << seen.err;
  write_file((folder / "site-in-chromium.json").string(), seen.out);
  site_in_chromium::expect_no_axe_violations(seen.out, folder / "axe-results.txt", checked);
  auto facts = [&](const std::string& filter) { return site_in_chromium::jq_text(filter, seen.out); };

  // Every page reached by following links, opened without an error, with
  // its heading, the shared sheet applied and nothing else loaded, headed
  // tables, and no page wider than a phone: only tables scroll sideways.
  for (const char* width : {"1280", "390"}) {
    SCOPED_TRACE(width);
    EXPECT_EQ(facts(std::string(".crawl[\"") + width +
                    "\"] | [length, (map(select(.error)) | length), (map(select((.h1 | length) != 1)) | length), "
                    "(map(select(.loads != [\"style.css\"])) | length), (map(select(.unheaded > 0)) | length), "
                    "(map(select(.styled | not)) | length), (map(select(.page_wider)) | length), "
                    "(map(select(.tables > 0 and .sort_buttons == 0)) | length)] | @tsv"),
              std::to_string(opened) + "\t0\t0\t0\t0\t0\t0\t0\n");
  }

  // Ten boards of ten bars, each as long as the best's or shorter.
  EXPECT_EQ(facts("[.boards[] | (.bars | length)] | map(tostring) | join(\" \")"), "10 10 10 10 10 10 10 10 10 10\n");
  EXPECT_EQ(facts("[.boards[] | (.bars[0] == (.bars | max))] | all"), "true\n");
  // The ERA board: qualified pitchers only, the lowest ERA of them first.
  std::set<std::string> qualified;
  std::string best;
  double lowest = 1e9;
  for (const Team& team : teams) {
    auto players = expected_season(team);
    players.resize(std::min<std::size_t>(players.size(), 50));
    for (const auto& p : players) {
      const bool pitcher = p.position == "P" || p.sums[11] != 0;
      if (!pitcher || p.sums[12] < static_cast<double>(team.games.size()) || p.sums[12] == 0) continue;
      qualified.insert(p.name + "\t" + team.name);
      const double era = static_cast<float>(p.sums[11] * 9 / p.sums[12]);
      if (era < lowest) lowest = era, best = fixed(era, 2);
    }
  }
  EXPECT_EQ(facts(".boards[7] | [.heading, .rule] | @tsv"),
            "Earned run average (ERA)\tQualified: at least 1 inning pitched a team game.\n");
  const std::string era_rows = facts(".boards[7].rows[] | [.[0], .[1]] | @tsv");
  std::size_t listed = 0;
  for (std::size_t at = 0; at < era_rows.size(); at = era_rows.find('\n', at) + 1, ++listed)
    EXPECT_EQ(qualified.count(era_rows.substr(at, era_rows.find('\n', at) - at)), 1u) << era_rows;
  EXPECT_EQ(listed, 10u);
  EXPECT_EQ(facts(".boards[7].rows[0][2]"), best + "\n");

  // A click on the HRs header orders the rows from the most, a second from the fewest.
  EXPECT_EQ(facts(".sorting | [.before.sort, .after.sort, .again.sort] | map(tostring) | @tsv"),
            "null\tdescending\tascending\n");
  EXPECT_EQ(facts(".sorting | [(.after.names != .before.names), "
                  "(.after.values | map(tonumber) | . == (sort | reverse)), "
                  "(.again.values | map(tonumber) | . == sort), (.after.names | sort) == (.before.names | sort)] | @tsv"),
            "true\ttrue\ttrue\ttrue\n");
  // Scrolled to its far right on a phone, the table still shows its name column.
  EXPECT_EQ(facts(".sticky | [.wide, (.scrolled > 0), (.left >= 0), (.right <= .window), .shown] | @tsv"),
            "true\ttrue\ttrue\ttrue\ttrue\n");
  // The home, players, team, box score and pitcher's pages at both widths, and the table scrolled.
  EXPECT_EQ(facts(".shots | length"), "10\n");
  std::set<std::string> taken;
  for (const auto& entry : std::filesystem::directory_iterator(shots)) {
    taken.insert(entry.path().filename().string());
    EXPECT_EQ(read_file(entry.path().string()).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << entry.path();
  }
  std::set<std::string> wanted = {"team-braves-scrolled-390.png"};
  for (const char* page : {"index", "players", "team-braves", "game-braves-4-5-93", "player-braves-maddux"})
    for (const char* width : {"1280", "390"}) wanted.insert(std::string(page) + "-" + width + ".png");
  EXPECT_EQ(taken, wanted);
}

TEST_F(ReportToolSeason, OnePageOfEachKindInChromiumAtBothWidths) {
  expect_the_site_in_chromium(*teams_, "kinds", true);
}

// The season's pages printed by Chromium to PDF on A4: the home page and
// a team's season lists on at most two sheets each, a box score and a
// pitcher's page on one or two. The PDFs stay in the build folder.
TEST_F(ReportToolSeason, PagesPrintOnFewA4Sheets) {
  NEEDS_PROGRAM("chromium", "chromium");
  const auto folder = report_tool::artefact_folder() / "print";
  std::filesystem::create_directories(folder);
  const std::string site = (folder / "site").string();
  ASSERT_EQ(report_tool::report({"site", site}).status, 0);
  site_in_chromium::expect_printed_on_a4(
      site, {{"index.html", 2}, {"team-braves.html", 2}, {"game-braves-4-5-93.html", 2}, {"player-braves-maddux.html", 2}},
      folder);
}

// Label slow: the crawl opens the season's thousands of pages twice, and
// axe takes seconds over some of them.
TEST_F(ReportToolSeason, TheSiteInChromiumAtBothWidths) { expect_the_site_in_chromium(*teams_, "all", false); }

}  // namespace

}  // namespace dugout
