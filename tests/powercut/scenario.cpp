/*
 * Puts a test league on disk, compares a folder with one, and turns a recorded run into checked
 * crash states and readable reports. A league's position in the vector is its slot on disk, both
 * when writing and when comparing. check_ops derives the expectation and the crash states from the
 * same ops, then hands both to check_states. explain and print_figures read the finished result,
 * and a fault handed to explain must come from that same result, since its cut indexes the
 * result's ops.
 */
#include "powercut/scenario.h"

#include <cstdio>
#include <cstdlib>

#include "support/scratch_dir.h"
#include "support/test_seed.h"

namespace dugout::powercut {

void write_league(const std::string& folder, const TestLeague& league) {
  std::vector<std::string> teams;
  for (const TeamGames& team : league) teams.push_back(team.team);
  lf::write_index(folder + "/index.sta", teams);
  for (std::size_t slot = 0; slot < league.size(); ++slot)
    lf::write_team_file(folder + "/" + lf::team_file_name(static_cast<int>(slot)), league[slot].games);
  write_file(folder + "/tempd.sta", "");
}

std::string league_differs(const FolderImage& image, const TestLeague& league) {
  const auto index = image.find("index.sta");
  if (index == image.end()) return "no index.sta";
  const std::vector<std::string> slots = lf::parse_index(index->second);
  for (int slot = 0; slot < lf::kTeamSlots; ++slot) {
    const std::string want = static_cast<std::size_t>(slot) < league.size() ? league[slot].team : "";
    // Slots past the end of the league must have an empty name, so a team too many is a difference
    // as well as one missing.
    if (slots[slot] != want) return "slot " + std::to_string(slot) + " holds '" + slots[slot] + "', not '" + want + "'";
    if (want.empty()) continue;
    const auto file = image.find(lf::team_file_name(slot));
    if (file == image.end()) return lf::team_file_name(slot) + " is missing";
    std::size_t tail = 0;
    const auto records = lf::decode_records(file->second, &tail);
    const auto& games = league[slot].games;
    // Stray bytes after the last whole record count as a difference even when every record
    // matches.
    if (tail != 0 || records.size() != games.size())
      return lf::team_file_name(slot) + " holds " + std::to_string(records.size()) + " records, not " +
             std::to_string(games.size());
    for (std::size_t r = 0; r < games.size(); ++r)
      if (!lf::same_record(records[r], games[r])) return lf::team_file_name(slot) + " record " + std::to_string(r) + " differs";
  }
  return "";
}

Sampling sampling_from_environment() {
  Sampling sampling;
  if (const char* samples = std::getenv("DUGOUT_POWERCUT_SAMPLES")) {
    // Text that is not a number gives 0 here, as atoi does.
    sampling.random_per_cut = std::atoi(samples);
    sampling.each_cap = 64;
  }
  sampling.seed = test_seed();
  return sampling;
}

ScenarioResult check_ops(RecordedRun run, const std::vector<FileOp>& ops, const Sampling& sampling,
                         const std::string& work) {
  ScenarioResult result;
  result.expected = expect_run(run.before, run.after, ops);
  result.states = build_crash_states(run.before, ops, sampling);
  // The run is moved after its last use above. A caller that moves its run in must pass ops copied
  // beforehand, as a reference into the moved run would find them gone.
  result.run = std::move(run);
  result.ops = ops;
  // Each fault points into result.states.distinct, so the result must outlive its faults.
  result.faults = check_states(result.states.distinct, result.expected, work, kCheckWorkers);
  return result;
}

std::string explain(const ScenarioResult& result, const Fault& fault) {
  const auto& calls = result.run.recording.calls;
  const auto& ops = result.ops;
  const std::size_t cut = fault.cut;
  std::string text = "state: " + fault.state->how + "\nchecked as the cut before op " + std::to_string(cut) +
                     "\nfound: " + fault.what + "\nthe calls up to the cut:\n";
  // Cut 20 is the state before op 20, so the last call shown is that of op 19, and the ops shown
  // are 8 to 19.
  const std::size_t last_call = cut > 0 && cut <= ops.size() ? ops[cut - 1].call : 0;
  for (std::size_t c = last_call > 12 ? last_call - 12 : 0; c <= last_call && c < calls.size(); ++c)
    text += "  " + std::to_string(c) + ": " + calls[c] + "\n";
  text += "the ops up to the cut:\n";
  for (std::size_t i = cut > 12 ? cut - 12 : 0; i < cut; ++i) text += "  " + std::to_string(i) + ": " + describe(ops[i]) + "\n";
  return text;
}

void print_figures(const std::string& scenario, const ScenarioResult& result, double seconds) {
  std::size_t checks = 0;
  // A state shared by three cuts counts as three checks but one start.
  for (const CrashState& state : result.states.distinct) checks += state.cuts.size();
  std::printf("[ figures  ] %s: %zu calls recorded, %zu ops, %zu cut points, %zu crash states built, %zu distinct "
              "started in, %zu checks (state and cut), %zu rejected, %.2f s\n",
              scenario.c_str(), result.run.recording.calls.size(), result.ops.size(), result.states.cut_points,
              result.states.built, result.states.distinct.size(), checks, result.faults.size(), seconds);
  if (!std::getenv("DUGOUT_POWERCUT_VERBOSE")) return;
  for (std::size_t i = 0; i < result.ops.size(); ++i) std::printf("  op %zu: %s\n", i, describe(result.ops[i]).c_str());
  for (const CrashState& state : result.states.distinct) std::printf("  state: %s\n", state.how.c_str());
}

}  // namespace dugout::powercut
