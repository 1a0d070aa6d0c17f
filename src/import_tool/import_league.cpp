#include "import_tool/import_league.h"

#include <sys/stat.h>

#include <cstring>
#include <optional>

#include "base/league_files.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/game_line_columns.h"
#include "store/index.h"
#include "store/record.h"
#include "store/team_file.h"

namespace dugout {

namespace {

std::string game_of(const TeamPlan& team, const GamePlan& game) { return team.name + " on " + game.date; }

// The slot the team dialog would give the team: the first that holds its
// name, or else the first free one, which it then holds.
int slot_for(TeamPlan& team) {
  for (int k = 0; k < kSlots; ++k) {
    if (name_text(team_index[k]) == team.name) return k;
    if (name_text(team_index[k]).empty()) {
      name_copy(team_index[k], team.name);
      team.created = true;
      return k;
    }
  }
  return -1;
}

// The player of the game that finds no row, as player selection looks for
// one: the first of rows 0 to 47 holding the name or empty. `rows` are the
// names the game already has (empty rows "*").
std::optional<LineRef> player_without_row(const TeamPlan& team, const std::vector<PlayerGame>& players,
                                          std::vector<std::string> rows) {
  rows.resize(kPlayerRows, kEmptyMark);
  for (const PlayerGame& player : players) {
    const std::string& name = team.names[player.name];
    bool placed = false;
    for (std::string& row : rows) {
      if (row == name) placed = true;
      else if (row == kEmptyMark) row = name, placed = true;
      if (placed) break;
    }
    if (!placed) return player.first;
  }
  return std::nullopt;
}

bool file_exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// Reads the team's file once: how many records each planned date has and
// which is the last, and for added lines whether the game has room for
// every new player (the last record of the date is the one a load shows).
void find_stored_games(TeamPlan& team, const TeamGames& players, ImportMode mode,
                       std::vector<std::optional<LineRef>>& crowded) {
  const std::string file = data_file_name(team.slot);
  if (team.created && !file_exists(file)) return;
  team.file_found = true;
  RecordReader reader(file, kCantOpenDataFileForRead);
  std::uint32_t index = 0;
  for (const unsigned char* record = reader.next_in_place(); record; record = reader.next_in_place(), ++index) {
    const auto found = team.game_of_date.find(std::string(record_date(record)));
    if (found == team.game_of_date.end()) continue;
    GamePlan& game = team.games[found->second];
    ++game.stored;
    game.last_stored = index;
    if (mode != ImportMode::kAdd) continue;
    std::vector<std::string> rows;
    for (int r = 0; r < kPlayerRows; ++r) rows.emplace_back(field_text(record, name_offset(r)));
    crowded[found->second] = player_without_row(team, players[found->second], rows);
  }
}

}  // namespace

std::vector<PlanProblem> place_in_league(ImportPlan& plan, ImportMode mode) {
  std::vector<PlanProblem> problems;
  for (TeamPlan& team : plan.teams) {
    team.slot = slot_for(team);
    if (team.slot < 0)
      problems.push_back({team.first, "", "team " + team.name + " would be a new team, and the league already holds " +
                                              std::to_string(kSlots) + " teams, as many as it can"});
  }
  for (std::size_t t = 0; t < plan.teams.size(); ++t) {
    TeamPlan& team = plan.teams[t];
    if (team.slot < 0) continue;
    // One team's lines at a time.
    const TeamGames players = plan.players_of(t);
    std::vector<std::optional<LineRef>> crowded(team.games.size());
    for (std::size_t g = 0; g < team.games.size(); ++g) crowded[g] = player_without_row(team, players[g], {});
    find_stored_games(team, players, mode, crowded);
    for (std::size_t g = 0; g < team.games.size(); ++g) {
      const GamePlan& game = team.games[g];
      if (mode == ImportMode::kNewGames && game.stored > 0) {
        problems.push_back({game.first, "", "team " + team.name + " already holds a game dated " + game.date +
                                                " (--add adds these lines to it, --replace puts them in its place)"});
        continue;
      }
      if (crowded[g])
        problems.push_back({*crowded[g], kNameColumn,
                            "the game of " + game_of(team, game) + " would get a 49th player; a game holds " +
                                std::to_string(kPlayerRows)});
    }
  }
  return problems;
}

}  // namespace dugout
