/*
 * Reads the season CSV into teams, games and player lines, and turns them into league files.
 * load_season groups the lines by team code and game id; page_values maps one line's counts to a
 * row's stats; team_records builds one record a game from those rows. write_league puts the
 * results on disk, using a team's place in the vector as its slot.
 */
#include "support/season_data.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace dugout {

namespace season_data {

namespace {

constexpr std::size_t kFields = 21;
constexpr std::size_t kDateField = 0, kCodeField = 1, kTeamNameField = 2, kNameField = 4, kPosField = 5;
// The 14 counts fill fields 6 to 19, between the position and the game id.
constexpr std::size_t kFirstCount = 6, kGameIdField = 20;

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(field);
  // getline yields no field after a final comma: "a,b," gives two in the loop and the empty third
  // here. Without it, a line with an empty last field would fail the field count.
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

float quotient(double a, double b) { return static_cast<float>(a / b); }

}  // namespace

std::string games_csv_path() { return std::string(DUGOUT_SEASON_DIR) + "/games.csv"; }

std::vector<Team> load_season(const std::string& csv_path) {
  std::ifstream in(csv_path);
  if (!in) throw std::runtime_error("cannot read " + csv_path);
  std::string line;
  std::getline(in, line);  // header

  // The map keeps the codes sorted, which gives the returned vector its order.
  std::map<std::string, Team> teams;
  std::map<std::string, std::map<std::string, std::size_t>> game_of;  // team -> game id -> index
  std::map<std::string, std::set<std::string>> dates;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> f = split(line);
    if (f.size() != kFields) throw std::runtime_error("bad line in " + csv_path + ": " + line);
    Team& team = teams[f[kCodeField]];
    team.code = f[kCodeField];
    team.name = f[kTeamNameField];
    // games.size() is the index a new game is about to get; a known id keeps its old one, so a
    // game's lines need not be adjacent. An index stays valid when the vector grows, where a
    // pointer would not.
    auto [it, added] = game_of[team.code].try_emplace(f[kGameIdField], team.games.size());
    if (added) {
      TeamGame game;
      game.date = f[kDateField];
      if (f[kGameIdField].back() == '2') game.date += "-2";
      // Dates must differ within a team: "9/13/93" and "9/13/93-2" pass, while a second plain
      // "9/13/93" under another game id throws.
      if (!dates[team.code].insert(game.date).second)
        throw std::runtime_error("two games of " + team.code + " on " + game.date);
      team.games.push_back(std::move(game));
    }
    GameLine game_line;
    game_line.name = f[kNameField];
    game_line.position = f[kPosField];
    // std::stol throws std::invalid_argument on an empty count.
    for (int c = 0; c < kCsvCounts; ++c) game_line.counts[c] = std::stol(f[kFirstCount + static_cast<std::size_t>(c)]);
    team.games[it->second].lines.push_back(std::move(game_line));
  }

  std::vector<Team> out;
  for (auto& [code, team] : teams) out.push_back(std::move(team));
  return out;
}

std::array<float, 16> page_values(const GameLine& line) {
  std::array<float, 16> v{};
  // The first ten counts keep their index. Column 10 is left for AVE, so the later counts move up
  // by one.
  for (int c = 0; c < 10; ++c) v[c] = static_cast<float>(line.counts[c]);                 // H .. SF
  v[11] = static_cast<float>(line.counts[10]);                                             // ER
  // The division is between integers: 20 outs give 6 innings, and 2 outs give 0.
  v[12] = static_cast<float>(line.counts[kIpOutsCount] / 3);                               // whole innings
  v[13] = static_cast<float>(line.counts[12]);                                             // PSO
  v[14] = static_cast<float>(line.counts[13]);                                             // PBB
  if (v[1] != 0.0f) v[10] = quotient(static_cast<double>(v[0]), static_cast<double>(v[1]));
  // Uses the rounded innings: 3 earned runs in 20 outs give 3 * 9 / 6 = 4.5. With under 3 outs the
  // ERA stays 0, whatever the runs.
  if (v[12] != 0.0f) v[15] = quotient(static_cast<double>(v[11]) * 9.0, static_cast<double>(v[12]));
  return v;
}

std::vector<league_files::Record> team_records(const Team& team) {
  std::vector<league_files::Record> records;
  for (const TeamGame& game : team.games) {
    std::vector<league_files::Row> rows;
    for (const GameLine& line : game.lines) {
      const auto v = page_values(line);
      rows.push_back(league_files::player(line.name, line.position, std::vector<float>(v.begin(), v.end())));
    }
    records.push_back(league_files::make_record(game.date, rows));
  }
  return records;
}

void write_league(const std::vector<Team>& teams) {
  std::vector<std::string> names;
  // The same slot numbers the team's file and its place in the index, so both must follow one
  // order.
  for (std::size_t slot = 0; slot < teams.size(); ++slot) {
    names.push_back(teams[slot].name);
    league_files::write_team_file(league_files::team_file_name(static_cast<int>(slot)), team_records(teams[slot]));
  }
  league_files::write_index("index.sta", names);
}

}  // namespace season_data

}  // namespace dugout
