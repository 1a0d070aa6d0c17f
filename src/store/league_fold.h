// The season totals of every team of the league, one team file per thread.
#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <functional>

#include "model/globals.h"
#include "store/season_fold.h"

namespace dugout {

// Threads for a league read of `teams` team files of `bytes` bytes in
// all: as many as DUGOUT_THREADS asks for (base/thread_pool.h), or else one
// per processor up to kMostThreads (reading and folding the files is bound
// by the memory's bandwidth well before that) and no more than one per
// kBytesPerThread (a thread costs more to start than a small file costs to
// read); never more than the teams.
inline constexpr int kMostThreads = 8;
inline constexpr std::size_t kBytesPerThread = 2 << 20;
int league_threads(int teams, std::size_t bytes);

// The seasons of team slots 0 to teams - 1, each as its own fold gave it.
struct LeagueSeasons {
  int teams = 0;
  std::array<SeasonTotals, kSlots> seasons;
  std::array<std::exception_ptr, kSlots> failures;

  // The season of `slot`, or what its fold threw, thrown again.
  const SeasonTotals& season(int slot) const;
};

// Runs fold_slot(slot, folder, totals) for slots 0 to teams - 1 on
// league_threads(teams, size of their data files) threads, each thread with its own folder, allocated
// once. A slot's totals depend on its own file only, so the seasons are the
// ones a fold of the slots in order would give; a failure stays with its
// slot, for the caller to meet in slot order as a sequential read would.
using SlotFold = std::function<void(int slot, SeasonFolder& folder, SeasonTotals& totals)>;
void fold_league(int teams, const SlotFold& fold_slot, LeagueSeasons& out);

}  // namespace dugout
