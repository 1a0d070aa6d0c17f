/*
 * Turns the words of a command line into the bytes the league stores, and hands a request to the
 * function that plans it. The word checks build on each other: new_name and team_of go through
 * name_word, which goes through typed_word, so one set of basic refusals covers them all. Each
 * refusal is thrown as EditRefused and ends the planning.
 */
#include "edit_tool/edit_plan.h"

#include "base/cp437.h"
#include "base/typed_text.h"
#include "base/utf8.h"
#include "model/game_date.h"
#include "model/name_field.h"
#include "store/league_reader.h"

namespace dugout {

namespace {
constexpr std::size_t kTypedNameChars = 9;
}

std::string quoted(const std::string& stored) { return "'" + display_text(stored) + "'"; }

std::string typed_word(const std::string& word, const char* what) {
  std::string bytes, problem;
  if (!typed_text(word, bytes, problem))
    throw EditRefused(std::string("the ") + what + " '" + printable_input(word) + "' " + problem);
  if (bytes.empty()) throw EditRefused(std::string("no ") + what + " is given");
  // The length is taken after conversion, in stored bytes: an accented letter that is two bytes in
  // UTF-8 but one on the screen counts once.
  if (bytes.size() >= static_cast<std::size_t>(kNameSize))
    throw EditRefused(std::string("the ") + what + " '" + printable_input(word) + "' is longer than a name field holds");
  return bytes;
}

std::string name_word(const std::string& word, const char* what) {
  typed_word(word, what);  // the checks and their messages
  std::string name_bytes, problem;
  // Converts the raw word again, not the bytes typed_word returned.
  typed_name(word, name_bytes, problem);
  return name_bytes;
}

std::string new_name(const std::string& word, const char* what) {
  const std::string typed = name_word(word, what);
  // Only a name being given out meets this limit; a longer one already stored can still be looked
  // up through name_word.
  if (typed.size() > kTypedNameChars)
    throw EditRefused(std::string("the ") + what + " " + quoted(typed) + " is longer than the " +
                      std::to_string(kTypedNameChars) + " characters the forms take");
  if (typed == kEmptyMark) throw EditRefused("'*' marks an empty row and is no name");
  return typed;
}

int team_of(const std::string& word, int teams) {
  const std::string team = name_word(word, "team");
  const int slot = find_team(team, teams);
  if (slot < 0) throw EditRefused("the league has no team " + quoted(team));
  return slot;
}

bool in_range(const EditRequest& request, const std::string& date) {
  if (request.from.empty() && request.to.empty()) return true;
  DateOrder order, end;
  if (!date_order(date, order)) return false;
  // Both ends belong to the range: with --from 5/7/93 a game of 5/7/93 stays in, as neither date
  // orders before the other.
  if (!request.from.empty() && date_order(request.from, end) && order < end) return false;
  if (!request.to.empty() && date_order(request.to, end) && end < order) return false;
  return true;
}

// Starts with a space when not empty, so it can be put straight after other words.
std::string range_note(const EditRequest& request) {
  std::string note;
  if (!request.from.empty()) note += " from " + printable_input(request.from);
  if (!request.to.empty()) note += " to " + printable_input(request.to);
  return note;
}

EditPlan plan_edit(const EditRequest& request, int teams) {
  EditPlan plan;
  switch (request.command) {
    case EditCommand::kDeleteGame: plan_delete_game(request, teams, plan); break;
    case EditCommand::kMoveGame: plan_move_game(request, teams, plan); break;
    case EditCommand::kSet: plan_set(request, teams, plan); break;
    case EditCommand::kRenameTeam: plan_rename_team(request, teams, plan); break;
    case EditCommand::kRenamePlayer: plan_rename_player(request, teams, plan); break;
    case EditCommand::kMovePlayer: plan_move_player(request, teams, plan); break;
    // These two need no league and give an empty plan; run_edit answers them before planning.
    case EditCommand::kHelp:
    case EditCommand::kVersion: break;
  }
  return plan;
}

}  // namespace dugout
