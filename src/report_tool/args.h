// The command line of dugout-report: a command, its arguments and options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reports/export_gather.h"
#include "reports/leader_qualify.h"
#include "reports/list_kind.h"

namespace dugout {

enum class ToolCommand {
  kHelp, kVersion, kBox, kSeason, kLeaders, kTeams, kCheck, kGames, kPlayer, kDates, kSite,
  kStandings, kResults, kSchedule, kBackup
};
enum class ToolFormat { kText, kCsv, kJson, kHtml };

struct ToolRequest {
  ToolCommand command = ToolCommand::kHelp;
  ToolFormat format = ToolFormat::kText;
  std::string folder;                 // empty: the working directory
  std::string team;                   // as stored: code page 437, a to z upper-cased
  std::string date;                   // as typed: dates match as texts
  ListChoice lists = ListChoice::kBoth;
  ListKind list_kind = kHittingList;  // leaders: which list
  int sort_column = 0;                // leaders: stat column 0 to 15
  std::string from, to;               // games, results: the range of dates, either end open
  std::string as_of;                  // standings: the last date counted; empty: every game
  int game = 0;                       // box: the game of the date (1 or 2); 0: not asked
  QualifyRule rule;                   // leaders: who takes part
  bool strict = false;                // check: warnings count as damage
  std::string player;                 // player: as stored, like team names
  std::string site;                   // site: the folder to write, as given
  std::string title;                  // site: the league's name; empty: the folder's
  std::string backup;                 // backup: the file to write, as given; "-" standard output
  bool force = false;                 // backup: written even when it cannot carry all
};

// The request, or a message in plain words (for a usage error, exit 2).
struct ParsedArgs {
  std::optional<ToolRequest> request;
  std::string error;
};

ParsedArgs parse_tool_args(const std::vector<std::string>& args);

// The stat column of a leader STAT as the Leader Menu offers it: a name
// ("hits", "hr", "era", ...) or the menu key ("1" to "9", "A", "B"). A
// pitching list takes its own menu's keys and names; SOs and BBs are the
// batter's unless the pitching list is asked for. -1 when not offered.
int leader_column(const std::string& stat, bool pitching, bool* implies_pitching);

extern const char kToolUsageText[];

}  // namespace dugout
