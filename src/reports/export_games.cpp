#include "reports/export_games.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "base/ordered_output.h"
#include "base/thread_pool.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "reports/export_csv.h"
#include "reports/export_json.h"
#include "reports/export_number.h"
#include "reports/plain_field.h"
#include "store/field_scan.h"
#include "store/game_line_columns.h"
#include "store/league_fold.h"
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
// end: two 16-byte copies of a field and a comma, 14 counts of at most 2
// digits with their commas.
constexpr std::size_t kMostPlainLine = 2 * 16 + 1 + kLineCounts * 3;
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

  std::string_view name() const { return name_text(reinterpret_cast<const char*>(fields + kRowNameOffset)); }
  std::string_view position() const { return name_text(reinterpret_cast<const char*>(fields + kRowPositionOffset)); }
  const unsigned char* values() const { return fields + kRowStatsOffset; }
};

// Records a piece in each format: a piece's lines for full line-ups (some
// 24 KB of CSV, 26 KB of text, 38 KB of JSON) fit in a block of output,
// and a piece of CSV is about one read (132 KB of file).
constexpr std::size_t kCsvPiece = 28;
constexpr std::size_t kTextPiece = 14;
constexpr std::size_t kJsonPiece = 8;
// Threads beyond these add little: the lines go out through one writer,
// and every thread's buffers are memory the report holds.
constexpr int kMostThreads = 4;

// The rows the filter takes, in pieces of a few records that threads
// read and write side by side: teams in slot order, each file's records
// in file order, each record's players in row order (a hole in a damaged
// record is passed over, not taken for the end). Every file is opened
// once, before any line goes out, so that a file that cannot be read
// stops the export before its first line.
class GamesPieces {
 public:
  GamesPieces(int teams, const GamesFilter& filter, const GameMarks& marks, std::size_t piece_records)
      : filter_(filter), marks_(marks) {
    std::size_t bytes = 0;
    for (int slot = 0; slot < teams; ++slot) {
      if (filter.slot >= 0 && slot != filter.slot) continue;
      files_.push_back({std::make_unique<TeamRecords>(slot), name_text(context.team_index[slot])});
      const std::size_t records = files_.back().records->records();
      for (std::size_t first = 0; first < records; first += piece_records)
        pieces_.push_back({files_.size() - 1, first, std::min(piece_records, records - first)});
      bytes += records * kRecordSize;
    }
    const std::size_t by_size = bytes / kBytesPerThread + 1;
    workers_ = worker_count(static_cast<int>(std::min<std::size_t>(kMostThreads, by_size)),
                            static_cast<int>(std::min<std::size_t>(pieces_.size(), kMostThreads)));
    for (int w = 0; w < workers_; ++w) buffers_.push_back(std::make_unique<unsigned char[]>(RecordReader::kBufferSize));
    if (workers_ > 1)
      for (const GamesFile& file : files_) file.records->read_side_by_side();
  }

  std::size_t count() const { return pieces_.size(); }
  int workers() const { return workers_; }
  const GameMarks& marks() const { return marks_; }

  // visit(row) for every row of the piece that the filter takes, the
  // records read into the worker's buffer.
  template <class Visit>
  void for_each_row(std::size_t piece, int worker, Visit visit) const {
    for_each_record(piece, worker, [&visit](GameRow& row, const unsigned char* record) {
      // A hole in a damaged record is passed over rather than taken for
      // the end, so that no stored line is left out.
      for (int r = 0; r < kRows; ++r) {
        row.fields = record + row_offset(r);
        if (is_empty_mark(row.fields + kRowNameOffset)) continue;
        visit(row);
      }
    });
  }

  // visit(row, record) for every record of the piece that the filter
  // takes, with the row's date, team and mark set.
  template <class Visit>
  void for_each_record(std::size_t piece, int worker, Visit visit) const {
    const Piece& part = pieces_[piece];
    const GamesFile& file = files_[part.file];
    unsigned char* const buffer = buffers_[static_cast<std::size_t>(worker)].get();
    GameRow row;
    row.team = file.team;
    file.records->read(part.first, part.records, buffer, [&](const unsigned char* records, std::size_t n) {
      for (std::size_t k = 0; k < n; ++k) {
        const unsigned char* const record = records + k * kRecordSize;
        row.date = record_date(record);
        if (!in_range(filter_, row.date)) continue;
        row.mark = &marks_.of(row.team, row.date);
        visit(row, record);
      }
    });
  }

