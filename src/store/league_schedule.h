// The league's games: which two teams met on a date, in which order, how
// it ended. The team files know only each team's own lines of a date, so
// the games live in a file of our own beside them, "games.txt", a plain
// text that a person can read (its layout is in the README). A folder
// without it is a league without a schedule; the program's own files never
// change for it. The file is written only by the tools, whole, in one
// rename, under the folder lock.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dugout {

inline constexpr char kGamesFile[] = "games.txt";
inline constexpr char kCantWriteGamesFile[] = "Can't write games file.\n";

enum class GameStatus { kScheduled, kPlayed, kPostponed, kCancelled, kForfeit };

// "scheduled", "played", "postponed", "cancelled", "forfeit".
const char* status_name(GameStatus status);
// The status of a name in any case; false for none.
bool status_of_name(std::string_view text, GameStatus& status);

struct GameScore {
  int away = 0;
  int home = 0;
  bool operator==(const GameScore&) const = default;
};

struct LeagueGame {
  std::string date;  // as the team files hold it
  int number = 1;    // 1, or 2 for the second game of a doubleheader
  std::string away;  // team names as the index holds them
  std::string home;
  GameStatus status = GameStatus::kScheduled;
  std::optional<GameScore> score;  // typed, or summed from the lines of a game of two on one date
  std::string id;                  // the game id of the lines it was imported from, if any
  bool operator==(const LeagueGame&) const = default;
};

// A team's group (its division), for the standings.
struct TeamGroup {
  std::string team;
  std::string group;
  bool operator==(const TeamGroup&) const = default;
};

struct LeagueSchedule {
  std::vector<TeamGroup> groups;
  std::vector<LeagueGame> games;  // in the order they were first given
  bool operator==(const LeagueSchedule&) const = default;
};

// Runs a score field holds: whole numbers from 0 to this.
inline constexpr int kMostRuns = 999;

// Puts the games in the order the file keeps them: by calendar day, then
// visitor, home team and game of the day (the two of a doubleheader one
// after the other), where every date reads as a day (the order as given
// otherwise), so that the same games make the same file whatever order
// they came in.
void sort_games(LeagueSchedule& schedule);

// A game's runs as the file and the schedule's CSV give them: 0 to 999.
bool read_runs(std::string_view text, int& runs);

// The text of the file.
std::string schedule_text(const LeagueSchedule& schedule);

// Reads the text of the file; each line that is not as schedule_text
// writes it is one problem ("line 3: ...").
bool parse_schedule(std::string_view text, LeagueSchedule& schedule, std::vector<std::string>& problems);

// What the games say against each other, each with the place of its game
// (or, for a group, the games' count plus its place among the groups): a
// team against itself, a team in two games at once (one date and number),
// one game id on two games, a team in two groups. Names are the stored bytes.
struct ScheduleConflict {
  std::size_t game;
  std::string what;
};
std::vector<ScheduleConflict> schedule_conflicts(const LeagueSchedule& schedule);

// The league's games from the working directory's "games.txt"; nullopt
// when there is none. Throws LeagueReadError for a file that cannot be
// read or is not as this program writes it.
std::optional<LeagueSchedule> read_schedule();

// Replaces "games.txt" in one step (temporary file, flush, rename, folder
// flush); a failure leaves the old file as it was and ends through fail().
// The caller holds the league lock.
void write_schedule(const LeagueSchedule& schedule);

}  // namespace dugout
