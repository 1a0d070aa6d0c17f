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
std::uint32_t game_for(TeamPlan& team, std::string_view date, LineRef where) {
  const auto known = team.game_of_date.find(std::string(date));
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

// The index of each line's name and position among its team's, new ones
// added to them. The lines of a game mostly name its players in the order
// of the game before, so the name that came after the name of the line
// before last time is tried first; a player mostly plays where he played
// last, and positions are few.
class PlayerLookup {
 public:
  explicit PlayerLookup(TeamPlan& team) : team_(team) {}

  std::uint32_t name(std::string_view text) {
    const bool after_one = last_name_ != kNoName;
    std::uint32_t found = after_one ? name_after_[last_name_] : kNoName;
    if (found == kNoName || team_.names[found] != text) {
      const auto next = static_cast<std::uint32_t>(team_.names.size());
      const auto [at, added] = ids_.try_emplace(std::string(text), next);
      if (added) {
        team_.names.emplace_back(text);
        name_after_.push_back(kNoName);
        last_position_.push_back(kNoName);
      }
      found = at->second;
      if (after_one) name_after_[last_name_] = found;
    }
    last_name_ = found;
    return found;
  }

  std::uint32_t position(std::uint32_t player, std::string_view text) {
    std::uint32_t& last = last_position_[player];
    if (last != kNoName && team_.positions[last] == text) return last;
    std::vector<std::string>& positions = team_.positions;
    last = static_cast<std::uint32_t>(std::find(positions.begin(), positions.end(), text) - positions.begin());
    if (last == positions.size()) positions.emplace_back(text);
    return last;
  }

 private:
  TeamPlan& team_;
  std::unordered_map<std::string, std::uint32_t> ids_;
  std::vector<std::uint32_t> name_after_;
  std::uint32_t last_name_ = kNoName;
  std::vector<std::uint32_t> last_position_;  // of each name
};

}  // namespace

SpooledLine spooled_line(const ImportLine& line) {
  SpooledLine spooled;
  for (int c = 0; c < kLineCounts; ++c) spooled.counts[c] = static_cast<std::uint16_t>(line.counts[c]);
  const std::string_view given = line.position.empty() ? std::string_view(kPitcherPosition) : line.position;
  spooled.name_size = static_cast<std::uint8_t>(line.name.copy(spooled.name.data(), spooled.name.size()));
  spooled.position_size = static_cast<std::uint8_t>(given.copy(spooled.position.data(), spooled.position.size()));
  return spooled;
}

void ImportPlan::add(const ImportLine& line, LineRef where) {
  GivenLine given{spooled_line(line), static_cast<std::int8_t>(line.home)};
  given.spooled.line = where.line;
  add({line.team, line.date, line.game_id}, {&given, 1}, where.source, 0);
}

void ImportPlan::add(const LineGame& line, std::span<const GivenLine> given, std::uint32_t source,
                     std::uint32_t shift) {
  if (given.empty()) return;
  const bool same_game = have_last_ && teams[last_team_].name == line.team &&
                         teams[last_team_].games[last_game_].date == line.date;
  if (!same_game) {
    const LineRef first{source, given.front().spooled.line + shift};
    auto [team_at, new_team] = team_of_.try_emplace(std::string(line.team), teams.size());
    if (new_team) {
      teams.emplace_back();
      teams.back().name = line.team;
      teams.back().first = first;
    }
    last_team_ = team_at->second;
    last_game_ = game_for(teams[last_team_], line.date, first);
    have_last_ = true;
  }
  TeamPlan& team = teams[last_team_];
  GamePlan& game = team.games[last_game_];
  lines += given.size();
  team.lines += given.size();
  game.lines += static_cast<std::uint32_t>(given.size());
  if (game.date != line.date) game.other_text_lines += static_cast<std::uint32_t>(given.size());
  const bool by_id = !line.game_id.empty();
  game.has_game_id = game.has_game_id || by_id;
  // A 21st team of the input is refused whatever its lines say: they are
  // not kept.
  const bool kept = last_team_ < static_cast<std::size_t>(kSlots);
  for (std::size_t i = 0; i < given.size(); ++i) {
    const std::uint32_t at = given[i].spooled.line + shift;
    // The game id's game is dated as the team's game it goes to.
    if (by_id) {
      const IdLine id_line{line.game_id, line.team, game.date, given[i].home, given[i].spooled.counts[kRunsCount],
                           source, at};
      if (i == 0) id_games.add(id_line);
      else id_games.add_again(id_line);
    }
    if (!kept) continue;
    SpooledLine spooled = given[i].spooled;
    spooled.game = last_game_;
    spooled.source = source;
    spooled.line = at;
    spool_.add(last_team_, spooled);
  }
}

void ImportPlan::name_team(std::size_t team) {
  TeamPlan& named = teams[team];
  named.line_players.reserve(named.lines);
  PlayerLookup lookup(named);
  spool_.read_team(team, [&](std::span<const SpooledLine> spooled) {
    for (const SpooledLine& line : spooled) {
      const std::uint32_t name = lookup.name(line.player());
      named.line_players.push_back({name, lookup.position(name, line.place())});
    }
  });
}

TeamGames::TeamGames(const std::vector<GamePlan>& games) : begin_(games.size()), count_(games.size()) {
  std::size_t room = 0;
  for (std::size_t g = 0; g < games.size(); ++g) {
    begin_[g] = room;
    room += games[g].lines;
  }
  players_.resize(room);
}

TeamGames ImportPlan::players_of(std::size_t team, std::vector<RepeatedLine>* repeats) const {
  TeamGames games(teams[team].games);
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
  std::vector<std::size_t> last_seen;  // by the place of a game's player
  if (repeats) {
    seen.reserve(teams[team].lines);
    last_seen.assign(games.room(), kNone);
  }
  std::size_t read = 0;
  spool_.read_team(team, [&](std::span<const SpooledLine> spooled) {
    for (const SpooledLine& line : spooled) {
      const auto [name, position] = teams[team].line_players[read++];
      const std::span<PlayerGame> players = games.players(line.game);
      PlayerGame* player = nullptr;
      for (PlayerGame& known : players)
        if (known.name == name) {
          player = &known;
          break;
        }
      if (!player) player = &games.add(line.game, {name, position, {line.source, line.line}, {}});
      if (repeats) {
        std::size_t& last = last_seen[games.place(line.game, static_cast<std::size_t>(player - players.data()))];
        for (std::size_t at = last; at != kNone; at = seen[at].previous)
          if (seen[at].position == position && seen[at].counts == line.counts) {
            repeats->push_back({seen[at].where, {line.source, line.line}, line.game});
            break;
          }
        seen.push_back({position, line.counts, {line.source, line.line}, last});
        last = seen.size() - 1;
      }
      for (int c = 0; c < kLineCounts; ++c) player->counts[c] += line.counts[c];
    }
  });
  return games;
}

}  // namespace dugout