  // The pieces made side by side by make(piece, worker, into), written
  // onto `out` in order through write (by default as they are).
  void write(StreamOutput& out, const MakePiece& make) const {
    write_in_order(count(), workers_, make, [&out](std::string_view bytes) { out.write_through(bytes); });
  }
  void write(const MakePiece& make, const std::function<void(std::string_view bytes)>& write) const {
    write_in_order(count(), workers_, make, write);
  }

 private:
  struct GamesFile {
    std::unique_ptr<TeamRecords> records;
    std::string_view team;
  };
  struct Piece {
    std::size_t file, first, records;
  };
  const GamesFilter& filter_;
  const GameMarks& marks_;
  std::vector<GamesFile> files_;
  std::vector<Piece> pieces_;
  int workers_ = 1;
  std::vector<std::unique_ptr<unsigned char[]>> buffers_;  // one a worker: its reads
};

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

// The stat columns of the counts, in their order: all but AVE and ERA.
static_assert(kAverage == 10 && kEra == 15 && kInnings == 12 && kLineCounts == 14);
constexpr unsigned kCountStats = 0xFFFFu & ~(1u << kAverage | 1u << kEra);
// The most a count of a line of small counts holds: two digits.
constexpr long kPlainCount = 99;

// The innings stored for each count of outs such a line holds, looked up
// where the division would stand in the way of every pitcher's line.
const std::array<float, kPlainCount + 1> kInningsOfOuts = [] {
  std::array<float, kPlainCount + 1> innings{};
  for (long outs = 0; outs <= kPlainCount; ++outs) innings[static_cast<std::size_t>(outs)] = innings_of_outs(outs);
  return innings;
}();

// ",N" of each count below 100, four bytes of which the first 2 or 3 are
// the field, and the field's length.
struct SmallCount {
  char text[4];
  std::uint8_t length;
};
constexpr std::array<SmallCount, kPlainCount + 1> kSmallCounts = [] {
  std::array<SmallCount, kPlainCount + 1> counts{};
  for (int n = 0; n <= kPlainCount; ++n) {
    SmallCount& count = counts[static_cast<std::size_t>(n)];
    count.text[0] = ',';
    if (n < 10) {
      count.text[1] = static_cast<char>('0' + n);
      count.length = 2;
    } else {
      count.text[1] = static_cast<char>('0' + n / 10);
      count.text[2] = static_cast<char>('0' + n % 10);
      count.length = 3;
    }
  }
  return counts;
}();

// The 28 bytes of a line's counts of one digit each (",H,AB,...,PBB"),
// the place where each count's field would go; kMostPlainCounts bytes
// written, those after the 28 of no meaning.
constexpr std::size_t kOneDigitCounts = 2 * kLineCounts;
constexpr std::size_t kMostPlainCounts = 32;

// ",N" for each count of a row whose counts are all whole numbers from 0
// to 99 (the innings a whole number of thirds, written as outs), as
// nearly every row's are; writes up to kMostPlainCounts bytes past the
// end it returns. nullptr, and nothing meant written, for any other row,
// which LineCounts then takes.
// The innings as outs: the whole number nearest three times the value
// (exact in double), when the float nearest its thirds is the value, and
// at most kPlainCount; -1 for any other.
std::int32_t plain_outs(float innings) {
  if (innings == 0.0f) return 0;  // a hitter's line; -0 too, as whole_count takes it
  if (!(innings > 0.0f && innings <= static_cast<float>(kPlainCount))) return -1;
  const auto outs = static_cast<std::int32_t>(static_cast<double>(innings) * 3.0 + 0.5);
  return outs <= kPlainCount && kInningsOfOuts[static_cast<std::size_t>(outs)] == innings ? outs : -1;
}

