// Narrowing the team page to its pitchers, for every pitching report.
#pragma once

#include <functional>
#include <string_view>

#include "model/globals.h"

namespace dugout {

// Moves the pitchers' rows up to the top of the page in their order and
// empties the rows below them.
void pack_data(TeamPage& page);

// A pitcher for every pitching report: entered as exactly "P" (a lower-case
// p does not count), or charged an earned run whatever the position.
bool is_pitcher_line(std::string_view position, float earned_runs);

// Keeps the page's rows for which keep(r) holds, in their order, from
// row 0; the rows after them become empty rows. pack_data keeps the pitchers.
void keep_page_rows(TeamPage& page, const std::function<bool(int)>& keep);

}  // namespace dugout
