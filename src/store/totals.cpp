#include "store/totals.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/fatal.h"
#include "base/league_files.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "store/record.h"
#include "store/team_file.h"

namespace dugout {

namespace {

// Folds records into the page row by row. The rule is a scan of the page
// from row 0 for the first row with the same name or an empty row; since
// the page's rows in use are distinct names lying together from row 0 and
// every row after them is empty, that scan lands on the player's row when
// he is on the page and on the first empty row otherwise. The fold goes
// straight there: a player usually keeps his row number from game to game,
// so the row he matched last time is tried first, and only a miss scans the
// rows in use.
class SeasonFold {
 public:
  void add(const unsigned char* record) {
    for (int i = 0; i < kRows; ++i) {
      const std::string_view text = field_text(record, name_offset(i));
      // Most rows of a record are empty rows of zeros, and adding them
      // changes no bit of the first empty page row: its sums began at +0.0,
      // so none is -0.0 or a signalling NaN (the two values x + 0.0 would
      // change), and AVE and ERA worked out from unchanged sums stay.
      if (text == kEmptyMark && all_zero(record, i)) continue;
      const int j = page_row_of(i, text);
      if (j < 0) continue;  // the page already holds 50 other names
      if (j == used_ && text != kEmptyMark) {
        keys_[j] = key_of(text);
        name_copy(name[j], text);
        name_copy(position[j], field_text(record, position_offset(i)));
        for (int c = 0; c < kStats; ++c) data[c][j] = get_f32_le(record + stat_offset(i, c));
        ++used_;
        continue;
      }
      for (int c = 0; c < kStats; ++c)
        data[c][j] = static_cast<float>(static_cast<double>(data[c][j]) +
                                        static_cast<double>(get_f32_le(record + stat_offset(i, c))));
      recompute_average(data, j);
      recompute_era(data, j);
    }
  }

 private:
  static bool all_zero(const unsigned char* record, int i) {
    const unsigned char* values = record + stat_offset(i, 0);
    unsigned char any = 0;
    for (std::size_t b = 0; b < kStats * kStatSize; ++b) any |= values[b];
    return any == 0;
  }

  // A name's text, at most 14 bytes, zero-padded to 16: equal texts give
  // equal keys, and two word compares replace a scan of the bytes.
  struct NameKey {
    std::uint64_t low = 0, high = 0;
    bool operator==(const NameKey&) const = default;
  };
  static NameKey key_of(std::string_view text) {
    unsigned char bytes[16] = {};
    std::memcpy(bytes, text.data(), text.size());
    NameKey key;
    std::memcpy(&key.low, bytes, 8);
    std::memcpy(&key.high, bytes + 8, 8);
    return key;
  }

  int page_row_of(int i, std::string_view text) {
    // An empty record row meets the first empty page row by the same-name test.
    if (text == kEmptyMark) return used_ < kRows ? used_ : -1;
    const NameKey key = key_of(text);
    const int hint = last_row_[i];
    if (hint >= 0 && keys_[hint] == key) return hint;
    for (int j = 0; j < used_; ++j) {
      if (keys_[j] == key) return last_row_[i] = j;
    }
    if (used_ == kRows) return -1;
    return last_row_[i] = used_;
  }

  int used_ = 0;  // page rows 0 .. used_ - 1 hold names; the rest are empty rows
  NameKey keys_[kRows];  // the names of rows 0 .. used_ - 1
  int last_row_[kRows] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

}  // namespace

SeasonLoad load_season_totals(int slot) {
  clear_data();
  RecordReader team(data_file_name(slot), kCantOpenDataFileForRead);
  SeasonFold fold;
  while (const unsigned char* record = team.next_in_place()) fold.add(record);
  return SeasonLoad{team.records(), team.tail_size()};
}

}  // namespace dugout