char* put_plain_counts(const unsigned char* values, char* at) {
#if defined(__SSE2__)
  if constexpr (std::endian::native == std::endian::little) {
    // Four values at a time: each a count when its truncation gives it back
    // (NaN never does; -0 is the count 0, as whole_count takes it), then
    // all sixteen as words, the innings' word the outs.
    const __m128 value[4] = {_mm_loadu_ps(reinterpret_cast<const float*>(values)),
                             _mm_loadu_ps(reinterpret_cast<const float*>(values + 16)),
                             _mm_loadu_ps(reinterpret_cast<const float*>(values + 32)),
                             _mm_loadu_ps(reinterpret_cast<const float*>(values + 48))};
    static_assert(kInnings == 12);
    const std::int32_t outs = plain_outs(_mm_cvtss_f32(value[3]));
    if (outs < 0) return nullptr;
    auto truncated = [&value](int k) { return _mm_cvttps_epi32(value[k]); };
    auto exact = [&value](int k, __m128i whole) {
      return _mm_castps_si128(_mm_cmpeq_ps(_mm_cvtepi32_ps(whole), value[k]));
    };
    const __m128i whole[4] = {truncated(0), truncated(1), truncated(2), truncated(3)};
    const __m128i words[2] = {_mm_packs_epi32(whole[0], whole[1]),
                              _mm_insert_epi16(_mm_packs_epi32(whole[2], whole[3]), static_cast<short>(outs), kInnings - 8)};
    // Words saturate: a count past 32767 or below 0 is out of range too;
    // as unsigned words, both are past 99.
    const __m128i most = _mm_set1_epi16(kPlainCount);
    auto counted = [&](int k) {
      const __m128i in_range = _mm_cmpeq_epi16(_mm_min_epi16(_mm_max_epi16(words[k], _mm_setzero_si128()), most), words[k]);
      return _mm_and_si128(in_range, _mm_packs_epi32(exact(2 * k, whole[2 * k]), exact(2 * k + 1, whole[2 * k + 1])));
    };
    const unsigned good = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(counted(0), counted(1)))) | 1u << kInnings;
    if ((good & kCountStats) != kCountStats) return nullptr;
    // Tens and ones of each: n * 6554 >> 16 is n / 10 for every n below 100.
    __m128i tens[2], ones[2];
    for (int k = 0; k < 2; ++k) {
      tens[k] = _mm_mulhi_epu16(words[k], _mm_set1_epi16(6554));
      ones[k] = _mm_sub_epi16(words[k], _mm_mullo_epi16(tens[k], _mm_set1_epi16(10)));
    }
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i text = _mm_add_epi8(_mm_packus_epi16(ones[0], ones[1]), zero);
    const __m128i tens_bytes = _mm_packus_epi16(tens[0], tens[1]);
    unsigned two_digits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(tens_bytes, _mm_setzero_si128()))) & kCountStats;
    // The counts of one digit, a comma before each, in two stores of 16
    // bytes and one of 8 (AVE and ERA left out); a count of two digits has
    // its ones there, and its tens go in before them.
    alignas(16) char line[kOneDigitCounts + kMostPlainCounts];
    char* const one_digit = two_digits ? line : at;
    const __m128i commas = _mm_set1_epi8(',');
    _mm_storeu_si128(reinterpret_cast<__m128i*>(one_digit), _mm_unpacklo_epi8(commas, text));  // ,H ,AB ... ,3B
    const __m128i rest = _mm_unpackhi_epi8(commas, text);  // ,R ,SF ,AVE ,ER ,IP ,PSO ,PBB ,ERA
    std::uint64_t low, high;
    std::memcpy(&low, reinterpret_cast<const char*>(&rest), 8);
    std::memcpy(&high, reinterpret_cast<const char*>(&rest) + 8, 8);
    std::memcpy(one_digit + 16, &low, 4);                   // ,R ,SF
    const std::uint64_t pitching = low >> 48 | high << 16;  // ,ER ,IP ,PSO ,PBB
    std::memcpy(one_digit + 20, &pitching, 8);
    if (!two_digits) return at + kOneDigitCounts;
    alignas(16) char tens_text[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(tens_text), _mm_add_epi8(tens_bytes, zero));
    std::size_t from = 0;  // the bytes of `line` before this are out
    for (; two_digits; two_digits &= two_digits - 1) {
      const int stat = std::countr_zero(two_digits);
      const std::size_t comma_end = 2 * static_cast<std::size_t>(stat - (stat > kAverage)) + 1;
      std::memcpy(at, line + from, kMostPlainCounts);  // a copy of known size, cut to its length
      at += comma_end - from;
      *at++ = tens_text[stat];
      from = comma_end;
    }
    std::memcpy(at, line + from, kMostPlainCounts);
    return at + (kOneDigitCounts - from);
  }
