/*
 * Folds one team's data file into season totals, then turns those into page rows and reports the
 * counts.
 */
#include "store/totals.h"

#include <memory>

#include "base/league_files.h"

namespace dugout {

void fold_season_totals(int slot, SeasonFolder& folder, SeasonTotals& totals) {
  folder.fold_file(data_file_name(slot), kCantOpenDataFileForRead, totals);
}

SeasonLoad load_season_totals(int slot, TeamPage& page) {
  SeasonFolder folder;
  auto totals = std::make_unique<SeasonTotals>();
  fold_season_totals(slot, folder, *totals);
  season_to_page(*totals, page);
  // Filled by position: games becomes records, stray_bytes becomes tail_size.
  return SeasonLoad{totals->games, totals->stray_bytes};
}

}  // namespace dugout
