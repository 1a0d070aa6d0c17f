#include "store/season_fold.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/name_field.h"
#include "model/stat_columns.h"
#include "store/field_scan.h"
#include "store/name_key.h"
#include "store/record.h"
#include "store/team_file.h"

namespace dugout {

namespace {

constexpr int kHashBits = 10;  // 1024 places for at most 50 names: few collisions
constexpr unsigned kPlaceMask = (1u << kHashBits) - 1;

struct NameKeyHash {
  std::size_t operator()(const NameKey& key) const { return name_hash<32>(key); }
};

// A NaN as an arithmetic result leaves it: the same bits, quiet.
float quiet_nan(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  bits |= 0x00400000u;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The 16 values of a record row, as stored.
void decode_values(const unsigned char* at, float (&values)[kStats]) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(values, at, sizeof values);
  } else {
    for (int c = 0; c < kStats; ++c) values[c] = get_f32_le(at + kStatSize * static_cast<std::size_t>(c));
  }
}

}  // namespace

// The fold rule is a scan of the page from row 0 for the first row with
// the same name or an empty row. The page's rows in use are distinct names
// lying together from row 0 and every row after them is empty, so the scan
// lands on the player's row when he is on the page and on the first empty
// row otherwise: a hash of the names finds the same row directly.
//
// Sums are kept row by row (the page holds them by column) and written to
// the page once, at the end. AVE and ERA are worked out again after every
// addition while At bats (or IPs) is not 0, which makes each of them the
// quotient of the running sums: only the last quotient stands, so it is
// worked out once at the end. The one place where an earlier quotient
// shows is a row whose At bats come back to 0: the stored AVE is then
// added to the quotient of the sums before that addition, so that quotient
// is worked out just then.
//
// A record is its players' rows from row 0, then empty rows: each part
// has a loop of its own, and the look of the league check at each row is
// made in the same loop (`kChecking`), from what the fold found there.
class SeasonRowFold {
 public:
  void start(std::vector<std::string>& left_out) {
    used_ = 0;
    records_ = 0;
    std::memset(place_, 0, sizeof place_);
    std::memset(sums_, 0, sizeof sums_);
    std::memset(due_, 0, sizeof due_);
    std::memset(met_in_game_, 0, sizeof met_in_game_);
    std::memset(positions_seen_, 0, sizeof positions_seen_);
    left_out_keys_.clear();
    left_out_ = &left_out;
  }

  template <bool kChecking>
  void add(const unsigned char* record) {
    ++records_;
    FoldedRows rows;
    const unsigned char* const first = record + kRowsOffset;
    const unsigned char* const end = first + kRows * kRowSize;
    const unsigned char* row = first;
    std::uint64_t bit = 1;
    for (; row != end && !is_empty_mark(row + kRowNameOffset); row += kRowSize, bit <<= 1)
      add_player<kChecking>(bit, row, false, rows);
    if (row == end) {
      rows_ = rows;
      return;
    }
    // From the first row marked "*" on, each row is an empty row but where
    // it is found to be no such row.
    const std::uint64_t first_empty = bit;
    rows.empty_marks = ~(first_empty - 1) & ((std::uint64_t{1} << kRows) - 1);
    for (; row != end; row += kRowSize) {
      if (blank_row<kChecking>(row)) continue;
      bit = std::uint64_t{1} << ((row - first) / kRowSize);
      if (is_empty_mark(row + kRowNameOffset)) {
        if (!add_marked_row<kChecking>(row, bit != first_empty)) rows.suspect |= bit;
      } else {
        rows.empty_marks &= ~bit;
        add_player<kChecking>(bit, row, true, rows);
      }
    }
    rows_ = rows;
  }

  // What was found of the rows of the record last added.
  const FoldedRows& rows() const { return rows_; }

  void finish(SeasonTotals& totals) {
    const int rows = used_ < kRows ? used_ + 1 : kRows;  // the first empty row may hold sums too
    for (int j = 0; j < rows; ++j) {
      float* s = sums_[j];
      if (due_[j] & kAverageDue) s[kAverage] = batting_average(s[kHits], s[kAtBats]);
      if (due_[j] & kEraDue) s[kEra] = earned_run_average(s[kEarnedRuns], s[kInnings]);
    }
    for (int j = 0; j < kRows; ++j) {
      std::memset(totals.name[j], 0, kNameSize);
      std::memset(totals.position[j], 0, kNameSize);
      if (j < used_) {
        std::memcpy(totals.name[j], names_[j], kNameSize);
        std::memcpy(totals.position[j], positions_[j], kNameSize);
      } else {
        name_copy(totals.name[j], kEmptyMark);
        name_copy(totals.position[j], kEmptyMark);
      }
      for (int c = 0; c < kStats; ++c) totals.data[c][j] = sums_[j][c];
    }
    totals.names = static_cast<std::size_t>(used_) + totals.left_out.size();
  }

