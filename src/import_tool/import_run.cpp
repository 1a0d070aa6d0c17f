/*
 * Runs one import from parsed arguments to finished messages: each input is read into a plan, the
 * plan is checked against the league, and then the whole of it is written or nothing is. Problems
 * are gathered rather than thrown, so one run can report many of them, and the run turns back at
 * three points before the write. Reading comes before the move into the league's folder, and the
 * lock is taken before anything there is read. What is printed goes into the caller's `out` and
 * `err`, while the `stored` flag tells the failure message whether the league was already changed.
 */
#include "import_tool/import_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "import_tool/import_games.h"
#include "import_tool/import_args.h"
#include "import_tool/import_league.h"
#include "import_tool/import_plan.h"
#include "import_tool/import_write.h"
#include "import_tool/input_file.h"
#include "import_tool/input_lines.h"
#include "import_tool/problem_list.h"
#include "import_tool/schedule_import.h"
#include "import_tool/restore.h"
#include "base/fatal.h"
#include "base/run_guard.h"
#include "base/thread_pool.h"
#include "base/league_files.h"
#include "base/utf8.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "base/cp437.h"
#include "store/index.h"
#include "store/league_lock.h"
#include "store/league_reader.h"
#include "store/league_schedule.h"
#include "store/season_fold.h"
#include "store/stale_temporaries.h"

