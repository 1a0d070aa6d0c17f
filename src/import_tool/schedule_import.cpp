/*
 * Reads schedule lines from CSV inputs and merges them into the league's stored games and groups.
 * read() parses each input and puts its good lines and its problems into one shared Lines object.
 * store() then checks the teams, merges the lines into the schedule in memory, looks for conflicts
 * and writes the result. Problems of both steps land in the same list, and a single one makes
 * store() refuse, so read() has to come first.
 */
#include "import_tool/schedule_import.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

#include "base/cp437.h"
#include "base/formula_guard.h"
#include "base/utf8.h"
#include "import_tool/csv_reader.h"
#include "import_tool/import_line.h"
#include "import_tool/import_run.h"
#include "import_tool/input_file.h"
#include "base/typed_text.h"
#include "model/game_date.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/league_reader.h"
#include "store/league_schedule.h"

namespace dugout {

namespace {

constexpr char kTool[] = "dugout-import: ";
constexpr std::size_t kGroupChars = 30;

// The values index both kHeadings and the header map, so the order here and in kHeadings must stay
// the same. kColumns is their count and must stay last.
enum Column { kDate, kNumber, kAway, kHome, kAwayRuns, kHomeRuns, kStatus, kGroup, kId, kColumns };

struct Where {
  std::string source;
  long line = 0;
};

// One line of the input, as read.
struct ScheduleLine {
  Where where;
  LeagueGame game;
  std::string group;
  // Tells a status written in the input from one worked out from the score.
  bool status_given = false;
};

// Trims and upper-cases a heading, so that " home_r " matches HOME_R. The casts to unsigned char
// are needed because isspace and toupper are undefined for negative values.
std::string key_of(std::string_view heading) {
  std::size_t begin = 0, end = heading.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(heading[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(heading[end - 1]))) --end;
  std::string key(heading.substr(begin, end - begin));
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

std::string quoted(std::string_view text) { return "'" + printable_input(text) + "'"; }

// Keeps every problem in the order added. Readers compare count() before and after their work to
// learn whether they added any themselves.
class Problems {
 public:
  void add(const Where& where, const std::string& column, const std::string& what) {
    text_ += where.source + ":" + std::to_string(where.line) + ": ";
    if (!column.empty()) text_ += "column " + column + ": ";
    text_ += what + "\n";
    ++count_;
  }
  std::size_t count() const { return count_; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::size_t count_ = 0;
};

const char* const kHeadings[kColumns] = {"DATE",   "GAME",   "AWAY",  "HOME",   "AWAY_R",
                                         "HOME_R", "STATUS", "GROUP", "GAME_ID"};

// The place of each column in the header, -1 where not given.
bool map_header(const CsvRecord& record, const Where& where, std::array<int, kColumns>& at, Problems& problems) {
  at.fill(-1);
  const std::size_t before = problems.count();
  // VISITOR has a place of its own, so that AWAY wins when a header has both, in whichever order
  // they stand.
  int visitor = -1;
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    const std::string key = key_of(record.fields[i]);
    int* slot = key == "VISITOR" ? &visitor : nullptr;
    for (int c = 0; c < kColumns && !slot; ++c)
      if (key == kHeadings[c]) slot = &at[c];
    // A heading that matches no known column is passed over, so an input may carry columns of its
    // own.
    if (!slot) continue;
    if (*slot >= 0) problems.add(where, key, "the column is named twice in the header");
    *slot = static_cast<int>(i);
  }
  if (at[kAway] < 0) at[kAway] = visitor;
  if (at[kDate] < 0) problems.add(where, "", "the header has no DATE column");
  if (at[kAway] < 0) problems.add(where, "", "the header has no AWAY or VISITOR column");
  if (at[kHome] < 0) problems.add(where, "", "the header has no HOME column");
  // Compared with the count at the start, since the list may already hold problems of earlier
  // inputs.
  return problems.count() == before;
}

// Reads one line; false (with its problems) when any field is wrong.
bool read_schedule_line(const CsvRecord& record, const std::array<int, kColumns>& at, std::size_t width,
                        ScheduleLine& line, Problems& problems) {
  const std::size_t before = problems.count();
  // With the wrong number of fields no value can be matched to its column, so the line is given up
  // at once. The check also keeps every index from the header map inside the record.
  if (record.fields.size() != width) {
    problems.add(line.where, "", "the line has " + std::to_string(record.fields.size()) + " fields, the header " +
                                     std::to_string(width));
    return false;
  }
  // A column missing from the header reads as empty, just like a blank field, so the checks below
  // treat both alike.
  auto field = [&](Column c) { return at[c] < 0 ? std::string_view() : formula_unguarded(record.fields[static_cast<std::size_t>(at[c])]); };
  std::string problem;
  LeagueGame& game = line.game;
  if (!typed_text(field(kDate), game.date, problem) || !game_date_valid(game.date))
    problems.add(line.where, "DATE", quoted(field(kDate)) + " is no game date (month 1-12 / day 1-31 / year, each of 1 "
                                                           "or 2 characters, kept as written: 4/5/93)");
  // For each team the first failing test is the one told, so one bad name gives one problem.
  for (Column c : {kAway, kHome}) {
    std::string& team = c == kAway ? game.away : game.home;
    if (field(c).empty()) problems.add(line.where, kHeadings[c], "no team is given");
    else if (!typed_name(field(c), team, problem)) problems.add(line.where, kHeadings[c], "the team " + problem);
    else if (team.size() > kTypedNameChars)
      problems.add(line.where, kHeadings[c], "the team " + quoted(field(c)) + " is longer than the 9 characters a "
                                                                            "team name holds");
  }
  const std::string_view number = field(kNumber);
  // No GAME column, or a blank in it, means the first game of the date.
  if (number.empty() || number == "1") game.number = 1;
  else if (number == "2") game.number = 2;
  else problems.add(line.where, "GAME", quoted(number) + " is no game of a date (1, or 2 for a doubleheader's second)");
  const std::string_view away_runs = field(kAwayRuns), home_runs = field(kHomeRuns);
  if (!away_runs.empty() || !home_runs.empty()) {
    // Read into a local first, so that a score with only one readable side never reaches the game.
    GameScore score;
    if (!read_runs(away_runs, score.away) || !read_runs(home_runs, score.home))
      problems.add(line.where, away_runs.empty() || read_runs(away_runs, score.away) ? "HOME_R" : "AWAY_R",
                   "a score is the runs of both sides, whole numbers from 0 to " + std::to_string(kMostRuns));
    else game.score = score;
  }
  const std::string_view status = field(kStatus);
  line.status_given = !status.empty();
  // Without a status the score decides: a game with one is played, a game without one is
  // scheduled.
  if (status.empty()) game.status = game.score ? GameStatus::kPlayed : GameStatus::kScheduled;
  else if (!status_of_name(status, game.status))
    problems.add(line.where, "STATUS", quoted(status) + " is none of scheduled, played, postponed, cancelled, forfeit");
  if (line.status_given && game.score &&
      (game.status == GameStatus::kScheduled || game.status == GameStatus::kPostponed ||
       game.status == GameStatus::kCancelled))
    problems.add(line.where, "STATUS", std::string("a game ") + status_name(game.status) + " has no score");
  // A forfeit of 9-0 passes; 0-0 is refused, as it names no winner.
  if (game.status == GameStatus::kForfeit && (!game.score || game.score->away == game.score->home))
    problems.add(line.where, "STATUS", "a forfeit needs a score that names the winner (as 9-0 or 0-9)");
  if (!typed_text(field(kId), game.id, problem)) problems.add(line.where, "GAME_ID", "the game id " + problem);
  else if (game.id.size() > kGameIdChars)
    problems.add(line.where, "GAME_ID", "a game id holds at most " + std::to_string(kGameIdChars) + " characters");
  if (!typed_text(field(kGroup), line.group, problem)) problems.add(line.where, "GROUP", "the group " + problem);
  else if (line.group.size() > kGroupChars)
    problems.add(line.where, "GROUP", "a group's name holds at most " + std::to_string(kGroupChars) + " characters");
  return problems.count() == before;
}

void read_input(int fd, const std::string& source, std::vector<ScheduleLine>& lines, Problems& problems) {
  CsvReader reader(fd, source);
  CsvRecord record;
  if (!reader.next(record)) {
    problems.add({source, 1}, "", "the input is empty: a header line naming the columns is needed");
    return;
  }
  std::array<int, kColumns> at{};
  if (!record.error.empty()) problems.add({source, record.line}, "", record.error);
  // A header with an error is still mapped, so that its column problems are told along with it.
  // The input is then left, since its lines cannot be read without a good header.
  if (!map_header(record, {source, record.line}, at, problems) || !record.error.empty()) return;
  const std::size_t width = record.fields.size();
  // A broken line is told and reading goes on, so that one run shows the problems of the whole
  // input.
  while (reader.next(record)) {
    ScheduleLine line;
    line.where = {source, record.line};
    if (!record.error.empty()) {
      problems.add(line.where, "", record.error);
      continue;
    }
    // Only lines with no wrong field are kept, so store() can take the fields as already checked.
    if (read_schedule_line(record, at, width, line, problems)) lines.push_back(std::move(line));
  }
}

std::string plural(std::size_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

}  // namespace

struct ScheduleImport::Lines {
  std::vector<ScheduleLine> lines;
  Problems problems;
};

ScheduleImport::ScheduleImport() : lines_(std::make_unique<Lines>()) {}
// Defined here, where Lines is a complete type, because the unique_ptr needs that to delete it.
ScheduleImport::~ScheduleImport() = default;

void ScheduleImport::read(const std::vector<std::string>& inputs) {
  // The descriptor that open_input returns is a temporary: it lives until the read_input call is
  // over, and the file is closed before the next input is opened.
  for (const std::string& input : inputs)
    read_input(open_input(input).get(), input_name(input), lines_->lines, lines_->problems);
}

int ScheduleImport::store(bool dry_run, std::string& out, std::string& err) {
  std::vector<ScheduleLine>& lines = lines_->lines;
  Problems& problems = lines_->problems;
  auto refuse = [&] {
    err += problems.text() + kTool + plural(problems.count(), "problem") + " found; nothing was changed\n";
    return kImportFailed;
  };
  const int teams = read_league_index();
  // A league without a schedule yet starts from an empty one.
  LeagueSchedule schedule = read_schedule().value_or(LeagueSchedule{});
  // Where each game and group of the schedule came from in the input.
  std::map<std::size_t, Where> from_line, group_from_line;
  // A game is known by its date, number and two teams. The same pair on the same date with number
  // 2 is therefore another game, not a change to the first.
  std::map<std::tuple<std::string, int, std::string, std::string>, std::size_t> held;
  for (std::size_t g = 0; g < schedule.games.size(); ++g) {
    const LeagueGame& game = schedule.games[g];
    held.emplace(std::make_tuple(game.date, game.number, game.away, game.home), g);
  }
  std::size_t added = 0, changed = 0;
  for (ScheduleLine& line : lines) {
    LeagueGame& game = line.game;
    // An unknown team is told but the line is merged all the same, so that later checks can find
    // more problems in the same run.
    for (const std::string* team : {&game.away, &game.home})
      if (find_team(*team, teams) < 0)
        problems.add(line.where, team == &game.away ? "AWAY" : "HOME",
                     "no team " + quoted(display_text(*team)) + " in the league");
    const auto key = std::make_tuple(game.date, game.number, game.away, game.home);
    const auto found = held.find(key);
    if (found != held.end()) {
      LeagueGame& stored = schedule.games[found->second];
      // A position is in from_line only if an earlier input line changed or added that game, so
      // updating a stored game once is no repeat.
      if (from_line.count(found->second))
        problems.add(line.where, "", "the game is given twice, here and on line " +
                                         std::to_string(from_line[found->second].line) + " of " +
                                         from_line[found->second].source);
      // Score and status are replaced even by blank ones, but an empty id leaves the stored id
      // alone and does not count as a change.
      if (stored.score != game.score || stored.status != game.status || (!game.id.empty() && stored.id != game.id))
        ++changed;
      stored.score = game.score;
      stored.status = game.status;
      if (!game.id.empty()) stored.id = game.id;
      from_line[found->second] = line.where;
    } else {
      // The size before push_back is the position the new game is about to get.
      held.emplace(key, schedule.games.size());
      from_line[schedule.games.size()] = line.where;
      // This empties line.game, but `key` is a copy made earlier and stays good for the group
      // lookup below.
      schedule.games.push_back(std::move(game));
      ++added;
    }
    if (line.group.empty()) continue;
    for (const std::string* team : {&line.game.away, &line.game.home}) {
      // The names are read from the schedule because line.game may have been moved from. Its two
      // addresses serve only to tell the away side from the home side.
      const LeagueGame& placed = schedule.games[held[key]];
      const std::string& member = team == &line.game.away ? placed.away : placed.home;
      bool known = false;
      // A team and group pair already held is not added again, so repeated lines leave one entry.
      for (const TeamGroup& group : schedule.groups) known = known || (group.team == member && group.group == line.group);
      if (known) continue;
      group_from_line[schedule.groups.size()] = line.where;
      schedule.groups.push_back({member, line.group});
    }
  }
  for (const ScheduleConflict& conflict : schedule_conflicts(schedule)) {
    // Conflicts number the games first and the groups after them: with 100 games, 103 is the group
    // entry at position 3.
    const bool group = conflict.game >= schedule.games.size();
    const auto& of = group ? group_from_line : from_line;
    const auto found = of.find(group ? conflict.game - schedule.games.size() : conflict.game);
    // A conflict that leads back to no input line was not brought by this import, so it is not
    // told and does not stop it.
    if (found != of.end()) problems.add(found->second, "", display_text(conflict.what));
  }
  if (problems.count() > 0) return refuse();

  // Games given again with nothing different are in neither bracketed count: 10 read with 3 new
  // and 2 changed leaves 5 as they were.
  const std::string counts = plural(lines.size(), "game") + " read (" + std::to_string(added) + " new, " +
                             std::to_string(changed) + " changed), " + plural(schedule.games.size(), "game") + " in all";
  if (dry_run) {
    out += std::string("would store ") + kGamesFile + ": " + counts + "; nothing was changed (--dry-run)\n";
    return kImportOk;
  }
  // Sorting moves the games, so it has to wait until the maps of positions are no longer used.
  sort_games(schedule);
  write_schedule(schedule);
  out += std::string("stored ") + kGamesFile + ": " + counts + "\n";
  return kImportOk;
}

}  // namespace dugout