 private:
  // AVE (or ERA) is the quotient of the row's sums, not yet worked out:
  // its At bats (or IPs) were not 0 after the last addition.
  static constexpr std::uint8_t kAverageDue = 1;
  static constexpr std::uint8_t kEraDue = 2;

  // An empty row as the program writes it, which folds to nothing: its
  // name "*" (and, for the check, its position "*") and 64 bytes of +0.0.
  // Adding zeros changes no bit of a sum that began at +0.0 (none is -0.0
  // or a signalling NaN, the two values x + 0.0 would change), and AVE and
  // ERA worked out from unchanged sums stay.
  template <bool kChecking>
  static bool blank_row(const unsigned char* row) {
    if (!is_empty_mark(row + kRowNameOffset)) return false;
    if (kChecking && !is_empty_mark(row + kRowPositionOffset)) return false;
    return values_all_zero(row + kRowStatsOffset);
  }

  // A row named "*" that is not blank: it meets the first empty page row,
  // if there is one, by the same-name test. For the check, true when the
  // row needs no closer look: above every other empty row, a plain row
  // marked "*" ends the players as an empty row does.
  template <bool kChecking>
  [[gnu::noinline]] bool add_marked_row(const unsigned char* row, bool after_empty) {
    if (!values_all_zero(row + kRowStatsOffset) && used_ < kRows) add_values(used_, row);
    return !kChecking || (!after_empty && plain_player_texts(row) && values_finite(row + kRowStatsOffset));
  }

  // A row with a player's name, its values added to his page row (a new
  // one when the name is new to the page). `after_empty`: a row marked
  // "*" stands above it.
  template <bool kChecking>
  [[gnu::always_inline]] void add_player(std::uint64_t bit, const unsigned char* row, bool after_empty,
                                         FoldedRows& rows) {
    unsigned at = 0;
    int j = find_name(row, &at);
    const bool finite = j >= 0 ? add_values(j, row) : add_new_name(at, row, &j);
    if (kChecking) {
      bool plain = finite && !after_empty;
      if (j >= 0) {
        if (met_in_game_[j] == records_) {
          rows.twice |= bit;
          plain = false;
        }
        met_in_game_[j] = records_;
        // The name's text is the page row's: what was found of it then holds.
        plain = plain && plain_name_[j] && plain_position(j, row + kRowPositionOffset);
      } else {
        rows.left_out |= bit;
        plain = false;
      }
      if (!plain) rows.suspect |= bit;
    }
  }

  // True when the position field is plain (plain_text). A player's
  // position is mostly the one of his last row: its 15 bytes, when plain,
  // are kept with his page row and compared at once.
  bool plain_position(int j, const unsigned char* field) {
#if defined(__SSE2__)
    constexpr int kFieldBytes = 0x7FFF;
    const __m128i place = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field));
    __m128i* const held = reinterpret_cast<__m128i*>(positions_seen_[j]);
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(place, _mm_load_si128(held))) & kFieldBytes) == kFieldBytes) return true;
    if (!plain_text(field)) return false;
    _mm_store_si128(held, place);
    return true;
#else
    (void)j;
    return plain_text(field);
