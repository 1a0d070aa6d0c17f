// The formula mark of the CSV export and its removal by the import are
// exact inverses: every text comes back as it went out, and two texts that
// differ only by a leading apostrophe stay two.
#include "base/formula_guard.h"

#include <gtest/gtest.h>

#include <set>

namespace dugout {
namespace {

struct GuardCase {
  const char* text;
  const char* field;
};

class FormulaGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(FormulaGuard, TheFieldAndBackGiveTheText) {
  EXPECT_EQ(formula_guarded(GetParam().text), GetParam().field);
  EXPECT_EQ(formula_unguarded(GetParam().field), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormulaGuard,
                         ::testing::Values(GuardCase{"GANT", "GANT"}, GuardCase{"=X", "'=X"}, GuardCase{"'=X", "''=X"},
                                           GuardCase{"''=X", "'''=X"}, GuardCase{"+TEAM", "'+TEAM"},
                                           GuardCase{"'+TEAM", "''+TEAM"}, GuardCase{"-", "'-"},
                                           GuardCase{"@", "'@"}, GuardCase{"'", "'"}, GuardCase{"''", "''"},
                                           GuardCase{"'A", "'A"}, GuardCase{"A=B", "A=B"}, GuardCase{"", ""}));

TEST(FormulaGuard, EveryShortTextOfTheMarkingCharactersComesBackAndStaysApart) {
  const std::string alphabet = "'=+-@A";
  std::set<std::string> fields;
  std::size_t texts = 0;
  std::vector<std::string> all = {""};
  for (int length = 1; length <= 4; ++length) {
    std::vector<std::string> longer;
    for (const std::string& text : all)
      if (text.size() == static_cast<std::size_t>(length - 1))
        for (char c : alphabet) longer.push_back(text + c);
    all.insert(all.end(), longer.begin(), longer.end());
  }
  for (const std::string& text : all) {
    const std::string field = formula_guarded(text);
    EXPECT_EQ(formula_unguarded(field), text) << field;
    fields.insert(field);
    ++texts;
  }
  EXPECT_EQ(fields.size(), texts) << "two texts went out as one field";
}

}  // namespace
}  // namespace dugout
