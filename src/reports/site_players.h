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

// Every name of every team, in slot order and then in order of first
// appearance.
std::vector<PlayerSeason> player_seasons(const SiteLeague& league);

// The body of players.html.
std::string site_players_body(const SiteLeague& league);

}  // namespace dugout
