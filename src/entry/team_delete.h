// Removing a team from the league.
#pragma once

namespace dugout {

void delete_team();

}  // namespace dugout
