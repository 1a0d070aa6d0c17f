// The league's games on its web site: the 1993 season imported with its
// game ids, its site written: the standings open the home page, a page
// lists every game, a team page each game's opponent, place, score and
// outcome, and a box score page both teams under the score. The site,
// screenshots at 1280 and 390 pixels and what axe-core found in every kind
// of page stay in the build folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/import_fixture.h"
#include "e2e/site_in_chromium.h"
#include "support/external_program.h"
#include "support/scratch_dir.h"
#include "support/season_data.h"

namespace dugout {
namespace {

std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
  return n;
}

class SiteGames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    league_ = new ScratchDir;
    const import_test::Run imported = import_test::import({season_data::games_csv_path()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    folder_ = new std::filesystem::path(std::filesystem::path(DUGOUT_BINARY).parent_path() / "site-games-artefacts");
    std::filesystem::create_directories(*folder_);
    // Each test runs in a process of its own, so each builds its own site.
    site_ = new std::string(league_->path() + "/site");
    const report_tool::Run built = report_tool::report({"-C", league_->path(), "site", *site_});
    ASSERT_EQ(built.status, 0) << built.err;
  }
  static void TearDownTestSuite() {
    delete site_;
    delete folder_;
    delete league_;
  }
  static std::string page(const std::string& file) { return read_file(*site_ + "/" + file); }

  static ScratchDir* league_;
  static std::filesystem::path* folder_;
  static std::string* site_;
};
ScratchDir* SiteGames::league_ = nullptr;
std::filesystem::path* SiteGames::folder_ = nullptr;
std::string* SiteGames::site_ = nullptr;

// PHILLIES is slot 6 in the season's order; its 79th record is the
// doubleheader of 7/2/93 against PADRES (slot 10): 2-5 and 6-5.
constexpr char kPhilliesGames[] = "games-phillies.html";
constexpr char kDoubleheaderBox[] = "game-phillies-7-2-93.html";

TEST_F(SiteGames, TheHomePageOpensWithTheStandings) {
  const std::string home = page("index.html");
  const std::size_t standings = home.find("<h2 id=\"standings\">Standings</h2>");
  ASSERT_NE(standings, std::string::npos);
  EXPECT_LT(standings, home.find("League leaders"));
  // Where the games are known, they are counted as games, not team games.
  EXPECT_NE(home.find(": 14 teams, 1,135 games.</p>"), std::string::npos);
  EXPECT_NE(home.find("<th scope=\"row\"><a href=\"team-braves.html\">BRAVES</a></th><td>104</td><td>58</td><td>0</td>"
                      "<td>0.642</td><td>-</td><td>767</td><td>559</td>"),
            std::string::npos);
  EXPECT_NE(home.find("<a href=\"results.html\">Results and schedule</a>"), std::string::npos);
}

TEST_F(SiteGames, TheResultsPageListsEveryGame) {
  const std::string results = page("results.html");
  EXPECT_EQ(count(results, "<tr>"), 1136u);  // the header and 1,135 games
  EXPECT_NE(results.find("<a href=\"team-padres.html\">PADRES</a></td><td>5</td><td class=\"text\">"
                         "<a href=\"team-phillies.html\">PHILLIES</a></td><td>6</td><td class=\"text\">played</td>"),
            std::string::npos);
}

TEST_F(SiteGames, ATeamPageGivesEachGameItsOpponentPlaceScoreAndOutcome) {
  const std::string team = page(kPhilliesGames);
  EXPECT_NE(team.find("<td>1</td><td class=\"text\"><a href=\"team-padres.html\">PADRES</a></td><td class=\"text\">home"
                      "</td><td class=\"text\">2-5</td><td class=\"text\">L</td>"),
            std::string::npos);
  EXPECT_NE(team.find("<td>2</td><td class=\"text\"><a href=\"team-padres.html\">PADRES</a></td><td class=\"text\">home"
                      "</td><td class=\"text\">6-5</td><td class=\"text\">W</td>"),
            std::string::npos);
}

TEST_F(SiteGames, ABoxScorePageShowsBothTeamsTheVisitorFirstUnderTheScores) {
  const std::string box = page(kDoubleheaderBox);
  EXPECT_NE(box.find("Game 1: <a href=\"team-padres.html\">PADRES</a> 5, <a href=\"team-phillies.html\">PHILLIES</a> 2"),
            std::string::npos);
  EXPECT_NE(box.find("Game 2: <a href=\"team-padres.html\">PADRES</a> 5, <a href=\"team-phillies.html\">PHILLIES</a> 6"),
            std::string::npos);
  const std::size_t padres = box.find("<h2 id=\"team-10-name\">"), phillies = box.find("<h2 id=\"team-6-name\">");
  ASSERT_NE(padres, std::string::npos);
  ASSERT_NE(phillies, std::string::npos);
  EXPECT_LT(padres, phillies);
  EXPECT_NE(box.find("GWYNN"), std::string::npos);
  EXPECT_NE(box.find("KRUK"), std::string::npos);
}

TEST_F(SiteGames, TheHomePageAndABoxScoreInChromiumAtBothWidths) {
  NEEDS_PROGRAM("chromium", "chromium");
  struct Shown {
    std::string width, file, shot;
  };
  std::vector<Shown> cases;
  std::vector<std::vector<std::string>> runs;
  for (const char* width : {"1280", "390"}) {
    for (const char* file : {"index.html", kDoubleheaderBox}) {
      const Shown shown{width, file, (*folder_ / (std::string(file) + "-" + width + ".png")).string()};
      std::filesystem::remove(shown.shot);
      const std::string size = "--window-size=" + shown.width + ",1600", url = "file://" + *site_ + "/" + file;
      runs.push_back({"--hide-scrollbars", size, "--screenshot=" + shown.shot, url});
      runs.push_back({"--hide-scrollbars", size, "--dump-dom", url});
      cases.push_back(shown);
    }
  }
  const auto seen = site_in_chromium::chromium(runs);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& [width, file, shot] = cases[i];
    const auto& drawn = seen[2 * i];
    const auto& dom = seen[2 * i + 1];
    SCOPED_TRACE(width + " " + file);
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    ASSERT_TRUE(file_exists(shot));
    // A page drawn, not a blank one: a PNG of that size holds far more.
    EXPECT_GT(read_file(shot).size(), 20000u);
    // What the browser built from the page: the standings, or both teams.
    EXPECT_EQ(dom.status, 0) << dom.err;
    if (file == "index.html") EXPECT_NE(dom.out.find("id=\"standings\""), std::string::npos);
    else EXPECT_NE(dom.out.find("id=\"team-10-name\""), std::string::npos);
  }
}