#endif
  }

  // The page row of the row's name, or -1 when it has none; *at: the place
  // where the look ended, free when the name is new.
  int find_name(const unsigned char* row, unsigned* at) const {
#if defined(__SSE2__)
    static_assert(sizeof(NameKey) == 16 && std::endian::native == std::endian::little);
    // The key's 16 bytes, as NameKey holds them, to tell the names apart;
    // the place to look comes sooner from its first eight bytes alone.
    const __m128i text = name_text_bytes(row);
    auto same_name = [&](int j) {
      const __m128i held = _mm_load_si128(reinterpret_cast<const __m128i*>(&keys_[j]));
      return _mm_movemask_epi8(_mm_cmpeq_epi8(text, held)) == 0xFFFF;
    };
#else
    const NameKey key = name_key(row + kRowNameOffset);
    auto same_name = [&](int j) { return keys_[j] == key; };
#endif
    unsigned a = place_of(first_text_bytes(row));
    for (; place_[a] != 0; a = (a + 1) & kPlaceMask) {
      if (same_name(place_[a] - 1)) break;
    }
    *at = a;
    return place_[a] - 1;
  }

  // The first eight bytes of the name's text (bytes 0 to 7 of name_key's
  // key), from one load and a few steps that need no other load.
  static std::uint64_t first_text_bytes(const unsigned char* row) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    const std::uint64_t word = load_u64_le(row + kRowNameOffset);
    // The lowest marked byte is the first NUL (the marks above it may be wrong).
    const std::uint64_t zeros = (word - kOnes) & ~word & kHighBits;
    // Below its mark: the bytes before the NUL and 7 bits of the NUL itself.
    return word & ((zeros & (0 - zeros)) - 1);
  }

#if defined(__SSE2__)
  // name_key's text of the row's name as 16 bytes, from one load.
  static __m128i name_text_bytes(const unsigned char* row) {
    // 16 bytes of 0xFF, then 16 of 0: from byte 16 - n, a mask of the first n bytes.
    alignas(16) static constexpr unsigned char kFirstBytes[32] = {
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const __m128i field = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + kRowNameOffset));
    const unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(field, _mm_setzero_si128())));
    // The text stops at its NUL, or after 14 bytes.
    const int n = std::countr_zero(ends | 1u << 14);
    return _mm_and_si128(field, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFirstBytes + 16 - n)));
  }
#endif

  // A name new to the page, its look ended at the free place `at`: it
  // takes the next row (*j), or is left out when the page is full (*j
  // stays -1). False when a value of the row is not finite.
  [[gnu::noinline]] bool add_new_name(unsigned at, const unsigned char* row, int* j) {
    int length = 0;
    const NameKey key = name_key(row + kRowNameOffset, &length);
    if (used_ < kRows) {
      place_[at] = static_cast<std::uint8_t>(used_ + 1);
      *j = used_++;
      take_row(*j, key, length, row);
    } else {
      leave_out(key, length);
    }
    return values_finite(row + kRowStatsOffset);
  }

  // The first place to look for a name: the first eight bytes of its text
  // decide, and names alike in those are told apart by their keys.
  static unsigned place_of(std::uint64_t first_bytes) {
    return static_cast<unsigned>((first_bytes * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits));
  }

  // Adds the row's 16 values to page row j; false when a value is not finite.
  [[gnu::always_inline]] bool add_values(int j, const unsigned char* row) {
    const unsigned char* values = row + kRowStatsOffset;
    float* s = sums_[j];
#if defined(__SSE2__)
    if constexpr (std::endian::native == std::endian::little) {
      auto part = [values](int k) { return _mm_loadu_ps(reinterpret_cast<const float*>(values + 16 * k)); };
      // A float sum rounds exactly as the sum of the two values taken to
      // double and rounded back (double has more than twice float's digits).
      const __m128 sum0 = _mm_add_ps(_mm_load_ps(s), part(0));
      const __m128 sum3 = _mm_add_ps(_mm_load_ps(s + 12), part(3));
      // Bit 0: At bats (column 1) summed to 0; bit 1: IPs (column 12).
      const unsigned zero = (static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(sum0, _mm_setzero_ps()))) >> 1 & 1) |
                            (static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(sum3, _mm_setzero_ps()))) & 1) << 1;
      if ((zero & due_[j]) == 0 && values_finite(values)) {
        _mm_store_ps(s, sum0);
        _mm_store_ps(s + 4, _mm_add_ps(_mm_load_ps(s + 4), part(1)));
        _mm_store_ps(s + 8, _mm_add_ps(_mm_load_ps(s + 8), part(2)));
        _mm_store_ps(s + 12, sum3);
        due_[j] = static_cast<std::uint8_t>(~zero & (kAverageDue | kEraDue));
        return true;
      }
    }
