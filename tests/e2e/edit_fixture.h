// Helpers of dugout-edit's end-to-end tests: the real binary run as a
// child process (report_tool_fixture's runner), and a league as the tests'
// own reader sees it, team by team in slot order, to compare with the
// league an edit must leave.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "e2e/report_tool_fixture.h"

namespace dugout {
namespace edit_test {

using report_tool::Run;
namespace lf = league_files;

inline std::string binary() {
  return (std::filesystem::path(DUGOUT_BINARY).parent_path() / "dugout-edit").string();
}

// dugout-edit with `args`.
inline Run edit(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {binary()};
  argv.insert(argv.end(), args.begin(), args.end());
  return report_tool::run_program(argv);
}

// The teams of the index in slot order, each with the records of its file.
using League = std::vector<std::pair<std::string, std::vector<lf::Record>>>;

inline void write_league(const std::string& folder, const League& league) {
  std::vector<std::string> teams;
  for (std::size_t slot = 0; slot < league.size(); ++slot) {
    teams.push_back(league[slot].first);
    lf::write_team_file(folder + "/" + lf::team_file_name(static_cast<int>(slot)), league[slot].second);
  }
  lf::write_index(folder + "/index.sta", teams);
}

inline League read_league(const std::string& folder) {
  League league;
  const std::vector<std::string> index = lf::parse_index(read_file(folder + "/index.sta"));
  for (int slot = 0; slot < lf::kTeamSlots && !index[slot].empty(); ++slot)
    league.push_back({index[slot], lf::read_team_file(folder + "/" + lf::team_file_name(slot))});
  return league;
}

// "" when the two leagues hold the same teams in the same slots with the
// same records (texts and values bit for bit), else the first difference.
inline std::string league_difference(const League& got, const League& want) {
  if (got.size() != want.size()) return std::to_string(got.size()) + " teams, not " + std::to_string(want.size());
  for (std::size_t slot = 0; slot < got.size(); ++slot) {
    const std::string at = "slot " + std::to_string(slot) + " ";
    if (got[slot].first != want[slot].first) return at + "is " + got[slot].first + ", not " + want[slot].first;
    const auto& a = got[slot].second;
    const auto& b = want[slot].second;
    if (a.size() != b.size())
      return at + "has " + std::to_string(a.size()) + " games, not " + std::to_string(b.size());
    for (std::size_t g = 0; g < a.size(); ++g)
      if (!lf::same_record(a[g], b[g])) return at + "game " + std::to_string(g) + " (" + a[g].date + ") differs";
  }
  return "";
}

// "" when the folders hold the same files with the same bytes, else the
// names of the files that differ (bytes of a league are no message).
inline std::string folder_difference(const std::map<std::string, std::string>& got,
                                     const std::map<std::string, std::string>& want) {
  std::string names;
  for (const auto& [file, bytes] : got) {
    const auto other = want.find(file);
    if (other == want.end()) names += " " + file + " (new)";
    else if (other->second != bytes) names += " " + file + " (changed)";
  }
  for (const auto& [file, bytes] : want)
    if (!got.count(file)) names += " " + file + " (gone)";
  return names;
}

}  // namespace edit_test
}  // namespace dugout
