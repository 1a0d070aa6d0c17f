// Writes a league folder for the whole-process benchmark (bench/whole_process.py)
// with the tests' own writer of the league's files:
//   make_league FOLDER TEAMS GAMES   TEAMS teams of GAMES games each, every
//                                    game a line-up of 12 to 20 players of a
//                                    40-man roster in a new order each game;
//   make_league FOLDER season CSV    the real season of CSV (games.csv of
//                                    data/1993-nl), one team a slot.
// The folder is made when missing; its league files are replaced.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/league_files.h"
#include "support/season_data.h"

namespace lf = dugout::league_files;
namespace season_data = dugout::season_data;

namespace {

constexpr int kRoster = 40;
constexpr int kFewestPlayers = 12;
constexpr int kMostPlayers = 20;

std::string game_date(int game) {
  return std::to_string(game / 28 % 12 + 1) + "/" + std::to_string(game % 28 + 1) + "/" +
         std::to_string(93 + game / 336);
}

// A hitter's or a pitcher's line as the entry forms would leave it:
// counts, then AVE and ERA worked out from them.
lf::Row game_line(const std::string& player, bool pitcher, std::mt19937& random) {
  auto below = [&random](int n) { return static_cast<float>(random() % static_cast<unsigned>(n)); };
  std::vector<float> v(16, 0.0f);
  v[1] = below(6);                                    // at bats
  v[0] = below(static_cast<int>(v[1]) + 1);           // hits
  v[2] = below(3), v[3] = below(2), v[4] = below(3);  // RBIs, HRs, SOs
  v[5] = below(3), v[6] = below(2), v[7] = below(2), v[8] = below(3), v[9] = below(2);
  if (v[1] != 0) v[10] = static_cast<float>(static_cast<double>(v[0]) / static_cast<double>(v[1]));
  if (pitcher) {
    v[11] = below(5), v[12] = below(9) + 1, v[13] = below(8), v[14] = below(5);
    v[15] = static_cast<float>(static_cast<double>(v[11]) * 9.0 / static_cast<double>(v[12]));
  }
  return lf::player(player, pitcher ? "P" : "SS", v);
}

void write_synthetic(int teams, int games) {
  std::vector<std::string> names;
  for (int t = 0; t < teams; ++t) {
    names.push_back("TEAM" + std::to_string(t));
    std::mt19937 random(static_cast<std::uint32_t>(1993 + t));
    std::vector<int> roster(kRoster);
    for (int p = 0; p < kRoster; ++p) roster[p] = p;
    std::vector<lf::Record> records;
    records.reserve(static_cast<std::size_t>(games));
    for (int g = 0; g < games; ++g) {
      std::shuffle(roster.begin(), roster.end(), random);
      const int players = kFewestPlayers + static_cast<int>(random() % (kMostPlayers - kFewestPlayers + 1));
      std::vector<lf::Row> rows;
      for (int r = 0; r < players; ++r) {
        const int player = roster[r];
        rows.push_back(game_line("T" + std::to_string(t) + "P" + std::to_string(player), player % 4 == 0, random));
      }
      records.push_back(lf::make_record(game_date(g), rows));
    }
    lf::write_team_file(lf::team_file_name(t), records);
  }
  lf::write_index("index.sta", names);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_league FOLDER TEAMS GAMES | make_league FOLDER season GAMES_CSV\n");
    return 2;
  }
  try {
    // The season's file is named from where the command was started.
    const std::string csv = std::filesystem::absolute(argv[3]).string();
    std::filesystem::create_directories(argv[1]);
    std::filesystem::current_path(argv[1]);
    for (int slot = 0; slot < lf::kTeamSlots; ++slot) std::filesystem::remove(lf::team_file_name(slot));
    if (std::string(argv[2]) == "season")
      season_data::write_league(season_data::load_season(csv));
    else
      write_synthetic(std::stoi(argv[2]), std::stoi(argv[3]));
    std::FILE* working_copy = std::fopen("tempd.sta", "wb");
    if (!working_copy || std::fclose(working_copy) != 0) throw std::runtime_error("cannot write tempd.sta");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_league: %s\n", error.what());
    return 1;
  }
  return 0;
}
