// dugout-report site on the small league: the pages it writes, every link
// leading to one of them, nothing fetched from elsewhere, a second run
// replacing the site whole, and the folders it must not replace.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>

#include "e2e/report_tool_fixture.h"
#include "e2e/site_in_chromium.h"
#include "e2e/site_run.h"

namespace dugout {

namespace {

namespace fs = std::filesystem;
using report_tool::report;
using site_run::names_in;

// Where a page holds a control character (but for its line ends), C1 ones
// written in UTF-8 too; npos when none.
std::size_t first_control(const std::string& page) {
  for (std::size_t i = 0; i < page.size(); ++i) {
    const auto byte = static_cast<unsigned char>(page[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return i;
    if (byte == 0xC2 && i + 1 < page.size() && static_cast<unsigned char>(page[i + 1]) < 0xA0) return i;
  }
  return std::string::npos;
}

class ReportToolSite : public site_run::BesideTheLeague {
 protected:
  report_tool::Run site(std::vector<std::string> args) {
    args.insert(args.begin(), {"-C", league_, "site"});
    return report(args);
  }
};

TEST_F(ReportToolSite, EveryPageAndEveryLinkLeadsToOne) {
  const auto before = report_tool::folder_bytes(league_);
  const auto run = site({"web site"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string folder = dir_.path() + "/web site";
  EXPECT_EQ(run.out, "Wrote the site of 2 teams into " + folder + ": 18 files, " +
                         run.out.substr(run.out.rfind(": 18 files, ") + 12));
  const std::set<std::string> pages = {
      ".dugout-site", "style.css", "index.html", "players.html", "team-braves.html", "team-cubs.html",
      "games-braves.html", "games-cubs.html", "game-braves-4-5-93.html",
      "game-braves-4-6-93.html", "game-cubs-4-5-93.html", "player-braves-gant.html", "player-braves-maddux.html",
      "player-braves-nixon.html", "player-braves-blauser.html", "player-braves-glavine.html", "player-cubs-grace.html",
      "player-cubs-morgan.html"};
  EXPECT_EQ(names_in(folder), pages);
  EXPECT_EQ(report_tool::folder_bytes(league_), before);

  const std::regex link("(href|src)=\"([^\"]*)\"");
  std::set<std::string> linked;
  for (const std::string& page : pages) {
    if (page.size() < 5 || page.substr(page.size() - 5) != ".html") continue;
    const std::string html = read_file(folder + "/" + page);
    SCOPED_TRACE(page);
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
    EXPECT_NE(html.find("<link rel=\"stylesheet\" href=\"style.css\">"), std::string::npos);
    EXPECT_EQ(html.find("<style"), std::string::npos);  // one shared sheet
    EXPECT_NE(html.find("<h1>"), std::string::npos);
    // Every page has the header's links: home, teams, players.
    EXPECT_NE(html.find("<a href=\"index.html\">my league</a><a href=\"index.html#teams\">Teams</a>"
                        "<a href=\"players.html\">Players</a>"),
              std::string::npos);
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it) {
      const std::string href = (*it)[2];
      EXPECT_EQ((*it)[1], "href") << href;  // nothing is loaded from anywhere
      EXPECT_EQ(href.find('/'), std::string::npos) << href;
      // A link to a place in a page: the page, and the place in it.
      const std::size_t hash = href.find('#');
      const std::string target = hash == 0 ? page : href.substr(0, hash);
      EXPECT_EQ(pages.count(target), 1u) << href;
      if (hash != std::string::npos && pages.count(target)) {
        EXPECT_NE(read_file(folder + "/" + target).find("id=\"" + href.substr(hash + 1) + "\""), std::string::npos)
            << href;
      }
      linked.insert(target);
    }
  }
  // Every page but the mark is reached from some page.
  for (const std::string& page : pages) {
    if (page == ".dugout-site") continue;
    EXPECT_EQ(linked.count(page), 1u) << page;
  }
}

// The players' page: every name of the league in its tables, linked to
// his page, those who qualify first, and an index from A to Z.
TEST_F(ReportToolSite, ThePlayersPageListsAndIndexesEveryPlayer) {
  ASSERT_EQ(site({"out"}).status, 0);
  const std::string players = read_file("out/players.html");
  EXPECT_NE(players.find("<h1>Players</h1>"), std::string::npos);
  EXPECT_NE(players.find("7 players (3 of them pitchers) of 2 teams"), std::string::npos);
  const auto section = [&](const std::string& id) {
    const std::size_t from = players.find("<h2 id=\"" + id + "\">");
    EXPECT_NE(from, std::string::npos) << id;
    return players.substr(from, players.find("</section>", from) - from);
  };
  const std::vector<std::string> all = {"BLAUSER", "GANT", "GLAVINE", "GRACE", "MADDUX", "MORGAN", "NIXON"};
  const std::string all_hitters = section("all-hitters");
  std::size_t at = 0;
  for (const std::string& name : all) {  // by name
    const std::size_t found = all_hitters.find(">" + name + "</a></th>", at);
    EXPECT_NE(found, std::string::npos) << name;
    at = found;
  }
  EXPECT_NE(all_hitters.find("<th scope=\"row\"><a href=\"player-cubs-grace.html\">GRACE</a></th><td class=\"text\">"
                             "<a href=\"team-cubs.html\">CUBS</a></td><td class=\"text\">1B</td><td>2</td><td>5</td>"),
            std::string::npos);
  const std::string all_pitchers = section("all-pitchers");
  for (const char* name : {"GLAVINE", "MADDUX", "MORGAN"}) EXPECT_NE(all_pitchers.find(name), std::string::npos);
  EXPECT_EQ(all_pitchers.find("GANT"), std::string::npos);
  // GANT (7 AB, 3.5 a team game) qualifies, BLAUSER (4 AB) does not.
  const std::string qualified = section("qualified-hitters");
  EXPECT_NE(qualified.find("Qualified: at least 3.1 plate appearances (AB + BB + SF) a team game."), std::string::npos);
  EXPECT_NE(qualified.find(">GANT<"), std::string::npos);
  EXPECT_EQ(qualified.find(">BLAUSER<"), std::string::npos);
  const std::string index = section("index");
  EXPECT_NE(index.find("<a href=\"#letter-B\">B</a><a href=\"#letter-G\">G</a><a href=\"#letter-M\">M</a>"
                       "<a href=\"#letter-N\">N</a></nav>"),
            std::string::npos);
  EXPECT_NE(index.find("<h3 id=\"letter-G\">G</h3>\n<ul class=\"names\">\n<li><a href=\"player-braves-gant.html\">GANT</a> "
                       "(BRAVES)</li>\n<li><a href=\"player-braves-glavine.html\">GLAVINE</a> (BRAVES)</li>\n"
                       "<li><a href=\"player-cubs-grace.html\">GRACE</a> (CUBS)</li>\n</ul>"),
            std::string::npos);
  // The filter box shows only where its script runs.
  EXPECT_NE(players.find("<p id=\"find\" class=\"find\" hidden>"), std::string::npos);
}

TEST_F(ReportToolSite, PagesHoldTheirLists) {
  ASSERT_EQ(site({"out"}).status, 0);
  const std::string home = read_file("out/index.html");
  // The folder's name is the league's unless a title is given.
  EXPECT_NE(home.find("<title>my league</title>"), std::string::npos);
  // Without the league's games, its records are team games.
  EXPECT_NE(home.find("Season statistics as of 4/6/93: 2 teams, 3 team games stored."), std::string::npos);
  EXPECT_NE(home.find("<p class=\"rule\">Qualified: at least 3.1 plate appearances (AB + BB + SF) a team game.</p>"),
            std::string::npos);
  EXPECT_NE(home.find("<p class=\"rule\">Qualified: at least 1 inning pitched a team game.</p>"), std::string::npos);
  EXPECT_NE(home.find("<li><a href=\"team-cubs.html\">CUBS</a> (1 game)</li>"), std::string::npos);
  const std::string team = read_file("out/team-braves.html");
  EXPECT_NE(team.find("<tr><th scope=\"row\"><a href=\"player-braves-gant.html\">GANT</a></th><td class=\"text\">LF</td>"
                      "<td>3</td><td>7</td>"),
            std::string::npos);
  // The team's games on a page of their own, linked from its page.
  EXPECT_NE(team.find("<a href=\"games-braves.html\">Every game of BRAVES</a> (2 games"), std::string::npos);
  EXPECT_EQ(team.find("game-braves-4-6-93.html"), std::string::npos);
  EXPECT_NE(read_file("out/games-braves.html")
                .find("<tr><th scope=\"row\" data-v=\"2\"><a href=\"game-braves-4-6-93.html\">4/6/93</a></th>"),
            std::string::npos);
  const std::string box = read_file("out/game-braves-4-6-93.html");
  EXPECT_NE(box.find("<h1>BRAVES &#8212; 4/6/93</h1>"), std::string::npos);
  EXPECT_NE(box.find("<a href=\"player-braves-blauser.html\">BLAUSER</a>"), std::string::npos);
  const std::string player = read_file("out/player-braves-gant.html");
  EXPECT_NE(player.find("<h1>GANT &#8212; BRAVES</h1>"), std::string::npos);
  EXPECT_NE(player.find("<a href=\"game-braves-4-6-93.html\">4/6/93</a></th><td class=\"text\">LF</td><td>1</td><td>3</td>"),
            std::string::npos);

  ASSERT_EQ(site({"out", "--title", "Dads & <Lads>"}).status, 0);
  EXPECT_NE(read_file("out/index.html").find("<h1>Dads &amp; &lt;Lads&gt;</h1>"), std::string::npos);
}

TEST_F(ReportToolSite, ASecondRunReplacesTheWholeSiteAndLeavesNothingBeside) {
  ASSERT_EQ(site({"out"}).status, 0);
  write_file("out/stale.html", "from before");
  ASSERT_EQ(::chmod("out", 0750), 0);
  const auto again = site({"out"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_FALSE(file_exists("out/stale.html"));
  EXPECT_TRUE(file_exists("out/index.html"));
  // Only the league and the site: no folder under construction, no old site.
  EXPECT_EQ(names_in(dir_.path()), (std::set<std::string>{"my league", "out"}));
}

TEST_F(ReportToolSite, FoldersItMustNotReplaceAreLeftAlone) {
  fs::create_directory("mine");
  write_file("mine/letter.txt", "dear");
  write_file("plain", "a file");
  write_file("x\x1b[2J", "a file");
  struct Case {
    std::string target;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"mine", "\"" + dir_.path() + "/mine\" holds \"letter.txt\", which no site writes, and a site replaces its folder "
               "whole: choose a new or an empty folder; it was left as it is"},
      {league_, "\"" + league_ + "\" is the league's folder"},
      {dir_.path(), "\"" + dir_.path() + "\" holds the league's folder"},
      {"plain", "\"" + dir_.path() + "/plain\" is not a folder"},
      {"plain/out", "cannot look at \"" + dir_.path() + "/plain/out\": Not a directory; nothing was written"},
      // A folder's name is text in a message, never a terminal control.
      {"x\x1b[2J/out", "cannot look at \"" + dir_.path() + "/x\\x1B[2J/out\""},
  };
  const auto league_before = report_tool::folder_bytes(league_);
  for (const Case& c : cases) {
    const auto run = site({c.target});
    EXPECT_EQ(run.status, 1) << c.target;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_EQ(read_file("mine/letter.txt"), "dear");
  EXPECT_EQ(names_in(dir_.path()), (std::set<std::string>{"my league", "mine", "plain", "x\x1b[2J"}));
  EXPECT_EQ(report_tool::folder_bytes(league_), league_before);
}

// Stored bytes never become markup or file names: a team and a player
// named like tags, with control and code page 437 bytes, show as text.
TEST_F(ReportToolSite, HostileNamesStayText) {
  fs::current_path(league_);
  league_files::write_index("index.sta", {"<B>&\x1b[1m", "CUBS"});
  league_files::write_team_file(
      "team00.sta", {league_files::make_record("4/5/93\"><", {report_tool::hitter("<SCRIPT>", "\"'", {1, 2}),
                                                              report_tool::hitter("CAF\x82", "C", {0, 1})})});
  fs::current_path(dir_.path());
  const auto run = site({"out"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const auto& entry : fs::directory_iterator("out")) {
    const std::string html = read_file(entry.path().string());
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(html.find("<SCRIPT>"), std::string::npos);
    EXPECT_EQ(html.find("<B>"), std::string::npos);
    EXPECT_EQ(html.find('\x1b'), std::string::npos);
  }
  EXPECT_NE(read_file("out/team-b-1m.html").find("<h1>&lt;B&gt;&amp;\u2190[1m</h1>"), std::string::npos);
  EXPECT_NE(read_file("out/player-b-1m-script.html").find("<h1>&lt;SCRIPT&gt; &#8212; "), std::string::npos);
  EXPECT_NE(read_file("out/player-b-1m-cafe.html").find("<h1>CAF\u00e9 &#8212; "), std::string::npos);
  EXPECT_NE(read_file("out/game-b-1m-4-5-93.html").find("4/5/93&quot;&gt;&lt;"), std::string::npos);
}

// Page addresses come from names: deleting a team changes no other
// team's or player's page, neither its name nor its bytes, but for the
// links to the team that went (a traded player's "also played for").
TEST_F(ReportToolSite, DeletingATeamChangesNoOtherPage) {
  using league_files::make_record;
  using report_tool::hitter;
  const auto braves = make_record("4/5/93", {hitter("GANT", "LF", {2, 4}), report_tool::pitcher("MADDUX", "P", 2, 6, 5, 1)});
  const auto cubs = make_record("4/5/93", {hitter("GRACE", "1B", {1, 4}), hitter("HOFFMAN", "C", {1, 3})});
  const auto reds = make_record("6/1/93", {hitter("LARKIN", "SS", {2, 5}), hitter("HOFFMAN", "C", {0, 2})});
  const auto build = [&](const std::vector<std::string>& teams, const std::vector<league_files::Record>& records,
                         const std::string& out) {
    fs::current_path(league_);
    league_files::write_index("index.sta", teams);
    for (std::size_t slot = 0; slot < records.size(); ++slot)
      league_files::write_team_file(league_files::team_file_name(static_cast<int>(slot)), {records[slot]});
    std::remove(league_files::team_file_name(static_cast<int>(records.size())).c_str());
    fs::current_path(dir_.path());
    const auto run = site({out, "--title", "League"});
    ASSERT_EQ(run.status, 0) << run.err;
  };
  build({"BRAVES", "CUBS", "REDS"}, {braves, cubs, reds}, "before");
  build({"BRAVES", "REDS"}, {braves, reds}, "after");
  const auto before = report_tool::folder_bytes("before");
  const auto after = report_tool::folder_bytes("after");
  const std::string also = "<p class=\"also\">Also played for <a href=\"player-cubs-hoffman.html\">CUBS</a>.</p>\n";
  ASSERT_NE(before.at("player-reds-hoffman.html").find(also), std::string::npos);
  std::size_t kept = 0;
  for (const auto& [file, bytes] : before) {
    // The league's own pages list every team; the team that went has its own.
    if (file == "index.html" || file == "players.html" || file.find("-cubs") != std::string::npos) continue;
    SCOPED_TRACE(file);
    ASSERT_EQ(after.count(file), 1u);
    std::string expected = bytes;
    if (const auto at = expected.find(also); at != std::string::npos) expected.erase(at, also.size());
    EXPECT_EQ(after.at(file), expected);
    ++kept;
  }
  EXPECT_EQ(kept, 12u);  // the mark, the sheet, 2 teams, their lists of games, their 2 games and 4 players
  EXPECT_EQ(after.size(), kept + 2);
}

// A control byte of the title, given or taken from the league folder's
// name, is shown as the replacement character: never sent to a browser.
TEST_F(ReportToolSite, ControlBytesOfTheTitleNeverReachAPage) {
  const std::string odd_league = dir_.file("\x1b]0;owned\x07 league\x9b");
  fs::create_directory(odd_league);
  for (const char* file : {"index.sta", "team00.sta", "team01.sta", "tempd.sta"})
    fs::copy_file(league_ + "/" + file, odd_league + "/" + file);
  struct Case {
    std::vector<std::string> args;
    std::string title;  // as the pages show it
    bool fresh;         // into a new folder, else over the site before
  };
  const std::vector<Case> cases = {
      {{"-C", league_, "site", "out", "--title", "\x1b[31mRED\x07"}, "\uFFFD[31mRED\uFFFD", true},
      // The title kept in the site's mark, control bytes and all, but as text there too.
      {{"-C", league_, "site", "out"}, "\uFFFD[31mRED\uFFFD", false},
      {{"-C", odd_league, "site", "out"}, "\uFFFD]0;owned\uFFFD league\uFFFD", true},
  };
  for (const Case& c : cases) {
    if (c.fresh) fs::remove_all("out");
    const auto run = report(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(read_file("out/index.html").find("<title>" + c.title + "</title>"), std::string::npos);
    EXPECT_NE(read_file("out/index.html").find("<h1>" + c.title + "</h1>"), std::string::npos);
    for (const auto& entry : fs::directory_iterator("out")) {
      const std::string page = read_file(entry.path().string());
      SCOPED_TRACE(entry.path().string());
      EXPECT_EQ(first_control(page), std::string::npos);
    }
  }
}

// A write that fails (here a file-size limit, as on a full disk) leaves the
// old site as it was and nothing beside it.
TEST_F(ReportToolSite, AFailedWriteLeavesTheOldSite) {
  ASSERT_EQ(site({"out"}).status, 0);
  const auto before = report_tool::folder_bytes("out");
  // The limit's signal is ignored, so the write fails with EFBIG instead.
  const auto run = report_tool::run_program(
      {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 4; exec \"$0\" -C \"$1\" site out", report_tool::binary(), league_});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  // The file, the cause, and what became of DIR.
  EXPECT_NE(run.err.find(" of the site: File too large; \"" + dir_.file("out") + "\" is as it was\n"), std::string::npos)
      << run.err;
  EXPECT_EQ(report_tool::folder_bytes("out"), before);
  EXPECT_EQ(names_in(dir_.path()), (std::set<std::string>{"my league", "out"}));
}

// A board is one table of names, teams and figures over their bars, and
// a small league's counting boards list no player at nought.
TEST_F(ReportToolSite, BoardsAreOneTableWithoutNoughts) {
  ASSERT_EQ(site({"out"}).status, 0);
  const std::string home = read_file("out/index.html");
  EXPECT_EQ(home.find("<svg"), std::string::npos);
  EXPECT_EQ(home.find("drawn longest"), std::string::npos);
  const auto board = [&](const std::string& id) {
    const std::size_t from = home.find("<h3 id=\"" + id + "\">");
    EXPECT_NE(from, std::string::npos) << id;
    return home.substr(from, home.find("</section>", from) - from);
  };
  // HRs: only GANT hit one.
  const std::string home_runs = board("board-home_runs");
  EXPECT_NE(home_runs.find("<caption>The leaders by HRs</caption>"), std::string::npos);
  EXPECT_NE(home_runs.find("<th scope=\"row\"><a href=\"player-braves-gant.html\">GANT</a></th><td class=\"text\">"
                           "<a href=\"team-braves.html\">BRAVES</a></td><td class=\"bar\"><span class=\"bar\" "
                           "aria-hidden=\"true\" style=\"width:100%\"></span><span class=\"figure\">1</span></td>"),
            std::string::npos);
  for (const char* id : {"board-home_runs", "board-runs_batted_in", "board-hits", "board-pitching_strike_outs"}) {
    const std::string counted = board(id);
    SCOPED_TRACE(id);
    EXPECT_EQ(counted.find("<span class=\"figure\">0</span>"), std::string::npos);
    EXPECT_EQ(counted.find("<table"), counted.rfind("<table"));  // one table
  }
  EXPECT_EQ(home_runs.find(">NIXON<"), std::string::npos);
}

// The rate boards (AVE, OBP, SLG, OPS; ERA, K/9) list only those who
// qualify, best first, and the figures are worked out as the columns are;
// the boards stand in one order, the hitters' and then the pitchers'.
TEST_F(ReportToolSite, RateBoardsListOnlyThoseWhoQualify) {
  ASSERT_EQ(site({"out"}).status, 0);
  const std::string home = read_file("out/index.html");
  std::vector<std::string> ids;
  const std::regex board_id("<h3 id=\"(board-[a-z_]+)\">");
  for (auto it = std::sregex_iterator(home.begin(), home.end(), board_id); it != std::sregex_iterator(); ++it)
    ids.push_back((*it)[1]);
  EXPECT_EQ(ids, (std::vector<std::string>{"board-batting_average", "board-on_base", "board-slugging",
                                           "board-on_base_plus_slugging", "board-home_runs", "board-runs_batted_in",
                                           "board-hits", "board-earned_run_average", "board-pitching_strike_outs",
                                           "board-strike_outs_per_nine"}));
  const auto rows = [&](const std::string& id) { return report_tool::board_rows(home, id); };
  // BRAVES played two dates, so a hitter needs 6.2 plate appearances:
  // GANT has 8 (3 for 7, a double, a home run, a walk), NIXON and BLAUSER
  // fewer; CUBS one date, GRACE 5 of 3.1.
  EXPECT_EQ(rows("board-on_base"), (std::vector<std::string>{"GANT BRAVES 0.500", "GRACE CUBS 0.400"}));
  EXPECT_EQ(rows("board-slugging"), (std::vector<std::string>{"GANT BRAVES 1.000", "GRACE CUBS 0.400"}));
  EXPECT_EQ(rows("board-on_base_plus_slugging"), (std::vector<std::string>{"GANT BRAVES 1.500", "GRACE CUBS 0.800"}));
  // Each pitcher has his inning a team game: strike-outs x 9 / innings.
  EXPECT_EQ(rows("board-strike_outs_per_nine"),
            (std::vector<std::string>{"MADDUX BRAVES 7.50", "GLAVINE BRAVES 6.00", "MORGAN CUBS 5.14"}));
  EXPECT_NE(home.find("Without hit by pitch, which the files do not keep: (H + BB) / (AB + BB + SF)."), std::string::npos);
}

// Every page of the small league, whose boards hold fewer than ten and
// whose season has no known games, reached by its links and checked by
// axe-core at both widths: no rule of WCAG 2.0 or 2.1 at level A or AA
// broken. What it found stays in the build folder.
TEST_F(ReportToolSite, EveryPageKeepsTheAccessibilityRulesAtBothWidths) {
  NEEDS_THE_SITE_IN_CHROMIUM();
  ASSERT_EQ(site({"out"}).status, 0);
  std::size_t pages = 0;
  for (const auto& entry : fs::directory_iterator("out")) pages += entry.path().extension() == ".html";
  const auto folder = report_tool::artefact_folder() / "small-league";
  fs::create_directories(folder);
  const auto seen = site_in_chromium::see(dir_.file("out"), folder.string(), {"--crawl-only"});
  ASSERT_EQ(seen.status, 0) << seen.err;
  write_file((folder / "site-in-chromium.json").string(), seen.out);
  site_in_chromium::expect_no_axe_violations(seen.out, folder / "axe-results.txt", pages);

  // The same site with the home page's language taken off and pale links:
  // the check finds both, so it can fail (on the home page and a team's,
  // and one page of each other kind).
  std::string home = read_file("out/index.html");
  home.replace(home.find("<html lang=\"en\">"), 16, "<html>");
  write_file("out/index.html", home);
  write_file("out/style.css", read_file("out/style.css") + "a{color:#bbb}\n");
  const auto broken = site_in_chromium::see(dir_.file("out"), folder.string(),
                                            {"--crawl-only", "--one-of-each-kind", "--page", "team-cubs.html"});
  ASSERT_EQ(broken.status, 0) << broken.err;
  const std::string found = site_in_chromium::axe_violations(broken.out);
  for (const char* width : {"1280", "390"}) {
    for (const char* page : {"index.html", "team-cubs.html"}) {
      EXPECT_NE(found.find(std::string(width) + " " + page + ": color-contrast (serious) "), std::string::npos)
          << found;
    }
    EXPECT_NE(found.find(std::string(width) + " index.html: html-has-lang (serious) html: "), std::string::npos)
        << found;
    EXPECT_EQ(found.find(std::string(width) + " team-cubs.html: html-has-lang"), std::string::npos) << found;
  }
}

// A team page's season lists hold every name, where the screen's hold 50,
// and their totals are of them all.
TEST_F(ReportToolSite, ATeamPageListsEveryNameInItsTotals) {
  std::vector<league_files::Row> first, second;
  for (int n = 0; n < 50; ++n) first.push_back(report_tool::hitter(("P" + std::to_string(n)).c_str(), "C", {1, 2}));
  second.push_back(report_tool::hitter("LAST", "SS", {1, 2}));
  fs::current_path(league_);
  league_files::write_index("index.sta", {"BIG"});
  league_files::write_team_file("team00.sta", {league_files::make_record("5/1/93", first),
                                               league_files::make_record("5/2/93", second)});
  std::remove("team01.sta");
  fs::current_path(dir_.path());
  ASSERT_EQ(site({"out"}).status, 0);
  const std::string team = read_file("out/team-big.html");
  EXPECT_NE(team.find(">LAST</a></th><td class=\"text\">SS</td><td>1</td><td>2</td>"), std::string::npos);
  EXPECT_NE(team.find("<tfoot><tr><th scope=\"row\">Totals</th><td></td><td>51</td><td>102</td>"), std::string::npos);
  EXPECT_EQ(team.find("leave out"), std::string::npos);
}

// The league's name given once is kept in the site's mark and used again
// by a run that gives none; a new one replaces it.
TEST_F(ReportToolSite, TheTitleGivenOnceIsKept) {
  struct Step {
    std::vector<std::string> title;
    std::string shown;
  };
  const std::vector<Step> steps = {{{}, "my league"},
                                   {{"--title", "Thursday League"}, "Thursday League"},
                                   {{}, "Thursday League"},
                                   {{"--title", "Dads & Lads"}, "Dads &amp; Lads"},
                                   {{}, "Dads &amp; Lads"}};
  for (const Step& step : steps) {
    std::vector<std::string> args = {"out"};
    args.insert(args.end(), step.title.begin(), step.title.end());
    ASSERT_EQ(site(args).status, 0);
    EXPECT_NE(read_file("out/index.html").find("<h1>" + step.shown + "</h1>"), std::string::npos) << step.shown;
  }
  EXPECT_NE(read_file("out/.dugout-site").find("\ntitle: Dads & Lads\n"), std::string::npos);
}

// DIR's missing parent folders are made, as mkdir -p makes them; nothing
// else is written outside DIR.
TEST_F(ReportToolSite, TheFoldersAboveDirAreMade) {
  const auto run = site({"public_html/league/site"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(file_exists("public_html/league/site/index.html"));
  EXPECT_EQ(names_in(dir_.path()), (std::set<std::string>{"my league", "public_html"}));
  EXPECT_EQ(names_in("public_html"), (std::set<std::string>{"league"}));
  EXPECT_EQ(names_in("public_html/league"), (std::set<std::string>{"site"}));
}

TEST_F(ReportToolSite, AnEmptyFolderTakesASite) {
  fs::create_directory("empty");
  ASSERT_EQ(site({"empty/"}).status, 0);
  EXPECT_TRUE(file_exists("empty/index.html"));
  const auto run = site({"s\x1b]0;x\a"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("Wrote the site of 2 teams into " + dir_.path() + "/s\\x1B]0;x\\x07: ", 0), 0u) << run.out;
}

// The pages are written as they are made, from the team's games read
// again in order: a league of 2,000 games a team (some 4,100 pages, 40 MB)
// takes about the memory of one of 10, on one thread and on four.
TEST(ReportToolSiteStream, MemoryDoesNotGrowWithTheLeague) {
  long peak[2] = {};
  const int games[2] = {10, 2000};
  for (int k = 0; k < 2; ++k) {
    ScratchDir folder;
    report_tool::write_long_league(games[k]);
    for (const char* threads : {"1", "4"}) {
      // The helper prints the peak resident memory of the command it runs.
      const report_tool::Run run = report_tool::run_program(
          {"/bin/sh", "-c", "DUGOUT_THREADS=$0 exec \"$1\" \"$2\" site web", threads, DUGOUT_PEAK_MEMORY,
           report_tool::binary()});
      ASSERT_EQ(run.status, 0) << run.err;
      peak[k] = std::max(peak[k], std::stol(run.out));
      // Every game a page of its own, every name of the 30 a page on each team.
      EXPECT_EQ(names_in("web").size(), 4u + 2u * 2u + 2u * static_cast<std::size_t>(games[k]) +
                                            2u * static_cast<std::size_t>(std::min(games[k] + 15, 30)));
    }
  }
  // The league's lines held whole would take some 12 MB more at 2,000 games
  // a team. AddressSanitizer's allocator keeps blocks of each size apart
  // and its shadow grows with them: some 7 MB more there, without the lines.
#ifdef __SANITIZE_ADDRESS__
  constexpr long kMostGrowth = 10 * 1024;
#else
  constexpr long kMostGrowth = 3 * 1024;
#endif
  EXPECT_LT(peak[1] - peak[0], kMostGrowth) << "peak memory " << peak[0] << " KiB at 10 games, " << peak[1]
                                          << " KiB at 2,000";
}

}  // namespace

}  // namespace dugout
