/*
 * Picks the seed and reports it under the running test's name, so it must be called from inside a
 * test.
 */
#include "support/test_seed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace dugout {

unsigned test_seed() {
  const char* given = std::getenv("DUGOUT_TEST_SEED");
  // An empty variable counts as unset.
  const unsigned seed = given && *given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  // std::endl flushes, so the seed is out even if the test then crashes.
  std::cout << "seed " << seed << "; replay: DUGOUT_TEST_SEED=" << seed << " ctest -R '^" << name << "$'" << std::endl;
  ::testing::Test::RecordProperty("seed", std::to_string(seed));
  return seed;
}

}  // namespace dugout
