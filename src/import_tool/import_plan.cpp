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
  std::size_t player = game.players.size();
  for (std::size_t p = 0; p < game.players.size() && player == game.players.size(); ++p)
    if (game.players[p].name == name_at->second) player = p;
  if (player == game.players.size()) {
    const std::string given = line.position.empty() ? std::string(kPitcherPosition) : line.position;
    auto [position_at, new_position] = position_of_.try_emplace(given, static_cast<std::uint32_t>(positions.size()));
    if (new_position) positions.push_back(given);
    game.players.push_back({name_at->second, position_at->second, where});
  }
  // A 21st team of the input is refused whatever its lines say: its counts
  // are not kept.
  if (last_team_ >= static_cast<std::size_t>(kSlots)) return;
  SpooledLine spooled{last_game_, static_cast<std::uint32_t>(player), {}};
  for (int c = 0; c < kLineCounts; ++c) spooled.counts[c] = static_cast<std::uint16_t>(line.counts[c]);
  spool_.add(last_team_, spooled);
}

GameCounts ImportPlan::counts_of(std::size_t team) const {
  GameCounts sums(teams[team].games.size());
  for (std::size_t g = 0; g < sums.size(); ++g) sums[g].resize(teams[team].games[g].players.size());
  spool_.read_team(team, [&sums](const SpooledLine& line) {
    auto& player = sums[line.game][line.player];
    for (int c = 0; c < kLineCounts; ++c) player[c] += line.counts[c];
  });
  return sums;
}

}  // namespace dugout
