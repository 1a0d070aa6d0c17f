// The file names of the site's pages, made from the names they are about,
// so that an address lasts: adding or deleting a team changes no other
// team's or player's page. A name gives its letters and digits in a safe
// form (lower case ASCII, accented letters by their base letter, anything
// else a single "-"), never the stored bytes; a number is added only where
// two names would give one file, the later in slot order (or in a team's
// file) taking it.
#pragma once

#include <string>
#include <string_view>

#include "reports/site_pages.h"

namespace dugout {

// The safe form of a stored name (code page 437 bytes): "MUÑOZ" gives
// "munoz", "O'NEILL, P." gives "o-neill-p"; "" when it holds no letter or digit.
std::string page_slug(std::string_view stored);

// Sets every team's page, its games' pages and its players' pages:
// team-SLUG.html, games-SLUG.html, game-TEAM-DATE.html and
// player-TEAM-NAME.html.
void name_site_pages(SiteLeague& league);

// The part of a game's page name that its date gives.
std::string date_page_slug(std::string_view date);

}  // namespace dugout
