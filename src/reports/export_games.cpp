#include "reports/export_games.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "reports/export_csv.h"
#include "reports/export_json.h"
#include "reports/export_number.h"
#include "reports/plain_field.h"
#include "store/field_scan.h"
#include "store/game_line_columns.h"
#include "store/league_reader.h"
#include "store/record.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dugout {

namespace {

constexpr int kTextColumns = 4;  // DATE TEAM NAME POS
constexpr int kColumns = kTextColumns + kLineCounts;

constexpr long kLineCount = 9999;       // the most a line holds, as on the forms
constexpr long kExactCount = 1L << 24;  // past this a float holds no longer every whole number
// A line of plain texts and small counts between its date and team and its
// end: two 16-byte copies of a field and a comma, 14 counts of at most 4
// digits with their commas.
constexpr std::size_t kMostPlainLine = 2 * 16 + 1 + kLineCounts * 5;
// The most the date and team before and the game columns after such a line
// take for it to be written in place, well within the output's room.
constexpr std::size_t kMostAround = 1024;

bool in_range(const GamesFilter& filter, std::string_view date) {
  if (!filter.from && !filter.to) return true;
  DateOrder order;
  if (!date_order(date, order)) return false;
  return (!filter.from || order >= *filter.from) && (!filter.to || order <= *filter.to);
}

// The columns with game columns: the counts' after the texts', and GAME_ID
// (a text) and HOME after the counts.
constexpr int kGameIdPlace = kTextColumns + kLineCounts;
constexpr int kMostColumns = kGameIdPlace + 2;

int column_count(const GameMarks& marks) { return marks.columns() ? kMostColumns : kColumns; }

bool text_column(int column) { return column < kTextColumns || column == kGameIdPlace; }

std::string_view heading(int column) {
  static constexpr std::array<const char*, kTextColumns> texts = {kDateColumn, kTeamColumn, kNameColumn, kPositionColumn};
  if (column < kTextColumns) return texts[column];
  if (column < kGameIdPlace) return kCountColumns[column - kTextColumns].heading;
  return column == kGameIdPlace ? kGameIdColumn : kHomeColumn;
}

// One player's row of one game, as stored.
struct GameRow {
  std::string_view date;
  std::string_view team;
  const GameMarks::Mark* mark = nullptr;   // the game of the team and date
  const unsigned char* fields = nullptr;  // the row's bytes in its record
  bool first_of_record = false;           // the first row taken from its record

  std::string_view name() const { return name_text(reinterpret_cast<const char*>(fields + kRowNameOffset)); }
  std::string_view position() const { return name_text(reinterpret_cast<const char*>(fields + kRowPositionOffset)); }
  const unsigned char* values() const { return fields + kRowStatsOffset; }
};

// Every row the filter takes, in slot, record and row order.
template <class Visit>
void for_each_row(int teams, const GamesFilter& filter, const GameMarks& marks, Visit visit) {
  for (int slot = 0; slot < teams; ++slot) {
    if (filter.slot >= 0 && slot != filter.slot) continue;
    GameRow row;
    row.team = name_text(context.team_index[slot]);
    read_games(slot, [&](const unsigned char* record) {
      row.date = record_date(record);
      if (!in_range(filter, row.date)) return;
      row.mark = &marks.of(row.team, row.date);
      // A hole in a damaged record is passed over rather than taken for
      // the end, so that no stored line is left out.
      row.first_of_record = true;
      for (int r = 0; r < kRows; ++r) {
        row.fields = record + row_offset(r);
        if (is_empty_mark(row.fields + kRowNameOffset)) continue;
        visit(row);
        row.first_of_record = false;
      }
    });
  }
}

// The count fields of the lines a row goes out as, one line after another.
class LineCounts {
 public:
  explicit LineCounts(const GameRow& row) {
    for (int c = 0; c < kLineCounts; ++c) {
      values_[c] = get_f32_le(row.values() + kStatSize * static_cast<std::size_t>(kCountColumns[c].stat));
      counts_[c] = whole_count(c);
      whole_ = whole_ && counts_[c] >= 0;
      if (counts_[c] > 0) lines_ = std::max(lines_, (counts_[c] + kLineCount - 1) / kLineCount);
    }
    if (!whole_) lines_ = 1;
  }

  long lines() const { return lines_; }

