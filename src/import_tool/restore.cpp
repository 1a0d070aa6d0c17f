/*
 * Reads a backup's CSV lines into a league in memory and writes that league into a folder.
 * restore_backup hands each record to a BackupParser, which fills a BackupLeague and gathers
 * problems rather than stopping at the first. The parser goes by state: the header, the version
 * mark, then the lines of the league until END, with a FILE line setting the slot that the GAME
 * and ROW lines after it must name. The input is opened before the change of folder, so its
 * relative path counts from the starting folder. One problem is enough to keep write_restored from
 * being called.
 */
#include "import_tool/restore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>

#include "base/fatal.h"
#include "base/league_files.h"
#include "base/utf8.h"
#include "import_tool/csv_reader.h"
#include "import_tool/input_file.h"
#include "import_tool/import_run.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/atomic_file.h"
#include "store/backup_format.h"
#include "store/index_write.h"
#include "store/league_lock.h"
#include "store/league_schedule.h"

namespace dugout {

namespace {

constexpr char kTool[] = "dugout-import: ";

// A record of 50 empty rows, every byte after a NUL a zero, as the import
// writes its records: the same backup always gives the same bytes.
RecordBytes empty_record(const std::string& date) {
  RecordBytes record{};
  // The length is not checked here: the date must have come through text(), which keeps it below
  // kNameSize bytes.
  std::memcpy(record.data() + kDateOffset, date.data(), date.size());
  // A lone '*' in both name and position marks a row as empty until a ROW line overwrites it.
  for (int row = 0; row < kRows; ++row) {
    record[name_offset(row)] = '*';
    record[position_offset(row)] = '*';
  }
  return record;
}

// Clears the whole field first, so that nothing of the '*' or of a longer text stays behind the
// new one. The text must be shorter than kNameSize, as text() makes sure, so that a NUL follows
// it.
void put_text(RecordBytes& record, std::size_t offset, const std::string& text) {
  std::memset(record.data() + offset, 0, kNameSize);
  std::memcpy(record.data() + offset, text.data(), text.size());
}

// The backup's lines read into the league, every wrong line told.
class BackupParser {
 public:
  // The league is held by reference and filled in place, so it must outlive the parser.
  BackupParser(std::string source, BackupLeague& league) : source_(std::move(source)), league_(league) {}

  void line(const CsvRecord& record) {
    // Kept for problem(), and for finish(), whose message then names the last line read.
    at_ = record.line;
    if (!record.error.empty()) return problem(record.error);
    const std::vector<std::string_view>& f = record.fields;
    if (!header_seen_) {
      header_seen_ = true;
      const std::vector<std::string> headings = backup_headings();
      // This form of std::equal compares the lengths too, so a missing or an extra column fails as
      // a renamed one does.
      if (!std::equal(f.begin(), f.end(), headings.begin(), headings.end())) problem("this is no backup of dugout-report (its header names other columns)");
      return;
    }
    if (ended_) return problem("a line after END");
    const std::string_view kind = f[0];
    if (!version_seen_) {
      // Set before the check, so that a wrong mark is told once and the lines after it are still
      // checked as league lines.
      version_seen_ = true;
      if (kind != "BACKUP" || f.size() < 3 || f[2] != kBackupVersion)
        problem("the backup's mark is not BACKUP of version " + std::string(kBackupVersion));
      return;
    }
    if (kind == "END") {
      ended_ = true;
      return;
    }
    if (kind == "SCHEDULE") {
      if (league_.games) return problem("the games file comes twice");
      // From here the games file exists, even if no GAMES line follows: an empty file is restored
      // as empty, not left out.
      league_.games.emplace();
      games_lines_ = 0;
      return;
    }
    if (kind == "GAMES") {
      std::string line;
      if (!league_.games) return problem("a line of the games file before SCHEDULE");
      if (!games_text(f, 2, line)) return;
      // The newline goes between lines, not after the last: GAMES lines "a" and "b" give "a\nb",
      // and a file that ended in a newline needs a last, empty GAMES line.
      if (games_lines_++ > 0) *league_.games += '\n';
      *league_.games += line;
      return;
    }
    int slot = -1;
    if (f.size() < 2 || !read_number(f[1], kSlots - 1, slot)) return problem("no slot from 0 to 19");
    if (kind == "TEAM") {
      std::string name;
      if (!text(f, 2, name)) return;
      // An empty index entry means a free slot, both in the next check and in the count of teams,
      // so a team must have a name.
      if (name.empty()) return problem("a team without a name");
      if (!league_.index[slot].empty()) return problem("slot " + std::string(f[1]) + " is named twice");
      league_.index[slot] = name;
    } else if (kind == "FILE") {
      if (league_.has_file[slot]) return problem("the file of slot " + std::string(f[1]) + " comes twice");
      // A slot with a FILE line and no GAME lines still gets its data file, an empty one.
      league_.has_file[slot] = true;
      file_slot_ = slot;
    } else if (kind == "GAME") {
      std::string date;
      // file_slot_ is -1 until the first FILE line and a slot is never negative, so a GAME before
      // any FILE is refused here too.
      if (slot != file_slot_) return problem("a game of slot " + std::string(f[1]) + " outside its FILE");
      if (!text(f, 2, date)) return;
      league_.records[slot].push_back(empty_record(date));
      // Row numbers are unique within one game only, so each new game starts with none taken.
      rows_.clear();
    } else if (kind == "ROW") {
      row(f, slot);
    } else {
      problem("no line of a backup is of the kind '" + printable_input(kind) + "'");
    }
  }

