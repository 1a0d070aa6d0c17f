// The league's web site as pages: a home page with leader boards and the
// teams, a page per team (its season lists and its games), a box score page
// per game and a page per player (his season line and game log). Pages are
// made from data gathered before and handed to a sink with their file
// names; nothing here opens a file.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "reports/export_table.h"
#include "reports/game_log.h"
#include "store/league_games.h"

namespace dugout {

struct SiteTeam {
  int slot = 0;
  std::string name;  // stored bytes
  std::vector<StoredGame> games;
  // Every name with a line, in the order of first appearance.
  std::vector<std::string> players;
  // The file names of its pages (site_paths.h): its own, its list of games,
  // its games' in file order, its players' by name.
  std::string page;
  std::string games_page;  // the list of its games
  std::vector<std::string> game_pages;
  std::map<std::string, std::string> player_pages;
};

// A leader board of the home page: the league leaders in one stat (and,
// for a rate, only those who qualify).
struct SiteBoard {
  std::string heading;  // plain words: "Batting average"
  ExportReport leaders;
};

struct SiteGames;

struct SiteLeague {
  std::string title;  // UTF-8 as given
  std::string as_of;  // the latest game date, as stored; empty when none reads as a date
  std::vector<SiteTeam> teams;
  std::vector<SiteBoard> boards;
  std::shared_ptr<const SiteGames> games;  // the league's games; none without a games file
};

// Lists the players of a team's games in the order they first appear.
void list_players(SiteTeam& team);

// The latest of the dates that read as month/day/year (a two-digit year
// before 50 is 20xx, else 19xx; anything after the year, as a second
// game's mark, is ignored), as written; "" when none does.
std::string latest_game_date(const std::vector<std::string>& dates);

using PageSink = std::function<void(const std::string& file, const std::string& bytes)>;

// Every page of the site, the stylesheet, the home page and the players'
// page first, then the teams' pages made by up to `threads` threads side by
// side: `sink` must take pages from several threads at once. An exception
// from the sink stops the work and comes out of this call. The number of
// pages is 3 + 2 x teams + their games + their players, and the results page
// where the league has games.
void write_site_pages(const SiteLeague& league, const PageSink& sink, unsigned threads = 1);

// A player's page standing alone (its style inside, no links out): the
// game logs of `logs`, one section per team.
std::string player_page_alone(const std::vector<GameLog>& logs);

}  // namespace dugout
