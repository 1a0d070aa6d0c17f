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

SiteTeam team_of(int slot, const std::string& name, const std::vector<StoredGame>& games) {
  SiteTeam team;
  team.slot = slot;
  team.name = name;
  team.source = std::make_shared<GamesInMemory>(games);
  return team;
}

// Pages that the sink keeps in memory, from any thread.
class PagesInMemory : public PageSink {
 public:
  std::map<std::string, std::string> pages;
  std::map<std::string, std::size_t> writes;  // the pieces each came in
  // A page begun of this name fails.
  std::string failing;

  std::unique_ptr<PageFile> begin(const std::string& file) override {
    const std::lock_guard<std::mutex> hold(lock_);
    if (file == failing) throw std::runtime_error("disk full");
    EXPECT_TRUE(pages.emplace(file, "").second) << file;
    return std::make_unique<Page>(*this, file);
  }

 private:
  class Page : public PageFile {
   public:
    Page(PagesInMemory& sink, std::string file) : sink_(sink), file_(std::move(file)) {}
    void write(std::string_view bytes) override {
      bytes_ += bytes;
      ++writes_;
    }
    void finish() override {
      const std::lock_guard<std::mutex> hold(sink_.lock_);
      sink_.pages[file_] = bytes_;
      sink_.writes[file_] = writes_;
    }

   private:
    PagesInMemory& sink_;
    std::string file_, bytes_;
    std::size_t writes_ = 0;
  };
  std::mutex lock_;
};

