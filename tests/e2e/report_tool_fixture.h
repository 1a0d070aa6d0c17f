// Helpers of the report tool's end-to-end tests: the real dugout-report run
// as a child process with its output captured, a small league written by
// the tests' own writer, Debian's CSV reader and JSON parser run on the
// output, the rows of a site's leader board, and the bytes of a folder for
// proving that nothing changed.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/external_program.h"
#include "support/league_files.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace report_tool {

// Next to the interactive program: both go to the top of the build folder.
inline std::string binary() {
  return (std::filesystem::path(DUGOUT_BINARY).parent_path() / "dugout-report").string();
}

using Run = ChildResult;

// Runs `argv` (argv[0] is the program) with `input` on its standard input.
inline Run run_program(const std::vector<std::string>& argv, const std::string& input = "",
                       std::chrono::seconds limit = std::chrono::seconds(120)) {
  return run_child(argv, input, limit);
}

// dugout-report with `args`, in the working directory.
inline Run report(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {binary()};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv);
}

// The records of python3's csv module, read from `csv`.
inline std::vector<std::vector<std::string>> python_csv(const std::string& csv) {
  // Fields come back joined by the unit separator, records by the record
  // separator: neither can be in a report.
  const Run run = run_program(
      {program_on_path("python3"), "-c",
       "import csv, io, sys\n"
       "data = sys.stdin.buffer.read().decode('utf-8')\n"
       "rows = list(csv.reader(io.StringIO(data, newline=''), strict=True))\n"
       "sys.stdout.write('\\x1e'.join('\\x1f'.join(r) for r in rows))\n"},
      csv);
  if (run.status != 0) throw std::runtime_error("python3 csv failed: " + run.err);
  std::vector<std::vector<std::string>> rows;
  if (run.out.empty()) return rows;
  std::vector<std::string> row;
  std::string field;
  for (char c : run.out) {
    if (c == '\x1f') {
      row.push_back(field);
      field.clear();
    } else if (c == '\x1e') {
      row.push_back(field);
      rows.push_back(row);
      row.clear();
      field.clear();
    } else {
      field += c;
    }
  }
  row.push_back(field);
  rows.push_back(row);
  return rows;
}

// The rows of the board `id` ("board-on_base") of a site's home page, each
// as its name, team and figure ("BONDS GIANTS 0.457"); none without the board.
inline std::vector<std::string> board_rows(const std::string& home, const std::string& id) {
  const std::size_t from = home.find("<h3 id=\"" + id + "\">");
  if (from == std::string::npos) return {};
  const std::string board = home.substr(from, home.find("</section>", from) - from);
  std::vector<std::string> out;
  const std::regex row(">([^<]+)</a></th><td class=\"text\"><a href=\"[^\"]+\">([^<]+)</a></td>.*?"
                       "<span class=\"figure\">([^<]+)</span>");
  for (auto it = std::sregex_iterator(board.begin(), board.end(), row); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str());
  return out;
}

// Where the pages, screenshots and PDFs the tests make are kept for a
// reader: the build folder, next to the programs.
inline std::filesystem::path artefact_folder() {
  const auto folder = std::filesystem::path(DUGOUT_BINARY).parent_path() / "report-tool-artefacts";
  std::filesystem::create_directories(folder);
  return folder;
}

// jq on `json` with `filter`, raw output; status 0 only when the
// document parses.
inline Run jq(const std::string& filter, const std::string& json) {
  return run_program({program_on_path("jq"), "-r", filter}, json);
}

// Every file of the folder (and its bytes), to show that a run changed nothing.
inline std::map<std::string, std::string> folder_bytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = entry.is_regular_file() ? read_file(entry.path().string()) : "<dir>";
  return files;
}

// Columns: H AB RBI HR SO BB 2B 3B RS SF AVE ER IPs SO BB ERA.
inline league_files::Row hitter(const char* player, const char* pos, std::vector<float> counts) {
  counts.resize(10, 0.0f);
  const float ave = counts[1] != 0 ? static_cast<float>(counts[0] / static_cast<double>(counts[1])) : 0.0f;
  counts.push_back(ave);
  return league_files::player(player, pos, counts);
}

inline league_files::Row pitcher(const char* player, const char* pos, float er, float ip, float so, float bb) {
  const float era = ip != 0 ? static_cast<float>(er * 9.0 / ip) : 0.0f;
  return league_files::player(player, pos, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, er, ip, so, bb, era});
}

// A small league in the working directory: BRAVES (two games) and CUBS (one).
inline void write_small_league() {
  using league_files::make_record;
  league_files::write_index("index.sta", {"BRAVES", "CUBS"});
  league_files::write_team_file(
      "team00.sta",
      {make_record("4/5/93", {hitter("GANT", "LF", {2, 4, 1, 0, 1, 0, 1, 0, 1, 0}), pitcher("MADDUX", "P", 2, 6, 5, 1),
                              hitter("NIXON", "CF", {1, 3, 0, 0, 0, 1, 0, 0, 0, 1})}),
       make_record("4/6/93", {hitter("GANT", "LF", {1, 3, 2, 1, 0, 1, 0, 0, 1, 0}),
                              hitter("BLAUSER", "SS", {3, 4, 0, 0, 1, 0, 1, 1, 2, 0}),
                              pitcher("GLAVINE", "P", 0, 3, 2, 0)})});
  league_files::write_team_file(
      "team01.sta", {make_record("4/5/93", {hitter("GRACE", "1B", {2, 5, 1, 0, 0, 0, 0, 0, 1, 0}),
                                            pitcher("MORGAN", "P", 3, 7, 4, 2)})});
  write_file("tempd.sta", "");
}

// A league of `games` games of 16 players for each of two teams.
inline void write_long_league(int games) {
  std::vector<league_files::Record> records;
  for (int g = 0; g < games; ++g) {
    std::vector<league_files::Row> rows;
    for (int p = 0; p < 16; ++p)
      rows.push_back(league_files::player("P" + std::to_string((g + p) % 30), p % 5 ? "LF" : "P",
                                          {1, 4, 0, 0, 1, 0, 0, 0, 1, 0, 0.25f, 1, 3.0f, 2, 1}));
    records.push_back(league_files::make_record(std::to_string(g % 12 + 1) + "/" + std::to_string(g % 28 + 1) + "/93", rows));
  }
  league_files::write_index("index.sta", {"LONG", "LONGER"});
  league_files::write_team_file("team00.sta", records);
  league_files::write_team_file("team01.sta", records);
  write_file("tempd.sta", "");
}

// A test in a scratch folder that holds the small league.
class SmallLeagueTest : public ::testing::Test {
 protected:
  void SetUp() override { write_small_league(); }
  ScratchDir dir_;
};

}  // namespace report_tool

}  // namespace dugout
