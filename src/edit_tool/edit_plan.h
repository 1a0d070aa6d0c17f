// An edit worked out in memory before anything is written: the team files
// it changes, whole, the index when a name changes, and each change with
// what stood before and what stands after, for the dry run and the summary.
// Everything is checked first: a refusal throws EditRefused and nothing
// has been written.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "edit_tool/edit_args.h"
#include "edit_tool/team_games.h"
#include "store/league_schedule.h"

namespace dugout {

// Why an edit cannot be made, in plain words; nothing is changed.
struct EditRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Change {
  std::string where;   // "BEARS 5/7/93 SMITH"
  std::string before;
  std::string after;
};

struct EditPlan {
  std::vector<TeamGames> teams;  // the team files read; those `changed` are written again
  bool index_changed = false;    // team_index holds the new index
  std::optional<LeagueSchedule> schedule;  // the games file, when it changes
  std::vector<Change> changes;
  std::string said;              // a line on what the change does beyond its rows, or ""
};

// Works out the request against the league of the working directory, whose
// index is in team_index with `teams` teams in use.
EditPlan plan_edit(const EditRequest& request, int teams);

// The commands, each in its own file's terms (game_edits.cpp, player_edits.cpp).
void plan_delete_game(const EditRequest& request, int teams, EditPlan& plan);
void plan_move_game(const EditRequest& request, int teams, EditPlan& plan);
void plan_set(const EditRequest& request, int teams, EditPlan& plan);
void plan_rename_team(const EditRequest& request, int teams, EditPlan& plan);
void plan_rename_player(const EditRequest& request, int teams, EditPlan& plan);
void plan_move_player(const EditRequest& request, int teams, EditPlan& plan);

// The league's games file kept with the team files (schedule_edits.cpp):
// a deleted game's result goes from its games (a played game is scheduled
// again, without a score), a moved game's games are dated again (the
// second of a doubleheader when the new date holds one of the teams
// already), a renamed team is renamed in its games and its group. Each
// change of the file goes into the plan's changes too. Nothing happens
// when the league has no games file.
void schedule_game_deleted(EditPlan& plan, const std::string& team, const std::string& date);
void schedule_game_moved(EditPlan& plan, const std::string& team, const std::string& date,
                         const std::string& new_date);
void schedule_team_renamed(EditPlan& plan, const std::string& old_name, const std::string& new_name);

// The words of a command line as the league holds them (edit_words.cpp).
// A name or date as the keyboard would have typed it (UTF-8 to the
// screen's bytes), names upper-cased as the forms upper-case them.
std::string typed_word(const std::string& word, const char* what);
std::string name_word(const std::string& word, const char* what);
// A name a team or player is to take: at most 9 characters, not the empty row's mark.
std::string new_name(const std::string& word, const char* what);
// The slot of a team in use, or a refusal naming it.
int team_of(const std::string& word, int teams);
// Whether a stored date lies in the request's --from/--to range (always
// without one; a text that reads as no date never lies in one).
bool in_range(const EditRequest& request, const std::string& date);
std::string range_note(const EditRequest& request);
// "'TEXT'" with the stored bytes shown as the screen shows them.
std::string quoted(const std::string& stored);

}  // namespace dugout
