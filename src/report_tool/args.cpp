/*
 * Turns the command line of dugout-report into a ToolRequest, or into a usage error and no
 * request. parse_tool_args scans the options first and records their values, then hands the
 * half-filled request and the operands to command_request, which reads the command and refuses
 * options that do not belong to it. For leaders, leader_column finds the stat's column and tells
 * whether the stat itself asks for the pitching list. The team and player names are turned into
 * their stored form last, once the rest has been accepted.
 */
#include "report_tool/args.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "base/option_scan.h"
#include "base/typed_text.h"
#include "model/game_date.h"
#include "model/stat_columns.h"
#include "reports/report_rows.h"
#include "reports/team_sort.h"
#include "store/game_line_columns.h"

namespace dugout {

// Written apart from the tables and checks below, so a new command, option or stat name needs its
// line here as well.
const char kToolUsageText[] =
    "Usage: dugout-report [OPTIONS] COMMAND [ARGUMENTS]\n"
    "\n"
    "Prints the reports of a Dugout league without the screen, reading the\n"
    "league's files and changing none of them.\n"
    "\n"
    "Commands:\n"
    "  box TEAM DATE        one game of a team: hitting and pitching\n"
    "  season TEAM          a team's season lists: hitting and pitching\n"
    "  leaders [TEAM] --stat STAT\n"
    "                       the team's leaders, or without TEAM the league's\n"
    "  player NAME [TEAM]   a player's game log: his line of every game, AVE\n"
    "                       and ERA to each date, and his season line\n"
    "  dates TEAM           a team's game dates, with the players and totals of each\n"
    "  teams                the teams of the index, with their files and games\n"
    "  check                looks at every file of the league and names any damage\n"
    "  games [TEAM] [--from DATE] [--to DATE]\n"
    "                       every stored game line, one row per player per game,\n"
    "                       in the columns dugout-import reads back\n"
    "  site DIR             writes the league's web site into the folder DIR\n"
    "  standings            the league's table: W L T PCT GB RS RA DIFF HOME AWAY\n"
    "                       STREAK LAST10, a table for each group of the schedule\n"
    "  results [TEAM] [--from DATE] [--to DATE]\n"
    "                       every game of the league's games, played and to come\n"
    "  schedule             the league's games as CSV, as dugout-import --schedule\n"
    "                       reads them back\n"
    "  backup FILE          writes a backup of the whole league into FILE (- for\n"
    "                       standard output): dugout-import --restore gives it back\n"
    "\n"
    "Options:\n"
    "  -C, --folder DIR     the league's folder (default: the current folder)\n"
    "  -f, --format FORMAT  text (default), csv, json or html\n"
    "      --hitting        only the hitting list (box, season, leaders)\n"
    "      --pitching       only the pitching list (box, season, leaders)\n"
    "  -s, --stat STAT      the leaders' stat, as the Leader Menu offers it:\n"
    "                       hitting: hits ab rbi hr so bb 2b 3b rs sf ave\n"
    "                       pitching: er ip so bb era (so and bb with --pitching)\n"
    "                       or the menu's key: 1-9, A, B\n"
    "      --from DATE      games, results: from this date on (year, month, day)\n"
    "      --to DATE        games, results: up to this date\n"
    "      --as-of DATE     standings: the games up to and on this date\n"
    "      --game N         box: game 1 or 2 of a doubleheader\n"
    "      --min-ab N       leaders: only hitters with at least N at bats\n"
    "      --min-ip N       leaders: only pitchers with at least N innings\n"
    "      --qualified      leaders: only those with 3.1 plate appearances (AB +\n"
    "                       BB + SF) or 1 inning pitched a team game\n"
    "      --strict         check: warnings count as damage\n"
    "      --title TEXT     site: the league's name (default: the folder's name)\n"
    "      --force          backup: written even when a damaged file holds what it\n"
    "                       cannot carry (named on standard error all the same)\n"
    "  -h, --help           show this text\n"
    "      --version        show the version\n"
    "\n"
    "DATE is matched as typed: 5/7/93 and 05/07/93 are two dates. In the league\n"
    "leaders' web page (leaders --format html without TEAM) the season lists of\n"
    "every team follow the leaders. The site (home page with leader boards, team,\n"
    "box score and player pages) replaces DIR whole, never the league's folder.\n"
    "Exit status: 0 done, 1 a file could not be read, a site could not be written\n"
    "or check found damage, 2 a usage error. See dugout-report(1).\n";

namespace {

std::string lower(std::string text) {
  // tolower is undefined for a negative char, which a byte above 0x7F can be; hence the cast.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// One stat with the names it can be given by; unused places in `names` are null, which
// leader_column skips. A stat with both columns belongs to either list, and --pitching decides.
struct StatName {
  const char* names[4];
  int hitting;   // column in the hitting menu, -1 if none
  int pitching;  // column in the pitching menu, -1 if none
};

// Names are in lower case, since the typed stat is lowered before the comparison, and each stands
// in one row only because the first match counts. A name that is a single digit, a or b would
// never be reached: leader_column takes those as menu keys.
const StatName kStatNames[] = {
    {{"hits", "h"}, kHits, -1},
    {{"atbats", "ab", "abs"}, kAtBats, -1},
    {{"rbis", "rbi"}, kRbis, -1},
    {{"hrs", "hr"}, kHomeRuns, -1},
    {{"sos", "so", "k"}, kStrikeOuts, kPitcherStrikeOuts},
    {{"bbs", "bb"}, kWalks, kPitcherWalks},
    {{"2bs", "2b"}, kDoubles, -1},
    {{"3bs", "3b"}, kTriples, -1},
    {{"rss", "rs", "r", "runs"}, kRunsScored, -1},
    {{"sfs", "sf"}, kSacrificeFlies, -1},
    {{"ave", "avg"}, kAverage, -1},
    {{"ers", "er"}, -1, kEarnedRuns},
    {{"ips", "ip"}, -1, kInnings},
    {{"era"}, -1, kEra},
};

bool parse_format(const std::string& text, ToolFormat* format) {
  const std::string f = lower(text);
  if (f == "text") *format = ToolFormat::kText;
  else if (f == "csv") *format = ToolFormat::kCsv;
  else if (f == "json") *format = ToolFormat::kJson;
  else if (f == "html") *format = ToolFormat::kHtml;
  else return false;
  return true;
}

// Failure is a result without a request, with the message beside it; success carries a request and
// an empty message.
ParsedArgs usage_error(const std::string& message) { return {std::nullopt, message}; }

// A minimum of at bats or innings: a number of at least 0.
bool parse_minimum(const std::string& text, double* value) {
  // strtod reads nothing from an empty text and leaves `end` at its NUL, which would pass below as
  // 0.
  if (text.empty()) return false;
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  // `end` must stand at the NUL, so 100x is refused; isfinite refuses inf and nan, which strtod
  // accepts.
  return end && *end == '\0' && std::isfinite(*value) && *value >= 0.0;
}

// A name as typed (UTF-8, in any case) turned into the letters the league
// stores, as the import turns its names; false, with the usage error, for a
// name that no league can hold.
bool stored_name(std::string& name, const char* what, std::string& error) {
  std::string stored, problem;
  if (typed_name(name, stored, problem)) {
    name = stored;
    return true;
  }
  // On failure `name` is still as typed, so the message quotes what the user wrote.
  error = std::string("the ") + what + " '" + name + "' " + problem;
  return false;
}

// Help and version need nothing else, so the other fields keep their defaults, the folder
// included.
ParsedArgs command_only(ToolCommand command) {
  ToolRequest request;
  request.command = command;
  return {request, ""};
}

}  // namespace

// Finds the column of a stat given by menu key or name, -1 when the list does not offer it.
// implies_pitching is set only when a name belongs to pitching alone and --pitching was not given:
// era without it gives column 15 and true, while so gives the hitting column 4 and false.
int leader_column(const std::string& stat, bool pitching, bool* implies_pitching) {
  *implies_pitching = false;
  // h, k and r are single characters too but no menu keys, so they fall through to the names.
  const bool menu_key = stat.size() == 1 && (std::isdigit(static_cast<unsigned char>(stat[0])) ||
                                             std::string("AaBb").find(stat[0]) != std::string::npos);
  if (menu_key) {
    // A key is looked up only in the list that `pitching` selects and never sets implies_pitching,
    // so a key of the pitching menu needs --pitching.
    int column = sort_column_of_key(stat[0], pitching ? kPitchingList : kHittingList);
    return column == kNoSort ? -1 : column;
  }
  const std::string s = lower(stat);
  for (const StatName& entry : kStatNames) {
    for (const char* alias : entry.names) {
      if (!alias || s != alias) continue;
      // With --pitching a hitting-only stat such as hits gives -1 here, which command_request
      // reports.
      if (pitching) return entry.pitching;
      if (entry.hitting >= 0) return entry.hitting;
      *implies_pitching = true;
      return entry.pitching;
    }
  }
  return -1;
}

namespace {

// The command and its arguments, after the options: what it takes, and
// the options it allows.
ParsedArgs command_request(ToolRequest request, const std::vector<std::string>& words, const std::string& stat,
                           bool hitting, bool pitching, int minimums, bool format_given) {
  // `words` must hold at least the command; parse_tool_args has refused an empty list before.
  const std::string command = words.front();
  const std::size_t arguments = words.size() - 1;
  auto count_error = [&](const char* expected) { return usage_error("'" + command + "' takes " + expected); };
  if (command == "box") {
    if (arguments != 2) return count_error("a team and a date");
    request.command = ToolCommand::kBox;
    // The team is kept as typed here and converted at the end of parse_tool_args; the date, being
    // matched as typed, is not checked.
    request.team = words[1];
    request.date = words[2];
  } else if (command == "season") {
    if (arguments != 1) return count_error("one team");
    request.command = ToolCommand::kSeason;
    request.team = words[1];
  } else if (command == "leaders") {
    if (arguments > 1) return count_error("at most one team (none for the league leaders)");
    if (stat.empty()) return usage_error("'leaders' needs --stat STAT (for example --stat hits or --stat era)");
    request.command = ToolCommand::kLeaders;
    if (arguments == 1) request.team = words[1];
    bool implies_pitching = false;
    // The column comes first because it settles the list: --stat era picks the pitching list
    // without --pitching, but together with --hitting it is a contradiction and refused below.
    request.sort_column = leader_column(stat, pitching, &implies_pitching);
    if (request.sort_column < 0)
      return usage_error("the " + std::string(pitching ? "pitching" : "hitting") + " stat menu offers no '" + stat + "'");
    if (implies_pitching && hitting) return usage_error("'" + stat + "' is a pitching stat; it is not offered with --hitting");
    request.list_kind = (pitching || implies_pitching) ? kPitchingList : kHittingList;
  } else if (command == "games" || command == "results") {
    if (arguments > 1) return count_error("at most one team (none for every team)");
    request.command = command == "games" ? ToolCommand::kGames : ToolCommand::kResults;
    if (arguments == 1) request.team = words[1];
    // Only the verdict of date_order is wanted; the request keeps the texts. An empty end means
    // that the option was not given.
    DateOrder order;
    for (const std::string* end : {&request.from, &request.to})
      if (!end->empty() && !date_order(*end, order))
        return usage_error("'" + *end + "' is no game date (month/day/year, as 4/5/93)");
  } else if (command == "standings" || command == "schedule") {
    if (arguments != 0) return count_error("no arguments");
    request.command = command == "standings" ? ToolCommand::kStandings : ToolCommand::kSchedule;
  } else if (command == "player") {
    if (arguments < 1 || arguments > 2) return count_error("a player's name and, if need be, his team");
    request.command = ToolCommand::kPlayer;
    request.player = words[1];
    if (arguments == 2) request.team = words[2];
  } else if (command == "dates") {
    if (arguments != 1) return count_error("one team");
    request.command = ToolCommand::kDates;
    request.team = words[1];
  } else if (command == "site") {
    if (arguments != 1) return count_error("the folder to write the site into");
    if (words[1].empty()) return usage_error("'site' needs a folder name");
    request.command = ToolCommand::kSite;
    request.site = words[1];
  } else if (command == "backup") {
    if (arguments != 1) return count_error("the file to write the backup into (- for standard output)");
    request.command = ToolCommand::kBackup;
    request.backup = words[1];
  } else if (command == "teams" || command == "check") {
    if (arguments != 0) return count_error("no arguments");
    request.command = command == "teams" ? ToolCommand::kTeams : ToolCommand::kCheck;
  } else {
    return usage_error("unknown command '" + command + "'");
  }
  // From here the command is known, and the checks refuse options that do not belong to it rather
  // than ignore them. Text options are recognised by not being empty, so an empty --stat or
  // --title counts as not given.
  if (request.command != ToolCommand::kLeaders && !stat.empty()) return usage_error("--stat is only for 'leaders'");
  if (minimums > 0 && request.command != ToolCommand::kLeaders)
    return usage_error("--min-ab, --min-ip and --qualified are only for 'leaders'");
  // The count rises with every option, not every kind, so --min-ab given twice is refused too: one
  // request holds one rule.
  if (minimums > 1) return usage_error("--min-ab, --min-ip and --qualified exclude each other");
  // The list is known only after the stat: --stat era --min-ab 100 fails here, since era chose the
  // pitching list. Any other command with a minimum has been refused above, so list_kind has been
  // set.
  if (request.rule.minimum == Minimum::kAtBats && request.list_kind == kPitchingList)
    return usage_error("--min-ab is for a hitting list; a pitching list takes --min-ip");
  if (request.rule.minimum == Minimum::kInnings && request.list_kind == kHittingList)
    return usage_error("--min-ip is for a pitching list; a hitting list takes --min-ab");
  if (request.strict && request.command != ToolCommand::kCheck) return usage_error("--strict is only for 'check'");
  if (!request.title.empty() && request.command != ToolCommand::kSite) return usage_error("--title is only for 'site'");
  if (request.force && request.command != ToolCommand::kBackup) return usage_error("--force is only for 'backup'");
  // The format alone would not do: --format text equals the default, yet counts here as an option
  // given.
  if (request.command == ToolCommand::kBackup && (format_given || request.lists != ListChoice::kBoth))
    return usage_error("'backup' writes the backup's own format: it takes no --format, --hitting or --pitching");
  if (request.command == ToolCommand::kSite && (format_given || request.lists != ListChoice::kBoth))
    return usage_error("'site' writes web pages: it takes no --format, --hitting or --pitching");
  if (request.command == ToolCommand::kDates && request.format == ToolFormat::kHtml)
    return usage_error("'dates' has no html format (the site's team pages list the dates)");
  const bool ranged = request.command == ToolCommand::kGames || request.command == ToolCommand::kResults;
  if (!ranged && !(request.from.empty() && request.to.empty()))
    return usage_error("--from and --to are only for 'games' and 'results'");
  DateOrder as_of;
  if (!request.as_of.empty() && request.command != ToolCommand::kStandings)
    return usage_error("--as-of is only for 'standings'");
  if (!request.as_of.empty() && !date_order(request.as_of, as_of))
    return usage_error("'" + request.as_of + "' is no game date (month/day/year, as 4/5/93)");
  if (request.game != 0 && request.command != ToolCommand::kBox) return usage_error("--game is only for 'box'");
  // Without --format the request still holds the default, text, which must not be taken for a
  // wish; hence format_given. --format csv passes.
  if (request.command == ToolCommand::kSchedule && format_given && request.format != ToolFormat::kCsv)
    return usage_error("'schedule' writes CSV, as dugout-import --schedule reads it");
  // The commands that share two refusals, html and the list options. schedule with html never gets
  // that far, the check above having refused it.
  const bool table = request.command == ToolCommand::kTeams || request.command == ToolCommand::kCheck ||
                     request.command == ToolCommand::kGames || request.command == ToolCommand::kSchedule;
  if (table && request.format == ToolFormat::kHtml) return usage_error("'" + command + "' has no html format");
  if (request.command == ToolCommand::kCheck && request.format == ToolFormat::kCsv)
    return usage_error("'check' has no csv format");
  if (table && request.lists != ListChoice::kBoth) return usage_error("--hitting and --pitching are not for '" + command + "'");
  return {request, ""};
}

}  // namespace

namespace {

// Ids that tie a row of kReportOptions to its case in parse_tool_args, so a new option needs an
// id, a row and a case.
enum ReportOption : int {
  kFormatOption, kStatOption, kFromOption, kToOption, kTitleOption, kMinAtBatsOption, kMinInningsOption,
  kQualifiedOption, kStrictOption, kHittingOption, kPitchingOption, kAsOfOption, kGameOption, kForceOption,
};

// Each row gives the id, the short letter, the long name and whether a value follows; a NUL letter
// means no short form. Folder, help and version are absent because the scan reports them in fields
// of their own.
constexpr OptionSpec kReportOptions[] = {
    {kFormatOption, 'f', "format", true},
    {kStatOption, 's', "stat", true},
    {kFromOption, '\0', "from", true},
    {kToOption, '\0', "to", true},
    {kTitleOption, '\0', "title", true},
    {kMinAtBatsOption, '\0', "min-ab", true},
    {kMinInningsOption, '\0', "min-ip", true},
    {kQualifiedOption, '\0', "qualified", false},
    {kStrictOption, '\0', "strict", false},
    {kHittingOption, '\0', "hitting", false},
    {kPitchingOption, '\0', "pitching", false},
    {kAsOfOption, '\0', "as-of", true},
    {kGameOption, '\0', "game", true},
    {kForceOption, '\0', "force", false},
};

}  // namespace

ParsedArgs parse_tool_args(const std::vector<std::string>& args) {
  const OptionScan scan = scan_options(args, kReportOptions);
  if (!scan.error.empty()) return usage_error(scan.error);
  // Help and version come before the check for a command, so they work alone; a scan error still
  // wins over both.
  if (scan.help) return command_only(ToolCommand::kHelp);
  if (scan.version) return command_only(ToolCommand::kVersion);
  ToolRequest request;
  request.folder = scan.folder;
  std::string stat;
  bool hitting = false, pitching = false, format_given = false;
  int minimums = 0;
  // Options are taken in the order scanned, and a repeated one overwrites the earlier value:
  // --stat hits --stat era asks for era. The minimums are counted as well, since the rule alone
  // would show only the last of them.
  for (const ScannedOption& option : scan.options) {
    const std::string& value = option.value;
    switch (option.id) {
      case kFormatOption:
        if (!parse_format(value, &request.format)) return usage_error("unknown format '" + value + "' (text, csv, json or html)");
        format_given = true;
        break;
      case kStatOption: stat = value; break;
      case kFromOption: request.from = value; break;
      case kToOption: request.to = value; break;
      case kTitleOption: request.title = value; break;
      case kAsOfOption: request.as_of = value; break;
      case kGameOption:
        // Comparing the whole text refuses 01 and 1x; the digit then becomes 1 or 2, and 0 stays
        // for not given.
        if (value != "1" && value != "2") return usage_error("--game takes 1 or 2, not '" + value + "'");
        request.game = value[0] - '0';
        break;
      case kMinAtBatsOption:
        request.rule.minimum = Minimum::kAtBats;
        if (!parse_minimum(value, &request.rule.value))
          return usage_error("the option " + option.typed + " takes a number of at least 0, not '" + value + "'");
        ++minimums;
        break;
      case kMinInningsOption: {
        // Innings as every list of the tools shows them: 50.2 is 50 2/3.
        std::uint32_t outs = 0;
        request.rule.minimum = Minimum::kInnings;
        if (!read_innings(value, outs))
          return usage_error("the option " + option.typed +
                             " takes innings, whole or in baseball notation (50.2 is 50 2/3), not '" + value + "'");
        // Dividing by 3.0 keeps the thirds: 50.2 is 152 outs and about 50.67 innings, where
        // integer division would give 50.
        request.rule.value = outs / 3.0;
        ++minimums;
        break;
      }
      case kQualifiedOption:
        request.rule.minimum = Minimum::kQualified;
        ++minimums;
        break;
      case kStrictOption: request.strict = true; break;
      case kHittingOption: hitting = true; break;
      case kPitchingOption: pitching = true; break;
      case kForceOption: request.force = true; break;
    }
  }
  if (scan.operands.empty()) return usage_error("no command given");
  if (hitting && pitching) return usage_error("--hitting and --pitching exclude each other");
  request.lists = hitting ? ListChoice::kHitting : pitching ? ListChoice::kPitching : ListChoice::kBoth;

  // The request goes in by value and comes back completed; the stat and the flags travel beside it
  // because they serve only to choose the list and to check.
  ParsedArgs parsed = command_request(request, scan.operands, stat, hitting, pitching, minimums, format_given);
  // Both names are converted for any command, an unset one as an empty text. The && stops at the
  // first failure, so the error tells of the team before the player, and dropping the request
  // turns the result into a usage error.
  if (parsed.request && !(stored_name(parsed.request->team, "team", parsed.error) &&
                          stored_name(parsed.request->player, "player", parsed.error)))
    parsed.request.reset();
  return parsed;
}

}  // namespace dugout
