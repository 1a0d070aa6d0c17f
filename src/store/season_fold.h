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

// What the fold found of a record's rows, bit r for row r, for a look
// after it that needs to look again only where a bit of `suspect` is set.
static_assert(kRows <= 64);
struct FoldedRows {
  // Rows that may not be as the program writes them: every row but an empty
  // row as written (name and position "*", every value +0) and a player's
  // row as written above every empty row (a name of printable ASCII and a
  // position, each ended by its NUL, finite values, the player's first row
  // in the game).
  std::uint64_t suspect = 0;
  std::uint64_t empty_marks = 0;  // the name "*", the mark of an empty row
  std::uint64_t twice = 0;        // a player with a row above it in the game
  std::uint64_t left_out = 0;     // a name past the page's 50 (not looked up for `twice`)
};

// Another look at each record in the pass that folds them, just after its
// fold; `ahead` is told of the record just before, to start reading what
// the look will need.
class RecordVisitor {
 public:
  virtual void ahead(const unsigned char* /*record*/) {}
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
