// The pieces of the site that need no files: the latest game date, the
// players and their pages' names, and a small league's pages as the sink
// gets them.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string_view>

#include "model/stat_columns.h"
#include "reports/site_html.h"
#include "reports/site_pages.h"
#include "reports/site_paths.h"

namespace dugout {

namespace {

struct DatesCase {
  std::vector<std::string> dates;
  std::string latest;
};

class LatestGameDate : public ::testing::TestWithParam<DatesCase> {};

TEST_P(LatestGameDate, OfTheDatesThatRead) { EXPECT_EQ(latest_game_date(GetParam().dates), GetParam().latest); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LatestGameDate,
    ::testing::Values(DatesCase{{"4/5/93", "10/3/93", "9/30/93"}, "10/3/93"},
                      // A second game of a day, marked after the year, is the later.
                      DatesCase{{"9/13/93", "9/13/93-2", "9/12/93"}, "9/13/93-2"},
                      // Two-digit years before 50 are of this century.
                      DatesCase{{"12/31/99", "1/1/00"}, "1/1/00"}, DatesCase{{"5/7/1993", "5/6/93"}, "5/7/1993"},
                      DatesCase{{"opening", "13/1/93", "0/4/93"}, ""}, DatesCase{{}, ""},
                      DatesCase{{"5/7/93", "game"}, "5/7/93"}));

StoredLine line(const char* who, const char* pos, float hits, float at_bats) {
  StoredLine out;
  out.name = who;
  out.position = pos;
  out.values[kHits] = hits;
  out.values[kAtBats] = at_bats;
  return out;
}

TEST(ListPlayers, InTheOrderTheyFirstAppear) {
  SiteTeam team;
  team.games = {{"4/5/93", {line("GANT", "LF", 1, 4), line("NIXON", "CF", 0, 3)}},
                {"4/6/93", {line("BLAUSER", "SS", 2, 4), line("GANT", "LF", 1, 3)}}};
  list_players(team);
  EXPECT_EQ(team.players, (std::vector<std::string>{"GANT", "NIXON", "BLAUSER"}));
}

TEST(PageSlug, LettersAndDigitsInASafeForm) {
  const struct {
    std::string_view stored;  // code page 437 bytes
    std::string slug;
  } cases[] = {
      {"BRAVES", "braves"},        {"O'NEILL, P.", "o-neill-p"}, {"MU\xa5OZ", "munoz"},  {"CAF\x82", "cafe"},
      {"  RED   SOX ", "red-sox"}, {"4/5/93", "4-5-93"},         {"9/13/93-2", "9-13-93-2"},
      {"<SCRIPT>\x1b", "script"}, {"../..", ""},                {"\x9b\xe1", "ss"},  // a cent sign, sharp s
  };
  for (const auto& c : cases) EXPECT_EQ(page_slug(c.stored), c.slug) << c.stored;
}

SiteTeam team_of(int slot, const std::string& name, const std::vector<StoredGame>& games) {
  SiteTeam team;
  team.slot = slot;
  team.name = name;
  team.games = games;
  list_players(team);
  return team;
}

// Pages are named by names: a number only where two names give one file,
// and no page changes its name when another team goes.
TEST(NameSitePages, FromTheNamesANumberOnlyWhereTwoMeet) {
  SiteLeague league;
  league.teams = {team_of(0, "RED SOX", {{"4/5/93", {line("O'NEILL", "P", 1, 2), line("ONEILL", "C", 0, 1)}}}),
                  team_of(1, "CUBS", {{"4/5/93", {line("GRACE", "1B", 1, 2)}}, {"4/5/93", {line("GRACE", "1B", 0, 1)}}}),
                  team_of(2, "RED-SOX", {{"4/6/93", {line("O NEILL", "P", 1, 2), line("O'NEILL", "P", 0, 1)}}})};
  name_site_pages(league);
  EXPECT_EQ(league.teams[0].page, "team-red-sox.html");
  EXPECT_EQ(league.teams[1].page, "team-cubs.html");
  EXPECT_EQ(league.teams[2].page, "team-red-sox-2.html");
  EXPECT_EQ(league.teams[1].game_pages, (std::vector<std::string>{"game-cubs-4-5-93.html", "game-cubs-4-5-93-2.html"}));
  EXPECT_EQ(league.teams[0].player_pages, (std::map<std::string, std::string>{
                                              {"O'NEILL", "player-red-sox-o-neill.html"},
                                              {"ONEILL", "player-red-sox-oneill.html"}}));
  EXPECT_EQ(league.teams[2].player_pages, (std::map<std::string, std::string>{
                                              {"O NEILL", "player-red-sox-2-o-neill.html"},
                                              {"O'NEILL", "player-red-sox-2-o-neill-2.html"}}));
  // The first team gone: the others keep their pages but for the number they no longer need.
  league.teams.erase(league.teams.begin());
  name_site_pages(league);
  EXPECT_EQ(league.teams[0].page, "team-cubs.html");
  EXPECT_EQ(league.teams[1].page, "team-red-sox.html");
}

TEST(WriteSitePages, EveryPageOnceFromEveryThreadCount) {
  SiteLeague league;
  league.title = "Test <League>";
  for (int slot = 0; slot < 3; ++slot) {
    SiteTeam team;
    team.slot = slot;
    team.name = "TEAM" + std::to_string(slot);
    team.games = {{"4/5/93", {line("A", "P", 1, 2)}}, {"4/6/93", {line("B", "C", 0, 1), line("A", "P", 1, 1)}}};
    list_players(team);
    league.teams.push_back(team);
  }
  name_site_pages(league);
  for (unsigned threads : {1u, 2u, 8u}) {
    std::map<std::string, std::string> pages;
    std::mutex lock;
    write_site_pages(league, [&](const std::string& file, const std::string& bytes) {
      const std::lock_guard<std::mutex> hold(lock);
      EXPECT_TRUE(pages.emplace(file, bytes).second) << file;
    }, threads);
    // style.css, index.html, players.html, and per team its page, its list of games, 2 games and 2 players.
    EXPECT_EQ(pages.size(), 3u + 3u * 6u) << threads;
    EXPECT_EQ(pages.count("game-team2-4-6-93.html"), 1u);
    EXPECT_EQ(pages.count("player-team1-b.html"), 1u);
    // A name on every team's pages links to the others.
    EXPECT_NE(pages["player-team1-a.html"].find("<p class=\"also\">Also played for <a href=\"player-team0-a.html\">TEAM0</a>, "
                                              "<a href=\"player-team2-a.html\">TEAM2</a>.</p>"),
              std::string::npos);
    EXPECT_NE(pages[kSiteHome].find("<h1>Test &lt;League&gt;</h1>"), std::string::npos);
  }
}

TEST(WriteSitePages, ASinkThatFailsStopsTheWork) {
  SiteLeague league;
  for (int slot = 0; slot < 4; ++slot) {
    SiteTeam team;
    team.slot = slot;
    team.name = "T";
    team.games = {{"4/5/93", {line("A", "P", 1, 2)}}};
    list_players(team);
    league.teams.push_back(team);
  }
  name_site_pages(league);
  std::mutex lock;
  std::size_t written = 0;
  EXPECT_THROW(write_site_pages(league, [&](const std::string& file, const std::string&) {
    const std::lock_guard<std::mutex> hold(lock);
    if (file == league.teams[1].page) throw std::runtime_error("disk full");
    ++written;
  }, 4), std::runtime_error);
  EXPECT_LT(written, 3u + 4u * 4u);
}

}  // namespace

}  // namespace dugout
