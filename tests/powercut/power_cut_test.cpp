// Every save, deletion and creation of the real program, cut by a power
// failure at every point of its recorded calls: each crash state is started
// in and the league checked (see crash_model.h for what may be lost).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "powercut/power_cut_fixture.h"

namespace dugout::powercut {
namespace {

using Clock = std::chrono::steady_clock;

class PowerCut : public PowerCutFixture, public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override { POWERCUT_NEEDS_STRACE(); }
};

void expect_no_fault(const ScenarioResult& result) {
  EXPECT_TRUE(result.faults.empty()) << result.faults.size() << " of " << result.states.distinct.size()
                                     << " crash states rejected; the first:\n"
                                     << explain(result, result.faults.front());
}

TEST_P(PowerCut, EveryCrashStateStartsIntoAWholeLeague) {
  const auto start = Clock::now();
  RecordedRun run = recorded(GetParam());
  const std::vector<FileOp> ops = run.recording.ops;
  const ScenarioResult result = check_ops(std::move(run), ops, sampling_, work_.path());
  print_figures(GetParam().name, result, std::chrono::duration<double>(Clock::now() - start).count());

  expect_no_fault(result);
}

std::string test_name(const ::testing::TestParamInfo<Scenario>& param) {
  std::string name;
  for (const char* c = param.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Runs, PowerCut, ::testing::ValuesIn(scenarios()), test_name);

// The deletion cut while its journal is on disk leaves a start-up that
// finishes it; that recovery is recorded from each such state and cut in
// turn. Every state of it must start into the league after the deletion.
class PowerCutRecovery : public PowerCutFixture, public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { POWERCUT_NEEDS_STRACE(); }
};

// Every team of the league `after` as it stands there, and every team of
// `before` absent, whatever the cut.
Expectation settled(const LeagueView& before, const LeagueView& after) {
  Expectation expected{after, after, {}, {}, {}};
  for (const auto& entry : before) expected.finished_from[entry.first] = 0;
  for (const auto& entry : after) expected.finished_from[entry.first] = 0;
  return expected;
}

// At most this many recovery starts in the quick run, spread over the
// deletion; the long run takes every one.
constexpr std::size_t kRecoveryStarts = 8;

TEST_P(PowerCutRecovery, EveryCutOfTheDeletionsRecoveryStartsIntoTheLeagueAfterIt) {
  const auto start = Clock::now();
  RecordedRun deletion = recorded(scenario_named(GetParam()));
  const Expectation expected = settled(league_view(deletion.before.image), league_view(deletion.after));
  const CrashStates cut = build_crash_states(deletion.before, deletion.recording.ops, sampling_);
  std::vector<const CrashState*> journal_left;
  for (const CrashState& state : cut.distinct)
    if (state.image.count("deleting.sta")) journal_left.push_back(&state);
  ASSERT_FALSE(journal_left.empty()) << "no crash state of the deletion holds its journal";
  const std::size_t starts = std::getenv("DUGOUT_POWERCUT_SAMPLES") ? journal_left.size()
                                                                     : std::min(journal_left.size(), kRecoveryStarts);

  std::size_t calls = 0, ops = 0, built = 0, distinct = 0, checks = 0, rejected = 0;
  for (std::size_t n = 0; n < starts; ++n) {
    const CrashState& from = *journal_left[n * journal_left.size() / starts];
    SCOPED_TRACE(from.how);
    lay_out(from.image, folder("recovery"));
    RecordedRun recovery = record_run(folder("recovery"), {DUGOUT_BINARY}, "", folder("trace"));
    ASSERT_EQ(recovery.status, 0) << recovery.errors;
    ASSERT_EQ(check_league(recovery.after, recovery.status, recovery.errors, expected, 0), "");
    ScenarioResult result;
    result.ops = recovery.recording.ops;
    result.states = build_crash_states(recovery.before, result.ops, sampling_);
    result.faults = check_states(result.states.distinct, expected, work_.path(), kCheckWorkers);
    result.run = std::move(recovery);
    calls += result.run.recording.calls.size();
    ops += result.ops.size();
    built += result.states.built;
    distinct += result.states.distinct.size();
    for (const CrashState& state : result.states.distinct) checks += state.cuts.size();
    rejected += result.faults.size();
    expect_no_fault(result);
  }
  std::printf("[ figures  ] the recovery of the %s, cut in turn: %zu starts (of %zu states with the journal), "
              "%zu calls recorded, %zu ops, %zu crash states built, %zu distinct started in, %zu checks (state and "
              "cut), %zu rejected, %.2f s\n",
              GetParam(), starts, journal_left.size(), calls, ops, built, distinct, checks, rejected,
              std::chrono::duration<double>(Clock::now() - start).count());
}

std::string deletion_name(const ::testing::TestParamInfo<const char*>& param) {
  return param.param == std::string(kTeamDeletion) ? "MiddleOfFive" : "FirstOfTwenty";
}

INSTANTIATE_TEST_SUITE_P(Deletions, PowerCutRecovery, ::testing::Values(kTeamDeletion, kFirstOfTwentyDeletion),
                         deletion_name);

}  // namespace
}  // namespace dugout::powercut
