#include "store/league_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "base/cp437.h"
#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "base/league_files.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "store/index.h"
#include "store/league_schedule.h"
#include "store/record.h"
#include "store/field_scan.h"
#include "store/name_key.h"
#include "store/team_file.h"

namespace dugout {

namespace {

constexpr std::size_t kIndexSize = kSlots * kNameSize;
// A badly damaged file could give thousands of findings; past this many in
// one file the rest are counted, not listed.
constexpr std::size_t kFindingsPerFile = 40;

// Why `path` cannot be opened for reading, or "" when it can.
std::string open_problem(const std::string& path) {
  const FileDescriptor file = open_for_reading(path);
  if (!file.is_open()) return std::strerror(errno);
  return is_regular_file(file) ? "" : "it is not a plain file";
}

void require_readable(const std::string& path, const std::string& what) {
  const std::string problem = open_problem(path);
  if (!problem.empty()) throw LeagueReadError("cannot read " + path + what + ": " + problem);
}

// Runs the store's record reader over a file; its failure to open (the
// file vanished after the check above) becomes a plain-words error.
template <class Visit>
void for_each_record(const std::string& path, Visit visit, std::size_t* stray = nullptr) {
  try {
    RecordReader reader(path, "");
    RecordBytes record;
    while (reader.next(record)) visit(record);
    if (stray) *stray = reader.tail_size();
  } catch (const FatalError&) {
    throw LeagueReadError("cannot read " + path);
  }
}

std::size_t file_size(const std::string& path, bool* exists, bool* plain) {
  const FileFacts facts = file_facts(path);
  *exists = facts.exists;
  *plain = facts.regular;
  return facts.regular ? facts.size : 0;
}

}  // namespace

std::string team_note(int slot) { return " (team \"" + display_text(name_text(context.team_index[slot])) + "\")"; }

void require_team_file(int slot) { require_readable(data_file_name(slot), team_note(slot)); }

int read_league_index() {
  require_readable(kIndexFile, "");
  for (auto& slot : context.team_index) std::memset(slot, 0, kNameSize);
  try {
    load_index();
  } catch (const FatalError&) {
    throw LeagueReadError(std::string("cannot read ") + kIndexFile);
  }
  int teams = 0;
  while (teams < kSlots && !name_text(context.team_index[teams]).empty()) ++teams;
  return teams;
}

int find_team(std::string_view team, int teams) {
  for (int k = 0; k < teams; ++k)
    if (name_text(context.team_index[k]) == team) return k;
  return -1;
}

TeamFileSize team_file_size(int slot) {
  const std::string path = data_file_name(slot);
  require_readable(path, team_note(slot));
  bool exists = false, plain = false;
  const std::size_t bytes = file_size(path, &exists, &plain);
  return {bytes / kRecordSize, bytes % kRecordSize};
}

std::vector<std::string> game_dates(int slot) {
  const std::string path = data_file_name(slot);
  require_readable(path, team_note(slot));
  std::vector<std::string> dates;
  std::set<std::string> seen;
  for_each_record(path, [&](const RecordBytes& record) {
    std::string date(record_date(record));
    if (seen.insert(date).second) dates.push_back(date);
  });
  return dates;
}

bool read_snapshot(int slot, std::string_view date, TeamPage& page) {
  const std::string path = data_file_name(slot);
  require_readable(path, team_note(slot));
  clear_data(page);
  bool found = false;
  for_each_record(path, [&](const RecordBytes& record) {
    if (record_date(record) != date) return;
    found = true;
    record_to_page(record, page);
  });
  return found;
}

void read_season(int slot, SeasonFolder& folder, SeasonTotals& totals) {
  const std::string path = data_file_name(slot);
  require_readable(path, team_note(slot));
  try {
    folder.fold_file(path, "", totals);
  } catch (const FatalError&) {
    throw LeagueReadError("cannot read " + path + team_note(slot));
  }
}

std::unique_ptr<LeagueSeasons> read_league_seasons(int teams) {
  auto seasons = std::make_unique<LeagueSeasons>();
  fold_league(teams, read_season, *seasons);
  return seasons;
}

TeamRecords::TeamRecords(int slot) : path_(data_file_name(slot)) {
  require_team_file(slot);
  file_ = open_for_reading(path_);
  if (!file_.is_open() || !is_regular_file(file_)) throw LeagueReadError("cannot read " + path_);
  records_ = file_facts(file_).size / kRecordSize;
}

void TeamRecords::read_side_by_side() const {
  // The advice only tunes the kernel's reading: a failure changes no byte read.
  (void)::posix_fadvise(file_.get(), 0, 0, POSIX_FADV_RANDOM);
  side_by_side_ = true;
}

bool TeamRecords::read_whole(void* into, std::size_t size, std::size_t at) const {
  if (side_by_side_) {
    // A look first that takes only what the kernel holds: a file read
    // lately is read here whole, and one that is not is read ahead of the
    // threads (a read of each piece in turn waited for its own disk read,
    // and read a cold league at half the speed).
    constexpr std::size_t kAhead = 4 << 20;
    iovec part{into, size};
    const ssize_t held = ::preadv2(file_.get(), &part, 1, static_cast<off_t>(at), RWF_NOWAIT);
    const std::size_t got = held > 0 ? static_cast<std::size_t>(held) : 0;
    if (got == size) return true;
    (void)::posix_fadvise(file_.get(), static_cast<off_t>(at + got), kAhead, POSIX_FADV_WILLNEED);
    return read_all_at(file_.get(), static_cast<unsigned char*>(into) + got, size - got, at + got);
  }
  return read_all_at(file_.get(), into, size, at);
}

void TeamRecords::read(std::size_t first, std::size_t count, unsigned char* buffer, const Records& visit) const {
  constexpr std::size_t kPage = RecordReader::kPage;
  // Reads land at a page of the buffer; the start of a record cut by the
  // end of one moves just before that page, to be whole after the next.
  unsigned char* const area = buffer + (kPage - reinterpret_cast<std::uintptr_t>(buffer) % kPage) % kPage + RecordReader::kLead;
  const std::size_t end = (first + count) * kRecordSize;
  std::size_t at = first * kRecordSize / kPage * kPage;
  std::size_t before = first * kRecordSize - at;  // bytes of the first read before the first record
  std::size_t held = 0;                           // bytes of a cut record before the area
  while (at < end) {
    const std::size_t size = std::min(RecordReader::kReadSize, end - at);
    if (!read_whole(area, size, at)) throw LeagueReadError("cannot read " + path_);
    at += size;
    const unsigned char* const start = area + before - held;
    const std::size_t bytes = held + size - before;
    const std::size_t whole = bytes / kRecordSize;
    if (whole) visit(start, whole);
    held = bytes - whole * kRecordSize;
    std::memmove(area - held, start + whole * kRecordSize, held);
    before = 0;
  }
}

// ---------------------------------------------------------------- check

namespace {

class Findings {
 public:
  void add(const std::string& file, const std::string& problem, bool damage = true) {
    std::size_t& count = per_file_[file];
    if (++count <= kFindingsPerFile) out_.push_back({file, problem, damage});
  }
  // Another's findings after these, as if they had been added here.
  void append(Findings&& later) {
    for (Finding& finding : later.out_) out_.push_back(std::move(finding));
    for (const auto& [file, count] : later.per_file_) per_file_[file] += count;
  }
  // All the findings, and the count of those past the limit, one line per file.
  std::vector<Finding> close() {
    for (const auto& [file, count] : per_file_)
      if (count > kFindingsPerFile)
        out_.push_back({file, std::to_string(count - kFindingsPerFile) + " more problems like the ones above", true});
    return std::move(out_);
  }

