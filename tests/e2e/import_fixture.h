// Helpers of dugout-import's end-to-end tests: the real binary run as a
// child process (report_tool_fixture's runner), CSV input built from
// rows, and the league's bytes for proving that a refused import changed
// nothing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/report_tool_fixture.h"

namespace dugout {
namespace import_test {

using report_tool::Run;

// Next to the interactive program, like dugout-report.
inline std::string binary() {
  return (std::filesystem::path(DUGOUT_BINARY).parent_path() / "dugout-import").string();
}

// dugout-import with `args` in the working directory, `input` on its standard input.
inline Run import(const std::vector<std::string>& args, const std::string& input = "") {
  std::vector<std::string> argv = {binary()};
  argv.insert(argv.end(), args.begin(), args.end());
  return report_tool::run_program(argv, input);
}

inline const char kHeader[] = "DATE,TEAM,NAME,POS,H,AB,RBI,HR,SO,BB,2B,3B,R,SF,ER,IPOUTS,PSO,PBB\n";

// A line of the export's columns: date, team, name, position, then the 14 counts.
inline std::string line(const std::string& date, const std::string& team, const std::string& name,
                        const std::string& position, const std::vector<int>& counts = {}) {
  std::string text = date + "," + team + "," + name + "," + position;
  for (std::size_t c = 0; c < 14; ++c) text += "," + std::to_string(c < counts.size() ? counts[c] : 0);
  return text + "\n";
}

// Every file of a folder and its bytes.
inline std::map<std::string, std::string> league_bytes(const std::string& folder) {
  return report_tool::folder_bytes(folder);
}

}  // namespace import_test
}  // namespace dugout