// Printed on A4, the home page with the standings above the leaders and
// a team's season lists take at most two sheets each. The PDFs stay in the
// build folder.
TEST_F(SiteGames, TheHomePageAndATeamsSeasonListsPrintOnAtMostTwoA4Sheets) {
  NEEDS_PROGRAM("chromium", "chromium");
  site_in_chromium::expect_printed_on_a4(*site_, {{"index.html", 2}, {"team-phillies.html", 2}}, *folder_);
}

// One page of each kind of `site`, a season whose games are known (the
// results and the standings among them), two of them players' pages, a
// hitter's and a pitcher's, checked by axe-core but those of `unchecked`:
// no rule of WCAG 2.0 or 2.1 at level A or AA is broken on any at either
// width. What the browser saw and what axe found go into `folder`.
void expect_every_kind_keeps_the_rules(const std::string& site, const std::filesystem::path& folder,
                                       const std::vector<std::string>& unchecked) {
  std::vector<std::string> flags = {"--one-of-each-kind", "--crawl-only", "--page", "player-braves-gant.html",
                                    "--page", "player-braves-maddux.html"};
  for (const std::string& page : unchecked) flags.insert(flags.end(), {"--no-axe", page});
  const auto seen = site_in_chromium::see(site, folder.string(), flags);
  ASSERT_EQ(seen.status, 0) << seen.err;
  write_file((folder / "site-in-chromium.json").string(), seen.out);
  for (const char* width : {"1280", "390"}) {
    SCOPED_TRACE(width);
    EXPECT_EQ(site_in_chromium::jq_text(std::string(".crawl[\"") + width +
                                            "\"] | [keys[] | split(\"-\")[0]] | join(\" \")",
                                        seen.out),
              "game games index.html player player players.html results.html team\n");
  }
  site_in_chromium::expect_no_axe_violations(seen.out, folder / "axe-results.txt", 8 - unchecked.size());
}

// The players page, the one axe takes longest over, is opened but not
// checked here: the same code makes the season's, which the whole crawl
// checks, and the small league's, which ReportToolSite checks.
TEST_F(SiteGames, EveryKindOfPageKeepsTheAccessibilityRulesAtBothWidths) {
  NEEDS_THE_SITE_IN_CHROMIUM();
  expect_every_kind_keeps_the_rules(*site_, *folder_, {"players.html"});
}

// The players page of the season whose games are known (its link to the
// standings, its qualifiers) checked too, with every other kind.
TEST_F(SiteGames, EveryKindOfPageWithThePlayersPageKeepsTheAccessibilityRulesAtBothWidths) {
  NEEDS_THE_SITE_IN_CHROMIUM();
  const std::filesystem::path folder = *folder_ / "with-players";
  std::filesystem::create_directories(folder);
  expect_every_kind_keeps_the_rules(*site_, folder, {});
}

}  // namespace
}  // namespace dugout
