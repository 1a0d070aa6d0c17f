/*
 * Decides whether the folder found after a start-up is one that the run and the cut allow.
 * expect_run works out, from the folders before and after the run, what each team and each other
 * file may look like and from which cut only the final version will do. check_states lays the
 * crash states out on disk, runs a start-up on each and hands the folder it left to check_league,
 * once per cut of the state until one fails. check_league returns the first fault as text, or an
 * empty string.
 */
#include "powercut/league_check.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "support/league_files.h"
#include "support/child_process.h"

namespace dugout::powercut {

namespace lf = league_files;
namespace {

constexpr int kStartTimeoutMs = 20000;
constexpr char kIndexFile[] = "index.sta";
constexpr char kWorkingCopy[] = "tempd.sta";
constexpr char kJournal[] = "deleting.sta";

std::string describe(const TeamVersion& team) {
  if (team.slot < 0) return "absent";
  // Whole records and the remainder are given apart, so a file cut inside a record shows in the
  // report.
  std::string text = "slot " + std::to_string(team.slot) + ", " + std::to_string(team.bytes.size() / lf::kRecordSize) +
                     " records";
  if (team.bytes.size() % lf::kRecordSize != 0) text += " and " + std::to_string(team.bytes.size() % lf::kRecordSize) + " bytes";
  return text;
}

// The files a league at rest may hold: the index, the working copy and one
// data file per slot. A temporary file, a journal or a kept damaged tail
// left after start-up is a fault of its own.
bool league_file(const std::string& name) {
  if (name == kIndexFile || name == kWorkingCopy) return true;
  for (int slot = 0; slot < lf::kTeamSlots; ++slot)
    if (name == lf::team_file_name(slot)) return true;
  return false;
}

}  // namespace

// A missing or empty index gives a view without teams, and any other wrong size throws. A named
// team without a data file gets empty bytes, so the view cannot tell a missing file from an empty
// one, and a name found in two slots keeps only the later slot.
LeagueView league_view(const FolderImage& image) {
  LeagueView view;
  const auto index = image.find(kIndexFile);
  if (index == image.end() || index->second.empty()) return view;
  if (index->second.size() != lf::kIndexSize) throw std::runtime_error("index.sta is not 300 bytes");
  const std::vector<std::string> slots = lf::parse_index(index->second);
  for (int slot = 0; slot < lf::kTeamSlots; ++slot) {
    if (slots[slot].empty()) continue;
    const auto file = image.find(lf::team_file_name(slot));
    view[slots[slot]] = {slot, file == image.end() ? "" : file->second};
  }
  return view;
}

Expectation expect_run(const StartingFolder& before, const FolderImage& after, const std::vector<FileOp>& ops) {
  // The closing ops.size() is the cut after the last op.
  Expectation expected{league_view(before.image), league_view(after), {}, {}, {}, {}, ops.size()};
  for (const auto& [name, bytes] : after) {
    if (league_file(name) || name.ends_with(".tmp") || name == kJournal) continue;
    expected.kept_files[name] = bytes;
    expected.kept_from[name] = name_durable_from(before, ops, name);
    const auto was = before.image.find(name);
    // Old bytes are noted only where the run changed them. A file that was new or unchanged
    // therefore has just one acceptable content.
    if (was != before.image.end() && was->second != bytes) expected.kept_before[name] = was->second;
  }
  std::set<std::string> teams;
  for (const auto& entry : expected.before) teams.insert(entry.first);
  for (const auto& entry : expected.after) teams.insert(entry.first);
  for (const std::string& team : teams) {
    const TeamVersion was = expected.before.count(team) ? expected.before.at(team) : TeamVersion{};
    const TeamVersion is = expected.after.count(team) ? expected.after.at(team) : TeamVersion{};
    // A team the run left alone keeps 0, so it must look the same at every cut.
    std::size_t from = 0;
    // A change of slot shows only through the index, while new records show only through the data
    // file, so a team may wait for both: with the index durable from cut 9 and the file from cut
    // 6, it is finished from 9. A removed team waits for the index alone.
    if (was.slot != is.slot) from = std::max(from, name_durable_from(before, ops, kIndexFile));
    if (is.slot >= 0 && !(was == is)) from = std::max(from, name_durable_from(before, ops, lf::team_file_name(is.slot)));
    expected.finished_from[team] = from;
  }
  return expected;
}

std::string check_league(const FolderImage& started, int status, const std::string& errors,
                         const Expectation& expected, std::size_t cut) {
  if (status != 0) return "start-up ended with status " + std::to_string(status) + ": " + errors;
  if (!errors.empty()) return "start-up wrote on standard error: " + errors;
  // A cut after the last op demands the final state even where the durable cut is kNever, so a run
  // that ends without its flushes is reported.
  const bool ended = cut >= expected.run_end;
  for (const auto& [name, bytes] : started) {
    if (league_file(name)) continue;
    const auto kept = expected.kept_files.find(name);
    if (kept == expected.kept_files.end()) return name + " is left in the folder after start-up";
    if (kept->second == bytes) continue;
    const auto was = expected.kept_before.find(name);
    if (was == expected.kept_before.end() || was->second != bytes) return name + " is neither as it was nor as the run left it";
    if (cut >= expected.kept_from.at(name) || ended)
      return name + " is as it was, though the run had made its new bytes durable or ended";
  }
  // The loop above sees only files that are there, so absent ones need a pass of their own. Before
  // its durable cut a file may still be missing.
  for (const auto& [name, from] : expected.kept_from)
    if ((cut >= from || ended) && !started.count(name))
      return name + (cut >= from ? " is missing, though the run had made it durable"
                                 : " is missing, though the run had ended");
  // Start-up makes a missing index an empty file, which is a league without
  // teams: whether that is right here is for the teams' own checks below.
  const auto index = started.find(kIndexFile);
  if (index == started.end()) return "index.sta is missing after start-up";
  // Has to return before league_view is called below, which throws on an index of any other size.
  if (index->second.size() != lf::kIndexSize && !index->second.empty())
    return "index.sta is not whole (" + std::to_string(index->second.size()) + " bytes)";
  const std::vector<std::string> slots = lf::parse_index(index->second);
  std::set<std::string> named;
  for (int slot = 0; slot < lf::kTeamSlots; ++slot) {
    const std::string file = lf::team_file_name(slot);
    const auto data = started.find(file);
    if (slots[slot].empty()) {
      // A free slot's file is taken over by the next team made there, so
      // records in it would show up under that team's name.
      if (data != started.end() && !data->second.empty())
        return file + " of a free slot holds " + std::to_string(data->second.size()) + " bytes";
      continue;
    }
    const std::string& team = slots[slot];
    // league_view is keyed by team and would hide a second slot of the same name, so it is caught
    // here.
    if (!named.insert(team).second) return team + " is named twice in the index";
    // The last loop walks only the teams known before or after the run, so a stranger has to be
    // caught here.
    if (!expected.before.count(team) && !expected.after.count(team))
      return "the index names " + team + " in slot " + std::to_string(slot) + ", a team neither before nor after";
    if (data == started.end()) return file + " of " + team + " is missing";
    const auto was = expected.before.find(team);
    // A broken last record is accepted only if the team had exactly these bytes in this slot
    // before the run.
    const bool as_before = was != expected.before.end() && was->second == TeamVersion{slot, data->second};
    if (data->second.size() % lf::kRecordSize != 0 && !as_before)
      return file + " of " + team + " is " + std::to_string(data->second.size()) + " bytes, not whole records";
  }
  const LeagueView now = league_view(started);
  for (const auto& [team, from] : expected.finished_from) {
    const TeamVersion was = expected.before.count(team) ? expected.before.at(team) : TeamVersion{};
    const TeamVersion is = expected.after.count(team) ? expected.after.at(team) : TeamVersion{};
    const TeamVersion seen = now.count(team) ? now.at(team) : TeamVersion{};
    // The final version is right at any cut, since a pending op may have reached the disk.
    if (seen == is) continue;
    const bool finished = cut >= from || ended;
    // Until its change is finished, a team may still be as it was before the run.
    if (!finished && seen == was) continue;
    // A team being made may already be named in its final slot while its records are not there
    // yet.
    if (!finished && was.slot < 0 && seen.slot == is.slot && seen.bytes.empty()) continue;
    // An unfinished team that reaches this point matches neither version, so its text gives both;
    // a finished one is only compared with the final version.
    const std::string why = cut >= from ? ", but its change was durable: after the run it is "
                            : finished  ? ", but the run had ended: after it it is "
                                        : "; before the run it was " + describe(was) + ", after it ";
    return team + " is " + describe(seen) + why + describe(is) +
           (seen.slot == is.slot && seen.slot >= 0 ? " (its records differ)" : "");
  }
  return "";
}

// Workers share one counter and the fault list, and each has its own folder under work. The faults
// point into states, so the caller must keep that vector alive and unchanged while using them.
// With no workers nothing is checked and the list comes back empty.
std::vector<Fault> check_states(const std::vector<CrashState>& states, const Expectation& expected,
                                const std::string& work, int workers) {
  std::vector<Fault> faults;
  std::mutex faults_lock;
  std::atomic<std::size_t> next{0};
  auto check_some = [&](int worker) {
    const std::string folder = work + "/check" + std::to_string(worker);
    FolderImage started;  // what the folder holds after the latest start-up
    // The atomic increment hands each index to one worker; a worker stops when it draws one past
    // the end.
    for (std::size_t k; (k = next++) < states.size();) {
      const CrashState& state = states[k];
      // Passing what the last start-up left means only files that differ are written again, which
      // is why started is read back after each run.
      lay_out(state.image, folder, started);
      const ChildResult run = run_piped(folder, {}, "", kStartTimeoutMs);
      started = read_folder(folder);
      // One start-up serves all cuts of a state, because the folder is the same and only the
      // demands differ. The first cut that fails ends the loop, so a state gives at most one
      // fault.
      for (std::size_t cut : state.cuts) {
        std::string what = check_league(started, run.status, run.err, expected, cut);
        if (what.empty()) continue;
        const std::lock_guard<std::mutex> hold(faults_lock);
        faults.push_back({&state, cut, what});
        break;
      }
    }
  };
  std::vector<std::thread> threads;
  for (int w = 0; w < workers; ++w) threads.emplace_back(check_some, w);
  // The threads use this function's locals by reference, so they must end before it sorts and
  // returns.
  for (std::thread& thread : threads) thread.join();
  // Faults arrive in the order the workers finish. The pointers go into one vector, so sorting by
  // address restores the order of the states.
  std::sort(faults.begin(), faults.end(), [](const Fault& a, const Fault& b) { return a.state < b.state; });
  return faults;
}

}  // namespace dugout::powercut
