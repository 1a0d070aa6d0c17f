// The seed of a randomised test. A run's seed is printed with the command
// that replays it, and kept in the test's XML properties, so that a failure
// seen once can be run again.
#pragma once

namespace dugout {

// DUGOUT_TEST_SEED when it is set (a replay), otherwise a fresh seed.
// Kills timed by real moments still fall where the machine's speed puts
// them: a replay repeats the choices (keys, games, kill points), not the
// timing.
unsigned test_seed();

}  // namespace dugout