  // The fields of the next line: valid until the next call.
  const std::array<std::string_view, kLineCounts>& next_line() {
    for (int c = 0; c < kLineCounts; ++c) {
      char* const start = text_[c];
      char* end = start;
      if (whole_) {
        const long part = std::min(kLineCount, counts_[c]);
        counts_[c] -= part;
        end = put_count(start, part);
      } else if (counts_[c] >= 0) {
        end = put_count(start, counts_[c]);
      } else {
        const std::string raw = raw_count(c);
        end = std::copy(raw.begin(), raw.end(), start);
      }
      fields_[c] = std::string_view(start, static_cast<std::size_t>(end - start));
    }
    return fields_;
  }

 private:
  // The whole number a stored count stands for (innings: outs), or -1.
  long whole_count(int count) const {
    const float value = values_[count];
    if (count == kOutsCount) {
      const long outs = outs_of_innings(value);
      return outs <= kExactCount ? outs : -1;
    }
    if (!(value >= 0.0f && value <= static_cast<float>(kExactCount)) || value != std::floor(value)) return -1;
    return static_cast<long>(value);
  }

  std::string raw_count(int count) const {
    const float value = values_[count];
    return number_text(count == kOutsCount ? static_cast<float>(static_cast<double>(value) * 3.0) : value);
  }

  static char* put_count(char* at, long count) {
    if (count < 10) {
      *at = static_cast<char>('0' + count);
      return at + 1;
    }
    return std::to_chars(at, at + kFieldRoom, count).ptr;
  }

  static constexpr std::size_t kFieldRoom = 32;  // the shortest form of any float, or a whole count
  std::array<float, kLineCounts> values_{};
  std::array<long, kLineCounts> counts_{};
  bool whole_ = true;
  long lines_ = 1;
  char text_[kLineCounts][kFieldRoom];
  std::array<std::string_view, kLineCounts> fields_{};
};

// The stored text as the CSV field the exports write.
void set_csv_field(std::string& field, std::string_view bytes) {
  if (plain_text(bytes))
    field.assign(bytes);
  else
    field = csv_field(csv_text(std::string(bytes)));
}

// The stored text as the screen's glyphs: one glyph a byte.
void set_display_text(std::string& field, std::string_view bytes) {
  if (plain_text(bytes))
    field.assign(bytes);
  else
    field = display_text(bytes);
}

void set_json_string(std::string& field, std::string_view bytes) {
  if (plain_text(bytes)) {
    field.assign(1, '"');
    field.append(bytes);
    field += '"';
  } else {
    field = json_string(std::string(bytes));
  }
}

// The counts of a row by stat column when the row goes out as one line of
// whole counts of at most 9999, as nearly every row does; false for any
// other row, which LineCounts then takes.
bool small_counts(const unsigned char* values, std::array<std::int32_t, kStats>& counts) {
  bool whole = true;
#if defined(__SSE2__)
  if constexpr (std::endian::native == std::endian::little) {
    // Four values at a time: each a whole number from 0 to 9999 when its
    // truncation gives it back (NaN never does; -0 is the count 0, as
    // whole_count takes it). AVE, ERA and the innings are no such counts.
    constexpr unsigned kCounts = 0xFFFFu & ~(1u << kAverage | 1u << kInnings | 1u << kEra);
    const __m128 low = _mm_setzero_ps();
    const __m128 high = _mm_set1_ps(static_cast<float>(kLineCount));
    unsigned good = 0;
    for (int k = 0; k < kStats / 4; ++k) {
      const __m128 value = _mm_loadu_ps(reinterpret_cast<const float*>(values + 16 * k));
      const __m128i truncated = _mm_cvttps_epi32(value);
      const __m128 exact = _mm_cmpeq_ps(_mm_cvtepi32_ps(truncated), value);
      const __m128 in_range = _mm_and_ps(_mm_cmpge_ps(value, low), _mm_cmple_ps(value, high));
      good |= static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(exact, in_range))) << (4 * k);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(counts.data() + 4 * k), truncated);
    }
    whole = (good & kCounts) == kCounts;
  } else
#endif
  {
    for (int c = 0; c < kLineCounts; ++c) {
      if (c == kOutsCount) continue;
      const int stat = kCountColumns[c].stat;
      const float value = get_f32_le(values + kStatSize * static_cast<std::size_t>(stat));
      whole = whole && value >= 0.0f && value <= static_cast<float>(kLineCount);
      if (!whole) return false;
      counts[stat] = static_cast<std::int32_t>(value);
      whole = static_cast<float>(counts[stat]) == value;
    }
  }
  if (!whole) return false;
  // The innings as outs: the whole number nearest three times the value
  // (exact in double), when the float nearest its thirds is the value.
  const float innings = get_f32_le(values + kStatSize * static_cast<std::size_t>(kInnings));
  if (!(innings >= 0.0f && innings <= static_cast<float>(kLineCount))) return false;
  const long outs = static_cast<long>(static_cast<double>(innings) * 3.0 + 0.5);
  if (outs > kLineCount || innings_of_outs(outs) != innings) return false;
  counts[kInnings] = static_cast<std::int32_t>(outs);
  return true;
}

