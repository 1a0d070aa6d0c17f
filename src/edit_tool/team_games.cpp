/*
 * Loads a team's file as raw records and lets an edit change them in memory; nothing here writes
 * the file. An edit finds records by date, decodes one into a game, changes it and puts it back,
 * which encodes it over the old bytes and sets changed. Record indexes stay valid throughout,
 * because none of these methods adds or removes a record after loading.
 */
#include "edit_tool/team_games.h"

#include <set>

#include "base/league_files.h"
#include "edit_tool/game_rows.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/team_file.h"

namespace dugout {

std::vector<std::size_t> TeamGames::records_of(std::string_view date) const {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (date_of(i) == date) found.push_back(i);
  return found;
}

std::vector<std::string> TeamGames::dates() const {
  std::vector<std::string> all;
  // The views point into the records' own bytes, so records must stay untouched while the set is
  // in use.
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (seen.insert(date_of(i)).second) all.emplace_back(date_of(i));
  return all;
}

SnapshotRecord TeamGames::game(std::size_t record) const {
  SnapshotRecord taken;
  decode_record(records[record], taken);
  return taken;
}

void TeamGames::put(std::size_t record, const SnapshotRecord& game) {
  encode_record(game, records[record]);
  changed = true;
}

void TeamGames::put_page(const std::vector<std::size_t>& indexes, const SnapshotRecord& page) {
  for (std::size_t at : indexes) {
    // Each record is decoded first, so that whatever put_rows does not overwrite keeps that
    // record's own value.
    SnapshotRecord record = game(at);
    put_rows(page, record);
    put(at, record);
  }
}

void TeamGames::redate(std::size_t record, std::string_view date) {
  name_copy(reinterpret_cast<char*>(records[record].data() + kDateOffset), date);
  changed = true;
}

TeamGames load_team_games(int slot) {
  TeamGames games;
  games.slot = slot;
  games.team = std::string(name_text(context.team_index[slot]));
  RecordReader reader(data_file_name(slot), kCantOpenDataFileForRead);
  RecordBytes bytes;
  while (reader.next(bytes)) games.records.push_back(bytes);
  games.tail_size = reader.tail_size();
  return games;
}

}  // namespace dugout
