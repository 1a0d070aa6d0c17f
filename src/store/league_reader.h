// The league's files read without changing anything, for the report tool:
// the index, one date's snapshot of a team, a team's season totals, and a
// check of every file of the folder. Nothing here writes, creates, renames
// or locks a file: unlike load_data it keeps no working copy, so it can run
// beside the interactive program. The program replaces every file it saves
// in one rename, so each file opened here is read whole, old or new.
//
// All paths are relative to the working directory (the league's folder).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "store/league_fold.h"
#include "store/season_fold.h"
#include "store/record.h"
#include "store/team_file.h"

namespace dugout {

// A file of the league that cannot be read, in plain words ("cannot read
// index.sta: No such file or directory"): a failure met while reading,
// before anything was changed, which a tool that writes may say.
struct LeagueReadError : FatalError {
  using FatalError::FatalError;
};

// Fills team_index from "index.sta" with the store's own reader, and
// returns the number of teams in use: the slots from 0 up to the first
// free one, as far as every league operation looks.
int read_league_index();

// The slot of `team` (its text compared byte for byte, as the program
// does), or -1 when the index does not hold it among the teams in use.
int find_team(std::string_view team, int teams);

// " (team \"NAME\")" for messages about the slot's file, the name shown
// as the screen shows it.
std::string team_note(int slot);

// Throws LeagueReadError naming the file and its team unless the slot's data
// file is a plain file that can be read (a named pipe is told, not waited on).
void require_team_file(int slot);

// Whole records of a slot's data file, and its bytes past the last whole
// record, from the file's size.
struct TeamFileSize {
  std::size_t games = 0;
  std::size_t stray_bytes = 0;
};
TeamFileSize team_file_size(int slot);

// The game dates of a slot's data file in file order, each once.
std::vector<std::string> game_dates(int slot);

// Fills `page` with the snapshot of `date` (the last record of that date,
// as load_data would), or 50 empty rows; false when no record has it.
bool read_snapshot(int slot, std::string_view date, TeamPage& page);

// A slot's data file opened once, its whole records read by number, from
// threads side by side: every read is of the file as it was opened, old or
// new when the program replaces it meanwhile. Opening throws the
// LeagueReadError of require_team_file; a read that fails, one naming the file.
class TeamRecords {
 public:
  explicit TeamRecords(int slot);
  // Whole records when the file was opened.
  std::size_t records() const { return records_; }
  // For reads by several threads at once, each at its own place in the
  // file: the kernel's read-ahead, which follows one reader's way through
  // a file, then only gets in their way (two threads read no faster than
  // one). A read that finds its bytes not all in the kernel's cache then
  // asks for the next few megabytes itself, as the read-ahead would have.
  void read_side_by_side() const;
  // Records first to first + count - 1, read as RecordReader reads (a page
  // of the file into a page of `buffer`, RecordReader::kBufferSize bytes):
  // visit(records, n) for each run of n whole records lying together there.
  using Records = std::function<void(const unsigned char* records, std::size_t n)>;
  void read(std::size_t first, std::size_t count, unsigned char* buffer, const Records& visit) const;

 private:
  bool read_whole(void* into, std::size_t size, std::size_t at) const;

  FileDescriptor file_;
  std::string path_;
  std::size_t records_ = 0;
  mutable bool side_by_side_ = false;
};

// The slot's season totals, folded as the season lists fold them (no
// prompt, nothing written), with the names the page has no row for.
void read_season(int slot, SeasonFolder& folder, SeasonTotals& totals);

// The seasons of slots 0 to teams - 1, read in parallel; a slot whose file
// cannot be read throws its LeagueReadError when its season is asked for.
std::unique_ptr<LeagueSeasons> read_league_seasons(int teams);

// One finding of check_league: the file it is in and what is wrong, in plain
// words. A warning is worth knowing but is no damage: the program reads and
// writes the files as they are (bytes above 127 in a name, more than 50
// names in a season, the kept bytes of an earlier repair, a file that is
// not the league's).
struct Finding {
  std::string file;
  std::string problem;
  bool damage = true;
};

// Looks at every file of the folder: "index.sta" (its length, names without
// an end mark or with control bytes, a free slot before a used one, a name
// held twice), each team's data file (missing, not whole records, names and
// dates without an end mark or with control bytes, values that are not
// finite numbers, players after an empty row or twice in one game, two
// games of one date, more than 50 names in a season), "tempd.sta", team
// files of free slots and
// other files. Texts in the findings are the stored bytes as they are;
// showing them safely is the caller's business.
std::vector<Finding> check_league();

}  // namespace dugout