#endif
  const std::int32_t outs = plain_outs(get_f32_le(values + kStatSize * static_cast<std::size_t>(kInnings)));
  if (outs < 0) return nullptr;
  char* end = at;
  for (const CountColumn& column : kCountColumns) {
    std::int32_t count = outs;
    if (column.stat != kInnings) {
      const float value = get_f32_le(values + kStatSize * static_cast<std::size_t>(column.stat));
      if (!(value >= 0.0f && value <= static_cast<float>(kPlainCount))) return nullptr;
      count = static_cast<std::int32_t>(value);
      if (static_cast<float>(count) != value) return nullptr;
    }
    const SmallCount& text = kSmallCounts[static_cast<std::size_t>(count)];
    std::memcpy(end, text.text, 4);
    end += text.length;
  }
  return end;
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
    marks_[team].emplace(key.second, std::move(mark));
  }
}

const GameMarks::Mark& GameMarks::of(std::string_view team, std::string_view date) const {
  const auto dates = marks_.find(team);
  if (dates == marks_.end()) return none_;
  const auto found = dates->second.find(date);
  return found == dates->second.end() ? none_ : found->second;
}

namespace {

// A text that goes into every line of a record, copied there in one store
// of fixed size when it is short, as nearly every one is.
class LinePart {
 public:
  void set(const std::string& text) {
    size_ = text.size();
    std::memcpy(bytes_, text.data(), std::min(size_, kMostAround));
  }
  std::size_t size() const { return size_; }
  // Writes up to kShort bytes past the text: room for them is asked for.
  char* put(char* at) const {
    if (size_ <= kShort)
      std::memcpy(at, bytes_, kShort);  // a copy of known size: a few moves, no call
    else
      std::memcpy(at, bytes_, size_);
    return at + size_;
  }
  static constexpr std::size_t kShort = 32;

 private:
  std::size_t size_ = 0;
  char bytes_[kMostAround + kShort] = {};
};

// A record's rows as CSV lines: most rows in one go from the row's bytes,
// the rest through LineCounts. The date and the team as fields, and the
// game columns, are made once for each record in strings kept from one to
// the next, one set a thread.
class CsvLines {
 public:
  void put(GameRow& row, const unsigned char* record, bool game_columns, StreamOutput& out) {
    start_record(row, game_columns);
    const std::size_t around = dated_.size() + marked_.size();
    const bool plain_around = around <= kMostAround;
    // A hole in a damaged record is passed over rather than taken for the
    // end, so that no stored line is left out.
    for (int r = 0; r < kRows; ++r) {
      const unsigned char* const fields = record + row_offset(r);
      if (is_empty_mark(fields + kRowNameOffset)) continue;
      if (!plain_around || !put_plain(fields, around, out)) {
        row.fields = fields;
        put_any(row, out);
      }
    }
  }

 private:
  void start_record(const GameRow& row, bool game_columns) {
    if (row.team.data() != team_of_) {
      team_of_ = row.team.data();
      set_csv_field(team_, row.team);
    }
    // The date field lies inside its record: 16 bytes can be read there.
    const int date_length = plain_field_length(reinterpret_cast<const unsigned char*>(row.date.data()));
    if (date_length == static_cast<int>(row.date.size()))
      dated_.assign(row.date);
    else
      set_csv_field(dated_, row.date);
    dated_ += ',';
    dated_ += team_;
    dated_ += ',';
    marked_.clear();
    if (game_columns) {
      set_csv_field(field_, row.mark->game_id);
      marked_ += ',';
      marked_ += field_;
      marked_ += ',';
      marked_ += row.mark->home;
    }
    marked_ += "\r\n";
    dated_part_.set(dated_);
    marked_part_.set(marked_);
  }

  // The row as one line, when its texts are plain and its counts small;
  // false, with nothing written, for any other.
  bool put_plain(const unsigned char* fields, std::size_t around, StreamOutput& out) {
    const int name_length = plain_field_length(fields + kRowNameOffset);
    const int position_length = plain_field_length(fields + kRowPositionOffset);
    if ((name_length | position_length) < 0) return false;
    // Copies of whole 16-byte fields, each then cut to its text by moving
    // on only its length: the room holds far more than a line.
    char* const start = out.room(around + kMostPlainLine + kMostPlainCounts + LinePart::kShort);
    char* at = dated_part_.put(start);
    std::memcpy(at, fields + kRowNameOffset, 16);
    at += name_length;
    *at++ = ',';
    std::memcpy(at, fields + kRowPositionOffset, 16);
    at += position_length;
    at = put_plain_counts(fields + kRowStatsOffset, at);
    if (!at) return false;
    out.commit(marked_part_.put(at));
    return true;
  }

