#include "reports/export_games.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "model/name_field.h"
#include "reports/export_csv.h"
#include "reports/export_json.h"
#include "reports/export_number.h"
#include "reports/export_text.h"
#include "store/game_line_columns.h"
#include "store/league_reader.h"
#include "store/record.h"

namespace dugout {

namespace {

constexpr int kTextColumns = 4;  // DATE TEAM NAME POS

// The texts: the first four, and the game id after the counts.
bool text_column(std::size_t i) {
  return i < static_cast<std::size_t>(kTextColumns) || i == static_cast<std::size_t>(kTextColumns + kLineCounts);
}

bool in_range(const GamesFilter& filter, std::string_view date) {
  if (!filter.from && !filter.to) return true;
  DateOrder order;
  if (!date_order(date, order)) return false;
  return (!filter.from || order >= *filter.from) && (!filter.to || order <= *filter.to);
}

constexpr long kLineCount = 9999;         // the most a line holds, as on the forms
constexpr long kExactCount = 1L << 24;    // past this a float holds no longer every whole number

// The whole number a stored count stands for (innings: outs), or -1.
long whole_count(const GameLineRow& row, int count) {
  const float value = row.values[static_cast<std::size_t>(kCountColumns[count].stat)];
  if (count == kOutsCount) {
    const long outs = outs_of_innings(value);
    return outs <= kExactCount ? outs : -1;
  }
  if (!(value >= 0.0f && value <= static_cast<float>(kExactCount)) || value != std::floor(value)) return -1;
  return static_cast<long>(value);
}

std::string raw_count(const GameLineRow& row, int count) {
  const float value = row.values[static_cast<std::size_t>(kCountColumns[count].stat)];
  return number_text(count == kOutsCount ? static_cast<float>(static_cast<double>(value) * 3.0) : value);
}

}  // namespace

std::vector<GameLineRow> gather_games(int teams, const GamesFilter& filter) {
  std::vector<GameLineRow> rows;
  for (int slot = 0; slot < teams; ++slot) {
    if (filter.slot >= 0 && slot != filter.slot) continue;
    const std::string team(name_text(team_index[slot]));
    read_games(slot, [&](const RecordBytes& record) {
      const std::string_view date = record_date(record);
      if (!in_range(filter, date)) return;
      // A hole in a damaged record is passed over rather than taken for
      // the end, so that no stored line is left out.
      for (int r = 0; r < kRows; ++r) {
        const std::string_view player = field_text(record, name_offset(r));
        if (player == kEmptyMark) continue;
        GameLineRow row{std::string(date), team, std::string(player),
                        std::string(field_text(record, position_offset(r))), {}, {}, {}};
        for (int c = 0; c < kStats; ++c) row.values[static_cast<std::size_t>(c)] = get_f32_le(record.data() + stat_offset(r, c));
        rows.push_back(std::move(row));
      }
    });
  }
  return rows;
}

void mark_games(std::vector<GameLineRow>& rows, const LeagueSchedule& schedule) {
  // The games each team plays on each date that are not called off.
  std::map<std::pair<std::string, std::string>, std::vector<const LeagueGame*>> of;
  for (const LeagueGame& game : schedule.games) {
    if (game.status == GameStatus::kPostponed || game.status == GameStatus::kCancelled) continue;
    of[{game.away, game.date}].push_back(&game);
    of[{game.home, game.date}].push_back(&game);
  }
  for (GameLineRow& row : rows) {
    const auto found = of.find({row.team, row.date});
    if (found == of.end()) continue;
    const std::vector<const LeagueGame*>& games = found->second;
    const bool home = games.front()->home == row.team;
    bool same_side = true;
    for (const LeagueGame* game : games) same_side = same_side && (game->home == row.team) == home;
    if (same_side) row.home = home ? "1" : "0";
    if (games.size() == 1) row.game_id = games.front()->id;
  }
}

std::vector<std::string> games_headings(bool game_columns) {
  std::vector<std::string> headings = {kDateColumn, kTeamColumn, kNameColumn, kPositionColumn};
  for (const CountColumn& count : kCountColumns) headings.push_back(count.heading);
  if (game_columns) {
    headings.push_back(kGameIdColumn);
    headings.push_back(kHomeColumn);
  }
  return headings;
}

std::vector<std::vector<std::string>> games_lines(const GameLineRow& row, bool game_columns) {
  std::array<long, kLineCounts> counts{};
  bool whole = true;
  long lines = 1;
  for (int c = 0; c < kLineCounts; ++c) {
    counts[c] = whole_count(row, c);
    whole = whole && counts[c] >= 0;
    if (counts[c] > 0) lines = std::max(lines, (counts[c] + kLineCount - 1) / kLineCount);
  }
  if (!whole) lines = 1;
  std::vector<std::vector<std::string>> out;
  for (long line = 0; line < lines; ++line) {
    std::vector<std::string> fields = {row.date, row.team, row.name, row.position};
    for (int c = 0; c < kLineCounts; ++c) {
      if (!whole) {
        fields.push_back(counts[c] >= 0 ? std::to_string(counts[c]) : raw_count(row, c));
        continue;
      }
      const long part = std::min(kLineCount, counts[c]);
      counts[c] -= part;
      fields.push_back(std::to_string(part));
    }
    if (game_columns) {
      fields.push_back(row.game_id);
      fields.push_back(row.home);
    }
    out.push_back(std::move(fields));
  }
  return out;
}

std::string games_csv(const std::vector<GameLineRow>& rows, bool game_columns) {
  std::string out = csv_record(games_headings(game_columns));
  for (const GameLineRow& row : rows)
    for (std::vector<std::string>& fields : games_lines(row, game_columns)) {
      for (int t = 0; t < kTextColumns; ++t) fields[t] = csv_text(fields[t]);
      if (game_columns) fields[kTextColumns + kLineCounts] = csv_text(fields[kTextColumns + kLineCounts]);
      out += csv_record(fields);
    }
  return out;
}

std::string games_text(const std::vector<GameLineRow>& rows, bool game_columns) {
  const std::vector<std::string> headings = games_headings(game_columns);
  std::vector<std::vector<std::string>> table = {headings};
  for (const GameLineRow& row : rows)
    for (std::vector<std::string>& fields : games_lines(row, game_columns)) {
      for (int t = 0; t < kTextColumns; ++t) fields[t] = display_text(fields[t]);
      if (game_columns) fields[kTextColumns + kLineCounts] = display_text(fields[kTextColumns + kLineCounts]);
      table.push_back(std::move(fields));
    }
  // Widths in characters: a glyph of the screen is one, however many
  // bytes its UTF-8 takes.
  auto width = [](const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  };
  std::vector<std::size_t> widths(headings.size(), 0);
  for (const auto& line : table)
    for (std::size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], width(line[i]));
  std::string out;
  for (const auto& line : table) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const std::string pad(widths[i] - width(line[i]), ' ');
      if (i) text += ' ';
      text += text_column(i) ? line[i] + pad : pad + line[i];
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text + "\n";
  }
  return out;
}

std::string games_json(const std::vector<GameLineRow>& rows, bool game_columns) {
  const std::vector<std::string> headings = games_headings(game_columns);
  std::string out = "{\"report\": \"games\", \"lines\": [";
  std::size_t n = 0;
  for (const GameLineRow& row : rows)
    for (const std::vector<std::string>& fields : games_lines(row, game_columns)) {
      out += n++ ? ",\n  {" : "\n  {";
      for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ", ";
        out += json_string(headings[i]) + ": ";
        if (text_column(i)) out += json_string(fields[i]);
        else out += fields[i].empty() ? "null" : fields[i];
      }
      out += "}";
    }
  out += n == 0 ? "]}\n" : "\n]}\n";
  return out;
}

}  // namespace dugout
