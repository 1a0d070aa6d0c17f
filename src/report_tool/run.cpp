/*
 * Runs one command of the tool: the arguments are parsed into a request, run() enters the league's
 * folder and loads its index, and a function for the command gathers the data and formats it. A
 * team is known by its slot, its place in the global context.team_index, so the index must be read
 * before a name is looked up. Short reports come back as strings and long ones go to the output
 * stream as games are read. Warnings collect in err, apart from the report, while errors are
 * thrown and turned into an exit status by the guard in run_report_tool.
 */
#include "report_tool/run.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "base/cp437.h"
#include "base/fatal.h"
#include "base/run_guard.h"
#include "base/stream_output.h"
#include "base/utf8.h"
#include "model/game_date.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "report_tool/args.h"
#include "report_tool/backup.h"
#include "report_tool/site.h"
#include "reports/export_csv.h"
#include "reports/export_games.h"
#include "reports/export_gather.h"
#include "reports/export_html.h"
#include "reports/export_json.h"
#include "reports/export_teams.h"
#include "reports/game_box.h"
#include "reports/game_log.h"
#include "reports/game_log_export.h"
#include "reports/plain_table.h"
#include "reports/report_rows.h"
#include "reports/results_tables.h"
#include "reports/site_pages.h"
#include "reports/standings.h"
#include "store/index.h"
#include "store/league_games.h"
#include "store/league_reader.h"
#include "store/league_schedule.h"

