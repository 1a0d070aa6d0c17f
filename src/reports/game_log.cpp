#include "reports/game_log.h"

#include "model/stat_columns.h"
#include "reports/pack_data.h"

namespace dugout {

void add_line(ExportRow& sums, const std::array<float, kStats>& values) {
  for (int c = 0; c < kStats; ++c) {
    if (c == kAverage || c == kEra) continue;
    sums.values[c] = static_cast<float>(static_cast<double>(sums.values[c]) + static_cast<double>(values[c]));
  }
  sums.values[kAverage] = sums.values[kAtBats] != 0.0f ? batting_average(sums.values[kHits], sums.values[kAtBats]) : 0.0f;
  // From the outs the innings stand for, as every figure beside the screen's.
  sums.values[kEra] = per_nine(sums.values[kEarnedRuns], sums.values[kInnings]).value_or(0.0f);
}

GameLog start_game_log(std::string_view team, std::string_view player) {
  GameLog log;
  log.team = std::string(team);
  log.player = std::string(player);
  log.season.name = log.player;
  return log;
}

void add_to_game_log(GameLog& log, std::size_t g, const StoredGame& game) {
  for (const StoredLine& stored : game.lines) {
    if (stored.name != log.player) continue;
    if (log.games.empty()) log.season.position = stored.position;
    add_line(log.season, stored.values);
    GameLogEntry entry;
    entry.game = g;
    entry.date = game.date;
    entry.line = {stored.name, stored.position, "", stored.values};
    entry.to_date = log.season;
    entry.to_date.position = stored.position;
    // A second line of his in one game is damage that check names; the
    // season fold adds it too, so the log shows it as a line of its own.
    log.games.push_back(std::move(entry));
  }
}

void finish_game_log(GameLog& log) {
  log.pitcher = !log.games.empty() && is_pitcher_line(log.season.position, log.season.values[kEarnedRuns]);
}

DateLine date_line(std::size_t g, const StoredGame& game) {
  DateLine line;
  line.game = g;
  line.date = game.date;
  line.players = game.lines.size();
  line.totals.name = game.date;
  for (const StoredLine& stored : game.lines) add_line(line.totals, stored.values);
  return line;
}

}  // namespace dugout
