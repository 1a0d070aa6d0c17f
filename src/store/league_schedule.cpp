/*
 * Turns a league's schedule into tab-separated text and back, and reads and replaces the file that
 * holds it. Reading goes from the file's bytes through the line parser, which cuts fields at tabs
 * and then undoes the escapes, to a schedule or a list of problems; writing runs the same path
 * backwards and hands one finished string to an atomic file. The parser judges lines one at a
 * time, while contradictions between lines are looked for by a separate pass that the caller has
 * to run. Sorting is also left to the caller, as neither reading nor writing reorders the games.
 */
#include "store/league_schedule.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <tuple>

#include "base/file_descriptor.h"
#include "model/game_date.h"
#include "store/atomic_file.h"
#include "store/league_reader.h"

namespace dugout {

namespace {

// The first line names the file and its layout, so that a later layout can
// be told from this one and a stray file of this name from ours.
constexpr std::string_view kFirstLine = "dugout games 1";
constexpr std::string_view kGroupWord = "group";
constexpr std::string_view kGameWord = "game";
constexpr std::size_t kGameFields = 9;   // the word, then date, number, away, home, status, two scores, id
constexpr std::size_t kGroupFields = 3;  // the word, team, group

// Indexed by the value of GameStatus, so the order must match the enum. A new status needs a name
// here, a higher bound in the loop of status_of_name and a place in the message of read_game.
constexpr const char* kStatusNames[] = {"scheduled", "played", "postponed", "cancelled", "forfeit"};

// Fields are separated by tabs and lines end in a line feed; a name may
// hold any byte but NUL, so the three that would break a line or a field
// are written as escapes, with the backslash itself.
void append_field(std::string& out, std::string_view field) {
  // A tab inside a name leaves here as a backslash and a t, so every raw tab or line feed in the
  // finished text is a separator and the parser can cut before it unescapes.
  for (char c : field) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

// Undoes append_field. False for a backslash at the very end or before any character but the four
// that append_field writes; text then holds what was decoded up to that point, so callers must not
// use it.
bool unescape(std::string_view field, std::string& text) {
  text.clear();
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      text += field[i];
      continue;
    }
    // Steps onto the character after the backslash; the loop's own increment then passes it, so an
    // escaped backslash is not taken for the start of another escape.
    if (++i == field.size()) return false;
    switch (field[i]) {
      case '\\': text += '\\'; break;
      case 't': text += '\t'; break;
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      default: return false;
    }
  }
  return true;
}

void append_line(std::string& out, const std::vector<std::string_view>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += '\t';
    append_field(out, fields[i]);
  }
  out += '\n';
}

// Empty fields are kept, at the end too, since a game without score or id ends in empty fields and
// must still count nine. A line without a tab gives one field, so fields[0] exists even for an
// empty line. The views point into the caller's text and hold only as long as it does.
std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// One "game" line's fields after the word; "" or what is wrong.
std::string read_game(const std::vector<std::string_view>& fields, LeagueGame& game) {
  // Comes first because everything below indexes the fields without a further check.
  if (fields.size() != kGameFields) return "a game line has " + std::to_string(kGameFields) + " fields";
  if (!unescape(fields[1], game.date) || game.date.empty()) return "the date is not readable";
  if (fields[2] != "1" && fields[2] != "2") return "the game of the date is neither 1 nor 2";
  game.number = fields[2][0] - '0';
  if (!unescape(fields[3], game.away) || game.away.empty()) return "the visiting team is not readable";
  if (!unescape(fields[4], game.home) || game.home.empty()) return "the home team is not readable";
  // status_of_name takes any case, but the file holds the lower-case form only: "Played" is found
  // as kPlayed, then refused because it differs from "played".
  if (!status_of_name(fields[5], game.status) || fields[5] != status_name(game.status))
    return "the status is none of scheduled, played, postponed, cancelled, forfeit";
  game.score.reset();
  // Both fields empty means no score. With one filled, say "5" and "", read_runs refuses the empty
  // one, so half a score is a problem and is never read as 5 to 0.
  if (!fields[6].empty() || !fields[7].empty()) {
    GameScore score;
    if (!read_runs(fields[6], score.away) || !read_runs(fields[7], score.home))
      return "a score is two whole numbers from 0 to " + std::to_string(kMostRuns);
    game.score = score;
  }
  if (!unescape(fields[8], game.id)) return "the game id is not readable";
  return "";
}

}  // namespace