namespace dugout {

namespace {

constexpr char kTool[] = "dugout-import: ";

// Stored bytes as the screen shows them, so that no byte of the input
// reaches the terminal as a control.
std::string shown(const std::string& bytes) { return display_text(bytes); }

// The league's index, or an empty one in a folder without one yet.
void load_league_index() {
  // lstat rather than stat, so a symbolic link that leads nowhere still counts as an index and
  // goes to load_index instead of passing for a new league. Any error but ENOENT goes there too.
  struct stat info;
  if (::lstat(kIndexFile, &info) != 0 && errno == ENOENT) return;
  load_index();
}

// For words that take a plain "s": 0 gives "0 games", 1 "1 game", 2 "2 games".
std::string plural(std::size_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Needs place_in_league to have run: until then the slot is -1 and no game knows its stored
// records.
std::string team_line(const TeamPlan& team, ImportMode mode) {
  const WriteTotals totals = team_totals(team, mode);
  std::string line = "team " + shown(team.name) + " (" + data_file_name(team.slot) + (team.created ? ", new" : "") +
                     "): " + plural(team.games.size(), "game") + " (" + std::to_string(totals.games_added) + " added";
  if (mode == ImportMode::kAdd) line += ", " + std::to_string(totals.games_added_to) + " added to";
  if (mode == ImportMode::kReplace) line += ", " + std::to_string(totals.games_replaced) + " replaced";
  line += "), " + plural(team.lines, "line");
  std::size_t onto = 0;
  // The condition covers the whole of `mode == kAdd && stored > 0`, so a game adds its onto_stored
  // or 0. Two games with 3 and 4 such players give 7; a player in both is counted twice.
  for (const GamePlan& game : team.games) onto += mode == ImportMode::kAdd && game.stored > 0 ? game.onto_stored : 0;
  if (onto > 0) line += " (added to the stored lines of " + plural(onto, "player") + ")";
  return line + "\n";
}

// The games whose lines gave another text of their calendar day: where
// they went.
std::string date_notes(const ImportPlan& plan) {
  std::string notes;
  for (const TeamPlan& team : plan.teams)
    for (const GamePlan& game : team.games)
      if (!game.other_text.empty())
        notes += "team " + shown(team.name) + ": " + plural(game.other_text_lines, "line") + " dated " +
                 shown(game.other_text) + " went to the game of " + shown(game.date) + ", the same day" +
                 (game.stored > 0 ? " (stored so)" : "") + "\n";
  return notes;
}

std::string summary(const ImportPlan& plan, ImportMode mode) {
  WriteTotals all;
  std::size_t created = 0;
  for (const TeamPlan& team : plan.teams) {
    const WriteTotals totals = team_totals(team, mode);
    all.games_added += totals.games_added;
    all.games_added_to += totals.games_added_to;
    all.games_replaced += totals.games_replaced;
    created += team.created;
  }
  // The games here are the sum of the three totals, not of the plan's games: 3 added and 2
  // replaced read "5 games (2 new)" style counts aside, as "5 games (3 added, 2 replaced)".
  std::string text = plural(plan.lines, "line") + ", " + plural(plan.teams.size(), "team") + " (" +
                     std::to_string(created) + " new), " +
                     plural(all.games_added + all.games_added_to + all.games_replaced, "game") + " (" +
                     std::to_string(all.games_added) + " added";
  if (mode == ImportMode::kAdd) text += ", " + std::to_string(all.games_added_to) + " added to";
  if (mode == ImportMode::kReplace) text += ", " + std::to_string(all.games_replaced) + " replaced";
  return text + ")";
}

// A season page has 50 rows: a team with more names has some left out of
// its season lists, which is worth saying when the import made it so.
void warn_left_out(const ImportPlan& plan, std::string& err) {
  for (const TeamPlan& team : plan.teams) {
    // A team new with this import has no names but the plan's, so with 50 or fewer none can be
    // left out and its file need not be read. A team that was there before may hold other names
    // and is read whatever the plan says.
    if (team.created && team.names.size() <= static_cast<std::size_t>(kRows)) continue;
    SeasonFolder folder;
    const auto season = std::make_unique<SeasonTotals>();
    read_season(team.slot, folder, *season);
    const std::vector<std::string>& left_out = season->left_out;
    if (left_out.empty()) continue;
    std::string names;
    for (const std::string& player : left_out) names += (names.empty() ? "" : ", ") + shown(player);
    err += std::string(kTool) + "warning: team " + shown(team.name) +
           " now has more player names than the 50 rows of a season list; left out of its season lists: " + names +
           "\n";
  }
}

// Into the league's folder, locked, with no save left half made.
void enter_league(const ImportRequest& request) {
  // The change of folder holds for the whole process, and a relative path means something else
  // after it. An empty folder stays where the command was given.
  if (!request.folder.empty() && ::chdir(request.folder.c_str()) != 0)
    throw FatalError("cannot open the league folder " + printable_input(request.folder) + ": " + std::strerror(errno));
  reset_globals();
  lock_league(LockHolder::kImport);
  // Looked for only under the lock, so that a deletion another program is still busy with is not
  // taken for one cut short.
  if (::access(kDeletionJournal, F_OK) == 0)
    throw FatalError("a team deletion in this folder was cut short; start dugout here once to finish it");
  // A dry run promises to change nothing, so it leaves even leftovers alone.
  if (!request.dry_run) remove_stale_temporaries();
}

int run_lines(const ImportRequest& request, std::string& out, std::string& err, ProgressLine& progress,
              bool& stored) {
  // The time told at the end includes reading and checking, not just the write.
  const auto start = std::chrono::steady_clock::now();
  // The threads that read the inputs go on to check the teams, join the
  // games and flush the files.
  const KeptThreads threads;
  ImportPlan plan;
  ProblemList problems(plan);
  ProblemList warnings(plan, "warning: ");
  std::string games_line;
  // The inputs are named from the folder the command was given in.
  for (const std::string& input : request.inputs) {
    // Taken before the name is added, so it is that name's index: 0 for the first input.
    const auto source = static_cast<std::uint32_t>(plan.sources.size());
    // Names as the messages show them: a file name is no terminal control.
    plan.sources.push_back(input_name(input));
    // The opened input is a temporary that lives to the end of this statement, so it stays open
    // for the whole read and is let go before the next one.
    read_input(open_input(input).get(), source, plan, problems, warnings, progress);
  }
  progress.clear();
  for (const IdProblem& problem : plan.id_games.finish())
    problems.add({problem.source, problem.line}, problem.column, problem.what);
  auto refuse = [&]() {
    err += warnings.text() + problems.text() + kTool + plural(problems.count(), "problem") +
           " found; nothing was changed\n";
    return kImportFailed;
  };
  // Input that is wrong in itself is refused here, before the league is locked or its folder
  // entered.
  if (problems.count() > 0) return refuse();
  enter_league(request);
  load_league_index();
  // The games the lines name by id join the league's games, beside the
  // check of the teams (neither reads what the other changes); what they
  // find counts only once the teams are found fit.
  std::optional<LeagueSchedule> schedule;
  // Kept apart from `problems`, which this thread may be adding to while the merge runs.
  std::vector<IdProblem> id_problems;
  std::size_t games_before = 0;
  auto merge_games = [&] {
    if (plan.id_games.games.empty()) return;
    schedule = read_schedule().value_or(LeagueSchedule{});
    // Counted before the merge, so that the growth is the number of new games: 120 before and 123
    // after say "3 new".
    games_before = schedule->games.size();
    id_problems = merge_id_games(plan.id_games.games, request.mode, *schedule);
    if (id_problems.empty()) sort_games(*schedule);
  };
  // Declared after what merge_games writes to, and so destroyed before it when a refusal returns
  // early.
  SideJob merging;
  const bool beside = !plan.id_games.games.empty() && worker_count(2, 2) > 1;
  if (beside) merging.start(merge_games);
  std::vector<PlanProblem> repeated;
  for (const PlanProblem& problem : place_in_league(plan, request.mode, repeated))
    problems.add(problem.where, problem.column, shown(problem.what));
  for (const PlanProblem& warning : repeated) warnings.add(warning.where, warning.column, shown(warning.what));
  if (problems.count() > 0) return refuse();
  // Nothing may read `schedule` or `id_problems` before this wait. Without a second thread the
  // merge runs here instead, after the teams have passed.
  if (beside) merging.wait();
  else merge_games();
  for (const IdProblem& problem : id_problems)
    problems.add({problem.source, problem.line}, problem.column, problem.what);
  if (problems.count() > 0) return refuse();
  if (schedule)
    games_line = std::string(kGamesFile) + ": " + plural(plan.id_games.games.size(), "game") + " of the lines (" +
                 std::to_string(schedule->games.size() - games_before) + " new), " +
                 plural(schedule->games.size(), "game") + " in all\n";

  err += warnings.text();
  for (const TeamPlan& team : plan.teams) out += team_line(team, request.mode);
  out += games_line + date_notes(plan);
  if (request.dry_run) {
    out += "would store " + summary(plan, request.mode) + "; nothing was changed (--dry-run)\n";
    return kImportOk;
  }
  // The schedule is null when no line named a game id, as merge_games then returns before filling
  // it.
  write_plan(
      plan, request.mode, [&](int done, int total) { progress.teams_written(done, total); },
      [&](const std::string& file, const std::string& bad) {
        err += std::string(kTool) + "warning: " + file + " ended in bytes that are not a whole game; they are kept in " +
               bad + "\n";
      },
      schedule ? &*schedule : nullptr);
  progress.clear();
  // Set before the steps that follow, so that a failure in the season warnings is not told as
  // "nothing was changed".
  stored = true;
  warn_left_out(plan, err);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  char time[32];
  std::snprintf(time, sizeof time, "%.2f s", seconds);
  out += "stored " + summary(plan, request.mode) + " in " + time + "\n";
  return kImportOk;
}

int run(const ImportRequest& request, std::string& out, std::string& err, ProgressLine& progress, bool& stored) {
  if (request.schedule) {
    ScheduleImport schedule;
    // Read before enter_league for the same reason as the line inputs: their paths start from the
    // command's folder.
    schedule.read(request.inputs);
    enter_league(request);
    const int status = schedule.store(request.dry_run, out, err);
    stored = status == kImportOk && !request.dry_run;
    return status;
  }
  return run_lines(request, out, err, progress, stored);
}

}  // namespace

// `league_stored` may be null. It is written only once a run was tried: a usage error, --help and
// --version return earlier and leave it as the caller set it.
int run_import(const std::vector<std::string>& args, std::string& out, std::string& err, ProgressLine& progress,
               bool* league_stored) {
  const ParsedImportArgs parsed = parse_import_args(args);
  if (!parsed.request) {
    err = std::string(kTool) + printable_input(parsed.error) + "\nTry 'dugout-import --help'.\n";
    return kImportUsage;
  }
  const ImportRequest& request = *parsed.request;
  if (request.help) {
    out = kImportUsageText;
    return kImportOk;
  }
  if (request.version) {
    out = "dugout-import " DUGOUT_VERSION "\n";
    return kImportOk;
  }
  // Every failure says what became of the league.
  bool stored = false;
  // Both functions hold references, so the ending is chosen by what `stored` is when it is asked
  // for, not by its value here.
  const RunGuard guard{"dugout-import", [&out] { out.clear(); },
                       [&stored] { return stored ? "; the lines were stored" : "; nothing was changed"; }};
  const int status = run_guarded(guard, err, [&] {
    return request.restore ? restore_backup(request, out, err) : run(request, out, err, progress, stored);
  });
  if (league_stored) *league_stored = stored;
  return status;
}

}  // namespace dugout
