#include "store/league_games.h"

#include <algorithm>
#include <utility>

#include "base/fatal.h"
#include "model/game_date.h"
#include "model/name_field.h"
#include "store/index.h"
#include "store/league_reader.h"
#include "store/record.h"
#include "store/team_file.h"

namespace dugout {

std::vector<StoredGame> read_team_games(int slot) {
  require_team_file(slot);
  const std::string path = data_file_name(slot);
  std::vector<StoredGame> games;
  try {
    RecordReader reader(path, "");
    while (const unsigned char* record = reader.next_in_place()) {
      StoredGame game;
      game.date = std::string(record_date(record));
      for (int r = 0; r < kRows; ++r) {
        const std::string_view player = field_text(record, name_offset(r));
        if (player == kEmptyMark) continue;
        StoredLine line;
        line.name = std::string(player);
        line.position = std::string(field_text(record, position_offset(r)));
        for (int c = 0; c < kStats; ++c) line.values[c] = get_f32_le(record + stat_offset(r, c));
        game.lines.push_back(std::move(line));
      }
      games.push_back(std::move(game));
    }
  } catch (const FatalError&) {
    throw LeagueReadError("cannot read " + path + team_note(slot));
  }
  in_calendar_order(games);
  return games;
}

void in_calendar_order(std::vector<StoredGame>& games) {
  // A game typed after later ones (a make-up game) is stored after them;
  // listed by day, its line and the sums to each date come where they fall.
  std::vector<std::pair<long, std::size_t>> keyed;
  for (std::size_t g = 0; g < games.size(); ++g) {
    long day = 0;
    if (!calendar_day(games[g].date, day)) return;
    keyed.push_back({day, g});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<StoredGame> sorted;
  sorted.reserve(games.size());
  for (const auto& entry : keyed) sorted.push_back(std::move(games[entry.second]));
  games = std::move(sorted);
}

}  // namespace dugout
