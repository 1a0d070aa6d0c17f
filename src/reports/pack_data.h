// Narrowing the team page to its pitchers, for every pitching report.
#pragma once

namespace dugout {

// Moves the pitchers' rows up to the top of the page in their order and
// empties the rows below them.
void pack_data();

}  // namespace dugout
