#include "edit_tool/team_games.h"

#include <set>

#include "base/league_files.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/team_file.h"

namespace dugout {

std::vector<std::size_t> TeamGames::records_of(std::string_view date) const {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (name_text(records[i]->date) == date) found.push_back(i);
  return found;
}

std::vector<std::string> TeamGames::dates() const {
  std::vector<std::string> all;
  std::set<std::string_view> seen;
  for (const auto& record : records) {
    const std::string_view date = name_text(record->date);
    if (seen.insert(date).second) all.emplace_back(date);
  }
  return all;
}

TeamGames read_team_games(int slot) {
  TeamGames games;
  games.slot = slot;
  games.team = std::string(name_text(team_index[slot]));
  RecordReader reader(data_file_name(slot), kCantOpenDataFileForRead);
  RecordBytes bytes;
  while (reader.next(bytes)) {
    auto record = std::make_unique<SnapshotRecord>();
    decode_record(bytes, *record);
    games.records.push_back(std::move(record));
  }
  games.tail_size = reader.tail_size();
  return games;
}

}  // namespace dugout
