// The power-cut check itself: a save or a deletion with a flush left out
// must give crash states that the checker turns down, and a recording that
// missed calls, or saw none, must not pass for one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "powercut/power_cut_fixture.h"

namespace dugout::powercut {
namespace {

using Clock = std::chrono::steady_clock;

class CrashChecker : public PowerCutFixture, public ::testing::Test {
 protected:
  void SetUp() override { POWERCUT_NEEDS_STRACE(); }

  // The states of `ops` from the recorded run, checked; their figures printed.
  ScenarioResult checked(const std::string& what, RecordedRun run, const std::vector<FileOp>& ops) {
    // The time covers the check alone, as the run was recorded before.
    const auto start = Clock::now();
    ScenarioResult result = check_ops(std::move(run), ops, sampling_, work_.path());
    print_figures(what, result, std::chrono::duration<double>(Clock::now() - start).count());
    if (!result.faults.empty()) std::printf("%s", explain(result, result.faults.front()).c_str());
    return result;
  }
};

// The inode a rename onto `target` moved there.
int inode_renamed_onto(const std::vector<FileOp>& ops, const std::string& target) {
  // Follows the save's two steps: the latest inode created as target.tmp is the one that the first
  // rename onto target puts in place. Without such a pair the result is -1.
  int inode = -1;
  for (const FileOp& op : ops) {
    if (op.kind == FileOp::Kind::Create && op.name == target + ".tmp") inode = op.inode;
    if (op.kind == FileOp::Kind::Rename && op.to == target) return inode;
  }
  return -1;
}

TEST_F(CrashChecker, SaveThatRenamesWithoutFlushingTheFileIsRejected) {
  RecordedRun run = recorded(scenario_named(kHitterSave));
  std::vector<FileOp> ops = run.recording.ops;
  const int team_file = inode_renamed_onto(ops, "team02.sta");
  ASSERT_GE(team_file, 0) << "the save renamed no temporary file onto team02.sta";
  const std::size_t before = ops.size();
  // Only this file's own flushes go; folder flushes and those of other files stay, so a fault can
  // be put down to the one thing left out.
  std::erase_if(ops, [&](const FileOp& op) { return op.kind == FileOp::Kind::SyncFile && op.inode == team_file; });
  // Had nothing been removed, the check below would be judging the unchanged save.
  ASSERT_LT(ops.size(), before) << "the save never flushed its file";

  const ScenarioResult result = checked("the hitter save without its file flush", std::move(run), ops);
  // Must stop the test when there is no fault, since front() on an empty list is undefined.
  ASSERT_FALSE(result.faults.empty());
  EXPECT_NE(result.faults.front().what.find("CUBS"), std::string::npos) << result.faults.front().what;
}

TEST_F(CrashChecker, DeletionThatSkipsTheFolderFlushAfterEachMoveIsRejected) {
  RecordedRun run = recorded(scenario_named(kTeamDeletion));
  std::vector<FileOp> ops = run.recording.ops;
  std::vector<FileOp> without;
  // True only while the op just before was a move of a file not named .tmp. Renames of .tmp files
  // belong to saves, and their folder flushes are kept.
  bool after_move = false;
  for (const FileOp& op : ops) {
    if (op.kind == FileOp::Kind::SyncDir && after_move) {
      after_move = false;
      continue;
    }
    // Set anew for every op kept, so a folder flush is dropped only when it directly follows the
    // move.
    after_move = op.kind == FileOp::Kind::Rename && !op.name.ends_with(".tmp");
    without.push_back(op);
  }
  ASSERT_LT(without.size(), ops.size()) << "the deletion moved no file";

  const ScenarioResult result = checked("the team deletion without its folder flushes", std::move(run), without);
  ASSERT_FALSE(result.faults.empty());
}

TEST_F(CrashChecker, RecorderThatSeesNoCallOnTheFolderFails) {
  std::filesystem::create_directory(folder("league"));
  write_league(folder("league"), league_of(5));
  try {
    // Printing the version touches nothing in the folder, so the recorder has to throw; returning
    // normally leads to FAIL.
    record_run(folder("league"), {DUGOUT_BINARY, "--version"}, "", folder("trace"));
    FAIL() << "a run that did nothing in the folder passed for a recording";
  } catch (const TraceError& error) {
    EXPECT_NE(std::string(error.what()).find("saw no call"), std::string::npos) << error.what();
  }
}

TEST_F(CrashChecker, RecordingThatMissedACallDoesNotExplainTheFolder) {
  const RecordedRun run = recorded(scenario_named(kHitterSave));
  const std::vector<FileOp>& ops = run.recording.ops;
  // The full recording must lead from the folder before to the folder after; otherwise the
  // failures wanted below would prove nothing.
  EXPECT_EQ(unexplained(run.before, ops, run.after), "");
  // Each call of the team file's save left out in turn: its creation, its
  // writes and its rename.
  const int team_file = inode_renamed_onto(ops, "team02.sta");
  int left_out = 0;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    // Creation and writes are known by the file's inode, the rename also by the name it gives.
    const bool of_the_save = ops[i].inode == team_file || ops[i].to == "team02.sta";
    // A flush changes no name and no content, so leaving one out would still explain the folder.
    if (!of_the_save || ops[i].kind == FileOp::Kind::SyncFile) continue;
    std::vector<FileOp> missing = ops;
    missing.erase(missing.begin() + static_cast<std::ptrdiff_t>(i));
    EXPECT_NE(unexplained(run.before, missing, run.after), "") << "op " << i << " left out: " << describe(ops[i]);
    ++left_out;
  }
  // Keeps the test from passing when the loop found no calls to leave out.
  EXPECT_GE(left_out, 3) << "a creation, a write and a rename at least";
}

}  // namespace
}  // namespace dugout::powercut
