#include "import_tool/import_plan.h"

#include <algorithm>

#include "model/game_date.h"
#include "model/globals.h"
#include "store/game_line_columns.h"

namespace dugout {

namespace {
// The position a line gives a player new to the game: the one typed on
// the hitter form, or the pitcher form's "P" for a pitching line alone.
constexpr const char* kPitcherPosition = "P";

// The game of the team for a date text: the game of that text, or else
// the game of another text of the same calendar day (05/04/24 after
// 5/4/24), or else a new game.
std::uint32_t game_for(TeamPlan& team, const std::string& date, LineRef where) {
  const auto known = team.game_of_date.find(date);
  if (known != team.game_of_date.end()) return known->second;
  const auto next = static_cast<std::uint32_t>(team.games.size());
  long day = 0;
  const bool dated = is_plain_date(date) && calendar_day(date, day);
  if (dated) {
    const auto same_day = team.game_of_day.find(day);
    if (same_day != team.game_of_day.end()) {
      GamePlan& game = team.games[same_day->second];
      if (game.other_text.empty()) game.other_text = date;
      return same_day->second;
    }
    team.game_of_day.emplace(day, next);
  }
  team.game_of_date.emplace(date, next);
  team.games.emplace_back();
  team.games.back().date = date;
  team.games.back().first = where;
  return next;
}

constexpr std::uint32_t kNoName = static_cast<std::uint32_t>(-1);

}  // namespace

std::uint32_t ImportPlan::name_of(TeamPlan& team, const std::string& text) {
  const bool after_one = team.last_name < team.names.size();
  std::uint32_t found = after_one ? team.name_after[team.last_name] : kNoName;
  if (found == kNoName || team.names[found] != text) {
    const auto [at, added] = team.name_ids.try_emplace(text, static_cast<std::uint32_t>(team.names.size()));
    if (added) {
      team.names.push_back(text);
      team.name_after.push_back(kNoName);
      team.last_position.push_back(kNoName);
    }
    found = at->second;
    if (after_one) team.name_after[team.last_name] = found;
  }
  team.last_name = found;
  return found;
}

std::uint32_t ImportPlan::position_of(TeamPlan& team, std::uint32_t player, std::string_view text) {
  // A player mostly plays where he played last; the positions are few.
  std::uint32_t& last = team.last_position[player];
  if (last != kNoName && positions[last] == text) return last;
  last = static_cast<std::uint32_t>(std::find(positions.begin(), positions.end(), text) - positions.begin());
  if (last == positions.size()) positions.emplace_back(text);
  return last;
}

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
    last_game_ = game_for(teams[last_team_], line.date, where);
    have_last_ = true;
  }
  TeamPlan& team = teams[last_team_];
  ++team.lines;
  GamePlan& game = team.games[last_game_];
  ++game.lines;
  if (game.date != line.date) ++game.other_text_lines;
  if (!line.game_id.empty()) {
    game.has_game_id = true;
    if (game.date == line.date) {
      id_games.add(line, where.source, where.line);
    } else {
      // The game id's game is dated as the team's game it goes to.
      ImportLine dated = line;
      dated.date = game.date;
      id_games.add(dated, where.source, where.line);
    }
  }

  const std::uint32_t player = name_of(team, line.name);
  const std::string_view given = line.position.empty() ? std::string_view(kPitcherPosition) : line.position;
  const std::uint32_t place = position_of(team, player, given);
  // A 21st team of the input is refused whatever its lines say: they are
  // not kept.
  if (last_team_ >= static_cast<std::size_t>(kSlots)) return;
  SpooledLine spooled{last_game_, player, place, where.source, where.line, {}};
  for (int c = 0; c < kLineCounts; ++c) spooled.counts[c] = static_cast<std::uint16_t>(line.counts[c]);
  spool_.add(last_team_, spooled);
}

TeamGames ImportPlan::players_of(std::size_t team, std::vector<RepeatedLine>* repeats) const {
  TeamGames games(teams[team].games.size());
  // A game has at most as many players as lines.
  for (std::size_t g = 0; g < games.size(); ++g) games[g].reserve(teams[team].games[g].lines);
  // The lines seen of each player of each game, to find one given twice:
  // each player's lines chained from its last one, in one flat list.
  struct Seen {
    std::uint32_t position;
    std::array<std::uint16_t, kLineCounts> counts;
    LineRef where;
    std::size_t previous;
  };
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<Seen> seen;
  std::vector<std::vector<std::size_t>> last_seen(games.size());  // by game, then by player of the game
  spool_.read_team(team, [&](const SpooledLine& line) {
    std::vector<PlayerGame>& players = games[line.game];
    PlayerGame* player = nullptr;
    for (PlayerGame& known : players)
      if (known.name == line.name) player = &known;
    if (!player) {
      players.push_back({line.name, line.position, {line.source, line.line}, {}});
      player = &players.back();
      if (repeats) last_seen[line.game].push_back(kNone);
    }
    if (repeats) {
      std::size_t& last = last_seen[line.game][static_cast<std::size_t>(player - players.data())];
      for (std::size_t at = last; at != kNone; at = seen[at].previous)
        if (seen[at].position == line.position && seen[at].counts == line.counts) {
          repeats->push_back({seen[at].where, {line.source, line.line}, line.game});
          break;
        }
      seen.push_back({line.position, line.counts, {line.source, line.line}, last});
      last = seen.size() - 1;
    }
    for (int c = 0; c < kLineCounts; ++c) player->counts[c] += line.counts[c];
  });
  return games;
}

}  // namespace dugout
