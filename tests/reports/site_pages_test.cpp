// The pieces of the site that need no files: the latest game date, the
// numbering of players, and a small league's pages as the sink gets them.
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "model/stat_columns.h"
#include "reports/site_html.h"
#include "reports/site_pages.h"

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

TEST(NumberPlayers, InTheOrderTheyFirstAppear) {
  SiteTeam team;
  team.games = {{"4/5/93", {line("GANT", "LF", 1, 4), line("NIXON", "CF", 0, 3)}},
                {"4/6/93", {line("BLAUSER", "SS", 2, 4), line("GANT", "LF", 1, 3)}}};
  number_players(team);
  EXPECT_EQ(team.players, (std::vector<std::string>{"GANT", "NIXON", "BLAUSER"}));
  EXPECT_EQ(team.player_number.at("BLAUSER"), 3u);
}

TEST(WriteSitePages, EveryPageOnceFromEveryThreadCount) {
  SiteLeague league;
  league.title = "Test <League>";
  for (int slot = 0; slot < 3; ++slot) {
    SiteTeam team;
    team.slot = slot;
    team.name = "TEAM" + std::to_string(slot);
    team.games = {{"4/5/93", {line("A", "P", 1, 2)}}, {"4/6/93", {line("B", "C", 0, 1), line("A", "P", 1, 1)}}};
    number_players(team);
    league.teams.push_back(team);
  }
  for (unsigned threads : {1u, 2u, 8u}) {
    std::map<std::string, std::string> pages;
    std::mutex lock;
    write_site_pages(league, [&](const std::string& file, const std::string& bytes) {
      const std::lock_guard<std::mutex> hold(lock);
      EXPECT_TRUE(pages.emplace(file, bytes).second) << file;
    }, threads);
    // style.css, index.html, and per team its page, 2 games and 2 players.
    EXPECT_EQ(pages.size(), 2u + 3u * 5u) << threads;
    EXPECT_EQ(pages.count(game_page(2, 2)), 1u);
    EXPECT_EQ(pages.count(player_page(1, 2)), 1u);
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
    number_players(team);
    league.teams.push_back(team);
  }
  std::mutex lock;
  std::size_t written = 0;
  EXPECT_THROW(write_site_pages(league, [&](const std::string& file, const std::string&) {
    const std::lock_guard<std::mutex> hold(lock);
    if (file == team_page(1)) throw std::runtime_error("disk full");
    ++written;
  }, 4), std::runtime_error);
  EXPECT_LT(written, 2u + 4u * 3u);
}

}  // namespace

}  // namespace dugout
