// The states a power cut may leave, built from the folder before a run and
// the file ops of the run. The model promises no more than ext4 in its
// default mode (data=ordered) does, and in places less:
//
// - A cut falls between two ops; nothing after it happened.
// - A write or a size change of a file is durable once an fsync or an
//   fdatasync of that file has followed it. Until then it may be lost, kept,
//   or kept in part: any of the 4096-byte blocks it touched, in any order
//   (a block not kept reads as what it held before, zeros past the old end).
// - A creation, a rename or a removal is durable once an fsync of the
//   folder has followed it. Until then each may be lost or kept on its own,
//   whatever the order they were made in; an fsync of a file does not make
//   its name durable.
// - Whatever was durable before the cut is there after it.
//
// Every cut point is built with: only the durable ops, every op kept (what a
// kill leaves), the pending ops kept in the order they were made up to each
// point, each pending op alone lost, each pending write of several blocks
// torn after its first block and torn with its first block lost, and a
// seeded random sample of losses and torn writes. Equal folders are kept
// once, with every cut they came from.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "powercut/file_ops.h"

namespace dugout::powercut {

inline constexpr std::size_t kBlockSize = 4096;
inline constexpr std::size_t kNever = static_cast<std::size_t>(-1);

// For each op, the first cut at which it is durable (kNever without a flush
// after it); a cut c keeps ops 0 .. c-1.
std::vector<std::size_t> durable_from(const std::vector<FileOp>& ops);

// The first cut from which `name` is durably what the whole run left there:
// its last creation, rename or removal and the last write to the file it
// names are both flushed (0 when the run never touched it).
std::size_t name_durable_from(const StartingFolder& before, const std::vector<FileOp>& ops, const std::string& name);

struct Sampling {
  int random_per_cut = 6;     // random subsets of the pending ops per cut
  std::size_t each_cap = 12;  // at most this many "in order" and "one lost" states per cut
  unsigned seed = 1;
};

// One folder a power cut may leave. The same folder can come from several
// cut points, and what the league must be there depends on the cut, so each
// state keeps all of them.
struct CrashState {
  std::vector<std::size_t> cuts;  // at cut c, ops 0 .. c-1 were made
  std::string how;                // the first way it was built: which pending ops were lost or torn
  FolderImage image;
};

struct CrashStates {
  std::size_t built = 0;  // states built, equal ones included
  std::size_t cut_points = 0;
  std::vector<CrashState> distinct;
};

CrashStates build_crash_states(const StartingFolder& before, const std::vector<FileOp>& ops, const Sampling& sampling);

}  // namespace dugout::powercut
