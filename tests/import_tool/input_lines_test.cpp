// An input read in parts by several threads against the same input read
// in one run from its start: the plan (teams, games, players, the games of
// the game ids), the problems and the warnings must be the same, with the
// parts so small that every kind of line, broken record and quoted line
// break falls on a part's end somewhere.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/thread_pool.h"
#include "import_tool/input_lines.h"

namespace dugout {
namespace {

// DUGOUT_THREADS for the test's length.
class Threads {
 public:
  // The old value is copied before setenv, which may make the pointer from getenv invalid.
  explicit Threads(const char* count) {
    if (const char* before = std::getenv(kThreadsVariable)) before_ = before;
    ::setenv(kThreadsVariable, count, 1);
  }
  ~Threads() {
    if (before_.empty()) ::unsetenv(kThreadsVariable);
    else ::setenv(kThreadsVariable, before_.c_str(), 1);
  }

 private:
  // The value to put back; empty means that the variable is removed again.
  std::string before_;
};

// All that reading `bytes` gives, as text: the problems and warnings as
// told, then the plan, with `skipped` bytes before the input in its file
// and the descriptor at its start.
std::string read_all(const std::string& bytes, const char* threads, std::size_t part_size, std::size_t skipped = 0) {
  // Made before the reading and kept to the end of the function, so the thread count holds for the
  // whole of read_input.
  const Threads limit(threads);
  // A file in memory can be written and sought like one on disk, and is gone once its descriptor
  // is closed.
  const int fd = ::memfd_create("lines", MFD_CLOEXEC);
  // If reading began at offset 0 instead of at the descriptor's position, the 'x' bytes would
  // become part of the header and change the result.
  const std::string file = std::string(skipped, 'x') + bytes;
  // Writing leaves the descriptor at the end of the file, which is why it is moved back to the
  // input's first byte before the reading.
  EXPECT_EQ(::write(fd, file.data(), file.size()), static_cast<ssize_t>(file.size()));
  ::lseek(fd, static_cast<off_t>(skipped), SEEK_SET);
  ImportPlan plan;
  plan.sources = {"in.csv"};
  ProblemList problems(plan), warnings(plan, "warning: ");
  ProgressLine progress(-1, false);
  read_input(fd, 0, plan, problems, warnings, progress, part_size);
  ::close(fd);
  std::string text = problems.text() + warnings.text() + std::to_string(plan.lines) + " lines\n";
  for (std::size_t t = 0; t < plan.teams.size(); ++t) {
    TeamPlan& team = plan.teams[t];
    text += "team " + team.name + " from " + std::to_string(team.first.line) + ": " + std::to_string(team.lines) + "\n";
    // Teams past the first kSlots appear with their summary line only; their games and players are
    // not asked for.
    if (t >= static_cast<std::size_t>(kSlots)) continue;
    plan.name_team(t);
    // The outer index runs alongside team.games: players[g] are the players of team.games[g].
    const TeamGames players = plan.players_of(t);
    for (std::size_t g = 0; g < team.games.size(); ++g) {
      const GamePlan& game = team.games[g];
      text += " game " + game.date + " from " + std::to_string(game.first.line) + ": " + std::to_string(game.lines) +
              (game.has_game_id ? " by id" : "") + " " + game.other_text + "\n";
      for (const PlayerGame& player : players[g]) {
        // A player's name and position are held as indexes into the team's own tables, so the
        // texts are written out here. Two plans that number them differently but mean the same
        // still compare equal.
        text += "  " + team.names[player.name] + " " + team.positions[player.position] + " from " +
                std::to_string(player.first.line);
        for (const std::uint64_t count : player.counts) text += " " + std::to_string(count);
        text += "\n";
      }
    }
  }
  for (const IdGame& game : plan.id_games.games)
    text += "id " + game.id + " " + game.date + " " + game.teams[0] + " " + std::to_string(game.runs[0]) + " " +
            game.teams[1] + " " + std::to_string(game.runs[1]) + (game.refused ? " refused" : "") + "\n";
  for (const IdProblem& problem : plan.id_games.problems)
    text += "id problem " + std::to_string(problem.line) + ": " + problem.what + "\n";
  return text;
}

// Ten columns, so a row of empty fields is nine commas, and the eleventh field of the Koenig line
// below is one too many.
constexpr char kHeader[] = "DATE,TEAM,NAME,POS,H,AB,R,IP,GAME_ID,HOME\n";

// Lines of two teams and four games, each of a few players.
std::string game_lines() {
  std::string lines;
  const char* players[] = {"Ruth", "Gehrig", "Lazzeri", "Combs"};
  const char* others[] = {"Foxx", "Cochrane", "Simmons"};
  // A day is 8 lines: four Yankees with one run each, three Athletics with none, and Grove. Four
  // days make 32 lines, and each game ends 4 to 0.
  for (int day = 1; day <= 4; ++day) {
    const std::string date = "4/" + std::to_string(day) + "/27";
    const std::string id = "G" + std::to_string(day);
    for (const char* name : players)
      lines += date + ",Yankees," + name + ",rf,1,4,1,," + id + ",1\n";
    for (const char* name : others) lines += date + ",Athletics," + name + ",c,0,3,0,," + id + ",0\n";
    // Grove has an empty position and zero hitting counts; his 8.2 innings are 8 * 3 + 2 = 26
    // outs.
    lines += date + ",Athletics,Grove,,0,0,0,8.2," + id + ",0\n";
  }
  return lines;
}

// One input to be read both ways; no expected result is stored, as the run with one thread
// supplies it.
struct Case {
  const char* what;
  std::string lines;  // after the header
};

std::vector<Case> cases() {
  const std::string lines = game_lines();
  // The first line of the third day, with 16 good lines before it and 16 after. Text put in here
  // shows whether a broken record disturbs the lines around it.
  const std::size_t middle = lines.find("4/3/27");
  auto with = [&](const std::string& inserted) { return lines.substr(0, middle) + inserted + lines.substr(middle); };
  // The last two inputs do not use `with`, because what they test is the end of the input: a last
  // line without its line ending, and a quoted field still open.
  return {
      {"plain lines", lines},
      {"a count that is no number and a line of too many fields",
       with("4/3/27,Yankees,Meusel,lf,x,4,0,,G3,1\n4/3/27,Yankees,Koenig,ss,1,4,0,,G3,1,9\n")},
      {"a quoted field over three lines",
       with("4/3/27,\"Yan\nkees\n\",Dugan,3b,0,1,0,,G3,1\n")},
      {"a quoted name with a doubled quote, blanks and CR LF",
       with("4/3/27, Yankees ,\"Dug\"\"an\",3b,0,1,0,,G3,1\r\n")},
      {"a quote never closed", with("4/3/27,Yankees,\"Dugan,3b,0,1,0,,G3,1\n")},
      {"a quote inside a field and text after a closing quote",
       with("4/3/27,Yank\"ees,Dugan,3b,0,1,0,,G3,1\n4/3/27,\"Yankees\"x,Dugan,3b,0,1,0,,G3,1\n")},
      {"the mark of an empty row, then lines without a name",
       with("4/3/27,Yankees,*,rf,0,1,0,,G3,1\n4/3/27,Yankees,,rf,0,1,0,,G3,1\n4/3/27,Yankees,,rf,0,1,0,,G3,1\n")},
      {"empty lines and a row of empty fields", with("\n\n,,,,,,,,,\n\r\n")},
      {"a record past the limit", with(std::string(70000, 'a') + "\n")},
      {"another text of a day, a third team of a game, a home of both",
       with("04/03/27,Yankees,Dugan,3b,0,1,0,,G3,1\n4/3/27,Senators,Rice,rf,0,1,0,,G3,0\n"
            "4/2/27,Athletics,Foxx,c,0,1,0,,G2,1\n")},
      {"no line ending after the last", lines + "4/5/27,Yankees,Ruth,rf,1,4,1,,G5,1"},
      {"the input ending inside quotes", lines + "4/5/27,\"Yankees"},
  };
}

TEST(InputLines, ReadInPartsByThreadsAsInOneRun) {
  for (const Case& c : cases()) {
    const std::string input = kHeader + c.lines;
    // One thread gives the text that the reads with four threads must match. Problems, warnings
    // and first line numbers are in it too, so a line counted twice or a problem told out of order
    // fails the comparison.
    const std::string one_run = read_all(input, "1", 1);
    // With 1 byte a part ends after every byte, and 5 bytes are less than a date. A line of Ruth's
    // is 35 bytes with its line ending, so 64 cut it at shifting places and 300 hold several whole
    // lines.
    for (const std::size_t part_size : {std::size_t{1}, std::size_t{5}, std::size_t{64}, std::size_t{300},
                                        kInputPartSize})
      EXPECT_EQ(read_all(input, "4", part_size), one_run) << c.what << ", parts of " << part_size << " bytes";
  }
}

TEST(InputLines, ReadFromWhereTheDescriptorStands) {
  const std::string input = kHeader + game_lines();
  // The 1000 bytes in front must leave no trace, neither in the fields nor in the line numbers.
  EXPECT_EQ(read_all(input, "4", 16, 1000), read_all(input, "1", 16));
}

TEST(InputLines, ThePlanGivesEveryLine) {
  const std::string read = read_all(kHeader + game_lines(), "4", 64);
  EXPECT_NE(read.find("32 lines\n"), std::string::npos) << read;
  EXPECT_NE(read.find("  RUTH RF from 2 1 4 0 0 0 0 0 0 1 0 0 0 0 0\n"), std::string::npos) << read;
  EXPECT_NE(read.find("  GROVE P from 9 0 0 0 0 0 0 0 0 0 0 0 26 0 0\n"), std::string::npos) << read;
  // The runs are added up from the players' lines: four Yankees with one each, no Athletic with
  // any.
  EXPECT_NE(read.find("id G4 4/4/27 YANKEES 4 ATHLETICS 0\n"), std::string::npos) << read;
}

}  // namespace
}  // namespace dugout
