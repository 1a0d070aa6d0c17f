/*
 * Changes and shows the rows of one game held in memory, where names and positions are indexed by
 * row and values by column, then row. A caller picks a row with line_row or player_row, checks it
 * for -1, and passes it on to add_line, remove_row or line_text, which do not check it again.
 * Adding, removing and writing a page share copy_row, so texts and values are carried the same way
 * in all three.
 */
#include "edit_tool/game_rows.h"

#include <cmath>
#include <cstdio>

#include "base/cp437.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "store/game_line_columns.h"

namespace dugout {

int player_row(const SnapshotRecord& game, std::string_view player) {
  for (int r = 0; r < kRows; ++r)
    if (name_text(game.temp_name[r]) == player) return r;
  return -1;
}

int line_row(const SnapshotRecord& game, std::string_view player) {
  // The first match of either kind wins: with row 3 empty and the player in row 10, the result is
  // 3.
  for (int r = 0; r < kPlayerRows; ++r)
    if (name_text(game.temp_name[r]) == player || is_empty_row_name(game.temp_name[r])) return r;
  return -1;
}

namespace {

// Innings added up: exact thirds while both are whole thirds, as the
// import stores them, else added as the values stand.
float innings_sum(float a, float b) {
  const long outs_a = outs_of_innings(a), outs_b = outs_of_innings(b);
  // A negative count of outs means the value is no whole number of thirds. 5 1/3 and 2 2/3 are 16
  // and 8 outs, together 24, so exactly 8 innings.
  if (outs_a >= 0 && outs_b >= 0) return innings_of_outs(outs_a + outs_b);
  return static_cast<float>(static_cast<double>(a) + static_cast<double>(b));
}

void copy_row(SnapshotRecord& to_game, int to, const SnapshotRecord& from_game, int from) {
  name_copy(to_game.temp_name[to], name_text(from_game.temp_name[from]));
  name_copy(to_game.temp_pos[to], name_text(from_game.temp_pos[from]));
  for (int c = 0; c < kStats; ++c) to_game.temp_data[c][to] = from_game.temp_data[c][from];
}

}  // namespace

void add_line(SnapshotRecord& game, int to, const SnapshotRecord& source, int from, std::string_view as) {
  // Tested before the name is written below, which would make the row look taken.
  if (is_empty_row_name(game.temp_name[to])) {
    copy_row(game, to, source, from);
  } else {
    for (int c = 0; c < kStats; ++c) {
      // Rates do not add up. 1 for 4 and 4 for 6 make 5 for 10, an average of .500 that comes from
      // the summed counts.
      if (c == kAverage || c == kEra) continue;
      float& value = game.temp_data[c][to];
      const float added = source.temp_data[c][from];
      value = c == kInnings ? innings_sum(value, added)
                            : static_cast<float>(static_cast<double>(value) + static_cast<double>(added));
    }
    recompute_average(game.temp_data, to);
    recompute_era(game.temp_data, to);
  }
  // Replaces the name copy_row brought along. When counts were added up, the row's own position
  // stays.
  name_copy(game.temp_name[to], as);
}

void remove_row(SnapshotRecord& game, int row) {
  // Runs downward so each row is read before it is overwritten; going upward would spread the last
  // row over all of them.
  for (int r = row; r + 1 < kRows; ++r) copy_row(game, r, game, r + 1);
  name_copy(game.temp_name[kRows - 1], kEmptyMark);
  name_copy(game.temp_pos[kRows - 1], kEmptyMark);
  for (int c = 0; c < kStats; ++c) game.temp_data[c][kRows - 1] = 0.0f;
}

void put_rows(const SnapshotRecord& page, SnapshotRecord& record) {
  for (int r = 0; r < kRows; ++r) copy_row(record, r, page, r);
}

std::string player_list(const SnapshotRecord& game) {
  std::string names;
  for (int r = 0; r < kRows; ++r) {
    if (is_empty_row_name(game.temp_name[r])) continue;
    names += (names.empty() ? "" : ", ") + display_text(name_text(game.temp_name[r]));
  }
  return names;
}

int player_count(const SnapshotRecord& game) {
  int players = 0;
  for (int r = 0; r < kRows; ++r) players += !is_empty_row_name(game.temp_name[r]);
  return players;
}

namespace {

std::string number(const char* format, float value) {
  // Long enough for any float: the largest has 39 digits before the point.
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return text;
}

std::string innings_text(float innings) {
  const long outs = outs_of_innings(innings);
  // Innings that are no whole thirds are shown as the plain number; 17 outs are shown as 5.2.
  if (outs < 0) return number("%g", innings);
  return std::to_string(outs / 3) + "." + std::to_string(outs % 3);
}

struct Shown {
  int stat;
  const char* label;
};
constexpr Shown kHitting[] = {{kHits, "H"},  {kAtBats, "AB"},  {kRbis, "RBI"},       {kHomeRuns, "HR"},
                              {kStrikeOuts, "SO"}, {kWalks, "BB"}, {kDoubles, "2B"}, {kTriples, "3B"},
                              {kRunsScored, "R"},  {kSacrificeFlies, "SF"}};
constexpr Shown kPitching[] = {{kEarnedRuns, "ER"}, {kInnings, "IP"}, {kPitcherStrikeOuts, "PSO"},
                               {kPitcherWalks, "PBB"}};

}  // namespace

std::string line_text(const SnapshotRecord& game, int row) {
  const auto value = [&](int stat) { return game.temp_data[stat][row]; };
  std::string text = display_text(name_text(game.temp_pos[row]));
  // A rate that is not 0 brings out its group even when all its counts are 0, so a stray AVE or
  // ERA does not stay hidden.
  bool hitting = value(kAverage) != 0.0f, pitching = value(kEra) != 0.0f;
  for (const Shown& shown : kHitting) hitting = hitting || value(shown.stat) != 0.0f;
  for (const Shown& shown : kPitching) pitching = pitching || value(shown.stat) != 0.0f;
  if (hitting) {
    for (const Shown& shown : kHitting) text += std::string(" ") + shown.label + " " + number("%g", value(shown.stat));
    text += " AVE " + number("%.3f", value(kAverage));
  }
  if (pitching) {
    for (const Shown& shown : kPitching)
      text += std::string(" ") + shown.label + " " +
              (shown.stat == kInnings ? innings_text(value(kInnings)) : number("%g", value(shown.stat)));
    text += " ERA " + number("%.2f", value(kEra));
  }
  if (!hitting && !pitching) text += " no counts";
  return text;
}

}  // namespace dugout