// ",N" for each count, as short as the number.
char* put_small_counts(char* at, const std::array<std::int32_t, kStats>& counts) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  for (const CountColumn& column : kCountColumns) {
    const std::int32_t count = counts[static_cast<std::size_t>(column.stat)];
    *at++ = ',';
    if (count < 10) {
      *at++ = static_cast<char>('0' + count);
    } else if (count < 100) {
      std::memcpy(at, kPairs + 2 * count, 2);
      at += 2;
    } else {
      at = std::to_chars(at, at + 4, count).ptr;
    }
  }
  return at;
}

}  // namespace

GameMarks::GameMarks(const LeagueSchedule* schedule) : columns_(schedule != nullptr) {
  if (!schedule) return;
  // The games each team plays on each date that are not called off.
  std::map<std::pair<std::string, std::string>, std::vector<const LeagueGame*>> of;
  for (const LeagueGame& game : schedule->games) {
    if (game.status == GameStatus::kPostponed || game.status == GameStatus::kCancelled) continue;
    of[{game.away, game.date}].push_back(&game);
    of[{game.home, game.date}].push_back(&game);
  }
  for (const auto& [key, games] : of) {
    const std::string& team = key.first;
    const bool home = games.front()->home == team;
    bool same_side = true;
    for (const LeagueGame* game : games) same_side = same_side && (game->home == team) == home;
    Mark mark;
    if (same_side) mark.home = home ? "1" : "0";
    if (games.size() == 1) mark.game_id = games.front()->id;
    marks_.emplace(key, std::move(mark));
  }
}

const GameMarks::Mark& GameMarks::of(std::string_view team, std::string_view date) const {
  if (marks_.empty()) return none_;
  const auto found = marks_.find(std::pair<std::string, std::string>(team, date));
  return found == marks_.end() ? none_ : found->second;
}

void write_games_csv(int teams, const GamesFilter& filter, const GameMarks& marks, StreamOutput& out) {
  for (int column = 0; column < column_count(marks); ++column) {
    if (column) out.append(',');
    out.append(csv_field(std::string(heading(column))));
  }
  out.append("\r\n");
  // The date and the team as fields, and the game columns, made once for
  // each record in strings kept from one to the next.
  std::string dated, marked, texts, field;
  std::array<std::int32_t, kStats> small{};
  for_each_row(teams, filter, marks, [&](const GameRow& row) {
    if (row.first_of_record) {
      set_csv_field(dated, row.date);
      dated += ',';
      set_csv_field(field, row.team);
      dated += field;
      dated += ',';
      marked.clear();
      if (marks.columns()) {
        set_csv_field(field, row.mark->game_id);
        marked += ',';
        marked += field;
        marked += ',';
        marked += row.mark->home;
      }
      marked += "\r\n";
    }
    const int name_length = plain_field_length(row.fields + kRowNameOffset);
    const int position_length = plain_field_length(row.fields + kRowPositionOffset);
    const std::size_t around = dated.size() + marked.size();
    if (name_length >= 0 && position_length >= 0 && around <= kMostAround && small_counts(row.values(), small)) {
      // Copies of whole 16-byte fields, each then cut to its text by
      // moving on only its length: the room holds far more than a line.
      char* at = out.room(around + kMostPlainLine);
      std::memcpy(at, dated.data(), dated.size());
      at += dated.size();
      std::memcpy(at, row.fields + kRowNameOffset, 16);
      at += name_length;
      *at++ = ',';
      std::memcpy(at, row.fields + kRowPositionOffset, 16);
      at += position_length;
      at = put_small_counts(at, small);
      std::memcpy(at, marked.data(), marked.size());
      out.commit(at + marked.size());
      return;
    }
    texts = dated;
    set_csv_field(field, row.name());
    texts += field;
    texts += ',';
    set_csv_field(field, row.position());
    texts += field;
    LineCounts counts(row);
    for (long line = 0; line < counts.lines(); ++line) {
      out.append(texts);
      for (const std::string_view count : counts.next_line()) {
        out.append(',');
        out.append(count);
      }
      out.append(marked);
    }
  });
}