namespace dugout {

namespace {

constexpr char kTool[] = "dugout-report: ";

// Declared ahead because box() needs the league's results, while the definitions stand further
// down beside the standings and results code.
LeagueSchedule league_schedule();
LeagueResults results_of(const LeagueSchedule& schedule, int teams);

// For text in the league's stored encoding, such as team and player names. Paths and other raw
// arguments go through printable_input instead.
std::string quoted(const std::string& text) { return "\"" + display_text(text) + "\""; }

std::string team_names(int teams) {
  std::string names;
  for (int k = 0; k < teams; ++k) names += (k ? ", " : "") + display_text(std::string(name_text(context.team_index[k])));
  return names.empty() ? "none" : names;
}

// The slot returned is zero or more, so callers can index with it unchecked. An unknown name ends
// the command with a message listing the league's teams.
int slot_of(const std::string& team, int teams) {
  const int slot = find_team(team, teams);
  if (slot < 0) throw FatalError{"no team " + quoted(team) + " in the league (its teams: " + team_names(teams) + ")"};
  return slot;
}

std::string format_report(const ExportReport& report, ToolFormat format) {
  switch (format) {
    case ToolFormat::kText: return text_report(report);
    case ToolFormat::kCsv: return csv_report(report);
    case ToolFormat::kJson: return json_report(report);
    case ToolFormat::kHtml: return html_report(report);
  }
  // Reached only by a value outside the enum, since the cases above cover the four formats.
  return "";
}

// Adds one line however many names were left out, and nothing when the list is empty.
void warn_left_out(const ExportReport& report, std::string& err) {
  if (report.left_out.empty()) return;
  std::string names;
  for (const std::string& player : report.left_out) names += (names.empty() ? "" : ", ") + display_text(player);
  err += std::string(kTool) + "warning: team " + quoted(report.team) +
         " has more player names than the 50 rows of a season list; left out: " + names + "\n";
}

// Only whole games are read, as by the program: the stray end of a damaged
// file is left out, and that is said rather than passed over.
void warn_stray_bytes(int slot, std::size_t games, std::size_t stray_bytes, std::string& err) {
  // A file that ends on a whole game has no stray bytes and gets no warning.
  if (stray_bytes == 0) return;
  err += std::string(kTool) + "warning: " + data_file_name(slot) + " (team " +
         quoted(std::string(name_text(context.team_index[slot]))) + ") ends in " + std::to_string(stray_bytes) +
         " bytes that are not a whole game; only its " + std::to_string(games) +
         " whole games are read (see dugout-report check)\n";
}

void warn_stray_bytes(int slot, const SeasonTotals& season, std::string& err) {
  warn_stray_bytes(slot, season.games, season.stray_bytes, err);
}

// The same, from the size of the slot's data file.
void warn_file_stray_bytes(int slot, std::string& err) {
  const TeamFileSize size = team_file_size(slot);
  warn_stray_bytes(slot, size.games, size.stray_bytes, err);
}

// One team's season, read in one pass, its stray bytes told.
std::unique_ptr<SeasonTotals> team_season(int slot, std::string& err) {
  SeasonFolder folder;
  auto season = std::make_unique<SeasonTotals>();
  read_season(slot, folder, *season);
  warn_stray_bytes(slot, *season, err);
  return season;
}

// Text stands after the switch, so it also serves as the fallback and the function has a return on
// every path.
std::string format_game_box(const GameBox& box, ToolFormat format) {
  switch (format) {
    case ToolFormat::kCsv: return game_box_csv(box);
    case ToolFormat::kJson: return game_box_json(box);
    case ToolFormat::kHtml: return game_box_html(box);
    case ToolFormat::kText: break;
  }
  return game_box_text(box);
}

// Works in two steps. The team's own lists for the date come first and must exist; then the
// league's games are searched for an opponent. Without a matching game the one team's report is
// printed alone.
std::string box(const ToolRequest& request, int teams, std::string& err) {
  const int slot = slot_of(request.team, teams);
  const TeamFileSize size = team_file_size(slot);
  warn_stray_bytes(slot, size.games, size.stray_bytes, err);
  bool found = false;
  ExportReport report = gather_box(slot, request.date, request.lists, &found);
  if (!found) {
    // The few stored dates nearest the one asked for, not a season of them.
    constexpr std::size_t kNamedDates = 5;
    const std::vector<std::string> stored = game_dates(slot);
    std::string dates;
    for (const std::string& date : nearest_dates(stored, request.date, kNamedDates))
      dates += (dates.empty() ? "" : ", ") + display_text(date);
    // With 12 stored dates the message names at most five and ends in ", of 12". With five or
    // fewer it says "its dates" and has no such ending.
    const std::string more = stored.size() > kNamedDates ? ", of " + std::to_string(stored.size()) : "";
    throw FatalError{"team " + quoted(request.team) + " has no game dated " + quoted(request.date) +
                      (stored.size() > kNamedDates ? " (its nearest dates: " : " (its dates: ") +
                      (dates.empty() ? "none" : dates) + more + ")"};
  }
  // With the league's games, both sides of the game under its score.
  const LeagueSchedule schedule = league_schedule();
  const LeagueResults results = results_of(schedule, teams);
  // This pointer comes from results and is kept in both.result below, so schedule and results stay
  // alive as locals until the box is formatted.
  const GameResult* game = game_of(results, slot, request.date, request.game);
  // A game number that was asked for must be found. When none was asked for, a missing game is no
  // error and the team's own report still goes out.
  if (request.game != 0 && !game)
    throw FatalError{"team " + quoted(request.team) + " has no game " + std::to_string(request.game) + " of " +
                      quoted(request.date) + " in the league's games"};
  // The opponent is whichever side is not this team: for slot 3 in a game with away slot 3 and
  // home slot 5, other is 5. It is -1 when there is no game, and a negative slot in the game
  // itself also leads to the single report.
  const int other = !game ? -1 : game->away_slot == slot ? game->home_slot : game->away_slot;
  if (other < 0) return format_report(report, request.format);
  GameBox both;
  both.result = game;
  bool other_found = false;
  ExportReport opponent = gather_box(other, request.date, request.lists, &other_found);
  // The opponent may have no lines for this date. Its report stays in the box with no lists, so
  // the asked team's lists still appear under the score.
  if (!other_found) opponent.lists.clear();
  const bool home = game->home_slot == slot;
  // Both assignments test the same flag, so each report is moved from exactly once. Changing one
  // condition without the other would use a report already emptied.
  both.away = home ? std::move(opponent) : std::move(report);
  both.home = home ? std::move(report) : std::move(opponent);
  return format_game_box(both, request.format);
}

std::string season(const ToolRequest& request, int teams, std::string& err) {
  const int slot = slot_of(request.team, teams);
  // The temporary that owns the season lasts to the end of this statement, long enough for the
  // gathering. Nothing in the report may refer back into it.
  ExportReport report = gather_season(slot, request.lists, *team_season(slot, err));
  warn_left_out(report, err);
  return format_report(report, request.format);
}

std::string leaders(const ToolRequest& request, int teams, std::string& err) {
  // With a team named, only that team's season is read. Otherwise the seasons of the whole league
  // are read together and merged.
  if (!request.team.empty()) {
    const int slot = slot_of(request.team, teams);
    return format_report(
        gather_team_leaders(slot, request.list_kind, request.sort_column, *team_season(slot, err), request.rule),
        request.format);
  }
  const std::unique_ptr<LeagueSeasons> league = read_league_seasons(teams);
  for (int slot = 0; slot < teams; ++slot) warn_stray_bytes(slot, league->season(slot), err);
  ExportReport report = gather_league_leaders(request.list_kind, request.sort_column, *league, request.rule);
  // The other formats stop at the leaders table; only the web page goes on to gather the teams'
  // season lists.
  if (request.format != ToolFormat::kHtml) return format_report(report, request.format);
  // The league's page: the leaders, then every team's season lists, from
  // the seasons the leaders were merged from.
  std::vector<ExportReport> seasons;
  for (int slot = 0; slot < teams; ++slot) {
    // The page takes both lists for each team, whatever list the leaders were asked for.
    seasons.push_back(gather_season(slot, ListChoice::kBoth, league->season(slot)));
    warn_left_out(seasons.back(), err);
  }
  return html_league(report, seasons);
}

// His log in each team he has a line for, or in the one team asked for.
std::string player(const ToolRequest& request, int teams, std::string& err) {
  std::vector<GameLog> logs;
  // -1 stands for the whole league. A wrong team name throws here, before a game is read.
  const int only = request.team.empty() ? -1 : slot_of(request.team, teams);
  for (int slot = 0; slot < teams; ++slot) {
    if (only >= 0 && slot != only) continue;
    warn_file_stray_bytes(slot, err);
    // Only his lines are kept, the team's games read one at a time.
    GameLog log = start_game_log(name_text(context.team_index[slot]), request.player);
    const TeamGameFile games(slot);
    GameReadAhead ahead;
    StoredGame game;
    for (std::size_t g = 0; g < games.size(); ++g) {
      games.read(g, game, ahead);
      // Games are stored from index 0 but numbered from 1 in the log, so the game at index 0 is
      // game 1.
      add_to_game_log(log, g + 1, game);
    }
    // Comes after the team's last game has been added and before the log is tested or moved.
    finish_game_log(log);
    // A team he has no line for is dropped here, so an empty logs afterwards means he was found
    // nowhere in the teams searched.
    if (!log.games.empty()) logs.push_back(std::move(log));
  }
  if (logs.empty())
    throw FatalError{"no player " + quoted(request.player) +
                      (only >= 0 ? " in the games of team " + quoted(request.team) : std::string(" in the league"))};
  switch (request.format) {
    case ToolFormat::kCsv: return game_log_csv(logs);
    case ToolFormat::kJson: return game_log_json(logs);
    case ToolFormat::kHtml: return player_page_alone(logs);
    case ToolFormat::kText: break;
  }
  return game_log_text(logs);
}

// A line a game, written as the team's games are read.
void dates(const ToolRequest& request, int teams, StreamOutput& out, std::string& err) {
  const int slot = slot_of(request.team, teams);
  warn_file_stray_bytes(slot, err);
  // Formats other than CSV and JSON, HTML among them, are written as text.
  const DatesWriter::Format format = request.format == ToolFormat::kCsv    ? DatesWriter::Format::kCsv
                                     : request.format == ToolFormat::kJson ? DatesWriter::Format::kJson
                                                                           : DatesWriter::Format::kText;
  DatesWriter writer(format, std::string(name_text(context.team_index[slot])), out);
  const TeamGameFile games(slot);
  GameReadAhead ahead;
  StoredGame game;
  for (std::size_t g = 0; g < games.size(); ++g) {
    games.read(g, game, ahead);
    writer.add(date_line(g + 1, game));
  }
  // Closes the output after the last game, and is called even when the team has no games.
  writer.finish();
}

// The league's name for the site where neither --title nor an earlier
// site gives one: its folder's.
std::string folder_title() {
  // The error_code form does not throw on a failed lookup but gives an empty path. That, like the
  // root folder, has no file name and so yields "League".
  std::error_code error;
  const std::string folder = std::filesystem::current_path(error).filename().string();
  return folder.empty() ? "League" : folder;
}

// Takes each size from the data file without reading the season. HTML falls through to text here.
std::string teams_report(const ToolRequest& request, int teams) {
  std::vector<TeamLine> lines;
  for (int slot = 0; slot < teams; ++slot) {
    const TeamFileSize size = team_file_size(slot);
    lines.push_back({slot, std::string(name_text(context.team_index[slot])), data_file_name(slot), size.games, size.stray_bytes});
  }
  if (request.format == ToolFormat::kCsv) return teams_csv(lines);
  if (request.format == ToolFormat::kJson) return teams_json(lines);
  return teams_text(lines);
}

// What check tells of the games against the lines, when the games file
// and the index can be read (check has named them otherwise).
void add_game_findings(std::vector<Finding>& findings) {
  // Damage already found in either file ends the comparison before it starts, since both are
  // needed for it. Findings that are not damage do not stop it.
  for (const Finding& finding : findings)
    if (finding.damage && (finding.file == kGamesFile || finding.file == kIndexFile)) return;
  try {
    const std::optional<LeagueSchedule> schedule = read_schedule();
    if (!schedule) return;
    // The check path returns from run() before its own reset and index read, so the globals are
    // set up here.
    reset_globals();
    const int teams = read_league_index();
    // The loop walks the list returned by game_findings, not the one being extended, so growing
    // findings does not disturb the iteration.
    for (Finding& finding : game_findings(*schedule, teams, read_date_runs(teams))) findings.push_back(std::move(finding));
  } catch (const LeagueReadError&) {
    // A file check could not read is among its findings already.
  }
}

void games(const ToolRequest& request, int teams, StreamOutput& out, std::string& err) {
  GamesFilter filter;
  if (!request.team.empty()) filter.slot = slot_of(request.team, teams);
  DateOrder order;
  // A bound that date_order does not accept leaves that end of the range as the filter had it. The
  // same holds for the end date.
  if (date_order(request.from, order)) filter.from = order;
  if (date_order(request.to, order)) filter.to = order;
  for (int slot = 0; slot < teams; ++slot) {
    // Warnings follow the same team filter as the listing, so a team left out of the report is not
    // warned about.
    if (filter.slot >= 0 && slot != filter.slot) continue;
    const TeamFileSize size = team_file_size(slot);
    warn_stray_bytes(slot, size.games, size.stray_bytes, err);
  }
  const std::optional<LeagueSchedule> schedule = read_schedule();
  // A league without a schedule gives a null pointer here. The schedule is a local that outlives
  // the writing, so the pointer stays good while the marks are in use.
  const GameMarks marks(schedule ? &*schedule : nullptr);
  if (request.format == ToolFormat::kCsv)
    write_games_csv(teams, filter, marks, out);
  else if (request.format == ToolFormat::kJson)
    write_games_json(teams, filter, marks, out);
  else
    write_games_text(teams, filter, marks, out);
}

// The league's games; a folder without them is a league of no games.
LeagueSchedule league_schedule() { return read_schedule().value_or(LeagueSchedule{}); }

// Date runs are asked for just the slots that slots_without_typed_scores picks, unlike
// add_game_findings, which asks for them without such a list.
LeagueResults results_of(const LeagueSchedule& schedule, int teams) {
  return league_results(schedule, teams, read_date_runs(teams, slots_without_typed_scores(schedule, teams)));
}

// Both an empty date and one that is no calendar day give no value, which leaves that end of a
// range open.
std::optional<long> day_of(const std::string& date) {
  long day = 0;
  if (date.empty() || !calendar_day(date, day)) return std::nullopt;
  return day;
}

// Tables in the format asked for; CSV, being one table, gives each row its
// table's title in a first column when there are titles.
std::string format_tables(const char* report, const std::vector<PlainTable>& tables, ToolFormat format,
                          const char* title_column) {
  switch (format) {
    case ToolFormat::kJson: return plain_json(report, tables);
    case ToolFormat::kHtml: return html_page(report, plain_html_tables(tables));
    case ToolFormat::kText: return plain_text(tables);
    case ToolFormat::kCsv: break;
  }
  // One titled table is enough to add the title column; rows of an untitled table then carry an
  // empty first cell.
  const bool titled = std::any_of(tables.begin(), tables.end(), [](const PlainTable& t) { return !t.title.empty(); });
  // Without titles only the first table is written, so a caller with several tables must title
  // them or lose the rest in CSV. No tables at all give the CSV of an empty table.
  if (!titled || tables.empty()) return plain_csv(tables.empty() ? PlainTable{} : tables.front());
  PlainTable all;
  all.columns.push_back({title_column, false});
  // The headings come from the first table alone, so the tables joined here must have the same
  // columns in the same order.
  all.columns.insert(all.columns.end(), tables.front().columns.begin(), tables.front().columns.end());
  for (const PlainTable& table : tables)
    for (const auto& row : table.rows) {
      // The row starts as the title and the cells are added behind it: title "East" and cells "A",
      // "7" become "East", "A", "7".
      all.rows.push_back({table.title});
      all.rows.back().insert(all.rows.back().end(), row.begin(), row.end());
    }
  return plain_csv(all);
}

std::string standings(const ToolRequest& request, int teams) {
  const LeagueSchedule schedule = league_schedule();
  const LeagueResults results = results_of(schedule, teams);
  // An empty as_of becomes no last day, so the standings count every game.
  return format_tables("standings", standings_tables(team_standings(results, teams, day_of(request.as_of)), schedule),
                       request.format, "GROUP");
}

std::string results(const ToolRequest& request, int teams) {
  ResultsFilter filter;
  if (!request.team.empty()) filter.slot = slot_of(request.team, teams);
  filter.from = day_of(request.from);
  filter.to = day_of(request.to);
  const LeagueSchedule schedule = league_schedule();
  return format_tables("results", {results_table(results_of(schedule, teams), filter)}, request.format, "");
}

// The order of steps matters: output paths are made absolute before the folder changes, check and
// backup branch off before the index is read here, and the remaining commands share that index.
int run(const ToolRequest& request, StreamOutput& out, std::string& err) {
  // DIR is named from where the tool was started, not from the league's folder.
  std::string site_folder;
  if (request.command == ToolCommand::kSite) {
    std::error_code error;
    // The name is tidied as text, without following links: "../site/" given in "/a/b" becomes
    // "/a/site/". The loop below then drops the end slash, but keeps a bare "/".
    site_folder = std::filesystem::absolute(request.site, error).lexically_normal().string();
    while (site_folder.size() > 1 && site_folder.back() == '/') site_folder.pop_back();
    if (error) throw FatalError{"cannot name the folder \"" + printable_input(request.site) + "\": " + error.message()};
  }
  std::string backup_file = request.backup;
  // "-" means standard output and must reach write_league_backup unchanged; made absolute, it
  // would name a file.
  if (request.command == ToolCommand::kBackup && backup_file != "-") {
    std::error_code error;
    backup_file = std::filesystem::absolute(request.backup, error).lexically_normal().string();
    if (error) throw FatalError{"cannot name the file \"" + printable_input(request.backup) + "\": " + error.message()};
  }
  // After this call relative file names refer to the league's folder. With no folder given the
  // tool stays where it was started.
  if (!request.folder.empty() && ::chdir(request.folder.c_str()) != 0)
    throw FatalError{"cannot open the league folder \"" + printable_input(request.folder) + "\": " + std::strerror(errno)};
  // Check runs before the index is loaded because a damaged index is one of the things it reports,
  // and loading it here could end the command first.
  if (request.command == ToolCommand::kCheck) {
    std::vector<Finding> findings = check_league();
    add_game_findings(findings);
    out.append(request.format == ToolFormat::kJson ? check_json(findings) : check_text(findings, request.strict));
    // Findings are printed either way; the status fails only if some count as damage, and strict
    // makes warnings count too.
    return check_damage(findings, request.strict) > 0 ? kToolFailed : kToolOk;
  }
  reset_globals();
  // The backup gathers the league through its own source, so it needs the reset above but not the
  // team count below.
  if (request.command == ToolCommand::kBackup) return write_league_backup(backup_file, request.force, out, err);
  // Slots run from 0 to teams - 1 in the functions below.
  const int teams = read_league_index();
  switch (request.command) {
    case ToolCommand::kBox: out.append(box(request, teams, err)); break;
    case ToolCommand::kSeason: out.append(season(request, teams, err)); break;
    case ToolCommand::kLeaders: out.append(leaders(request, teams, err)); break;
    case ToolCommand::kTeams: out.append(teams_report(request, teams)); break;
    case ToolCommand::kGames: games(request, teams, out, err); break;
    case ToolCommand::kPlayer: out.append(player(request, teams, err)); break;
    case ToolCommand::kStandings: out.append(standings(request, teams)); break;
    case ToolCommand::kResults: out.append(results(request, teams)); break;
    case ToolCommand::kSchedule: out.append(schedule_csv(league_schedule())); break;
    case ToolCommand::kDates: dates(request, teams, out, err); break;
    case ToolCommand::kSite:
      for (int slot = 0; slot < teams; ++slot) warn_file_stray_bytes(slot, err);
      // folder_title() looks at the working directory, so it names the league's folder only
      // because the change of folder came earlier.
      out.append(write_league_site(site_folder, request.title, folder_title(), teams));
      break;
    // Help and version are answered before run() is called, and check and backup have returned
    // above.
    default: break;
  }
  return kToolOk;
}

}  // namespace

int run_report_tool(const std::vector<std::string>& args, StreamOutput& out, std::string& err) {
  const ParsedArgs parsed = parse_tool_args(args);
  if (!parsed.request) {
    // Replaces whatever err held. A usage error returns before the guard is set up and puts
    // nothing in out.
    err = std::string(kTool) + printable_input(parsed.error) + "\nTry 'dugout-report --help'.\n";
    return kToolUsage;
  }
  const ToolRequest& request = *parsed.request;
  // A report that failed before its first block went out leaves nothing of
  // itself; a long export that fails later is cut short, and its status
  // and message say so.
  static_assert(kToolFailed == kRunFailed);
  const RunGuard guard{"dugout-report", [&out] { out.discard(); }, {}};
  // The work happens inside this call so that what it throws becomes a status and a message in err
  // instead of leaving the function.
  return run_guarded(guard, err, [&] {
    int status = kToolOk;
    if (request.command == ToolCommand::kHelp)
      out.append(kToolUsageText);
    else if (request.command == ToolCommand::kVersion)
      out.append("dugout-report " DUGOUT_VERSION "\n");
    else
      status = run(request, out, err);
    // Flushing inside the guarded call lets a failed write, such as a full disk, change the exit
    // status. Left to a later moment, it would come after success was reported.
    out.flush();
    return status;
  });
}

// The same run with its output collected in a string, which is cleared first so that nothing from
// an earlier run remains.
int run_report_tool(const std::vector<std::string>& args, std::string& out, std::string& err) {
  out.clear();
  StreamOutput collected(out);
  // Successful output is complete in the string on return, since the other overload flushes the
  // stream before it gives its status.
  return run_report_tool(args, collected, err);
}

}  // namespace dugout