  // Problems after the whole input has been read.
  void finish() {
    // The END line is what tells a whole backup from one cut off between two lines, where each
    // line by itself would look right.
    if (!header_seen_) problem("the backup is empty");
    else if (!ended_) problem("the backup is cut short: it has no END line");
  }

  const std::string& problems() const { return problems_; }
  std::size_t count() const { return count_; }

 private:
  // Returns nothing, so that a caller can tell a problem and leave in one statement.
  void problem(const std::string& what) {
    problems_ += source_ + ":" + std::to_string(at_) + ": " + what + "\n";
    ++count_;
  }

  // Takes one or two digits, with no sign or blank, so the sum stays within 99. With `most` 19,
  // "07" gives 7 and "20" is refused; `value` may be changed even then.
  static bool read_number(std::string_view text, int most, int& value) {
    if (text.empty() || text.size() > 2) return false;
    value = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    return value <= most;
  }

  // Field `at` as stored bytes: at most 14, as a name field holds them.
  bool text(const std::vector<std::string_view>& f, std::size_t at, std::string& bytes) {
    std::string why;
    // A field the line does not have is read as an empty one, so short lines need no check of
    // their own.
    const std::string field(at < f.size() ? f[at] : std::string_view());
    if (!backup_bytes(field, bytes, why)) {
      problem("'" + printable_input(field) + "' " + why);
      return false;
    }
    // A text of kNameSize bytes would fill the field and leave no room for its closing NUL.
    if (bytes.size() >= static_cast<std::size_t>(kNameSize)) {
      problem("'" + printable_input(field) + "' is longer than a name field holds");
      return false;
    }
    return true;
  }

  // A line of the games file: its bytes as they were, of any length.
  bool games_text(const std::vector<std::string_view>& f, std::size_t at, std::string& bytes) {
    std::string why;
    const std::string field(at < f.size() ? f[at] : std::string_view());
    if (backup_bytes(field, bytes, why)) return true;
    problem("'" + printable_input(field) + "' " + why);
    return false;
  }

  void row(const std::vector<std::string_view>& f, int slot) {
    if (slot != file_slot_ || league_.records[slot].empty()) return problem("a row outside a GAME of its slot");
    // The exact width is checked before the fields are indexed below, the value columns among
    // them.
    if (f.size() != backup_headings().size()) return problem("a ROW line of " + std::to_string(f.size()) + " fields");
    int r = -1;
    if (!read_number(f[4], kRows - 1, r)) return problem("no row from 0 to 49");
    if (!rows_.insert(r).second) return problem("row " + std::string(f[4]) + " comes twice in the game");
    std::string player, position;
    if (!text(f, 2, player) || !text(f, 3, position)) return;
    RecordBytes& record = league_.records[slot].back();
    put_text(record, name_offset(r), player);
    put_text(record, position_offset(r), position);
    // A wrong value leaves the row half filled, which does not matter: the problem told stops the
    // restore before anything is written.
    for (int c = 0; c < kStats; ++c) {
      float value = 0;
      const std::string_view field = f[kBackupValueColumn + static_cast<std::size_t>(c)];
      if (!backup_value(field, value)) return problem("'" + printable_input(field) + "' is no value");
      put_f32_le(record.data() + stat_offset(r, c), value);
    }
  }

