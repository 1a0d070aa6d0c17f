// Writes the real season (the season folder's games.csv) as a league into
// the folder given, for benchmarks and for trying the programs by hand:
//   season-league FOLDER [GAMES_CSV]
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>

#include "support/scratch_dir.h"
#include "support/season_data.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: season-league FOLDER [GAMES_CSV]\n");
    return 2;
  }
  try {
    const std::string csv =
        argc == 3 ? std::filesystem::absolute(argv[2]).string() : dugout::season_data::games_csv_path();
    const auto teams = dugout::season_data::load_season(csv);
    std::filesystem::create_directories(argv[1]);
    if (::chdir(argv[1]) != 0) throw std::runtime_error(std::string("cannot enter ") + argv[1]);
    dugout::season_data::write_league(teams);
    dugout::write_file("tempd.sta", "");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "season-league: %s\n", error.what());
    return 1;
  }
  return 0;
}
