// The data of the league's site, gathered from the league's files through
// the store's read-only reader: each team file is read twice, once for its
// games and once by the season fold; the leader boards merge the folded
// pages kept in memory, as the screen's league report would merge them.
#pragma once

#include <string>

#include "reports/site_pages.h"

namespace dugout {

// Every team up to the first free slot, and the boards: AVE, HRs, RBIs and
// Hits of the hitters, ERA and SOs of the pitchers; AVE and ERA only of
// those who qualify.
SiteLeague gather_site(const std::string& title, int teams);

}  // namespace dugout
