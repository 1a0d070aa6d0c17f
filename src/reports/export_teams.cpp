/*
 * Turns team lines and check findings into finished strings, each function building its whole
 * result in memory. The team functions keep the order of the list they are given and still return
 * a complete document when it is empty. The text form of a check draws its counts from
 * check_damage, while the JSON form sorts findings by their own damage flag and takes no strict
 * setting.
 */
#include "reports/export_teams.h"

#include <cstdio>

#include "base/cp437.h"
#include "reports/export_csv.h"
#include "reports/export_json.h"

namespace dugout {

std::string teams_text(const std::vector<TeamLine>& teams) {
  std::string out = "Slot Team       File        Games\n";
  for (const TeamLine& team : teams) {
    char line[96];
    // The padding counts stored bytes, one to a column, and display_text converts the finished
    // line afterwards; converted first, a character that grew to several bytes would upset the
    // columns. The widths are minimums, so a longer name pushes the rest right.
    std::snprintf(line, sizeof line, "%4d %-10s %-10s %6zu", team.slot, team.name.c_str(), team.file.c_str(), team.games);
    out += display_text(line);
    if (team.stray_bytes > 0) out += "  and " + std::to_string(team.stray_bytes) + " bytes that are not a whole game";
    out += '\n';
  }
  if (teams.empty()) out += "(no teams)\n";
  return out;
}

std::string teams_csv(const std::vector<TeamLine>& teams) {
  std::string out = csv_record({"Slot", "Team", "File", "Games", "Stray bytes"});
  for (const TeamLine& team : teams)
    out += csv_record({std::to_string(team.slot), csv_text(team.name), team.file, std::to_string(team.games),
                       std::to_string(team.stray_bytes)});
  return out;
}

std::string teams_json(const std::vector<TeamLine>& teams) {
  std::string out = "{\"report\": \"teams\",\n \"teams\": [";
  for (std::size_t i = 0; i < teams.size(); ++i) {
    const TeamLine& team = teams[i];
    out += i ? ",\n  " : "\n  ";
    out += "{\"slot\": " + std::to_string(team.slot) + ", \"name\": " + json_string(team.name) +
           ", \"file\": " + json_string(team.file) + ", \"games\": " + std::to_string(team.games) +
           ", \"stray_bytes\": " + std::to_string(team.stray_bytes) + "}";
  }
  out += teams.empty() ? "]" : "\n ]";
  return out + "}\n";
}

std::size_t check_damage(const std::vector<Finding>& findings, bool strict) {
  std::size_t damage = 0;
  for (const Finding& finding : findings)
    if (finding.damage || strict) ++damage;
  return damage;
}

std::string check_text(const std::vector<Finding>& findings, bool strict) {
  std::string out;
  for (const Finding& finding : findings)
    out += display_text(finding.file + ": " + (finding.damage ? "" : "warning: ") + finding.problem) + "\n";
  const std::size_t damage = check_damage(findings, strict);
  // Counted with strict off, so the warnings come out the same in both modes. For 2 damage
  // findings and 3 warnings the summary is "2 problems found. 3 warnings.", and with strict "5
  // problems found. (--strict counts 3 warnings as damage.)".
  const std::size_t warnings = findings.size() - check_damage(findings, false);
  auto counted = [](std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  if (damage == 0) out += "No damage found.";
  else out += counted(damage, "problem", "problems") + " found.";
  if (warnings > 0)
    out += strict ? " (--strict counts " + counted(warnings, "warning", "warnings") + " as damage.)"
                  : " " + counted(warnings, "warning", "warnings") + ".";
  return out + "\n";
}

std::string check_json(const std::vector<Finding>& findings) {
  std::string damage, warnings;
  for (const Finding& finding : findings) {
    // An empty string means that no finding has gone in yet: it decides the leading comma here and
    // the closing bracket below.
    std::string& list = finding.damage ? damage : warnings;
    list += (list.empty() ? "\n  " : ",\n  ") + std::string("{\"file\": ") + json_string(finding.file) +
            ", \"problem\": " + json_string(finding.problem) + "}";
  }
  return "{\"report\": \"check\",\n \"damage\": [" + damage + (damage.empty() ? "]" : "\n ]") + ",\n \"warnings\": [" +
         warnings + (warnings.empty() ? "]" : "\n ]") + "}\n";
}

}  // namespace dugout
