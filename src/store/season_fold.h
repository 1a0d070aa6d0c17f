// A team's season totals folded from its data file in one pass, into a
// page of its own: the interactive season lists, the team and league
// leaders and the report tool all fold through here, so that every one of
// them shows the same rows, bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/globals.h"

namespace dugout {

// The season of one team file, laid out like the team page.
struct SeasonTotals {
  // Rows 0, 1, ... hold the names in order of first appearance (at most 50),
  // each the sum of the player's 16 values over all records, AVE and ERA as
  // worked out after the last addition, the position of the earliest record.
  // The other rows are empty rows ("*", 0.0), the first of them holding
  // whatever empty record rows added to it.
  char name[kRows][kNameSize];
  char position[kRows][kNameSize];
  float data[kStats][kRows];
  std::size_t games = 0;        // whole records folded
  std::size_t stray_bytes = 0;  // bytes after the last whole record, not folded
  std::size_t names = 0;        // distinct player names of the file ("*" is none)
  std::vector<std::string> left_out;  // names past the 50th, in order of first appearance
};

class SeasonRowFold;

// Where the fold put each row of a record: the page row its name has
// (0 to 49), or one of these.
inline constexpr std::int8_t kEmptyMarkRow = -1;  // the row's name is "*", the mark of an empty row
inline constexpr std::int8_t kLeftOutRow = -2;    // a name past the page's 50

// What the fold found of a record's rows, bit r for row r: a look after it
// need not look again.
static_assert(kRows <= 64);
struct FoldedRows {
  std::int8_t page_row[kRows] = {};  // where record row r went
  std::uint64_t zero_empty = 0;      // the name "*" and every value +0
  std::uint64_t finite = 0;          // every value finite (a bit not set: not looked at, or not finite)
};

// Another look at each record in the pass that folds them, just after its fold.
class RecordVisitor {
 public:
  virtual void visit(const unsigned char* record, const FoldedRows& rows) = 0;

 protected:
  ~RecordVisitor() = default;
};

// Folds team files one after another through one read buffer and one fold,
// allocated once.
class SeasonFolder {
 public:
  SeasonFolder();
  ~SeasonFolder();
  SeasonFolder(const SeasonFolder&) = delete;
  SeasonFolder& operator=(const SeasonFolder&) = delete;

  // Every whole record of the team file at `path` folded into `totals`. A
  // file that cannot be opened (or is no plain file) ends the program
  // through fail(open_message); a read that fails, through fail("Can't
  // read data file.\n"). Writes no file. `also`, when given, sees each
  // whole record before it is folded.
  void fold_file(const std::string& path, const std::string& open_message, SeasonTotals& totals,
                 RecordVisitor* also = nullptr);

  // The read buffer, for another whole-record reader of the same thread.
  unsigned char* buffer() { return buffer_.get(); }

 private:
  std::unique_ptr<unsigned char[]> buffer_;
  std::unique_ptr<SeasonRowFold> fold_;
};

// `page` after clear_data with the season's rows copied in: names and
// positions as texts, values as folded.
void season_to_page(const SeasonTotals& totals, TeamPage& page);

}  // namespace dugout