  void put_any(const GameRow& row, StreamOutput& out) {
    texts_ = dated_;
    set_csv_field(field_, row.name());
    texts_ += field_;
    texts_ += ',';
    set_csv_field(field_, row.position());
    texts_ += field_;
    LineCounts counts(row);
    for (long line = 0; line < counts.lines(); ++line) {
      out.append(texts_);
      for (const std::string_view count : counts.next_line()) {
        out.append(',');
        out.append(count);
      }
      out.append(marked_);
    }
  }

  std::string dated_, marked_, texts_, field_;
  LinePart dated_part_, marked_part_;  // dated_ and marked_, for the lines of plain fields
  const char* team_of_ = nullptr;  // the team whose field team_ is
  std::string team_;
};

// Each worker's state, made before any thread starts, on cache lines of
// its own: its thread changes it all the time.
template <class State>
struct alignas(64) Own {
  State state;
};
template <class State>
std::vector<Own<State>> per_worker(const GamesPieces& pieces, const State& first = State()) {
  return std::vector<Own<State>>(static_cast<std::size_t>(pieces.workers()), Own<State>{first});
}

}  // namespace

void write_games_csv(int teams, const GamesFilter& filter, const GameMarks& marks, StreamOutput& out) {
  for (int column = 0; column < column_count(marks); ++column) {
    if (column) out.append(',');
    out.append(csv_field(std::string(heading(column))));
  }
  out.append("\r\n");
  const GamesPieces pieces(teams, filter, marks, kCsvPiece);
  std::vector<Own<CsvLines>> lines = per_worker<CsvLines>(pieces);
  pieces.write(out, [&](std::size_t piece, int worker, StreamOutput& into) {
    CsvLines& mine = lines[static_cast<std::size_t>(worker)].state;
    pieces.for_each_record(piece, worker,
                           [&](GameRow& row, const unsigned char* record) { mine.put(row, record, marks.columns(), into); });
  });
}

void write_games_text(int teams, const GamesFilter& filter, const GameMarks& marks, StreamOutput& out) {
  const int columns = column_count(marks);
  const GamesPieces pieces(teams, filter, marks, kTextPiece);
  // The texts of a line in the columns after the counts: the game's.
  auto game_fields = [](const GameRow& row) {
    return std::array<std::string_view, 2>{row.mark->game_id, row.mark->home};
  };
  // Widths in characters: one a stored byte, as each becomes one glyph.
  // Each thread widens its own from the headings', and the widest of
  // them are the columns'.
  using Widths = std::array<std::size_t, kMostColumns>;
  Widths widths{};
  for (int column = 0; column < columns; ++column) widths[column] = heading(column).size();
  std::vector<Own<Widths>> widest = per_worker(pieces, widths);
  std::atomic<std::size_t> next{0};
  run_workers(pieces.workers(), [&](int worker) {
    Widths& mine = widest[static_cast<std::size_t>(worker)].state;
    for (std::size_t piece = next++; piece < pieces.count(); piece = next++) {
      pieces.for_each_row(piece, worker, [&](const GameRow& row) {
        const std::string_view texts[kTextColumns] = {row.date, row.team, row.name(), row.position()};
        for (int t = 0; t < kTextColumns; ++t) mine[t] = std::max(mine[t], texts[t].size());
        if (columns > kColumns)
          for (int g = 0; g < 2; ++g) mine[kGameIdPlace + g] = std::max(mine[kGameIdPlace + g], game_fields(row)[g].size());
        LineCounts counts(row);
        for (long line = 0; line < counts.lines(); ++line) {
          const auto& fields = counts.next_line();
          for (int c = 0; c < kLineCounts; ++c) mine[kTextColumns + c] = std::max(mine[kTextColumns + c], fields[c].size());
        }
      });
    }
  });
  for (const Own<Widths>& mine : widest)
    for (int column = 0; column < columns; ++column) widths[column] = std::max(widths[column], mine.state[column]);

  struct TextLines {
    std::string text;
    std::array<std::string, kTextColumns + 1> shown;  // the texts and the game id, as glyphs
  };
  // Texts to the left and counts to the right of their column, one space
  // between columns, no space at the end of a line.
  auto put = [&widths](std::string& text, int column, std::string_view field, std::size_t glyphs) {
    if (column) text += ' ';
    if (!text_column(column)) text.append(widths[column] - glyphs, ' ');
    text.append(field);
    if (text_column(column)) text.append(widths[column] - glyphs, ' ');
  };
  auto end_line = [](std::string& text, StreamOutput& into) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    text += '\n';
    into.append(text);
    text.clear();
  };
  std::string heading_line;
  for (int column = 0; column < columns; ++column) put(heading_line, column, heading(column), heading(column).size());
  end_line(heading_line, out);
  std::vector<Own<TextLines>> lines = per_worker<TextLines>(pieces);
  pieces.write(out, [&](std::size_t piece, int worker, StreamOutput& into) {
    TextLines& mine = lines[static_cast<std::size_t>(worker)].state;
    pieces.for_each_row(piece, worker, [&](const GameRow& row) {
      const std::string_view texts[kTextColumns + 1] = {row.date, row.team, row.name(), row.position(), row.mark->game_id};
      for (int t = 0; t <= kTextColumns; ++t) set_display_text(mine.shown[t], texts[t]);
      LineCounts counts(row);
      for (long line = 0; line < counts.lines(); ++line) {
        for (int t = 0; t < kTextColumns; ++t) put(mine.text, t, mine.shown[t], texts[t].size());
        const auto& fields = counts.next_line();
        for (int c = 0; c < kLineCounts; ++c) put(mine.text, kTextColumns + c, fields[c], fields[c].size());
        if (columns > kColumns) {
          put(mine.text, kGameIdPlace, mine.shown[kTextColumns], texts[kTextColumns].size());
          put(mine.text, kGameIdPlace + 1, row.mark->home, row.mark->home.size());
        }
        end_line(mine.text, into);
      }
    });
  });
}

