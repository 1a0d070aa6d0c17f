// The data of the league's site, gathered from the league's files through
// the store's read-only reader: each team file is opened once for its
// games, which are read through for what the pages need and read again
// as the pages are made, and once by the season fold; the leader boards
// merge the folded pages kept in memory, as the screen's league report
// would merge them.
#pragma once

#include <string>

#include "reports/site_pages.h"

namespace dugout {

// Every team up to the first free slot, and the boards: AVE, OBP, SLG,
// OPS, HRs, RBIs and Hits of the hitters, ERA, SOs and K/9 of the
// pitchers; the rates (AVE, OBP, SLG, OPS, ERA, K/9) only of those who
// qualify.
// `threads`: the teams read at once.
SiteLeague gather_site(const std::string& title, int teams, unsigned threads);

}  // namespace dugout