TEST(GatherSiteTeams, PlayersInTheOrderTheyFirstAppearWithTheirSeasons) {
  SiteLeague league;
  league.teams = {team_of(0, "BRAVES", {{"4/5/93", {line("GANT", "LF", 1, 4), line("NIXON", "CF", 0, 3)}},
                                        {"4/6/93", {line("BLAUSER", "SS", 2, 4), line("GANT", "CF", 1, 3)}},
                                        {"4/6/93", {line("GANT", "CF", 1, 3)}}})};
  gather_site_teams(league, 1);
  const SiteTeam& team = league.teams[0];
  std::vector<std::string> names;
  for (const PlayerSeason& player : team.players) names.push_back(player.season.name);
  EXPECT_EQ(names, (std::vector<std::string>{"GANT", "NIXON", "BLAUSER"}));
  const PlayerSeason& gant = team.players[0];
  EXPECT_EQ(gant.team, &team);
  EXPECT_EQ(gant.lines, 3u);
  EXPECT_EQ(gant.first_position, "LF");
  EXPECT_EQ(gant.season.position, "CF");  // played most
  EXPECT_EQ(gant.season.values[kHits], 3.0f);
  EXPECT_EQ(gant.season.values[kAtBats], 10.0f);
  EXPECT_EQ(team.dates, 2u);
  EXPECT_EQ(team.latest, "4/6/93");
  EXPECT_EQ(league.as_of, "4/6/93");
  // The last game of a date, as a load shows it.
  EXPECT_EQ(site_last_game(league, team, "4/6/93"), 3u);
  EXPECT_EQ(site_last_game(league, team, "4/5/93"), 1u);
  EXPECT_EQ(site_last_game(league, team, "4/7/93"), 0u);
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

// Pages are named by names: a number only where two names give one file,
// and no page changes its name when another team goes.
TEST(NameSitePages, FromTheNamesANumberOnlyWhereTwoMeet) {
  SiteLeague league;
  league.teams = {team_of(0, "RED SOX", {{"4/5/93", {line("O'NEILL", "P", 1, 2), line("ONEILL", "C", 0, 1)}}}),
                  team_of(1, "CUBS", {{"4/5/93", {line("GRACE", "1B", 1, 2)}}, {"4/5/93", {line("GRACE", "1B", 0, 1)}}}),
                  team_of(2, "RED-SOX", {{"4/6/93", {line("O NEILL", "P", 1, 2), line("O'NEILL", "P", 0, 1)}}})};
  gather_site_teams(league, 2);
  EXPECT_EQ(league.teams[0].page, "team-red-sox.html");
  EXPECT_EQ(league.teams[1].page, "team-cubs.html");
  EXPECT_EQ(league.teams[2].page, "team-red-sox-2.html");
  EXPECT_EQ(site_game_page(league, league.teams[1], 1), "game-cubs-4-5-93.html");
  EXPECT_EQ(site_game_page(league, league.teams[1], 2), "game-cubs-4-5-93-2.html");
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
  for (int slot = 0; slot < 3; ++slot)
    league.teams.push_back(team_of(slot, "TEAM" + std::to_string(slot),
                                   {{"4/5/93", {line("A", "P", 1, 2)}}, {"4/6/93", {line("B", "C", 0, 1), line("A", "P", 1, 1)}}}));
  gather_site_teams(league, 2);
  std::map<std::string, std::string> first;
  for (unsigned threads : {1u, 2u, 8u}) {
    PagesInMemory sink;
    write_site_pages(league, sink, threads);
    std::map<std::string, std::string>& pages = sink.pages;
    // style.css, index.html, players.html, and per team its page, its list of games, 2 games and 2 players.
    EXPECT_EQ(pages.size(), 3u + 3u * 6u) << threads;
    EXPECT_EQ(pages.count("game-team2-4-6-93.html"), 1u);
    EXPECT_EQ(pages.count("player-team1-b.html"), 1u);
    // A name on every team's pages links to the others.
    EXPECT_NE(pages["player-team1-a.html"].find("<p class=\"also\">Also played for <a href=\"player-team0-a.html\">TEAM0</a>, "
                                              "<a href=\"player-team2-a.html\">TEAM2</a>.</p>"),
              std::string::npos);
    EXPECT_NE(pages[kSiteHome].find("<h1>Test &lt;League&gt;</h1>"), std::string::npos);
    // A pitcher's page: his pitching log, then his hitting log, each with its season line.
    const std::string& a = pages["player-team0-a.html"];
    EXPECT_LT(a.find("<h3 id=\"pitching\">Pitching log</h3>"), a.find("<h3 id=\"hitting\">Hitting log</h3>"));
    EXPECT_NE(a.rfind("</html>\n"), std::string::npos);
    if (first.empty()) first = pages;
    EXPECT_EQ(pages, first) << threads;
  }
}

// A page longer than the pieces it is written in comes whole.
TEST(WriteSitePages, ALongPageComesWholeInPieces) {
  std::vector<StoredGame> games;
  for (int day = 1; day <= 28; ++day)
    for (int month = 4; month <= 9; ++month)
      games.push_back({std::to_string(month) + "/" + std::to_string(day) + "/93", {line("A", "SS", 1, 4)}});
  SiteLeague league;
  league.teams.push_back(team_of(0, "TEAM", games));
  gather_site_teams(league, 1);
  PagesInMemory sink;
  write_site_pages(league, sink, 1);
  const std::string& log = sink.pages["player-team-a.html"];
  const std::string& list = sink.pages["games-team.html"];
  EXPECT_GT(log.size(), 2u * 16384u);
  EXPECT_GT(list.size(), 2u * 16384u);
  // Written as made: in pieces, none much larger than a piece.
  for (const char* page : {"player-team-a.html", "games-team.html"})
    EXPECT_GE(sink.writes[page], sink.pages[page].size() / (16384u + 2048u)) << page;
  for (const std::string* page : {&log, &list}) {
    EXPECT_EQ(page->find("<!DOCTYPE html>"), 0u);
    EXPECT_EQ(page->size() - page->rfind("</html>\n"), 8u);
  }
  // Every game a row, in calendar order, AVE to each date.
  std::size_t rows = 0;
  for (std::size_t at = log.find("<tr><th scope=\"row\""); at != std::string::npos;
       at = log.find("<tr><th scope=\"row\"", at + 1))
    ++rows;
  EXPECT_EQ(rows, 1 + games.size() + 1);  // the season line above, its foot below
  EXPECT_LT(log.find("game-team-4-1-93.html"), log.find("game-team-4-2-93.html"));
  EXPECT_NE(log.find(">0.250<"), std::string::npos);
}

TEST(WriteSitePages, ASinkThatFailsStopsTheWork) {
  SiteLeague league;
  for (int slot = 0; slot < 4; ++slot) league.teams.push_back(team_of(slot, "T", {{"4/5/93", {line("A", "P", 1, 2)}}}));
  gather_site_teams(league, 1);
  PagesInMemory sink;
  sink.failing = league.teams[1].page;
  EXPECT_THROW(write_site_pages(league, sink, 4), std::runtime_error);
  EXPECT_LT(sink.pages.size(), 3u + 4u * 4u);
}

}  // namespace

}  // namespace dugout
