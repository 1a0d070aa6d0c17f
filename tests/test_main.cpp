// The main of every test binary: GoogleTest's own, but a test suite whose
// set-up failed ends the run as a failure before its tests are reported.
// GoogleTest reports those tests as skipped, and CTest, which takes a
// "skipped" line over the exit status, would count a broken suite as fine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class SuiteSetUpFailure : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& test) override {
    const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    if (suite == nullptr || !suite->ad_hoc_test_result().Failed()) return;
    std::printf("[  FAILED  ] %s.%s: the set-up of its test suite failed (above)\n", test.test_suite_name(),
                test.name());
    std::fflush(stdout);
    std::_Exit(1);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new SuiteSetUpFailure);
  return RUN_ALL_TESTS();
}
