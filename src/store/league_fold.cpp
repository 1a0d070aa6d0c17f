#include "store/league_fold.h"

#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "base/league_files.h"

namespace dugout {

namespace {

int processors() {
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

int league_threads(int teams, std::size_t bytes) {
  int threads = std::min(processors(), kMostThreads);
  threads = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), bytes / kBytesPerThread + 1));
  if (const char* asked = std::getenv(kThreadsVariable)) {
    char* end = nullptr;
    const long value = std::strtol(asked, &end, 10);
    if (end != asked && *end == '\0' && value >= 1) threads = static_cast<int>(std::min<long>(value, kSlots));
  }
  return std::clamp(threads, 1, std::max(1, teams));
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
  std::vector<std::thread> helpers;
  helpers.reserve(folders.size());
  try {
    for (std::size_t t = 1; t < folders.size(); ++t) helpers.emplace_back(work, std::ref(*folders[t]));
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started and this one share the slots.
  }
  work(*folders[0]);
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace dugout