  std::string source_;
  BackupLeague& league_;
  long at_ = 0;
  bool header_seen_ = false, version_seen_ = false, ended_ = false;
  int file_slot_ = -1;
  std::size_t games_lines_ = 0;
  std::set<int> rows_;
  std::string problems_;
  std::size_t count_ = 0;
};

// A file of the league already in the folder, or "".
std::string league_file_present() {
  // Any one of these files is enough, so a data file without an index counts as well. The names
  // are relative, so the caller must already be in the league folder.
  for (const char* file : {kIndexFile, kDeletionJournal, kGamesFile})
    if (::access(file, F_OK) == 0) return file;
  for (int slot = 0; slot < kSlots; ++slot)
    if (::access(data_file_name(slot).c_str(), F_OK) == 0) return data_file_name(slot);
  return "";
}

void write_restored(const BackupLeague& league) {
  // As the import makes teams: their files first, empty, then the index,
  // then the games; a cut leaves the backup's teams, some still without games.
  std::vector<int> slots;
  for (int slot = 0; slot < kSlots; ++slot)
    if (league.has_file[slot]) slots.push_back(slot);
  if (!slots.empty()) create_data_files(slots);
  // save_index is passed nothing, so the names go into the global context first.
  for (int slot = 0; slot < kSlots; ++slot) name_copy(context.team_index[slot], league.index[slot]);
  save_index();
  // Every new file is written and flushed before the first is committed below, so a write that
  // fails ends the run while the data files are still empty.
  std::vector<std::unique_ptr<AtomicFile>> files;
  // Records are taken only for a slot whose FILE line was seen, so these slots cover every game.
  for (int slot : slots) {
    if (league.records[slot].empty()) continue;
    auto file = std::make_unique<AtomicFile>(data_file_name(slot), kCantOpenDataFileForWrite, kCantWriteDataFile);
    for (const RecordBytes& record : league.records[slot]) file->write(record.data(), record.size());
    file->flush_to_disk();
    files.push_back(std::move(file));
  }
  if (league.games) {
    auto file = std::make_unique<AtomicFile>(kGamesFile, kCantWriteGamesFile, kCantWriteGamesFile);
    file->write(league.games->data(), league.games->size());
    file->flush_to_disk();
    files.push_back(std::move(file));
  }
  for (auto& file : files) file->commit_without_folder_flush();
  // One flush of the folder serves all the commits above, which leave it out.
  if (!files.empty() && !flush_directory_of(kIndexFile)) fail(kCantWriteDataFile);
}

}  // namespace

// Needs at least one input in the request and reads only the first.
int restore_backup(const ImportRequest& request, std::string& out, std::string& err) {
  const std::string& input = request.inputs.front();
  const std::string source = input_name(input);
  auto league = std::make_unique<BackupLeague>();
  BackupParser parser(source, *league);
  {
    const FileDescriptor file = open_input(input);
    CsvReader reader(file.get(), source);
    CsvRecord record;
    while (reader.next(record)) parser.line(record);
  }
  parser.finish();
  if (parser.count() > 0) {
    err += parser.problems() + kTool + std::to_string(parser.count()) +
           (parser.count() == 1 ? " problem" : " problems") + " found; nothing was changed\n";
    return kImportFailed;
  }
  if (!request.folder.empty() && ::chdir(request.folder.c_str()) != 0) {
    err += kTool + std::string("cannot open the league folder ") + printable_input(request.folder) + ": " +
           std::strerror(errno) + "; nothing was changed\n";
    return kImportFailed;
  }
  reset_globals();
  // The lock comes before the look for a league, so that no other holder of it can make one
  // between the look and the writing.
  lock_league();
  const std::string present = league_file_present();
  if (!present.empty()) {
    err += kTool + std::string("the folder holds a league already (") + present +
           "): a backup is restored only into a folder without one; nothing was changed\n";
    return kImportFailed;
  }
  std::size_t teams = 0, games = 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    // The comparison adds 1 for a named slot and 0 for a free one.
    teams += !league->index[slot].empty();
    games += league->records[slot].size();
  }
  const std::string summary = std::to_string(teams) + (teams == 1 ? " team, " : " teams, ") + std::to_string(games) +
                              (games == 1 ? " game" : " games") + " from " + source;
  // A dry run turns back only here, after the folder, the lock and the league check, so it meets
  // the same refusals as a real run.
  if (request.dry_run) {
    out += "would restore " + summary + "; nothing was changed (--dry-run)\n";
    return kImportOk;
  }
  write_restored(*league);
  out += "restored " + summary + "\n";
  return kImportOk;
}

}  // namespace dugout
