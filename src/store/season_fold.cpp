#include "store/season_fold.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "model/name_field.h"
#include "model/stat_columns.h"
#include "store/field_scan.h"
#include "store/name_key.h"
#include "store/record.h"
#include "store/team_file.h"

namespace dugout {

namespace {

constexpr int kHashBits = 8;  // 256 places for at most 50 names: few collisions

struct NameKeyHash {
  std::size_t operator()(const NameKey& key) const { return name_hash(key, 32); }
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
class SeasonRowFold {
 public:
  void start(std::vector<std::string>& left_out) {
    used_ = 0;
    std::memset(place_, 0, sizeof place_);
    std::memset(sums_, 0, sizeof sums_);
    std::memset(average_due_, 0, sizeof average_due_);
    std::memset(era_due_, 0, sizeof era_due_);
    left_out_keys_.clear();
    left_out_ = &left_out;
  }

  void add(const unsigned char* record) {
    rows_.zero_empty = 0;
    rows_.finite = 0;
    for (int i = 0; i < kRows; ++i) {
      const unsigned char* row = record + row_offset(i);
      const std::uint64_t bit = std::uint64_t{1} << i;
      if (is_empty_mark(row + kRowNameOffset)) {
        rows_.page_row[i] = kEmptyMarkRow;
        if (values_all_zero(row + kRowStatsOffset))
          rows_.zero_empty |= bit;
        else
          add_empty_row(row);
        continue;
      }
      int length = 0;
      const NameKey key = name_key(row + kRowNameOffset, &length);
      unsigned at = name_hash(key, kHashBits);
      int j = -1;
      while (place_[at] != 0) {
        const int candidate = place_[at] - 1;
        if (keys_[candidate] == key) {
          j = candidate;
          break;
        }
        at = (at + 1) & ((1u << kHashBits) - 1);
      }
      if (j >= 0) {
        if (add_values(j, row)) rows_.finite |= bit;
      } else if (used_ < kRows) {
        place_[at] = static_cast<std::uint8_t>(used_ + 1);
        j = used_++;
        take_row(j, key, length, row);
      } else {
        leave_out(key, length);
      }
      rows_.page_row[i] = static_cast<std::int8_t>(j >= 0 ? j : kLeftOutRow);
    }
  }

  // What was found of the rows of the record last added.
  const FoldedRows& rows() const { return rows_; }

  void finish(SeasonTotals& totals) {
    const int rows = used_ < kRows ? used_ + 1 : kRows;  // the first empty row may hold sums too
    for (int j = 0; j < rows; ++j) {
      float* s = sums_[j];
      if (average_due_[j]) s[kAverage] = batting_average(s[kHits], s[kAtBats]);
      if (era_due_[j]) s[kEra] = earned_run_average(s[kEarnedRuns], s[kInnings]);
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
  // An empty record row meets the first empty page row, if there is one, by
  // the same-name test. Most empty rows are all zeros, and adding them
  // changes no bit there: its sums began at +0.0, so none is -0.0 or a
  // signalling NaN (the two values x + 0.0 would change), and AVE and ERA
  // worked out from unchanged sums stay.
  void add_empty_row(const unsigned char* row) {
    if (used_ == kRows) return;
    add_values(used_, row);
  }

  // False when a value is not finite.
  bool add_values(int j, const unsigned char* row) {
    float values[kStats];
    decode_values(row + kRowStatsOffset, values);
    float* s = sums_[j];
    if (average_due_[j] && s[kAtBats] + values[kAtBats] == 0.0f) {
      s[kAverage] = batting_average(s[kHits], s[kAtBats]);
    }
    if (era_due_[j] && s[kInnings] + values[kInnings] == 0.0f) {
      s[kEra] = earned_run_average(s[kEarnedRuns], s[kInnings]);
    }
    // A float sum rounds exactly as the sum of the two values taken to
    // double and rounded back (double has more than twice float's digits).
    for (int c = 0; c < kStats; ++c) s[c] += values[c];
    const bool finite = values_finite(row + kRowStatsOffset);
    if (!finite) keep_stored_nans(s, values);
    average_due_[j] = s[kAtBats] != 0.0f;
    era_due_[j] = s[kInnings] != 0.0f;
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
  void take_row(int j, const NameKey& key, int length, const unsigned char* row) {
    keys_[j] = key;
    std::memset(names_[j], 0, kNameSize);
    std::memcpy(names_[j], row + kRowNameOffset, static_cast<std::size_t>(length));
    std::memset(positions_[j], 0, kNameSize);
    const std::string_view stored = name_text(reinterpret_cast<const char*>(row + kRowPositionOffset));
    std::memcpy(positions_[j], stored.data(), stored.size());
    decode_values(row + kRowStatsOffset, sums_[j]);
    average_due_[j] = false;
    era_due_[j] = false;
  }

  void leave_out(const NameKey& key, int length) {
    if (left_out_keys_.insert(key).second) left_out_->push_back(key_text(key, length));
  }

  int used_ = 0;  // page rows 0 .. used_ - 1 hold names; the rest are empty rows
  FoldedRows rows_;
  std::uint8_t place_[1u << kHashBits];  // 1 + the row of the name hashed there; 0 = free
  NameKey keys_[kRows];
  char names_[kRows][kNameSize];
  char positions_[kRows][kNameSize];
  alignas(64) float sums_[kRows][kStats];
  bool average_due_[kRows] = {};  // AVE is the quotient of the row's sums, not yet worked out
  bool era_due_[kRows] = {};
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
  while (const unsigned char* record = reader.next_in_place()) {
    fold_->add(record);
    if (also) also->visit(record, fold_->rows());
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
