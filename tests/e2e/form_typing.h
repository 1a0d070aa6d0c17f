// Leagues made as users make them, for the round-trip tests: keys that type
// game lines through the Update Menu of the real program, and random
// leagues as the CSV an import reads.
#pragma once

#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace dugout {
namespace import_test {

// Keys that type game lines through the Update Menu, keeping track of what
// the program will ask: a new team, the old-data question, a player
// already in the game.
class FormTyping {
 public:
  FormTyping() : keys_("x1\n") {}  // past the title page, into the Update Menu
  void team_and_date(const std::string& team, const std::string& month, const std::string& day, const std::string& year) {
    date_ = month + "/" + day + "/" + year;
    team_ = team;
    keys_ += "1\n" + month + "\n" + day + "\n" + year + "\n" + team + "\n";
    if (teams_.insert(team).second) keys_ += "y\n";
    old_data_due_ = games_.count(game()) > 0;
  }
  void hitter(const std::string& player, const std::string& position, const std::vector<int>& counts) {
    keys_ += "2\n";
    start_line(player);
    if (players_[game()].insert(player).second) keys_ += position + "\n";
    for (int c = 0; c < 10; ++c) keys_ += std::to_string(c < static_cast<int>(counts.size()) ? counts[c] : 0) + "\n";
    keys_ += "y\n";
  }
  void pitcher(const std::string& player, int er, int ip, int so, int bb) {
    keys_ += "3\n";
    start_line(player);
    players_[game()].insert(player);
    keys_ += std::to_string(er) + "\n" + std::to_string(ip) + "\n" + std::to_string(so) + "\n" + std::to_string(bb) + "\ny\n";
  }
  const std::string& keys() const { return keys_; }

 private:
  std::string game() const { return team_ + " " + date_; }
  void start_line(const std::string& player) {
    if (old_data_due_) keys_ += "y\n";
    old_data_due_ = false;
    games_.insert(game());
    keys_ += player + "\n";
    if (players_[game()].count(player)) keys_ += "y\n";  // already in the game: update
  }
  std::string keys_, team_, date_;
  bool old_data_due_ = false;
  std::set<std::string> teams_, games_;
  std::map<std::string, std::set<std::string>> players_;
};

// A random league as CSV: up to 20 teams with names the code page has,
// dates as people type them, up to 48 players a game with a line or two
// each, counts up to 9999 and innings in thirds.
inline std::string random_league(std::mt19937& random) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* letters[] = {"A", "B", "K", "Z", "\xC3\x91", "\xC3\xA9", "'", ".", " ", ",", "\"", "-", "1"};
  auto name = [&](int most) {
    std::string text;
    const int length = 1 + pick(most);
    for (int i = 0; i < length; ++i) text += letters[pick(13)];
    return text == "*" ? std::string("X") : text;
  };
  auto field = [](const std::string& text) {
    if (text.find_first_of(",\"") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  };
  auto count = [&]() { return pick(4) == 0 ? pick(10000) : pick(6); };
  std::string csv = "NAME,DATE,TEAM,POS,H,AB,RBI,HR,SO,BB,2B,3B,R,SF,ER,IPOUTS,PSO,PBB\r\n";
  const int teams = 1 + pick(20);
  std::set<std::string> team_names;
  for (int t = 0; t < teams; ++t) {
    // Blanks at either end of a field are dropped: a name is drawn without them.
    auto trimmed = [](std::string text) {
      text.erase(0, text.find_first_not_of(' '));
      text.erase(text.find_last_not_of(' ') + 1);
      return text.empty() ? std::string("T") : text;
    };
    std::string team = trimmed(name(9));
    while (!team_names.insert(team).second) team = trimmed(name(9));
    const int games = 1 + pick(6);
    // A day drawn twice (5/7/93 and 5/07/93 are one day, and so one game)
    // would be one game of up to 96 players.
    std::set<std::tuple<int, int, int>> days;
    for (int g = 0; g < games; ++g) {
      std::string date;
      int month, day, year;
      do {
        month = 1 + pick(12), day = 1 + pick(9), year = pick(100);
        date = std::to_string(month) + "/" + (pick(2) ? "0" : "") + std::to_string(day) + "/" + std::to_string(year);
      } while (!days.insert({month, day, year}).second);
      std::vector<std::string> players;
      const int count_of_players = 1 + pick(48);
      for (int p = 0; p < count_of_players; ++p) players.push_back(name(7) + std::to_string(p));
      for (std::size_t p = 0; p < players.size(); ++p) {
        for (int lines = 1 + (pick(5) == 0); lines > 0; --lines) {
          const bool pitching_only = pick(4) == 0;
          // A position of blanks alone would be no position at all.
          std::string position = name(2);
          if (position.find_first_not_of(' ') == std::string::npos) position = "X";
          std::string row = field(players[p]) + "," + date + "," + field(team) + "," +
                            (pitching_only ? std::string() : field(position));
          for (int c = 0; c < 14; ++c) row += "," + std::to_string(pitching_only && c < 10 ? 0 : c >= 10 && pick(2) ? 0 : count());
          csv += row + "\r\n";
        }
      }
    }
  }
  return csv;
}

}  // namespace import_test
}  // namespace dugout
