#include "import_tool/import_plan.h"

#include "model/globals.h"
#include "store/game_line_columns.h"

namespace dugout {

namespace {
// The position a line gives a player new to the game: the one typed on
// the hitter form, or the pitcher form's "P" for a pitching line alone.
constexpr const char* kPitcherPosition = "P";
}  // namespace

void ImportPlan::add(const ImportLine& line, LineRef where) {
  ++lines;
  if (!line.game_id.empty()) id_games.add(line, where.source, where.line);
  const bool same_game = have_last_ && teams[last_team_].name == line.team &&
                         teams[last_team_].games[last_game_].date == line.date;
  if (!same_game) {
    auto [team_at, new_team] = team_of_.try_emplace(line.team, teams.size());
    if (new_team) {
      teams.emplace_back();
      teams.back().name = line.team;
      teams.back().first = where;
    }
    last_team_ = team_at->second;
    TeamPlan& team = teams[last_team_];
    auto [game_at, new_game] = team.game_of_date.try_emplace(line.date, static_cast<std::uint32_t>(team.games.size()));
    if (new_game) {
      team.games.emplace_back();
      team.games.back().date = line.date;
      team.games.back().first = where;
    }
    last_game_ = game_at->second;
    have_last_ = true;
  }
  TeamPlan& team = teams[last_team_];
  ++team.lines;
  GamePlan& game = team.games[last_game_];
  ++game.lines;

  auto [name_at, new_name] = team.name_ids.try_emplace(line.name, static_cast<std::uint32_t>(team.names.size()));
  if (new_name) team.names.push_back(line.name);
  const std::string given = line.position.empty() ? std::string(kPitcherPosition) : line.position;
  auto [position_at, new_position] = position_of_.try_emplace(given, static_cast<std::uint32_t>(positions.size()));
  if (new_position) positions.push_back(given);
  // A 21st team of the input is refused whatever its lines say: they are
  // not kept.
  if (last_team_ >= static_cast<std::size_t>(kSlots)) return;
  SpooledLine spooled{last_game_, name_at->second, position_at->second, where.source, where.line, {}};
  for (int c = 0; c < kLineCounts; ++c) spooled.counts[c] = static_cast<std::uint16_t>(line.counts[c]);
  spool_.add(last_team_, spooled);
}

TeamGames ImportPlan::players_of(std::size_t team) const {
  TeamGames games(teams[team].games.size());
  spool_.read_team(team, [&games](const SpooledLine& line) {
    std::vector<PlayerGame>& players = games[line.game];
    PlayerGame* player = nullptr;
    for (PlayerGame& known : players)
      if (known.name == line.name) player = &known;
    if (!player) {
      players.push_back({line.name, line.position, {line.source, line.line}, {}});
      player = &players.back();
    }
    for (int c = 0; c < kLineCounts; ++c) player->counts[c] += line.counts[c];
  });
  return games;
}

}  // namespace dugout
