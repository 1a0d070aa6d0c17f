// The league's games on its site: the standings that open the home page, a
// page of the results and the games to come, each team's games with the
// opponent, home or away, the score and the outcome, and the score over a
// box score page. Made from the games file and the team files' runs,
// gathered with the rest of the site; nothing here opens a file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reports/game_results.h"
#include "reports/site_pages.h"
#include "reports/standings.h"

namespace dugout {

inline constexpr char kSiteResults[] = "results.html";

struct SiteGames {
  LeagueSchedule schedule;
  LeagueResults results;  // its games point into `schedule`
  std::vector<TeamStanding> standings;
  // Each slot's results as (date, place in `results`), in that order: a box
  // score page finds its date's games without a look at every game.
  std::vector<std::vector<std::pair<std::string_view, std::size_t>>> by_slot;

  // The results of `slot` of `date`, in the order of `results`.
  std::vector<const GameResult*> of(int slot, std::string_view date) const;
};

// The league's games, or nullptr for a league without them.
std::shared_ptr<const SiteGames> gather_site_games(int teams);

// The standings, a table for each group, each team linked to its page.
std::string site_standings(const SiteGames& games, const SiteLeague& league);

// The results page: every game by date, played and to come.
std::string site_results_page(const SiteGames& games, const SiteLeague& league);

// A team's games: date (to the box score), opponent (to its page), home or
// away, the score and W, L or T.
std::string site_team_games(const SiteGames& games, const SiteLeague& league, const SiteTeam& team);

// The games of the team on the date, each with its score, both teams
// linked to their pages: the head of a box score page.
std::string site_game_scores(const SiteGames& games, const SiteLeague& league, const SiteTeam& team,
                             const std::string& date);

// Whether `team` is the home team of its game of `date`.
bool site_at_home(const SiteGames& games, const SiteTeam& team, const std::string& date);

// The opponent of `team` in its game of `date`, or nullptr.
const SiteTeam* site_opponent(const SiteGames& games, const SiteLeague& league, const SiteTeam& team,
                              const std::string& date);

}  // namespace dugout
