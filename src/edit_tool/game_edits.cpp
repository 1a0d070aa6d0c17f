// The edits of whole games and of one line: delete-game, move-game, set,
// and rename-team, which changes only the index.
#include <algorithm>
#include <cctype>
#include <map>

#include "base/cp437.h"
#include "base/utf8.h"
#include "base/league_files.h"
#include "edit_tool/edit_plan.h"
#include "edit_tool/game_rows.h"
#include "model/game_date.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "store/game_line_columns.h"
#include "store/league_reader.h"

namespace dugout {

namespace {

std::string game_where(const TeamGames& games, const std::string& date) {
  return display_text(games.team) + " " + display_text(date);
}

// With no players the brackets are left out: "a game of 0 players".
std::string game_text(const SnapshotRecord& game) {
  const int players = player_count(game);
  return "a game of " + std::to_string(players) + (players == 1 ? " player" : " players") +
         (players ? " (" + player_list(game) + ")" : "");
}

// The records of a stored date, or a refusal naming the team and the date.
std::vector<std::size_t> stored_game(const TeamGames& games, const std::string& date) {
  // A date can have several records, so callers get all their indexes and must change them
  // together.
  std::vector<std::size_t> found = games.records_of(date);
  if (found.empty()) throw EditRefused(display_text(games.team) + " has no game of " + quoted(date));
  return found;
}

void erase_records(TeamGames& games, const std::vector<std::size_t>& indexes) {
  // Goes from the last index to the first, which needs them in ascending order: with 3 and 7,
  // erasing 3 first would shift record 7 to 6 and the second erase would hit a neighbour.
  for (auto at = indexes.rbegin(); at != indexes.rend(); ++at)
    games.records.erase(games.records.begin() + static_cast<std::ptrdiff_t>(*at));
  games.changed = true;
}

// The page a load shows for a date (its last record), to be worked on and
// written over every record of the date, as a save writes it.
SnapshotRecord page_of(const TeamGames& games, const std::vector<std::size_t>& indexes) {
  return games.game(indexes.back());
}

}  // namespace

void plan_delete_game(const EditRequest& request, int teams, EditPlan& plan) {
  TeamGames games = load_team_games(team_of(request.arguments[0], teams));
  const std::string date = typed_word(request.arguments[1], "date");
  const std::vector<std::size_t> records = stored_game(games, date);
  // The text is made from the records before they are erased; afterwards the indexes would point
  // at other games or past the end.
  plan.changes.push_back({game_where(games, date), game_text(page_of(games, records)), "no game"});
  schedule_game_deleted(plan, games.team, date);
  erase_records(games, records);
  plan.teams.push_back(std::move(games));
}

void plan_move_game(const EditRequest& request, int teams, EditPlan& plan) {
  TeamGames games = load_team_games(team_of(request.arguments[0], teams));
  const std::string date = typed_word(request.arguments[1], "date");
  const std::string new_date = typed_word(request.arguments[2], "new date");
  const std::vector<std::size_t> records = stored_game(games, date);
  // Only the new date must be valid. The old one just has to match a stored date, so a game under
  // a malformed date can still be moved to a good one.
  if (!game_date_valid(new_date))
    throw EditRefused(quoted(new_date) + " is no game date (month 1-12 / day 1-31 / year, each of 1 or 2 characters)");
  // The dates are compared as text, so 5/7/93 and 05/7/93 pass as different here.
  if (new_date == date) throw EditRefused("the game is dated " + quoted(date) + " already");
  const std::vector<std::size_t> targets = games.records_of(new_date);
  const SnapshotRecord moved = page_of(games, records);
  // With the new date free, the records keep their rows and places and only take the new date,
  // each of them, so none is left behind under the old one.
  if (targets.empty()) {
    plan.changes.push_back({game_where(games, date), game_text(moved) + " of " + display_text(date),
                            "the same game of " + display_text(new_date)});
    for (std::size_t at : records) games.redate(at, new_date);
    schedule_game_moved(plan, games.team, date, new_date);
    plan.teams.push_back(std::move(games));
    return;
  }
  if (!request.merge)
    throw EditRefused(display_text(games.team) + " has a game of " + quoted(new_date) + " already (" +
                      game_text(page_of(games, targets)) + "); --merge adds the lines of " + quoted(date) + " to it");
  // The lines are gathered in a copy. A refusal halfway through the loop leaves the records as
  // they were, and the half-filled plan is lost with the exception.
  SnapshotRecord page = page_of(games, targets);
  // All 50 rows of the moved game are read, though line_row places lines only in the first 48, so
  // a line in row 48 or 49 moves up into a free row.
  for (int r = 0; r < kRows; ++r) {
    if (is_empty_row_name(moved.temp_name[r])) continue;
    const std::string player(name_text(moved.temp_name[r]));
    // Looked up in the page as filled so far: two new players get two different rows, and a second
    // line of the same player is added to his first.
    const int to = line_row(page, player);
    if (to < 0)
      throw EditRefused("the game of " + quoted(new_date) + " has no room for " + quoted(player) +
                        ": a game holds 48 players");
    // Must be taken before add_line, which fills the row or changes its counts.
    const std::string before = is_empty_row_name(page.temp_name[to]) ? "not in the game" : line_text(page, to);
    add_line(page, to, moved, r, player);
    plan.changes.push_back({game_where(games, new_date) + " " + display_text(player), before, line_text(page, to)});
  }
  plan.changes.push_back(
      {game_where(games, date), game_text(moved), "no game: its lines are added to " + display_text(new_date)});
  // The target records are written while their indexes still hold. With the old game at 2 and the
  // target at 5, erasing first would move the target to 4.
  games.put_page(targets, page);
  schedule_game_moved(plan, games.team, date, new_date);
  erase_records(games, records);
  plan.teams.push_back(std::move(games));
}

namespace {

// A field of `set` and the stat column it writes; innings come as IP in
// baseball notation or as IPOUTS.
struct SetField {
  std::string heading;
  int stat = -1;  // -1: the position
  bool innings_notation = false;
};

// Headings match in any case, so "hr=2" works. On false the field keeps only its heading, and the
// caller refuses the word.
bool field_named(std::string heading, SetField& field) {
  for (char& c : heading) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  field.heading = heading;
  if (heading == kPositionColumn) return true;
  if (heading == kInningsColumn) {
    field.stat = kInnings;
    field.innings_notation = true;
    return true;
  }
  for (const CountColumn& column : kCountColumns)
    if (heading == column.heading) {
      field.stat = column.stat;
      return true;
    }
  return false;
}

}  // namespace

void plan_set(const EditRequest& request, int teams, EditPlan& plan) {
  TeamGames games = load_team_games(team_of(request.arguments[0], teams));
  const std::string date = typed_word(request.arguments[1], "date");
  const std::string player = name_word(request.arguments[2], "player");
  const std::vector<std::size_t> records = stored_game(games, date);
  SnapshotRecord page = page_of(games, records);
  // An empty row carries the mark '*' as its name, so a player typed as '*' could find one; the
  // second check refuses that.
  const int row = player_row(page, player);
  if (row < 0 || is_empty_row_name(page.temp_name[row]))
    throw EditRefused(quoted(player) + " has no line in the game of " + display_text(games.team) + " " +
                      display_text(date));
  const std::string before = line_text(page, row);
  std::map<int, std::string> given;  // stat column (-1 the position) -> heading
  bool hitting = false, pitching = false;
  // The first three arguments are team, date and player; the rest are the fields. All go into the
  // page copy, so a bad last field leaves the earlier ones unstored.
  for (std::size_t a = 3; a < request.arguments.size(); ++a) {
    const std::string& word = request.arguments[a];
    const std::size_t equals = word.find('=');
    SetField field;
    if (equals == std::string::npos || !field_named(word.substr(0, equals), field))
      throw EditRefused("'" + printable_input(word) +
                        "' is no FIELD=VALUE (fields: H AB RBI HR SO BB 2B 3B R SF ER IP IPOUTS PSO PBB POS)");
    const std::string value = word.substr(equals + 1);
    // Keyed by column, not by heading, so two spellings of one value clash: "IP=5 IPOUTS=15" is
    // refused with "IPOUTS is given twice (as IP before)".
    if (!given.emplace(field.stat, field.heading).second)
      throw EditRefused(field.heading + " is given twice (as " + given[field.stat] + " before)");
    if (field.stat < 0) {
      // An empty "POS=" is refused in typed_word. The position keeps its case, unlike names.
      std::string typed_position = typed_word(value, "position");
      if (typed_position.size() > 2) throw EditRefused("the position " + quoted(typed_position) + " is longer than 2 characters");
      name_copy(page.temp_pos[row], typed_position);
      continue;
    }
    std::uint32_t count = 0;
    const bool read = !value.empty() && (field.innings_notation ? read_innings(value, count) : read_count(value, count));
    if (!read)
      throw EditRefused(field.heading + ": '" + printable_input(value) +
                        (field.innings_notation ? "' is no innings pitched (whole innings, or 5.1 and 5.2 for 5 1/3 and 5 2/3)"
                                                : "' is not a whole number from 0 to 9999"));
    // Both innings forms arrive here as outs: IP=5.1 and IPOUTS=16 each give 16 outs, stored as 5
    // 1/3 innings.
    page.temp_data[field.stat][row] = field.stat == kInnings ? innings_of_outs(static_cast<long>(count)) : static_cast<float>(count);
    // Only the counts a rate is worked out from mark it for renewal: HR=2 alone leaves the stored
    // AVE as it is.
    hitting = hitting || field.stat == kHits || field.stat == kAtBats;
    pitching = pitching || field.stat == kEarnedRuns || field.stat == kInnings;
  }
  // Worked out again from the counts, as the forms do; a line left without
  // at bats (or innings) holds 0, as a line typed so holds it.
  if (hitting) {
    page.temp_data[kAverage][row] = 0.0f;
    recompute_average(page.temp_data, row);
  }
  if (pitching) {
    page.temp_data[kEra][row] = 0.0f;
    recompute_era(page.temp_data, row);
  }
  plan.changes.push_back({game_where(games, date) + " " + display_text(player), before, line_text(page, row)});
  // Writes the page over every record of the date, so they all hold the same lines afterwards.
  games.put_page(records, page);
  plan.teams.push_back(std::move(games));
}

void plan_rename_team(const EditRequest& request, int teams, EditPlan& plan) {
  const int slot = team_of(request.arguments[0], teams);
  // A copy, since the slot is overwritten below while the old name is still needed for the change
  // text and the games file.
  const std::string old_name(name_text(context.team_index[slot]));
  const std::string renamed = new_name(request.arguments[1], "new team name");
  if (renamed == old_name) throw EditRefused("the team is named " + quoted(renamed) + " already");
  // Comes after the check for an unchanged name, or the team's own slot would be reported as the
  // holder.
  const int holder = find_team(renamed, teams);
  if (holder >= 0) throw EditRefused("the league has a team " + quoted(renamed) + " already, in " + data_file_name(holder));
  // Changes the global index in memory at once. index_changed is what makes write_edit save it,
  // and no team file is touched.
  name_copy(context.team_index[slot], renamed);
  plan.index_changed = true;
  plan.changes.push_back({"slot " + std::to_string(slot) + " (" + data_file_name(slot) + ")", display_text(old_name),
                          display_text(renamed)});
  schedule_team_renamed(plan, old_name, renamed);
}

}  // namespace dugout
