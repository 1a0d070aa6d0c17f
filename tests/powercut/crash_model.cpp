/*
 * Turns a run's op list into the folders a cut could leave, by replaying the ops on the starting
 * folder once for each chosen set of fates. durable_from pairs an op with the first flush that
 * covers it, and Builder uses that at each cut to tell pending ops, which may be lost or torn,
 * from durable ones, which are replayed whole. Candidates go through add, which builds the folder
 * and merges it with an equal earlier one. Cuts are visited in ascending order, and add relies on
 * that.
 */
#include "powercut/crash_model.h"

#include <map>
#include <random>
#include <unordered_map>

namespace dugout::powercut {
namespace {

// A folder flush covers a name op whatever its name, a file flush only data ops on its own inode.
// Flush ops themselves fall through to false, so durable_from leaves them at kNever and at_cut
// must filter them out by kind.
bool covers(const FileOp& barrier, const FileOp& op) {
  if (is_name_op(op)) return barrier.kind == FileOp::Kind::SyncDir;
  if (is_data_op(op)) return barrier.kind == FileOp::Kind::SyncFile && barrier.inode == op.inode;
  return false;
}

// What happens to one pending op in a state.
struct Fate {
  enum Kind { Kept, Lost, Torn } kind = Kept;
  std::vector<bool> blocks;  // Torn: which blocks of the write reached the disk
};

// Counts blocks touched, not bytes divided by the block size: 200 bytes at offset 4000 give 4199 /
// 4096 - 4000 / 4096 + 1 = 2. An empty write returns early because the subtraction of 1 would wrap
// at offset 0.
std::size_t block_count(const FileOp& op) {
  if (op.kind != FileOp::Kind::Write || op.bytes.empty()) return 1;
  return (op.offset + op.bytes.size() - 1) / kBlockSize - op.offset / kBlockSize + 1;
}

FolderImage build(const StartingFolder& before, const std::vector<FileOp>& ops, std::size_t cut,
                  const std::map<std::size_t, Fate>& fates) {
  FolderState state(before);
  for (std::size_t i = 0; i < cut; ++i) {
    const auto fate = fates.find(i);
    // An op without an entry in fates is kept, so callers list only the losses and tears; a Lost
    // op matches neither branch and is skipped.
    if (fate == fates.end() || fate->second.kind == Fate::Kept) {
      state.apply(ops[i]);
    } else if (fate->second.kind == Fate::Torn) {
      const FileOp& op = ops[i];
      const std::uint64_t end = op.offset + op.bytes.size();
      std::uint64_t from = op.offset;
      for (std::size_t b = 0; from < end; ++b) {
        // Each step ends on a block boundary of the file, so blocks[b] lines up with block_count:
        // 200 bytes at 4000 go as 4000 to 4096, then 4096 to 4200.
        const std::uint64_t to = std::min<std::uint64_t>(end, (from / kBlockSize + 1) * kBlockSize);
        if (fate->second.blocks[b]) state.apply_part(op, from, to);
        from = to;
      }
    }
  }
  return state.image();
}

class Builder {
 public:
  Builder(const StartingFolder& before, const std::vector<FileOp>& ops, const Sampling& sampling)
      : before_(before), ops_(ops), durable_(durable_from(ops)), sampling_(sampling), random_(sampling.seed) {}

  CrashStates run() {
    for (std::size_t cut = 0; cut <= ops_.size(); ++cut) at_cut(cut);
    states_.cut_points = ops_.size() + 1;
    // Moves the result out, so a Builder is good for one run.
    return std::move(states_);
  }

 private:
  void add(std::size_t cut, const std::map<std::size_t, Fate>& fates, const std::string& how) {
    ++states_.built;
    FolderImage image = build(before_, ops_, cut, fates);
    const std::size_t hash = image_hash(image);
    const auto [first, last] = seen_.equal_range(hash);
    for (auto seen = first; seen != last; ++seen) {
      CrashState& state = states_.distinct[seen->second];
      if (state.image != image) continue;
      // Cuts arrive in ascending order, so looking at the last one is enough to keep the list free
      // of duplicates.
      if (state.cuts.back() != cut) state.cuts.push_back(cut);
      return;
    }
    // Stores an index, not a pointer, because distinct may move its elements as it grows.
    seen_.emplace(hash, states_.distinct.size());
    states_.distinct.push_back({{cut}, how, std::move(image)});
  }

