// Names typed on dugout-report's command line as the reports show them:
// UTF-8, in any case of a to z, find the code page 437 letters that the
// import stored, in every command that takes a team or a player.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/import_fixture.h"

namespace dugout {
namespace {

using report_tool::report;

class ReportToolNames : public report_tool::SmallLeagueTest {
 protected:
  void SetUp() override {
    SmallLeagueTest::SetUp();
    // Stored as "PE\xA5A" and "MU\xA5OZ": upper-cased, n with tilde becomes
    // code page 437's N WITH TILDE, 0xA5.
    const import_test::Run run = import_test::import(
        {"-"}, std::string(import_test::kHeader) + import_test::line("5/7/93", "Pe\xC3\xB1" "a", "Mu\xC3\xB1oz", "SS", {2, 4}));
    ASSERT_EQ(run.status, 0) << run.err;
  }
};

TEST_F(ReportToolNames, ANameTypedAsShownIsFoundInEveryCommand) {
  const std::string team = "PE\xC3\x91" "A", player = "MU\xC3\x91OZ";  // as the reports show them
  const std::vector<std::vector<std::string>> commands = {
      {"season", team},
      {"season", "pe\xC3\xB1" "a"},
      {"season", "PE\xC3\xB1" "A"},
      {"box", "Pe\xC3\xB1" "a", "5/7/93"},
      {"leaders", team, "--stat", "hits"},
      {"games", team},
      {"dates", team},
      {"player", player},
      {"player", "mu\xC3\xB1oz", "pe\xC3\xB1" "a"},
  };
  for (const auto& command : commands) {
    const auto run = report(command);
    EXPECT_EQ(run.status, 0) << command.front() << ": " << run.err;
    EXPECT_NE(run.out.find(command.front() == "dates" ? "5/7/93" : "MU\xC3\x91OZ"), std::string::npos)
        << command.front() << ":\n" << run.out;
  }
}

TEST_F(ReportToolNames, ANameNoLeagueCanHoldIsAUsageError) {
  struct Case {
    std::vector<std::string> command;
    int status;
    const char* words;
  };
  const Case cases[] = {
      // The stored byte itself is no UTF-8: a name is typed as it shows.
      {{"season", "PE\xA4" "A"}, 2, "the team 'PE\\xA4A' is not UTF-8 text"},
      {{"player", "\xE2\x82\xAC"}, 2, "the player '\xE2\x82\xAC' holds"},
      {{"player", "GANT", "A\x1B[2J"}, 2, "the team 'A\\x1B[2J' holds a control character (U+001B)"},
      {{"season", "PE\xC3\x91" "AS"}, 1, "no team \"PE\xC3\x91" "AS\" in the league"},
  };
  for (const Case& c : cases) {
    const auto run = report(c.command);
    EXPECT_EQ(run.status, c.status) << c.words;
    EXPECT_NE(run.err.find(c.words), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// A failure names the team as the reports show it, whichever command met it.
TEST_F(ReportToolNames, AFailureNamesTheTeamAsTheReportsShowIt) {
  ASSERT_EQ(::rename("team02.sta", "kept.sta"), 0);
  ASSERT_EQ(::mkdir("team02.sta", 0700), 0);
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"season", "pe\xC3\xB1" "a"}, {"leaders", "--stat", "hits"}}) {
    const auto run = report(command);
    EXPECT_EQ(run.status, 1) << command.front();
    EXPECT_EQ(run.out, "") << command.front();
    EXPECT_EQ(run.err, "dugout-report: cannot read team02.sta (team \"PE\xC3\x91" "A\"): it is not a plain file\n");
  }
}

}  // namespace
}  // namespace dugout