void write_games_json(int teams, const GamesFilter& filter, const GameMarks& marks, StreamOutput& out) {
  const int columns = column_count(marks);
  std::array<std::string, kMostColumns> keys;
  for (int column = 0; column < columns; ++column) keys[column] = json_string(std::string(heading(column))) + ": ";
  out.append("{\"report\": \"games\", \"lines\": [");
  const GamesPieces pieces(teams, filter, marks, kJsonPiece);
  using JsonTexts = std::array<std::string, kTextColumns + 1>;  // and the game id
  std::vector<Own<JsonTexts>> texts_of = per_worker<JsonTexts>(pieces);
  // Every line is made as one after another, ",\n  {...}": the very first
  // goes out without its comma.
  bool any_line = false;
  auto write = [&](std::string_view bytes) {
    if (!any_line) bytes.remove_prefix(1);
    any_line = true;
    out.write_through(bytes);
  };
  pieces.write([&](std::size_t piece, int worker, StreamOutput& into) {
    JsonTexts& texts = texts_of[static_cast<std::size_t>(worker)].state;
    pieces.for_each_row(piece, worker, [&](const GameRow& row) {
      const std::string_view stored[kTextColumns + 1] = {row.date, row.team, row.name(), row.position(), row.mark->game_id};
      for (int t = 0; t <= kTextColumns; ++t) set_json_string(texts[t], stored[t]);
      LineCounts counts(row);
      for (long line = 0; line < counts.lines(); ++line) {
        into.append(",\n  {");
        for (int t = 0; t < kTextColumns; ++t) {
          if (t) into.append(", ");
          into.append(keys[t]);
          into.append(texts[t]);
        }
        const auto& fields = counts.next_line();
        for (int c = 0; c < kLineCounts; ++c) {
          into.append(", ");
          into.append(keys[kTextColumns + c]);
          into.append(fields[c].empty() ? std::string_view("null") : fields[c]);
        }
        if (columns > kColumns) {
          into.append(", ");
          into.append(keys[kGameIdPlace]);
          into.append(texts[kTextColumns]);
          into.append(", ");
          into.append(keys[kGameIdPlace + 1]);
          into.append(row.mark->home.empty() ? std::string_view("null") : std::string_view(row.mark->home));
        }
        into.append('}');
      }
    });
  }, write);
  out.append(any_line ? "\n]}\n" : "]}\n");
}

}  // namespace dugout