void write_games_text(int teams, const GamesFilter& filter, const GameMarks& marks, StreamOutput& out) {
  const int columns = column_count(marks);
  // The texts of a line in the columns after the counts: the game's.
  auto game_fields = [](const GameRow& row) {
    return std::array<std::string_view, 2>{row.mark->game_id, row.mark->home};
  };
  // Widths in characters: one a stored byte, as each becomes one glyph.
  std::array<std::size_t, kMostColumns> widths{};
  for (int column = 0; column < columns; ++column) widths[column] = heading(column).size();
  for_each_row(teams, filter, marks, [&](const GameRow& row) {
    const std::string_view texts[kTextColumns] = {row.date, row.team, row.name(), row.position()};
    for (int t = 0; t < kTextColumns; ++t) widths[t] = std::max(widths[t], texts[t].size());
    if (columns > kColumns)
      for (int g = 0; g < 2; ++g) widths[kGameIdPlace + g] = std::max(widths[kGameIdPlace + g], game_fields(row)[g].size());
    LineCounts counts(row);
    for (long line = 0; line < counts.lines(); ++line) {
      const auto& fields = counts.next_line();
      for (int c = 0; c < kLineCounts; ++c) widths[kTextColumns + c] = std::max(widths[kTextColumns + c], fields[c].size());
    }
  });

  std::string text;
  std::array<std::string, kTextColumns + 1> shown;  // the texts and the game id, as glyphs
  // Texts to the left and counts to the right of their column, one space
  // between columns, no space at the end of a line.
  auto put = [&](int column, std::string_view field, std::size_t glyphs) {
    if (column) text += ' ';
    if (!text_column(column)) text.append(widths[column] - glyphs, ' ');
    text.append(field);
    if (text_column(column)) text.append(widths[column] - glyphs, ' ');
  };
  auto end_line = [&] {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    text += '\n';
    out.append(text);
    text.clear();
  };
  for (int column = 0; column < columns; ++column) put(column, heading(column), heading(column).size());
  end_line();
  for_each_row(teams, filter, marks, [&](const GameRow& row) {
    const std::string_view texts[kTextColumns + 1] = {row.date, row.team, row.name(), row.position(), row.mark->game_id};
    for (int t = 0; t <= kTextColumns; ++t) set_display_text(shown[t], texts[t]);
    LineCounts counts(row);
    for (long line = 0; line < counts.lines(); ++line) {
      for (int t = 0; t < kTextColumns; ++t) put(t, shown[t], texts[t].size());
      const auto& fields = counts.next_line();
      for (int c = 0; c < kLineCounts; ++c) put(kTextColumns + c, fields[c], fields[c].size());
      if (columns > kColumns) {
        put(kGameIdPlace, shown[kTextColumns], texts[kTextColumns].size());
        put(kGameIdPlace + 1, row.mark->home, row.mark->home.size());
      }
      end_line();
    }
  });
}

void write_games_json(int teams, const GamesFilter& filter, const GameMarks& marks, StreamOutput& out) {
  const int columns = column_count(marks);
  std::array<std::string, kMostColumns> keys;
  for (int column = 0; column < columns; ++column) keys[column] = json_string(std::string(heading(column))) + ": ";
  out.append("{\"report\": \"games\", \"lines\": [");
  std::size_t lines = 0;
  std::array<std::string, kTextColumns + 1> texts;  // and the game id
  for_each_row(teams, filter, marks, [&](const GameRow& row) {
    const std::string_view stored[kTextColumns + 1] = {row.date, row.team, row.name(), row.position(), row.mark->game_id};
    for (int t = 0; t <= kTextColumns; ++t) set_json_string(texts[t], stored[t]);
    LineCounts counts(row);
    for (long line = 0; line < counts.lines(); ++line) {
      out.append(lines++ ? ",\n  {" : "\n  {");
      for (int t = 0; t < kTextColumns; ++t) {
        if (t) out.append(", ");
        out.append(keys[t]);
        out.append(texts[t]);
      }
      const auto& fields = counts.next_line();
      for (int c = 0; c < kLineCounts; ++c) {
        out.append(", ");
        out.append(keys[kTextColumns + c]);
        out.append(fields[c].empty() ? std::string_view("null") : fields[c]);
      }
      if (columns > kColumns) {
        out.append(", ");
        out.append(keys[kGameIdPlace]);
        out.append(texts[kTextColumns]);
        out.append(", ");
        out.append(keys[kGameIdPlace + 1]);
        out.append(row.mark->home.empty() ? std::string_view("null") : std::string_view(row.mark->home));
      }
      out.append('}');
    }
  });
  out.append(lines == 0 ? "]}\n" : "\n]}\n");
}

}  // namespace dugout
