// The games file: what it holds comes back as it was, a line not as the
// writer makes it is named, and the games that cannot be are told.
#include "store/league_schedule.h"

#include <gtest/gtest.h>

#include "store/league_reader.h"
#include "support/scratch_dir.h"

namespace dugout {
namespace {

// Only the date, number and teams are required; by default a game is scheduled, without a score or
// an id.
LeagueGame game(std::string date, int number, std::string away, std::string home,
                GameStatus status = GameStatus::kScheduled, std::optional<GameScore> score = std::nullopt,
                std::string id = "") {
  return {std::move(date), number, std::move(away), std::move(home), status, score, std::move(id)};
}

// The games differ in what may be absent: a score with an id, a score without one, and neither.
// One team name holds a tab, a backslash, a newline and a carriage return, the characters that
// would break a line of tab-separated fields, and one date is spelled with zeros and a long year
// that must come back unchanged.
LeagueSchedule sample() {
  LeagueSchedule schedule;
  schedule.groups = {{"BEARS", "EAST"}, {"CUBS", "WEST SIDE"}};
  schedule.games = {game("4/5/93", 1, "BEARS", "CUBS", GameStatus::kPlayed, GameScore{3, 12}, "CUB199304051"),
                    game("4/5/93", 2, "BEARS", "CUBS", GameStatus::kForfeit, GameScore{0, 9}),
                    game("4/7/93", 1, "A\tB\\C\nD\rE", "CUBS", GameStatus::kPostponed),
                    game("04/08/1993", 1, "CUBS", "BEARS", GameStatus::kCancelled)};
  return schedule;
}

TEST(LeagueSchedule, TextReadsBackAsWritten) {
  const LeagueSchedule schedule = sample();
  const std::string text = schedule_text(schedule);
  EXPECT_EQ(text.substr(0, text.find('\n')), "dugout games 1");
  EXPECT_NE(text.find("game\t4/5/93\t1\tBEARS\tCUBS\tplayed\t3\t12\tCUB199304051\n"), std::string::npos) << text;
  // Each special character is written as a backslash and a letter or second backslash, so the name
  // stays one field on one line.
  EXPECT_NE(text.find("A\\tB\\\\C\\nD\\rE"), std::string::npos) << text;
  LeagueSchedule back;
  std::vector<std::string> problems;
  ASSERT_TRUE(parse_schedule(text, back, problems)) << problems.front();
  EXPECT_EQ(back, schedule);
  // Writing the parsed schedule again must give the same text, which also catches a difference in
  // order or spelling.
  EXPECT_EQ(schedule_text(back), text);
}

TEST(LeagueSchedule, EveryLineNotAsWrittenIsNamed) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // The third text has all nine fields but no newline, so it counts as cut off. A score needs both
  // numbers, and 1000 is refused. "Played" fails for its capital, and a backslash before x is no
  // known escape. The line with two tabs after the status has 8 fields, counting the word game.
  const Case cases[] = {
      {"", "line 1: the file is empty"},
      {"dugout games 2\n", "line 1: the file does not start with"},
      {"dugout games 1\ngame\t4/5/93\t1\tA\tB\tplayed\t1\t2\t", "line 2: the last line has no end"},
      {"dugout games 1\ngame\t4/5/93\t3\tA\tB\tplayed\t1\t2\t\n", "line 2: the game of the date is neither 1 nor 2"},
      {"dugout games 1\ngame\t4/5/93\t1\tA\tB\tplayed\t1\t\t\n", "line 2: a score is two whole numbers"},
      {"dugout games 1\ngame\t4/5/93\t1\tA\tB\tplayed\t1000\t2\t\n", "line 2: a score is two whole numbers"},
      {"dugout games 1\ngame\t4/5/93\t1\tA\tB\tPlayed\t\t\t\n", "line 2: the status is none of"},
      {"dugout games 1\ngame\t4/5/93\t1\t\tB\tplayed\t\t\t\n", "line 2: the visiting team is not readable"},
      {"dugout games 1\ngame\t4/5/93\t1\tA\\x\tB\tplayed\t\t\t\n", "line 2: the visiting team is not readable"},
      {"dugout games 1\ngame\t4/5/93\t1\tA\tB\tplayed\t\t\n", "line 2: a game line has 9 fields"},
      {"dugout games 1\ngroup\tA\n", "line 2: a group line is"},
      {"dugout games 1\n\n", "line 2: a line starts with the word group or game"},
  };
  for (const Case& c : cases) {
    LeagueSchedule schedule;
    std::vector<std::string> problems;
    EXPECT_FALSE(parse_schedule(c.text, schedule, problems)) << c.text;
    ASSERT_EQ(problems.size(), 1u) << c.text;
    // rfind from position 0 matches only at the start, so each expected text is a prefix and the
    // rest of the message is free.
    EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
  }
}

TEST(LeagueSchedule, ConflictsAreNamedWithTheirGame) {
  LeagueSchedule schedule;
  // Games 1 and 2 of one date between the same teams are no conflict, but the third entry puts
  // BEARS into a second game 1 that day. The conflict is reported at the later entry, counted from
  // 0.
  schedule.games = {game("4/5/93", 1, "BEARS", "CUBS", GameStatus::kPlayed, std::nullopt, "X1"),
                    game("4/5/93", 2, "BEARS", "CUBS"),
                    game("4/5/93", 1, "DOGS", "BEARS"),
                    game("4/6/93", 1, "DOGS", "DOGS"),
                    game("4/7/93", 1, "DOGS", "EELS", GameStatus::kPlayed, std::nullopt, "X1")};
  schedule.groups = {{"BEARS", "EAST"}, {"BEARS", "WEST"}, {"CUBS", "EAST"}, {"CUBS", "EAST"}};
  const std::vector<ScheduleConflict> conflicts = schedule_conflicts(schedule);
  ASSERT_EQ(conflicts.size(), 4u);
  EXPECT_EQ(conflicts[0].game, 2u);
  EXPECT_EQ(conflicts[0].what, "team BEARS is already in game 1 of 4/5/93 (BEARS at CUBS)");
  EXPECT_EQ(conflicts[1].game, 3u);
  EXPECT_EQ(conflicts[1].what, "team DOGS plays itself");
  EXPECT_EQ(conflicts[2].game, 4u);
  EXPECT_EQ(conflicts[2].what, "the game id X1 is already that of another game");
  // Groups are numbered on after the games: five games and the group at index 1 give 5 + 1 = 6.
  // The repeated CUBS line names the same group and is no conflict.
  EXPECT_EQ(conflicts[3].game, 6u);
  EXPECT_EQ(conflicts[3].what, "team BEARS is in two groups, EAST and WEST");
}

TEST(LeagueSchedule, WrittenFileIsReadBackAndNothingBesideItStays) {
  ScratchDir dir;
  // A folder without the file gives an empty result, whereas a file that cannot be parsed throws,
  // as the last check shows.
  EXPECT_FALSE(read_schedule().has_value());
  write_schedule(sample());
  EXPECT_EQ(read_schedule(), sample());
  // One file in the folder means that the write left no temporary file behind.
  EXPECT_EQ(dir.files().size(), 1u);
  write_file(dir.file("games.txt"), "dugout games 1\nnonsense\n");
  EXPECT_THROW(read_schedule(), LeagueReadError);
}

}  // namespace
}  // namespace dugout
