// The edits of a player's lines over a team's games: rename-player and
// move-player, each over every date or the dates of a range.
#include "base/cp437.h"
#include "edit_tool/edit_plan.h"
#include "edit_tool/game_rows.h"
#include "model/name_field.h"
#include "store/league_reader.h"

namespace dugout {

namespace {

// A date of the team's games the player plays in: the records of the date
// and the page a load shows (the last of them).
struct PlayerGame {
  std::string date;
  std::vector<std::size_t> records;
  SnapshotRecord page;
};

// Goes through the team's dates in file order, skips those outside the request's range and keeps
// the games whose page has a row of the player. It throws when none is left, so callers get at
// least one game and need not check the player's row for a negative index.
std::vector<PlayerGame> games_of_player(const TeamGames& games, const std::string& player,
                                        const EditRequest& request) {
  std::vector<PlayerGame> found;
  for (const std::string& date : games.dates()) {
    if (!in_range(request, date)) continue;
    PlayerGame game{date, games.records_of(date), {}};
    // The date came from dates(), so it has at least one record and back() is valid.
    game.page = games.game(game.records.back());
    if (player_row(game.page, player) >= 0) found.push_back(std::move(game));
  }
  if (found.empty())
    throw EditRefused(quoted(player) + " has no line in a game of " + display_text(games.team) + range_note(request));
  return found;
}

// The row is used as an index unchecked, so it must come from a lookup that found one.
std::string named_line(const SnapshotRecord& game, int row) {
  return display_text(name_text(game.temp_name[row])) + ": " + line_text(game, row);
}

}  // namespace

// Works game by game in memory. Where the new name has no line yet, only the name in the row
// changes; where it has one, the old line is added to it and the old row removed. One request can
// take both paths on different dates.
void plan_rename_player(const EditRequest& request, int teams, EditPlan& plan) {
  TeamGames games = load_team_games(team_of(request.arguments[0], teams));
  const std::string player = name_word(request.arguments[1], "player");
  const std::string new_player = new_name(request.arguments[2], "new player name");
  // With equal names both lookups below would find the same row, and the line would be added to
  // itself and then removed.
  if (new_player == player) throw EditRefused("the player is named " + quoted(new_player) + " already");
  for (PlayerGame& game : games_of_player(games, player, request)) {
    const std::string where = display_text(games.team) + " " + display_text(game.date);
    const int row = player_row(game.page, player);
    const int into = player_row(game.page, new_player);
    if (into < 0) {
      const std::string before = named_line(game.page, row);
      name_copy(game.page.temp_name[row], new_player);
      plan.changes.push_back({where, before, named_line(game.page, row)});
    } else {
      const std::string before = named_line(game.page, row) + "; " + named_line(game.page, into);
      // A copy, because add_line changes the page that the old line is read from.
      const SnapshotRecord source = game.page;
      add_line(game.page, into, source, row, new_player);
      remove_row(game.page, row);
      // Looked up again by name, because taking out a row may shift the merged line away from
      // index into.
      const int now = player_row(game.page, new_player);
      plan.changes.push_back(
          {where, before, named_line(game.page, now) + " (the two lines of " + display_text(game.date) + " add up)"});
    }
    // Every record of the date gets the edited rows, not only the last one, which the page was
    // taken from.
    games.put_page(game.records, game.page);
  }
  plan.teams.push_back(std::move(games));
}

// Checks all the dates first, then for each game adds the line to the other team's page and takes
// it out of the player's old page. Both teams join the plan only after the last game, so a refusal
// on the way leaves plan.teams without half a move.
void plan_move_player(const EditRequest& request, int teams, EditPlan& plan) {
  const int from_slot = team_of(request.arguments[0], teams);
  const std::string player = name_word(request.arguments[1], "player");
  const int to_slot = team_of(request.arguments[2], teams);
  // The same slot twice would load one file into two separate copies, one without the line and one
  // with it added.
  if (to_slot == from_slot) throw EditRefused("the player's lines are " + quoted(std::string(name_text(context.team_index[to_slot]))) + "'s already");
  TeamGames from = load_team_games(from_slot);
  TeamGames to = load_team_games(to_slot);
  std::vector<PlayerGame> moving = games_of_player(from, player, request);
  std::string missing;
  // All the dates without a game are collected before the refusal, so one message names them all.
  for (const PlayerGame& game : moving)
    if (to.records_of(game.date).empty()) missing += (missing.empty() ? "" : ", ") + display_text(game.date);
  if (!missing.empty())
    throw EditRefused(display_text(to.team) + " has no game of " + missing + ": a line moves only to a game of its date");
  for (PlayerGame& game : moving) {
    PlayerGame target{game.date, to.records_of(game.date), {}};
    target.page = to.game(target.records.back());
    const int row = player_row(game.page, player);
    // Either the row that has the player's name already or an empty one; negative when the page
    // has neither.
    const int into = line_row(target.page, player);
    if (into < 0)
      throw EditRefused("the game of " + display_text(to.team) + " " + display_text(game.date) + " has no room for " +
                        quoted(player) + ": a game holds 48 players");
    // Must be read before add_line, which fills the row: afterwards an empty row could no longer
    // be told from an existing line.
    const std::string before = is_empty_row_name(target.page.temp_name[into]) ? "not in the game"
                                                                               : line_text(target.page, into);
    add_line(target.page, into, game.page, row, player);
    // The old line is described here while its row still exists; remove_row comes after.
    plan.changes.push_back({display_text(from.team) + " " + display_text(game.date) + " " + display_text(player),
                            line_text(game.page, row), "no line: it is " + display_text(to.team) + "'s"});
    plan.changes.push_back({display_text(to.team) + " " + display_text(game.date) + " " + display_text(player), before,
                            line_text(target.page, into)});
    remove_row(game.page, row);
    from.put_page(game.records, game.page);
    to.put_page(target.records, target.page);
  }
  plan.teams.push_back(std::move(from));
  plan.teams.push_back(std::move(to));
}

}  // namespace dugout