  void at_cut(std::size_t cut) {
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < cut; ++i)
      if ((is_name_op(ops_[i]) || is_data_op(ops_[i])) && durable_[i] > cut) pending.push_back(i);
    const std::string where = "cut before op " + std::to_string(cut);
    std::map<std::size_t, Fate> all_lost;
    for (std::size_t i : pending) all_lost[i].kind = Fate::Lost;
    add(cut, all_lost, where + ", every pending op lost");
    // With nothing pending, "every op kept" and the other variants would be the folder just added.
    if (pending.empty()) return;
    add(cut, {}, where + ", every op kept");
    // Runs from 1 to size - 1, because keeping none and keeping all are already added above.
    for (std::size_t kept = 1; kept < pending.size() && kept <= sampling_.each_cap; ++kept) {
      std::map<std::size_t, Fate> fates;
      for (std::size_t k = kept; k < pending.size(); ++k) fates[pending[k]].kind = Fate::Lost;
      add(cut, fates, where + ", pending ops kept in order up to op " + std::to_string(pending[kept - 1]));
    }
    // A single pending op is left out here: losing it alone is the same as losing every pending
    // op.
    for (std::size_t k = 0; k < pending.size() && pending.size() > 1 && k < sampling_.each_cap; ++k)
      add(cut, {{pending[k], Fate{Fate::Lost, {}}}}, where + ", op " + std::to_string(pending[k]) + " alone lost");
    for (std::size_t k = 0; k < pending.size() && k < sampling_.each_cap; ++k) torn_states(cut, pending[k], where);
    for (int n = 0; n < sampling_.random_per_cut; ++n) random_state(cut, pending, where);
  }

  // The two ways a write of several blocks most often tears: only its
  // first block on disk, or all but its first (a hole where it began).
  void torn_states(std::size_t cut, std::size_t op, const std::string& where) {
    const std::size_t blocks = block_count(ops_[op]);
    if (blocks < 2) return;
    for (const bool first_only : {true, false}) {
      // For three blocks this gives {1,0,0} when only the first is kept and {0,1,1} when it is
      // lost.
      Fate torn{Fate::Torn, std::vector<bool>(blocks, !first_only)};
      torn.blocks[0] = first_only;
      add(cut, {{op, torn}},
          where + ", op " + std::to_string(op) + (first_only ? " torn after its first block" : " torn: its first block lost"));
    }
  }

  void random_state(std::size_t cut, const std::vector<std::size_t>& pending, const std::string& where) {
    std::map<std::size_t, Fate> fates;
    std::string how = where + ", random:";
    for (std::size_t i : pending) {
      const std::size_t blocks = block_count(ops_[i]);
      // Of ten rolls, 0 to 3 lose the op and 4 to 6 tear it if it spans several blocks; otherwise
      // it gets no entry and is kept. The generator is seeded once per Builder, so adding or
      // removing a draw changes the samples that follow.
      const auto roll = random_() % 10;
      if (roll < 4) {
        fates[i].kind = Fate::Lost;
        how += " " + std::to_string(i) + " lost";
      } else if (roll < 7 && blocks > 1) {
        Fate& torn = fates[i];
        torn.kind = Fate::Torn;
        for (std::size_t b = 0; b < blocks; ++b) torn.blocks.push_back(random_() % 2 == 0);
        how += " " + std::to_string(i) + " torn";
      }
    }
    add(cut, fates, how);
  }

  const StartingFolder& before_;
  const std::vector<FileOp>& ops_;
  std::vector<std::size_t> durable_;
  Sampling sampling_;
  std::mt19937 random_;
  CrashStates states_;
  std::unordered_multimap<std::size_t, std::size_t> seen_;  // image hash to the index in distinct
};

}  // namespace

std::vector<std::size_t> durable_from(const std::vector<FileOp>& ops) {
  std::vector<std::size_t> durable(ops.size(), kNever);
  for (std::size_t i = 0; i < ops.size(); ++i)
    for (std::size_t j = i + 1; j < ops.size(); ++j)
      if (covers(ops[j], ops[i])) {
        // The flush at j has to be among the ops made, and cut c keeps ops 0 to c - 1, hence j +
        // 1.
        durable[i] = j + 1;
        break;
      }
  return durable;
}

std::size_t name_durable_from(const StartingFolder& before, const std::vector<FileOp>& ops, const std::string& name) {
  const std::vector<std::size_t> durable = durable_from(ops);
  FolderState state(before);
  std::size_t last_name_op = kNever;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const FileOp& op = ops[i];
    if (is_name_op(op) && (op.name == name || op.to == name)) last_name_op = i;
    state.apply(op);
  }
  // Taken after the whole replay, so writes made under a temporary name count for the name the
  // file ended up with. It is -1 when the run left no such name, and then only the name op
  // matters.
  const int inode = state.inode_of(name);
  std::size_t last_write = kNever;
  for (std::size_t i = 0; i < ops.size(); ++i)
    if (is_data_op(ops[i]) && ops[i].inode == inode) last_write = i;
  std::size_t from = 0;
  // kNever is the largest value, so one unflushed op makes the whole answer kNever.
  if (last_name_op != kNever) from = std::max(from, durable[last_name_op]);
  if (last_write != kNever && inode >= 0) from = std::max(from, durable[last_write]);
  return from;
}

}  // namespace dugout::powercut

namespace dugout::powercut {

CrashStates build_crash_states(const StartingFolder& before, const std::vector<FileOp>& ops, const Sampling& sampling) {
  return Builder(before, ops, sampling).run();
}

}  // namespace dugout::powercut
