#include "store/league_fold.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "base/league_files.h"
#include "base/thread_pool.h"

namespace dugout {

int league_threads(int teams, std::size_t bytes) {
  const std::size_t by_size = bytes / kBytesPerThread + 1;
  return worker_count(static_cast<int>(std::min<std::size_t>(kMostThreads, by_size)), teams);
}

const SeasonTotals& LeagueSeasons::season(int slot) const {
  if (failures[slot]) std::rethrow_exception(failures[slot]);
  return seasons[slot];
}

void fold_league(int teams, const SlotFold& fold_slot, LeagueSeasons& out) {
  out.teams = teams;
  out.failures.fill(nullptr);
  std::size_t bytes = 0;
  for (int slot = 0; slot < teams; ++slot) {
    struct stat info;
    if (::stat(data_file_name(slot).c_str(), &info) == 0 && S_ISREG(info.st_mode))
      bytes += static_cast<std::size_t>(info.st_size);
  }
  // Every buffer is made here, before any thread starts: a thread never allocates one.
  std::vector<std::unique_ptr<SeasonFolder>> folders(static_cast<std::size_t>(league_threads(teams, bytes)));
  for (auto& folder : folders) folder = std::make_unique<SeasonFolder>();
  std::atomic<int> next{0};
  auto work = [&](SeasonFolder& folder) {
    for (int slot = next++; slot < teams; slot = next++) {
      try {
        fold_slot(slot, folder, out.seasons[slot]);
      } catch (...) {
        out.failures[slot] = std::current_exception();
      }
    }
  };
  // A worker without a thread of its own finds the slots taken by the others.
  run_workers(static_cast<int>(folders.size()), [&](int worker) { work(*folders[static_cast<std::size_t>(worker)]); });
}

}  // namespace dugout
