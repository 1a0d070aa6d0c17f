// A league exported by dugout-report games and imported into an empty
// folder gives the same league: for leagues typed through the forms, the
// same in every byte a reader uses (Dugout's saves leave older text after
// a field's NUL, the import leaves zeros); for leagues the import wrote,
// the same bytes.
#include <gtest/gtest.h>

#include <random>

#include "e2e/form_typing.h"
#include "e2e/import_fixture.h"
#include "support/child_process.h"
#include "support/test_seed.h"

namespace dugout {
namespace {

namespace lf = league_files;

// The league as readers see it: the index texts and every record.
::testing::AssertionResult same_league(const std::string& a, const std::string& b) {
  const auto slots_a = lf::parse_index(read_file(a + "/index.sta"));
  const auto slots_b = lf::parse_index(read_file(b + "/index.sta"));
  if (slots_a != slots_b) return ::testing::AssertionFailure() << "the indexes differ";
  for (int k = 0; k < lf::kTeamSlots && !slots_a[k].empty(); ++k) {
    const auto records_a = lf::read_team_file(a + "/" + lf::team_file_name(k));
    const auto records_b = lf::read_team_file(b + "/" + lf::team_file_name(k));
    if (records_a.size() != records_b.size())
      return ::testing::AssertionFailure() << slots_a[k] << ": " << records_a.size() << " games against " << records_b.size();
    for (std::size_t r = 0; r < records_a.size(); ++r)
      if (!lf::same_record(records_a[r], records_b[r]))
        return ::testing::AssertionFailure() << slots_a[k] << ": game " << records_a[r].date << " differs";
  }
  return ::testing::AssertionSuccess();
}

// The league of `folder` exported and imported into `into`.
void export_and_import(const std::string& folder, const std::string& into) {
  const import_test::Run exported = report_tool::report({"-C", folder, "games", "--format", "csv"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const import_test::Run imported = import_test::import({"-C", into, "-"}, exported.out);
  ASSERT_EQ(imported.status, 0) << imported.err;
}

TEST(ImportRoundTrip, ALeagueTypedThroughTheFormsComesBackAsItWas) {
  ScratchDir typed;
  import_test::FormTyping forms;
  forms.team_and_date("lions", "5", "7", "93");
  // Positions typed in capitals: the import upper-cases a position.
  forms.hitter("smith", "SS", {2, 4, 1, 0, 1, 0, 1, 0, 1, 0});
  forms.hitter("jones", "CF", {0, 3});
  forms.pitcher("smith", 1, 2, 3, 0);  // a hitter's pitching line: SS stays
  forms.pitcher("kid", 2, 9, 5, 1);
  forms.hitter("smith", "", {1, 1});  // a second line adds to the first
  forms.team_and_date("TIGERS", "05", "07", "93");  // another text, another game
  forms.hitter("PEREZ", "C", {3, 2, 9999, 9999});
  forms.hitter("PEREZ", "", {0, 0, 9999});  // 19998 RBIs: two lines of the export
  forms.pitcher("ACE", 0, 0, 0, 0);
  forms.team_and_date("LIONS", "5", "8", "93");
  forms.hitter("JONES", "LF", {1, 4});
  forms.team_and_date("LIONS", "5", "7", "93");  // the stored game again
  forms.hitter("NEW", "2B", {0, 1});
  const ChildResult run = run_piped(typed.path(), {}, forms.keys(), 20000);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(lf::read_team_file(typed.file("team00.sta")).size(), 2u) << "the keys typed what they meant to";
  ASSERT_EQ(lf::read_team_file(typed.file("team01.sta")).size(), 1u);

  ScratchDir back;
  export_and_import(typed.path(), back.path());
  EXPECT_TRUE(same_league(typed.path(), back.path()));
}

TEST(ImportRoundTrip, RandomLeaguesImportedExportedAndImportedAgainAreTheSameBytes) {
  std::mt19937 random(test_seed());
  for (int league = 0; league < 12; ++league) {
    SCOPED_TRACE("league " + std::to_string(league));
    const std::string csv = import_test::random_league(random);
    ScratchDir first;
    const import_test::Run imported = import_test::import({"-"}, csv);
    ASSERT_EQ(imported.status, 0) << imported.err;
    ScratchDir second;
    export_and_import(first.path(), second.path());
    EXPECT_EQ(import_test::league_bytes(second.path()), import_test::league_bytes(first.path()));
  }
}

// The export marks a text that a spreadsheet would take for a formula, and
// the import takes exactly that mark off: a text that starts with an
// apostrophe itself comes back with it, and stays apart from the text
// without it.
TEST(ImportRoundTrip, TextsThatLookLikeFormulasComeBackAsTheyWere) {
  ScratchDir first;
  const import_test::Run imported = import_test::import(
      {"-"}, std::string(import_test::kHeader) + import_test::line("5/2/93", "''+TEAM", "''=X", "C", {1, 1}) +
                 import_test::line("5/2/93", "''+TEAM", "'=X", "C", {2, 2}) +
                 import_test::line("5/2/93", "'+TEAM", "'@A", "C", {3, 3}));
  ASSERT_EQ(imported.status, 0) << imported.err;
  ASSERT_EQ(lf::parse_index(read_file(first.file("index.sta")))[0], "'+TEAM");
  ASSERT_EQ(lf::parse_index(read_file(first.file("index.sta")))[1], "+TEAM");
  const auto games = lf::read_team_file(first.file("team00.sta"));
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].rows[0].name, "'=X");
  EXPECT_EQ(games[0].rows[1].name, "=X") << "two players, not one with summed counts";
  ScratchDir second;
  export_and_import(first.path(), second.path());
  EXPECT_EQ(import_test::league_bytes(second.path()), import_test::league_bytes(first.path()));
}

}  // namespace
}  // namespace dugout