const char* status_name(GameStatus status) { return kStatusNames[static_cast<int>(status)]; }

bool status_of_name(std::string_view text, GameStatus& status) {
  for (int s = 0; s < 5; ++s) {
    const std::string_view known = kStatusNames[s];
    if (known.size() != text.size()) continue;
    bool same = true;
    // Only A to Z are folded, by hand, so the result does not hang on the locale. When no name
    // matches, status keeps the value it had.
    for (std::size_t i = 0; i < known.size() && same; ++i)
      same = known[i] == (text[i] >= 'A' && text[i] <= 'Z' ? text[i] - 'A' + 'a' : text[i]);
    if (!same) continue;
    status = static_cast<GameStatus>(s);
    return true;
  }
  return false;
}

// Sorts pointers by calendar day, since dates as text need not sort in calendar order, and then
// copies the games out in that order. One date that calendar_day cannot read ends it before the
// schedule is touched, leaving the whole list as given.
void sort_games(LeagueSchedule& schedule) {
  std::vector<std::pair<long, const LeagueGame*>> keyed;
  for (const LeagueGame& game : schedule.games) {
    long day = 0;
    if (!calendar_day(game.date, day)) return;
    keyed.push_back({day, &game});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first, a.second->away, a.second->home, a.second->number) <
           std::tie(b.first, b.second->away, b.second->home, b.second->number);
  });
  std::vector<LeagueGame> sorted;
  sorted.reserve(keyed.size());
  // The pointers lead into schedule.games, so that vector must stay unchanged until the last copy
  // is made.
  for (const auto& entry : keyed) sorted.push_back(*entry.second);
  schedule.games = std::move(sorted);
}

bool read_runs(std::string_view text, int& runs) {
  // Three digits at most keep the value within kMostRuns and the sum below from overflowing. "12"
  // goes 0, 1, 12; on "12x" the result is false but runs is already 12, so it counts only when
  // true is returned.
  if (text.empty() || text.size() > 3) return false;
  runs = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    runs = runs * 10 + (c - '0');
  }
  return true;
}

std::string schedule_text(const LeagueSchedule& schedule) {
  std::string out(kFirstLine);
  out += '\n';
  for (const TeamGroup& group : schedule.groups) append_line(out, {kGroupWord, group.team, group.group});
  for (const LeagueGame& game : schedule.games) {
    // These strings need names of their own: append_line gets views of them, which must outlive
    // the call.
    const std::string number = std::to_string(game.number);
    const std::string away_runs = game.score ? std::to_string(game.score->away) : "";
    const std::string home_runs = game.score ? std::to_string(game.score->home) : "";
    append_line(out, {kGameWord, game.date, number, game.away, game.home, status_name(game.status), away_runs,
                      home_runs, game.id});
  }
  return out;
}

// Adds to problems without clearing it, and the result tells only whether this call added any. A
// bad line is noted and skipped, so one pass reports them all, and after false the schedule still
// holds the lines that were good.
bool parse_schedule(std::string_view text, LeagueSchedule& schedule, std::vector<std::string>& problems) {
  const std::size_t before = problems.size();
  schedule = {};
  // A line a game, near enough, so that the games are not moved as they grow.
  schedule.games.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
  std::size_t number = 0, start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      problems.push_back("line " + std::to_string(number + 1) + ": the last line has no end (the file was cut short)");
      break;
    }
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const std::string at = "line " + std::to_string(++number) + ": ";
    if (number == 1) {
      if (line != kFirstLine) {
        problems.push_back(at + "the file does not start with \"" + std::string(kFirstLine) + "\"");
        // With another first line the layout is unknown, so reading on would only pile up problems
        // that mean nothing.
        break;
      }
      continue;
    }
    const std::vector<std::string_view> fields = split_tabs(line);
    if (fields[0] == kGroupWord) {
      TeamGroup group;
      if (fields.size() != kGroupFields || !unescape(fields[1], group.team) || !unescape(fields[2], group.group) ||
          group.team.empty())
        problems.push_back(at + "a group line is the word group, a team and its group, separated by tabs");
      else schedule.groups.push_back(std::move(group));
    } else if (fields[0] == kGameWord) {
      LeagueGame game;
      const std::string problem = read_game(fields, game);
      if (problem.empty()) schedule.games.push_back(std::move(game));
      else problems.push_back(at + problem);
    } else {
      problems.push_back(at + "a line starts with the word group or game");
    }
  }
  // Text with no line feed at all also leaves number at 0 but was reported above; the second test
  // keeps it from being called empty as well.
  if (number == 0 && problems.size() == before) problems.push_back("line 1: the file is empty");
  return problems.size() == before;
}

