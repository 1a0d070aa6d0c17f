// The site's page of every player: an index of the names from A to Z, each
// linked to his page, and the season lines of all the league's hitters and
// pitchers with their teams, those who qualify by the site's rule first and
// then everyone; a small filter box narrows the tables by name (the page
// works without it). Nothing here opens a file.
#pragma once

#include <string>
#include <vector>

#include "reports/export_table.h"
#include "reports/site_pages.h"

namespace dugout {

inline constexpr char kSitePlayers[] = "players.html";

// One name's season on one team: the sums of his lines, the position he
// played most (the first of those played as often), and whether a pitching
// list shows him (first position P, or earned runs).
struct PlayerSeason {
  const SiteTeam* team = nullptr;
  ExportRow season;
  bool pitcher = false;
};

// Every name of a team, in order of first appearance: all of them, where
// the screen's season list holds 50.
std::vector<PlayerSeason> team_player_seasons(const SiteTeam& team);
// Every name of every team, in slot order and then in order of first
// appearance.
std::vector<PlayerSeason> player_seasons(const SiteLeague& league);

// The body of players.html.
std::string site_players_body(const SiteLeague& league);

}  // namespace dugout
