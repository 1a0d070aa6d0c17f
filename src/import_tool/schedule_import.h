// dugout-import --schedule: the league's games from CSV, made in a
// spreadsheet before the season or typed after it, with the columns DATE,
// AWAY (or VISITOR), HOME and, where wanted, GAME (1 or 2), AWAY_R and
// HOME_R (a score typed), STATUS, GROUP (the group of both teams) and
// GAME_ID (the id the game's lines carry). A
// game already held (its date, number and teams) takes the line's status
// and score; any other is added. All lines are checked before anything is
// written, and then all of them are stored or none.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace dugout {

class ScheduleImport {
 public:
  ScheduleImport();
  ~ScheduleImport();
  // Reads the inputs ("-" standard input), named from the folder the
  // command was given in, keeping the problems of their lines for store();
  // throws FatalError for an input that cannot be read.
  void read(const std::vector<std::string>& inputs);
  // Puts the games into the league of the working directory (locked), or,
  // with any problem of the lines or against the league, nothing; returns
  // the exit status; the summary goes into `out`, the problems into
  // `err`. Throws LeagueReadError for a league file that cannot be
  // read and FatalError for a write that fails.
  int store(bool dry_run, std::string& out, std::string& err);

 private:
  struct Lines;
  std::unique_ptr<Lines> lines_;
};

}  // namespace dugout
