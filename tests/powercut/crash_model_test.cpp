// The crash model on a save written here: a temporary file of two blocks,
// flushed, renamed over the old file, the folder flushed.
#include "powercut/crash_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace dugout::powercut {
namespace {

const std::string kOld = "old";
// 4196 bytes, so a write at offset 0 spans two blocks and can tear.
const std::string kNew = std::string(kBlockSize, 'a') + std::string(100, 'b');

// With the flush the ops are create 0, write 1, file flush 2, rename 3 and folder flush 4; without
// it the rename is op 2 and the folder flush op 3.
std::vector<FileOp> save(bool flush_file) {
  std::vector<FileOp> ops = {create_op("t.tmp", 1), write_op(1, 0, kNew)};
  if (flush_file) ops.push_back(sync_file_op(1));
  ops.push_back(rename_op("t.tmp", "t"));
  ops.push_back(sync_dir_op());
  return ops;
}

// The old file "t" gets inode 0 from starting_folder, which is why save uses inode 1 for the
// temporary file.
CrashStates states_of(const std::vector<FileOp>& ops) {
  return build_crash_states(starting_folder({{"t", kOld}}), ops, Sampling{});
}

// A merged state counts for any of its cuts, so the search goes through the whole list and not
// just the first entry.
bool any_state(const CrashStates& states, std::size_t cut, const std::function<bool(const FolderImage&)>& holds) {
  return std::any_of(states.distinct.begin(), states.distinct.end(),
                     [&](const CrashState& state) {
                       return std::find(state.cuts.begin(), state.cuts.end(), cut) != state.cuts.end() && holds(state.image);
                     });
}

// The marker keeps a missing file apart from an empty one, which the tests below must tell from
// each other.
std::string file(const FolderImage& image, const std::string& name) {
  const auto found = image.find(name);
  return found == image.end() ? "<none>" : found->second;
}

TEST(CrashModel, FlushedSaveLeavesTheOldOrTheNewFileWhole) {
  const std::vector<FileOp> ops = save(true);
  const CrashStates states = states_of(ops);
  for (const CrashState& state : states.distinct) {
    const std::string t = file(state.image, "t");
    EXPECT_TRUE(t == kOld || t == kNew) << state.how;
    // Cuts are stored in ascending order, so the last entry shows whether the state can come from
    // the end of the run.
    if (state.cuts.back() == ops.size()) {
      EXPECT_EQ(t, kNew) << "the folder flush makes the rename durable";
    }
  }
  // Cut 4 has made the rename but not the folder flush, so the rename may be lost or kept and both
  // contents of "t" must turn up.
  const std::size_t before_folder_flush = ops.size() - 1;
  EXPECT_TRUE(any_state(states, before_folder_flush, [](const FolderImage& i) { return file(i, "t") == kOld; }));
  EXPECT_TRUE(any_state(states, before_folder_flush, [](const FolderImage& i) { return file(i, "t") == kNew; }));
  // Before its flush the temporary file may hold any part of its blocks.
  EXPECT_TRUE(any_state(states, 2, [](const FolderImage& i) { return file(i, "t.tmp") == kNew.substr(0, kBlockSize); }));
  // The creation kept and the write lost: the name is there with no bytes.
  EXPECT_TRUE(any_state(states, 2, [](const FolderImage& i) { return file(i, "t.tmp").empty(); }));
  EXPECT_GE(states.built, states.distinct.size());
}

TEST(CrashModel, RenameWithoutTheFileFlushCanLeaveTheNewNameEmptyOrTorn) {
  const std::vector<FileOp> ops = save(false);
  const CrashStates states = states_of(ops);
  // At the last cut the folder flush has fixed the creation and the rename, but the write has no
  // flush after it and is still pending, so it can be lost under the new name.
  EXPECT_TRUE(any_state(states, ops.size(), [](const FolderImage& i) { return file(i, "t").empty(); }));
  // A torn write leaves either 4096 bytes of 'a', or 4096 zeros followed by the 100 bytes of 'b'.
  EXPECT_TRUE(any_state(states, ops.size(), [](const FolderImage& i) {
    const std::string t = file(i, "t");
    return !t.empty() && t != kNew && t != kOld;
  }));
}

TEST(CrashModel, NamesAreDurableOnlyAfterTheFolderFlush) {
  const std::vector<FileOp> ops = {unlink_op("t"), sync_file_op(0), create_op("u", 1), sync_dir_op(), unlink_op("u")};
  const std::vector<std::size_t> durable = durable_from(ops);
  // Op 1 flushes a file and does not cover the removal; the folder flush at op 3 does, which gives
  // 3 + 1 = 4.
  EXPECT_EQ(durable[0], 4u) << "a file's own flush does not make its removal durable";
  EXPECT_EQ(durable[2], 4u);
  EXPECT_EQ(durable[4], kNever);
  EXPECT_EQ(name_durable_from(starting_folder({{"t", kOld}}), ops, "t"), 4u);
  // The last op on "u" is its removal at op 4, after the only folder flush, so the earlier durable
  // creation does not count.
  EXPECT_EQ(name_durable_from(starting_folder({{"t", kOld}}), ops, "u"), kNever);
}

}  // namespace
}  // namespace dugout::powercut