 private:
  std::vector<Finding> out_;
  std::map<std::string, std::size_t> per_file_;
};

std::string hex_byte(unsigned char b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

// What is wrong with a 15-byte text field, or "" when nothing is. The
// program ends every field it writes with a NUL and types only printable
// characters into it; bytes above 127 are the letters of code page 437.
std::string field_problem(const unsigned char* field) {
  const void* nul = std::memchr(field, '\0', kNameSize);
  std::string problem;
  if (!nul) problem = "has no end mark (NUL) in its 15 bytes, so only its first 14 are read";
  const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - field) : kNameSize - 1;
  std::string controls;
  for (std::size_t i = 0; i < length; ++i) {
    if (field[i] >= 0x20 && field[i] != 0x7F) continue;
    if (!controls.empty()) controls += ' ';
    controls += hex_byte(field[i]);
  }
  if (!controls.empty())
    problem += (problem.empty() ? "" : ", and ") + std::string("holds control bytes (") + controls + ")";
  return problem;
}

bool has_high_bytes(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

std::string quoted(std::string_view text) {
  std::string out(1, '"');
  out.append(text);
  out += '"';
  return out;
}

void check_index(Findings& findings) {
  bool exists = false, plain = false;
  const std::size_t size = file_size(kIndexFile, &exists, &plain);
  if (!exists) {
    findings.add(kIndexFile, "is missing: this folder holds no league (dugout makes an empty one when it starts)");
    return;
  }
  const std::string problem = open_problem(kIndexFile);
  if (!problem.empty()) {
    findings.add(kIndexFile, "cannot be read: " + problem);
    return;
  }
  if (size != 0 && size != kIndexSize)
    findings.add(kIndexFile, "is " + std::to_string(size) + " bytes long; a whole index is " +
                                 std::to_string(kIndexSize) + " bytes (20 names of 15)");

  unsigned char bytes[kIndexSize] = {};
  const FileDescriptor index = open_for_reading(kIndexFile);
  const std::size_t want = std::min(size, kIndexSize);
  const std::size_t have = read_all_at(index.get(), bytes, want, 0) ? want : 0;
  const int slots = static_cast<int>(have / kNameSize);
  int first_free = -1;
  for (int k = 0; k < slots; ++k) {
    const unsigned char* field = bytes + kNameSize * static_cast<std::size_t>(k);
    const std::string_view text = name_text(reinterpret_cast<const char*>(field));
    const std::string slot = "slot " + std::to_string(k);
    if (text.empty()) {
      if (first_free < 0) first_free = k;
      continue;
    }
    if (first_free >= 0)
      findings.add(kIndexFile, slot + " holds " + quoted(text) + " after the free slot " + std::to_string(first_free) +
                                   ": the program stops at the first free slot and never reaches this team");
    const std::string bad = field_problem(field);
    if (!bad.empty()) findings.add(kIndexFile, slot + ": the team name " + quoted(text) + " " + bad);
    if (has_high_bytes(text))
      findings.add(kIndexFile, slot + ": the team name " + quoted(text) + " holds bytes above 127 (code page 437 letters)",
                   false);
    for (int j = 0; j < k; ++j) {
      if (name_text(reinterpret_cast<const char*>(bytes + kNameSize * static_cast<std::size_t>(j))) != text) continue;
      findings.add(kIndexFile, slot + " holds " + quoted(text) + " like slot " + std::to_string(j) +
                                   ": the program only ever uses slot " + std::to_string(j) + " for it");
      break;
    }
  }
}

// The findings of record row r, in words. `after_empty`: an empty row
// stands above it; `twice`: a row above it has the same player.
void row_findings(Findings& findings, const std::string& file, const unsigned char* record, const std::string& game,
                  int r, bool after_empty, bool twice) {
  const std::string_view player = field_text(record, name_offset(r));
  const std::string row = game + ", row " + std::to_string(r) + " " + quoted(player);
  const std::string name_bad = field_problem(record + name_offset(r));
  if (!name_bad.empty()) findings.add(file, row + ": the name " + name_bad);
  if (has_high_bytes(player)) findings.add(file, row + ": the name holds bytes above 127 (code page 437 letters)", false);
  const std::string position_bad = field_problem(record + position_offset(r));
  if (!position_bad.empty()) findings.add(file, row + ": the position " + position_bad);
  if (player != kEmptyMark) {
    if (player.empty()) findings.add(file, row + ": the name is empty");
    if (after_empty) findings.add(file, row + ": a player after an empty row, where the program's rows end");
    if (twice) findings.add(file, row + ": the same player a second time in one game");
  }
  for (int c = 0; c < kStats; ++c) {
    const float value = get_f32_le(record + stat_offset(r, c));
    if (std::isnan(value))
      findings.add(file, row + ": " + kStatLabels[c].report + " (column " + std::to_string(c) + ") is not a number (NaN)");
    else if (std::isinf(value))
      findings.add(file, row + ": " + kStatLabels[c].report + " (column " + std::to_string(c) + ") is infinite");
  }
}

// Looks at every record of a team file in the pass that folds its season.
// Most rows are whole and clean: they are only looked at, and the words of
// a finding are put together only for a row that has one.
class RecordChecker : public RecordVisitor {
 public:
  RecordChecker(Findings& findings, const std::string& file) : findings_(findings), file_(file) {}

  // The place of the record's date is read ahead, while the record is
  // folded: a season of thousands of dates has its table in memory, not in
  // the cache, and the fold's reads of the file take the cache over.
  void ahead(const unsigned char* record) override {
    ahead_ = record;
    ahead_hash_ = date_hash(name_key(record + kDateOffset));
    if (!places_.empty()) __builtin_prefetch(&places_[ahead_hash_ & (places_.size() - 1)]);
  }

  void visit(const unsigned char* record, const FoldedRows& rows) override {
    ++games_;
    current_ = record;
    game_.clear();
    const bool empty_date = record[kDateOffset] == '\0';
    if (empty_date || !plain_text(record + kDateOffset)) {
      const std::string date_bad = field_problem(record + kDateOffset);
      if (!date_bad.empty()) findings_.add(file_, game() + ": the date " + date_bad);
      if (empty_date) findings_.add(file_, game() + ": the date is empty");
    }
    const NameKey date = name_key(record + kDateOffset);
    const std::size_t first = first_of_date(date, record == ahead_ ? ahead_hash_ : date_hash(date));
    if (first != games_) {
      const std::string earlier = "game " + std::to_string(first);
      findings_.add(file_, game() + " has the date of " + earlier + ": the box score of that date shows only this "
                                    "later game, and a save of that date writes the same page into both, so the "
                                    "lines of " + earlier + " are lost");
    }
    if (rows.suspect == 0) return;
    ++generation_;
    // The rows as the program writes them the fold has looked at in full;
    // the others are looked at again here, and named.
    for (std::uint64_t left = rows.suspect; left != 0; left &= left - 1) {
      const int r = std::countr_zero(left);
      const std::uint64_t bit = std::uint64_t{1} << r;
      const FieldScan player = scan_field(record + name_offset(r));
      const FieldScan position = scan_field(record + position_offset(r));
      const bool empty_row = (rows.empty_marks & bit) != 0;
      const bool twice = !empty_row && ((rows.left_out & bit) ? !first_in_game(record + name_offset(r))
                                                               : (rows.twice & bit) != 0);
      const bool after_empty = (rows.empty_marks & (bit - 1)) != 0 && !empty_row;
      const bool clean = player.has_end && !player.controls && !player.high_bytes && position.has_end &&
                         !position.controls && player.length > 0 && !after_empty && !twice &&
                         values_finite(record + stat_offset(r, 0));
      if (!clean) row_findings(findings_, file_, record, game(), r, after_empty, twice);
    }
  }

  std::size_t games() const { return games_; }

 private:
  // "game 3 (date "5/1/93")", made the first time a record needs it.
  const std::string& game() {
    if (game_.empty()) game_ = "game " + std::to_string(games_) + " (date " + quoted(record_date(current_)) + ")";
    return game_;
  }

  // False when a name past the page's 50, which has no page row, was
  // met before in this game: it is looked up by its text.
  bool first_in_game(const unsigned char* name_field) {
    const NameKey key = name_key(name_field);
    unsigned at = name_hash<kSeenBits>(key);
    while (seen_[at].generation == generation_) {
      if (seen_[at].key == key) return false;
      at = (at + 1) & ((1u << kSeenBits) - 1);
    }
    seen_[at] = {key, generation_};
    return true;
  }

  static constexpr int kSeenBits = 7;
  struct Seen {
    NameKey key;
    std::uint64_t generation = 0;
  };
  Findings& findings_;
  const std::string& file_;
  std::size_t games_ = 0;
  std::string game_;
  const unsigned char* current_ = nullptr;
  const unsigned char* ahead_ = nullptr;  // the record last told of in ahead(), and the hash of its date
  std::uint64_t ahead_hash_ = 0;
  std::uint64_t generation_ = 0;
  Seen seen_[1u << kSeenBits];
  // The first game of the date; this one when the date is new. A table of
  // open addressing, doubled when half full: no allocation a record. Its
  // places are small (a few bits of the hash beside the date's number), so
  // that a season of thousands of dates stays in the processor's cache;
  // the dates themselves lie apart, in the order met, looked at only when
  // the bits agree.
  std::size_t first_of_date(const NameKey& date, std::uint64_t hash) {
    if (2 * (dates_.size() + 1) > places_.size()) {
      places_.assign(std::max<std::size_t>(64, 2 * places_.size()), DatePlace{});
      for (std::size_t d = 0; d < dates_.size(); ++d) place(date_hash(dates_[d].date), d);
    }
    const std::size_t mask = places_.size() - 1;
    std::size_t at = hash & mask;
    for (; places_[at].date != 0; at = (at + 1) & mask) {
      const DatePlace& held = places_[at];
      if (held.bits == static_cast<std::uint32_t>(hash >> 32) && dates_[held.date - 1].date == date)
        return dates_[held.date - 1].game;
    }
    dates_.push_back({date, games_});
    places_[at] = {static_cast<std::uint32_t>(dates_.size()), static_cast<std::uint32_t>(hash >> 32)};
    return games_;
  }
  // The place from the low bits of the hash, the bits kept from its high
  // half. Every bit of it depends on every byte of the date: dates alike in
  // their first bytes ("5/1/93", "5/12/93") neither crowd the same places
  // nor share the bits kept.
  static std::uint64_t date_hash(const NameKey& date) {
    std::uint64_t mixed = date.low * 0x9E3779B97F4A7C15ull ^ (date.high + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    mixed ^= mixed >> 31;
    mixed *= 0xBF58476D1CE4E5B9ull;
    return mixed ^ mixed >> 29;
  }
  void place(std::uint64_t hash, std::size_t d) {
    const std::size_t mask = places_.size() - 1;
    std::size_t at = hash & mask;
    while (places_[at].date != 0) at = (at + 1) & mask;
    places_[at] = {static_cast<std::uint32_t>(d + 1), static_cast<std::uint32_t>(hash >> 32)};
  }
  struct DatePlace {
    std::uint32_t date = 0;  // 1 + its place in dates_; 0: a free place
    std::uint32_t bits = 0;  // the hash's high half
  };
  struct DateGame {
    NameKey date;
    std::size_t game = 0;  // from 1
  };
  std::vector<DatePlace> places_;
  std::vector<DateGame> dates_;
};

void check_team_file(Findings& findings, int slot, SeasonFolder& folder, SeasonTotals& totals) {
  const std::string file = data_file_name(slot);
  const std::string team = quoted(name_text(context.team_index[slot]));
  bool exists = false, plain = false;
  (void)file_size(file, &exists, &plain);
  if (!exists) {
    findings.add(file, "the data file of team " + team + " is missing: every report of the team ends the program");
    return;
  }
  const std::string problem = open_problem(file);
  if (!problem.empty()) {
    findings.add(file, "the data file of team " + team + " cannot be read: " + problem);
    return;
  }
  RecordChecker checker(findings, file);
  try {
    folder.fold_file(file, "", totals, &checker);
  } catch (const FatalError&) {
    throw LeagueReadError("cannot read " + file);
  }
  const std::size_t stray = totals.stray_bytes;
  const std::size_t games = totals.games;
  if (stray > 0)
    findings.add(file, "ends in " + std::to_string(stray) + " bytes that are not a whole game (after " +
                           std::to_string(games) + " whole games of " + std::to_string(kRecordSize) +
                           " bytes); the program uses only the whole games and keeps these bytes in " +
                           file.substr(0, file.size() - 4) + ".bad at its next save");
  if (!totals.left_out.empty()) {
    std::string list;
    for (const std::string& player : totals.left_out) list += (list.empty() ? "" : ", ") + player;
    findings.add(file, "team " + team + " has " + std::to_string(totals.names) +
                           " player names, more than the 50 rows of a season list; left out of its season lists: " +
                           list, false);
  }
}

bool is_team_file_name(const std::string& file, int* slot, bool* bad) {
  if (file.size() != 10 || file.compare(0, 4, "team") != 0) return false;
  if (!std::isdigit(static_cast<unsigned char>(file[4])) || !std::isdigit(static_cast<unsigned char>(file[5])))
    return false;
  const std::string extension = file.substr(6);
  if (extension != ".sta" && extension != ".bad") return false;
  const int k = (file[4] - '0') * 10 + (file[5] - '0');
  if (k >= kSlots) return false;
  *slot = k;
  *bad = extension == ".bad";
  return true;
}

// The games file is ours: it must read as written, name teams of the
// index and say nothing impossible (see schedule_conflicts).
void check_games_file(Findings& findings, const bool (&named)[kSlots]) {
  std::optional<LeagueSchedule> schedule;
  try {
    schedule = read_schedule();
  } catch (const LeagueReadError& error) {
    findings.add(kGamesFile, error.what());
    return;
  }
  int teams = 0;
  while (teams < kSlots && named[teams]) ++teams;
  std::set<std::string> unknown;
  auto known = [&](const std::string& team) {
    if (find_team(team, teams) < 0 && unknown.insert(team).second)
      findings.add(kGamesFile, "names the team \"" + team + "\", which the index does not hold");
  };
  for (const TeamGroup& group : schedule->groups) known(group.team);
  for (const LeagueGame& game : schedule->games) {
    known(game.away);
    known(game.home);
  }
  for (const ScheduleConflict& conflict : schedule_conflicts(*schedule)) findings.add(kGamesFile, conflict.what);
}

void check_other_files(Findings& findings, const bool (&named)[kSlots]) {
  DIR* folder = ::opendir(".");
  if (!folder) {
    findings.add(".", std::string("the folder cannot be listed: ") + std::strerror(errno));
    return;
  }
  std::set<std::string> files;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string file = entry->d_name;
    if (file != "." && file != "..") files.insert(file);
  }
  ::closedir(folder);

  for (const std::string& file : files) {
    if (file == kIndexFile) continue;
    if (file == kGamesFile) {
      check_games_file(findings, named);
      continue;
    }
    bool exists = false, plain = false;
    const std::size_t size = file_size(file, &exists, &plain);
    int slot = -1;
    bool bad = false;
    if (file == kWorkingCopy) {
      if (!plain)
        findings.add(file, "the working copy is not a plain file: every change of a game will fail");
      else if (size % kRecordSize != 0)
        findings.add(file, "the working copy is " + std::to_string(size) +
                               " bytes long, not whole games; it is rebuilt before each change", false);
      continue;
    }
    if (is_team_file_name(file, &slot, &bad)) {
      if (bad) {
        findings.add(file, "holds " + std::to_string(size) + " bytes kept from a damaged end of " +
                               file.substr(0, 6) + ".sta", false);
      } else if (!named[slot]) {
        if (!plain)
          findings.add(file, "is not a plain file, in the place of the data file of the free slot " + std::to_string(slot));
        else if (size > 0)
          findings.add(file, "holds " + std::to_string(size) + " bytes but slot " + std::to_string(slot) +
                                 " is free: no report reads it, and a new team in that slot would start over it");
        else
          findings.add(file, "is an empty data file of the free slot " + std::to_string(slot), false);
      }
      continue;
    }
    findings.add(file, "is not a file of the league", false);
  }
  if (files.count(kWorkingCopy) == 0)
    findings.add(kWorkingCopy, "the working copy is missing (dugout makes it when it starts)", false);
}

}  // namespace

std::vector<Finding> check_league() {
  Findings findings;
  check_index(findings);
  // Every slot that holds a name has its file checked, also one past a free
  // slot: its games are still there, though the program cannot reach them.
  // The files are checked side by side, each into its own findings, which
  // are then taken in slot order: the same findings as one file after another.
  bool named[kSlots] = {};
  if (open_problem(kIndexFile).empty()) {
    (void)read_league_index();
    for (int slot = 0; slot < kSlots; ++slot) named[slot] = !name_text(context.team_index[slot]).empty();
    auto per_slot = std::make_unique<std::array<Findings, kSlots>>();
    auto seasons = std::make_unique<LeagueSeasons>();
    fold_league(kSlots, [&](int slot, SeasonFolder& folder, SeasonTotals& totals) {
      if (named[slot]) check_team_file((*per_slot)[slot], slot, folder, totals);
    }, *seasons);
    for (int slot = 0; slot < kSlots; ++slot) {
      (void)seasons->season(slot);  // a file that could not be read ends the check
      findings.append(std::move((*per_slot)[slot]));
    }
  }
  check_other_files(findings, named);
  return findings.close();
}

}  // namespace dugout
