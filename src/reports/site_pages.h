// The league's web site as pages: a home page with leader boards and the
// teams, a page per team (its season lists and its games), a box score page
// per game and a page per player (his season line and game log). What the
// pages need of every game is gathered in one read through each team's
// games and kept small (a season line a name, two numbers a game); the
// pages are then made as the games are read again, each written out in
// pieces as it grows, so that memory does not grow with the league. Pages
// go to a sink with their file names; nothing here opens a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reports/export_table.h"
#include "reports/game_log.h"
#include "store/league_games.h"

namespace dugout {

struct SiteTeam;

// One name's season on one team: the sums of his lines, the position he
// played most (the first of those played as often), and whether a pitching
// list shows him (first position P, or earned runs).
struct PlayerSeason {
  const SiteTeam* team = nullptr;
  ExportRow season;            // its position: the one played most
  std::string first_position;  // of his first line, as his own page shows it
  std::size_t lines = 0;       // his lines (a damaged game may hold two)
  bool pitcher = false;
};

// A game of a team: its date (in the league's SiteDates) and its page's
// number, 1 where the date alone names the page.
struct SiteGame {
  std::uint32_t date = 0;
  std::uint32_t copy = 1;
};

struct SiteTeam {
  int slot = 0;
  std::string name;  // stored bytes
  std::shared_ptr<const GameSource> source;
  // Of one read through its games, in calendar order:
  std::vector<SiteGame> games;
  std::vector<PlayerSeason> players;  // every name with a line, in the order of first appearance
  std::size_t dates = 0;              // distinct dates, for who qualifies
  std::string latest;                 // the latest date (latest_game_date), "" when none reads
  std::vector<std::pair<std::uint32_t, std::uint32_t>> by_date;  // (date, game from 1), in order
  // The file names of its pages (site_paths.h): its own, its list of
  // games, its players' by name; a game's from `slug` and the game.
  std::string page;
  std::string games_page;
  std::string slug;
  std::map<std::string, std::string> player_pages;
};

// The dates of the league's games, each once, with the safe form that
// names its pages. From several threads at once.
class SiteDates {
 public:
  std::uint32_t add(std::string_view date);
  // The number of `date`, or -1 when no game has it.
  long find(std::string_view date) const;
  const std::string& date(std::uint32_t number) const { return dates_[number].first; }
  const std::string& slug(std::uint32_t number) const { return dates_[number].second; }

 private:
  mutable std::mutex lock_;
  std::unordered_map<std::string, std::uint32_t> numbers_;
  std::vector<std::pair<std::string, std::string>> dates_;
};

// A leader board of the home page: the league leaders in one stat or
// worked-out figure (and, for a rate, only those who qualify).
struct SiteBoard {
  std::string heading;  // plain words: "Batting average"
  ExportColumn column;  // what the board is sorted by and shows
  std::string note;     // plain words on how the figure is worked out; empty for none
  ExportReport leaders;
};

struct SiteGames;

struct SiteLeague {
  std::string title;  // UTF-8 as given
  std::string as_of;  // the latest game date, as stored; empty when none reads as a date
  std::vector<SiteTeam> teams;
  std::vector<SiteBoard> boards;
  std::shared_ptr<const SiteGames> games;  // the league's games; none without a games file
  std::unique_ptr<SiteDates> dates = std::make_unique<SiteDates>();
};

// Reads each team's games once (`threads` teams at a time) for what its
// pages need, then names every page. The teams' slot, name and source set.
void gather_site_teams(SiteLeague& league, unsigned threads);

// The file name of game `g` (from 1) of the team's pages.
std::string site_game_page(const SiteLeague& league, const SiteTeam& team, std::size_t g);
// The last game (from 1) of the team of `date`, as a load shows it; 0 when none.
std::size_t site_last_game(const SiteLeague& league, const SiteTeam& team, std::string_view date);

// The latest of the dates that read as month/day/year (a two-digit year
// before 50 is 20xx, else 19xx; anything after the year, as a second
// game's mark, is ignored), as written; "" when none does.
std::string latest_game_date(const std::vector<std::string>& dates);

// A page being written: its bytes go out in the pieces they are given.
class PageFile {
 public:
  virtual ~PageFile() = default;
  virtual void write(std::string_view bytes) = 0;
  // The whole page written: nothing more comes.
  virtual void finish() = 0;
};

// Where the pages go: from several threads at once, each page from one.
// A page begun and destroyed unfinished is a failure under way.
class PageSink {
 public:
  virtual ~PageSink() = default;
  virtual std::unique_ptr<PageFile> begin(const std::string& file) = 0;
  void page(const std::string& file, std::string_view bytes);
};

// Every page of the site, the stylesheet, the home page and the players'
// page first, then the teams' pages made by up to `threads` threads side by
// side. An exception from the sink stops the work and comes out of this
// call. The number of pages is 3 + 2 x teams + their games + their players,
// and the results page where the league has games.
void write_site_pages(const SiteLeague& league, PageSink& sink, unsigned threads = 1);

// A player's page standing alone (its style inside, no links out): the
// game logs of `logs`, one section per team.
std::string player_page_alone(const std::vector<GameLog>& logs);

}  // namespace dugout
