#include "model/globals.h"

#include <cstring>

namespace dugout {

float data[kStats][kRows];
char name[kRows][kNameSize];
char position[kRows][kNameSize];
char lteam[kRows][kNameSize];
char team_name[kNameSize];
char enter_date[kNameSize];
char player_name[kNameSize];
char team_index[kSlots][kNameSize];
const char index_name[kSlots][kNameSize] = {
    "team00", "team01", "team02", "team03", "team04", "team05", "team06",
    "team07", "team08", "team09", "team10", "team11", "team12", "team13",
    "team14", "team15", "team16", "team17", "team18", "team19"};

ContextFlags flags;

void reset_globals() {
  std::memset(data, 0, sizeof data);
  std::memset(name, 0, sizeof name);
  std::memset(position, 0, sizeof position);
  std::memset(lteam, 0, sizeof lteam);
  std::memset(team_name, 0, sizeof team_name);
  std::memset(enter_date, 0, sizeof enter_date);
  std::memset(player_name, 0, sizeof player_name);
  std::memset(team_index, 0, sizeof team_index);
  flags = ContextFlags{};
}

}  // namespace dugout