#endif
    return add_values_one_by_one(j, values);
  }

  // The same, value by value: also where a quotient is due before the
  // addition, and for values that are not finite.
  [[gnu::noinline]] bool add_values_one_by_one(int j, const unsigned char* at) {
    float values[kStats];
    decode_values(at, values);
    float* s = sums_[j];
    if ((due_[j] & kAverageDue) && s[kAtBats] + values[kAtBats] == 0.0f) {
      s[kAverage] = batting_average(s[kHits], s[kAtBats]);
    }
    if ((due_[j] & kEraDue) && s[kInnings] + values[kInnings] == 0.0f) {
      s[kEra] = earned_run_average(s[kEarnedRuns], s[kInnings]);
    }
    for (int c = 0; c < kStats; ++c) s[c] += values[c];
    const bool finite = values_finite(at);
    if (!finite) keep_stored_nans(s, values);
    due_[j] = static_cast<std::uint8_t>((s[kAtBats] != 0.0f ? kAverageDue : 0) | (s[kInnings] != 0.0f ? kEraDue : 0));
    return finite;
  }

  // Which NaN a sum of two NaNs gives depends on the order in which the
  // processor takes them: the season lists show the record's NaN (quiet)
  // when a NaN is added, so it is put there explicitly.
  static void keep_stored_nans(float* s, const float (&values)[kStats]) {
    for (int c = 0; c < kStats; ++c)
      if (std::isnan(values[c])) s[c] = quiet_nan(values[c]);
  }

  // A name new to the page: the row as stored, AVE and ERA included.
  [[gnu::noinline]] void take_row(int j, const NameKey& key, int length, const unsigned char* row) {
    keys_[j] = key;
    // A name shorter than 14 bytes ends in its NUL: one of 14 may have none.
    plain_name_[j] = length < 14 && plain_name(row + kRowNameOffset);
    std::memset(names_[j], 0, kNameSize);
    std::memcpy(names_[j], row + kRowNameOffset, static_cast<std::size_t>(length));
    std::memset(positions_[j], 0, kNameSize);
    const std::string_view stored = name_text(reinterpret_cast<const char*>(row + kRowPositionOffset));
    std::memcpy(positions_[j], stored.data(), stored.size());
    decode_values(row + kRowStatsOffset, sums_[j]);
    due_[j] = 0;
  }

  [[gnu::noinline]] void leave_out(const NameKey& key, int length) {
    if (left_out_keys_.insert(key).second) left_out_->push_back(key_text(key, length));
  }

  int used_ = 0;  // page rows 0 .. used_ - 1 hold names; the rest are empty rows
  std::size_t records_ = 0;
  FoldedRows rows_;
  std::uint8_t place_[1u << kHashBits];  // 1 + the row of the name hashed there; 0 = free
  alignas(16) NameKey keys_[kRows];
  char names_[kRows][kNameSize];
  char positions_[kRows][kNameSize];
  alignas(64) float sums_[kRows][kStats];
  std::uint8_t due_[kRows] = {};            // kAverageDue, kEraDue
  std::size_t met_in_game_[kRows] = {};     // the last record in which each page row's name was met
  bool plain_name_[kRows] = {};             // the name is of printable ASCII, ended by its NUL
  // The 15 bytes of a plain position of the row's name, and one more; at
  // first all NULs, an empty position, which is plain too.
  alignas(16) unsigned char positions_seen_[kRows][16] = {};
  std::unordered_set<NameKey, NameKeyHash> left_out_keys_;
  std::vector<std::string>* left_out_ = nullptr;
};

SeasonFolder::SeasonFolder()
    : buffer_(new unsigned char[RecordReader::kBufferSize]), fold_(std::make_unique<SeasonRowFold>()) {}
SeasonFolder::~SeasonFolder() = default;

void SeasonFolder::fold_file(const std::string& path, const std::string& open_message, SeasonTotals& totals,
                             RecordVisitor* also) {
  RecordReader reader(path, open_message, buffer_.get());
  totals.left_out.clear();
  fold_->start(totals.left_out);
  if (also) {
    while (const unsigned char* record = reader.next_in_place()) {
      also->ahead(record);
      fold_->add<true>(record);
      also->visit(record, fold_->rows());
    }
  } else {
    while (const unsigned char* record = reader.next_in_place()) fold_->add<false>(record);
  }
  fold_->finish(totals);
  totals.games = reader.records();
  totals.stray_bytes = reader.tail_size();
}

void season_to_page(const SeasonTotals& totals, TeamPage& page) {
  clear_data(page);
  for (int r = 0; r < kRows; ++r) {
    name_copy(page.name[r], name_text(totals.name[r]));
    name_copy(page.position[r], name_text(totals.position[r]));
    for (int c = 0; c < kStats; ++c) page.data[c][r] = totals.data[c][r];
  }
}

}  // namespace dugout