std::vector<ScheduleConflict> schedule_conflicts(const LeagueSchedule& schedule) {
  std::vector<ScheduleConflict> conflicts;
  std::map<std::tuple<std::string, std::string, int>, std::size_t> playing;  // team, date, number: game
  std::map<std::string, std::size_t> of_id;
  for (std::size_t g = 0; g < schedule.games.size(); ++g) {
    const LeagueGame& game = schedule.games[g];
    const std::string which = "game " + std::to_string(game.number) + " of " + game.date;
    if (game.away == game.home) conflicts.push_back({g, "team " + game.away + " plays itself"});
    for (const std::string* team : {&game.away, &game.home}) {
      // A team against itself was reported just above; looking it up a second time would find this
      // very game and report it again.
      if (team == &game.home && game.away == game.home) break;
      // try_emplace keeps the first game under a key, so when three games share a team, date and
      // number, the second and the third are both reported against the first.
      const auto [at, first] = playing.try_emplace({*team, game.date, game.number}, g);
      if (!first)
        conflicts.push_back({g, "team " + *team + " is already in " + which + " (" +
                                    schedule.games[at->second].away + " at " + schedule.games[at->second].home + ")"});
    }
    if (game.id.empty()) continue;
    const auto [at, first] = of_id.try_emplace(game.id, g);
    if (!first) conflicts.push_back({g, "the game id " + game.id + " is already that of another game"});
  }
  std::map<std::string, std::string> group_of;
  for (std::size_t k = 0; k < schedule.groups.size(); ++k) {
    const TeamGroup& group = schedule.groups[k];
    const auto [at, first] = group_of.try_emplace(group.team, group.group);
    // The same team and group given twice is no conflict. With 10 games, the third group line is
    // reported as place 12.
    if (!first && at->second != group.group)
      conflicts.push_back({schedule.games.size() + k, "team " + group.team + " is in two groups, " + at->second +
                                                          " and " + group.group});
  }
  return conflicts;
}

// No file and a file without games differ: the first gives nullopt, while one holding just the
// first line gives an empty schedule. A file of zero bytes is refused by the parser and throws.
std::optional<LeagueSchedule> read_schedule() {
  const FileFacts facts = file_facts(kGamesFile);
  if (!facts.exists) return std::nullopt;
  const FileDescriptor fd = open_for_reading(kGamesFile);
  if (!fd.is_open() || !is_regular_file(fd))
    throw LeagueReadError(std::string("cannot read ") + kGamesFile + ": " +
                          (fd.is_open() ? "it is not a plain file" : std::strerror(errno)));
  std::string text(facts.size, '\0');
  if (!read_all_at(fd.get(), text.data(), text.size(), 0))
    throw LeagueReadError(std::string("cannot read ") + kGamesFile + ": " + std::strerror(errno));
  LeagueSchedule schedule;
  std::vector<std::string> problems;
  // Only the first problem goes into the message, and the partly filled schedule is dropped with
  // the exception.
  if (!parse_schedule(text, schedule, problems))
    throw LeagueReadError(std::string(kGamesFile) + " " + problems.front() + " (see dugout-report check)");
  return schedule;
}

// Checks nothing, so the schedule must already keep to what read_game accepts (a date and both
// teams not empty, number 1 or 2, runs up to kMostRuns), or the next read_schedule throws.
void write_schedule(const LeagueSchedule& schedule) {
  const std::string text = schedule_text(schedule);
  AtomicFile file(kGamesFile, kCantWriteGamesFile, kCantWriteGamesFile);
  file.write(text.data(), text.size());
  file.commit();
}

}  // namespace dugout
