// The site's exchange cut by a power failure at every point: a run of
// dugout-report site is recorded, every state a cut may leave of DIR and
// of the folder beside it is built (site_tree.h), and in each DIR must be
// the old site or the new one, whole, and the next run must leave the new
// site in DIR and nothing beside it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/thread_pool.h"
#include "powercut/scenarios.h"
#include "powercut/site_tree.h"
#include "powercut/strace_parser.h"
#include "support/external_program.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace dugout::powercut {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRunTimeoutMs = 30000;

std::string report_binary() { return (fs::path(DUGOUT_BINARY).parent_path() / "dugout-report").string(); }

struct SiteScenario {
  const char* name;
  // What stands in the folder beside the league before the run.
  std::function<void(const std::string& folder, const std::string& league)> before;
};
void PrintTo(const SiteScenario& scenario, std::ostream* out) { *out << scenario.name; }

// The league's name is given: a run without one would take the earlier site's.
ChildResult site_run(const std::string& league, const std::string& dir, const std::string& title = "League") {
  const std::vector<std::string> args = {"-C", league, "site", dir, "--title", title};
  return run_piped(fs::path(dir).parent_path().string(), args, "", kRunTimeoutMs, report_binary());
}

const std::vector<SiteScenario>& site_scenarios() {
  static const std::vector<SiteScenario> scenarios = {
      {"a site into a new folder", [](const std::string&, const std::string&) {}},
      {"a site into an empty folder", [](const std::string& folder, const std::string&) { fs::create_directory(folder + "/out"); }},
      // Another title: the old site's pages differ from the new one's.
      {"a site in place of an earlier one",
       [](const std::string& folder, const std::string& league) {
         const ChildResult earlier = site_run(league, folder + "/out", "Earlier");
         if (earlier.status != 0) throw std::runtime_error("the earlier site: " + earlier.err);
       }},
  };
  return scenarios;
}

class SitePowerCut : public ::testing::TestWithParam<SiteScenario> {
 protected:
  void SetUp() override { NEEDS_PROGRAM("strace", "strace"); }
  ScratchDir work_;
};

TEST_P(SitePowerCut, EveryCrashStateHoldsAWholeSiteAndTheNextRunClearsTheRest) {
  const auto start = Clock::now();
  const std::string league = work_.file("league");
  const std::string folder = work_.file("site");
  fs::create_directory(league);
  write_league(league, league_of(1));
  fs::create_directory(folder);
  GetParam().before(folder, league);
  const TreeImage before = read_tree(folder);

  // The run, its pages made by one thread so that no call of it is cut in two in the trace.
  const std::string trace = work_.file("trace");
  const ChildResult run =
      run_piped(folder, {"-f", "-qq", "-yy", "-xx", "-s", std::to_string(1 << 20), "-E", "DUGOUT_THREADS=1",
                         "-E", traced_sanitizer_options(), "-o", trace, "--", report_binary(), "-C", league, "site",
                         folder + "/out", "--title", "League"},
                "", kRunTimeoutMs, program_on_path("strace"));
  ASSERT_EQ(run.status, 0) << run.err;
  const TreeImage after = read_tree(folder);
  const std::vector<TreeOp> ops = parse_tree_trace(read_file(trace), fs::canonical(folder).string(), before);
  ASSERT_FALSE(ops.empty());
  {
    Tree replayed(before);
    for (const TreeOp& op : ops) replayed.apply(op);
    ASSERT_EQ(replayed.image(), after) << "the recorded calls do not explain the folder after the run";
  }
  const TreeImage old_site = subtree(before, "out"), new_site = subtree(after, "out");
  const bool had_dir = before.count("out") > 0;
  ASSERT_NE(old_site, new_site);
  ASSERT_EQ(after.size(), new_site.size() + 1) << "the run left something beside DIR";

  std::size_t built = 0;
  const Sampling sampling = sampling_from_environment();
  const std::vector<TreeState> states = build_tree_states(before, ops, sampling.random_per_cut, sampling.seed, &built);
  std::vector<std::string> faults(states.size());
  std::atomic<std::size_t> next{0};
  run_workers(kCheckWorkers, [&](int worker) {
    const std::string place = work_.file("check-" + std::to_string(worker));
    for (std::size_t s = next++; s < states.size(); s = next++) {
      const TreeState& state = states[s];
      const TreeImage dir = subtree(state.image, "out");
      const bool has_dir = state.image.count("out") > 0;
      std::string& fault = faults[s];
      if (!(has_dir && dir == new_site) && !(has_dir == had_dir && dir == old_site))
        fault = "DIR is neither the old site nor the new one (" + std::to_string(dir.size()) + " paths)";
      else if (state.cuts.back() == ops.size() && dir != new_site)
        fault = "the run had ended, yet DIR is not the new site";
      if (!fault.empty()) continue;
      lay_out_tree(state.image, place);
      const ChildResult again = site_run(league, place + "/out");
      const TreeImage then = read_tree(place);
      if (again.status != 0) fault = "the next run failed: " + again.err;
      else if (subtree(then, "out") != new_site) fault = "the next run left DIR without the new site";
      else if (then.size() != new_site.size() + 1) fault = "the next run left something beside DIR";
    }
  });
  std::size_t rejected = 0;
  for (std::size_t s = 0; s < states.size(); ++s) {
    if (faults[s].empty()) continue;
    if (rejected++ > 0) continue;
    std::string ops_text;
    for (std::size_t i = 0; i < ops.size() && i < states[s].cuts.front(); ++i) ops_text += "  " + describe(ops[i]) + "\n";
    ADD_FAILURE() << "state: " << states[s].how << "\nfound: " << faults[s] << "\nthe ops up to the cut:\n" << ops_text;
  }
  EXPECT_EQ(rejected, 0u) << "of " << states.size() << " crash states";
  std::printf("[ figures  ] %s: %zu ops, %zu crash states built, %zu distinct started in, %zu rejected, %.2f s\n",
              GetParam().name, ops.size(), built, states.size(), rejected,
              std::chrono::duration<double>(Clock::now() - start).count());
}

std::string test_name(const ::testing::TestParamInfo<SiteScenario>& param) {
  std::string name;
  for (const char* c = param.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Sites, SitePowerCut, ::testing::ValuesIn(site_scenarios()), test_name);

}  // namespace
}  // namespace dugout::powercut
