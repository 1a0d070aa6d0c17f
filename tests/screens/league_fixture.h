// A small league on disk, written with the tests' own writer: CUBS, BRAVES
// and REDS in slots 0 to 2, slot 3 free and a team without a data file in
// slot 4 (the league merge must stop at the free slot before it).
#pragma once

#include <string>
#include <vector>

#include "model/globals.h"
#include "model/name_field.h"
#include "support/league_files.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace league_fixture {

// Columns: H AB RBI HR SO BB 2B 3B RS SF AVE ER IPs SO BB ERA.
inline league_files::Row hitter(const char* player, const char* pos, float h, float ab, float rbi, float hr,
                                float er = 0) {
  return league_files::player(player, pos,
                              {h, ab, rbi, hr, 0, 0, 0, 0, 0, 0, ab != 0 ? static_cast<float>(h / double(ab)) : 0.0f,
                               er});
}

inline league_files::Row pitcher(const char* player, const char* pos, float er, float ip, float so, float bb) {
  const float era = ip != 0 ? static_cast<float>(er * 9.0 / ip) : 0.0f;
  return league_files::player(player, pos, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, er, ip, so, bb, era});
}

inline void write_league() {
  using league_files::make_record;
  league_files::write_team_file(
      "team00.sta",
      {make_record("4/5/93", {hitter("GRACE", "1B", 2, 4, 1, 0), hitter("SOSA", "RF", 1, 4, 1, 1),
                              pitcher("MORGAN", "P", 2, 6, 5, 1)}),
       make_record("4/6/93", {hitter("GRACE", "1B", 3, 5, 2, 1), hitter("SOSA", "CF", 0, 3, 0, 0),
                              pitcher("MYERS", "P", 0, 2, 3, 0), hitter("WILKINS", "C", 1, 3, 0, 0, 1)})});
  league_files::write_team_file(
      "team01.sta", {make_record("4/5/93", {hitter("GANT", "LF", 3, 4, 3, 2), pitcher("MADDUX", "P", 1, 9, 6, 1),
                                            hitter("NIXON", "p", 1, 4, 0, 0)})});
  league_files::write_team_file(
      "team02.sta", {make_record("4/5/93", {hitter("LARKIN", "SS", 2, 4, 1, 1), pitcher("RIJO", "P", 3, 7, 8, 2)})});
  const std::vector<std::string> teams = {"CUBS", "BRAVES", "REDS", "", "GHOST"};
  league_files::write_index("index.sta", teams);
  reset_globals();
  for (std::size_t slot = 0; slot < teams.size(); ++slot) name_copy(context.team_index[slot], teams[slot]);
}

}  // namespace league_fixture

}  // namespace dugout
