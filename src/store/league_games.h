// Every game of a team read into memory at once, for the reports that need
// each game apart (a player's game log, the list of a team's dates, the
// site's box score pages). Read-only like the rest of the report tool's
// reader: nothing is written, created or locked.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/globals.h"

namespace dugout {

// One player's row of one game.
struct StoredLine {
  std::string name;  // the text of the name field, as stored
  std::string position;
  std::array<float, kStats> values{};
};

struct StoredGame {
  std::string date;
  std::vector<StoredLine> lines;  // the rows in use, in row order
};

// The whole games of the slot's data file, in calendar order where every
// date reads as a day (games of one day in file order), in file order
// otherwise. Every row but an empty one is a line, also one after a hole
// in a damaged record, so no stored line is lost. Throws LeagueReadError
// when the file cannot be read.
std::vector<StoredGame> read_team_games(int slot);

// Puts games in calendar order where every date reads as a day (a stable
// sort: games of one day keep their order); leaves them as they are otherwise.
void in_calendar_order(std::vector<StoredGame>& games);

}  // namespace dugout
