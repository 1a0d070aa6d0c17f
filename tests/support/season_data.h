// The shared real season (1993 National League, games.csv of the season
// folder, see its README) as team games ready to be written into team files
// by the tests' own writer.
//
// Choices made here, and used the same way by every test that reads them:
//   * The game date is the CSV's DATE text ("4/5/93"). The second game of a
//     doubleheader (GAME_ID ending in 2) gets "-2" after it ("9/13/93-2"), so
//     each of a team's games has its own date text and its own record.
//   * Innings pitched are whole innings: IPOUTS / 3 rounded down, per game.
//     Outs that do not make a whole inning are dropped in that game.
//   * AVE and ERA of a game row are what the hitter and pitcher entries would
//     leave on a new row: H / AB when AB is not 0 (else 0), ER * 9 / IPs when
//     IPs is not 0 (else 0), each worked out in double and rounded to float.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "support/league_files.h"

namespace dugout {

namespace season_data {

// The 14 counts of games.csv in its column order: H AB RBI HR SO BB 2B 3B R SF ER IPOUTS PSO PBB.
inline constexpr int kCsvCounts = 14;
inline constexpr int kIpOutsCount = 11;  // index of IPOUTS among the counts

struct GameLine {
  std::string name;
  std::string position;
  std::array<long, kCsvCounts> counts{};
};

struct TeamGame {
  std::string date;  // as written into the record
  std::vector<GameLine> lines;  // batting order, as in the CSV
};

struct Team {
  std::string code;  // "ATL"
  std::string name;  // "BRAVES"
  std::vector<TeamGame> games;  // in the order played
};

// All teams of games.csv, ordered by team code. Throws std::runtime_error
// when the file cannot be read or a line does not have its 21 fields.
std::vector<Team> load_season(const std::string& csv_path);

// The season folder's games.csv (DUGOUT_SEASON_DIR).
std::string games_csv_path();

// The 16 stat values of a team-page row for one game line, mapped as above.
std::array<float, 16> page_values(const GameLine& line);

// A team's games as team-file records, one a game in the order played, the
// game lines in batting order.
std::vector<league_files::Record> team_records(const Team& team);

// Writes "index.sta" (the teams in slots 0, 1, ...) and the teams' files
// into the current folder.
void write_league(const std::vector<Team>& teams);

}  // namespace season_data

}  // namespace dugout
