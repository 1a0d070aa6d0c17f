#include "import_tool/import_write.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <functional>
#include <optional>

#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "base/league_files.h"
#include "base/workers.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "store/atomic_file.h"
#include "store/damaged_tail.h"
#include "store/game_line_columns.h"
#include "store/index.h"
#include "store/index_write.h"
#include "store/record.h"
#include "store/team_file.h"

namespace dugout {

namespace {


// A page of 50 empty rows whose fields hold nothing after their NUL, so
// that the same input always gives the same bytes.
void clear_page(SnapshotRecord& page) {
  std::memset(&page, 0, sizeof page);
  for (int r = 0; r < kRows; ++r) {
    name_copy(page.temp_name[r], kEmptyMark);
    name_copy(page.temp_pos[r], kEmptyMark);
  }
}

// Innings after adding outs: exact thirds while the stored value is a
// whole number of thirds, else added as the value stands.
float innings_after(float stored, std::uint32_t outs) {
  const long stored_outs = outs_of_innings(stored);
  if (stored_outs >= 0) return innings_of_outs(stored_outs + static_cast<long>(outs));
  return stored + innings_of_outs(static_cast<long>(outs));
}

// One player's lines of the game stored as the hitter and pitcher forms
// store them: the row holding the name or the first empty one, the
// position only for a row without one, the counts added, AVE and ERA
// worked out from the sums. Rows before `from_row` are known to hold other
// players.
void add_player(SnapshotRecord& page, const ImportPlan& plan, const TeamPlan& team, const PlayerGame& player,
                int from_row) {
  const std::array<std::uint32_t, kLineCounts>& counts = player.counts;
  const std::string& player_name_text = team.names[player.name];
  int j = -1;
  for (int r = from_row; r < kPlayerRows && j < 0; ++r)
    if (name_text(page.temp_name[r]) == player_name_text || is_empty_row_name(page.temp_name[r])) j = r;
  // The plan was checked for room: a game without it never gets here.
  if (j < 0) fail(kCantWriteDataFile);
  name_copy(page.temp_name[j], player_name_text);
  if (is_empty_row_name(page.temp_pos[j])) name_copy(page.temp_pos[j], plan.positions[player.position]);
  for (int c = 0; c < kLineCounts; ++c) {
    const int stat = kCountColumns[c].stat;
    if (c == kOutsCount) page.temp_data[stat][j] = innings_after(page.temp_data[stat][j], counts[c]);
    else page.temp_data[stat][j] += static_cast<float>(counts[c]);
  }
  recompute_average(page.temp_data, j);
  recompute_era(page.temp_data, j);
}

// A stored record of the date with the page's rows written over it, as a
// save writes them: each text and its NUL over the field, the rest of the
// field as it was; values as they are.
void page_over_record(const SnapshotRecord& page, RecordBytes& bytes) {
  SnapshotRecord record;
  decode_record(bytes, record);
  for (int r = 0; r < kRows; ++r) {
    name_copy(record.temp_name[r], name_text(page.temp_name[r]));
    name_copy(record.temp_pos[r], name_text(page.temp_pos[r]));
    for (int c = 0; c < kStats; ++c) record.temp_data[c][r] = page.temp_data[c][r];
  }
  encode_record(record, bytes);
}

// Record `index` of a team file (counted from 0), read on its own.
void read_record_at(const std::string& file, std::uint32_t index, RecordBytes& bytes) {
  const FileDescriptor fd = open_for_reading(file);
  if (!is_regular_file(fd)) fail(kCantOpenDataFileForRead);
  if (!read_all_at(fd.get(), bytes.data(), kRecordSize, std::uint64_t{index} * kRecordSize)) fail(kCantReadDataFile);
}

// The game's page: the input's lines over the stored game (added lines)
// or over an empty page.
std::unique_ptr<SnapshotRecord> game_page(const ImportPlan& plan, const TeamPlan& team,
                                          const std::vector<PlayerGame>& players, const RecordBytes* stored) {
  auto page = std::make_unique<SnapshotRecord>();
  if (stored) decode_record(*stored, *page);
  else clear_page(*page);
  // On an empty page the players of the game, each once, take rows 0, 1, ...
  for (std::size_t p = 0; p < players.size(); ++p)
    add_player(*page, plan, team, players[p], stored ? 0 : static_cast<int>(p));
  return page;
}

// The team's new file, written whole but not yet flushed or renamed.
std::unique_ptr<AtomicFile> write_team(const ImportPlan& plan, std::size_t team_at, ImportMode mode) {
  const TeamPlan& team = plan.teams[team_at];
  const TeamGames players = plan.players_of(team_at);
  const std::string file = data_file_name(team.slot);
  // A new team's file may still be being made on the index's thread: a
  // team without a file has no records to read.
  std::optional<RecordReader> reader;
  if (team.file_found) reader.emplace(file, kCantOpenDataFileForRead);
  auto file_out = std::make_unique<AtomicFile>(file, kCantOpenDataFileForWrite, kCantWriteDataFile);
  AtomicFile& out = *file_out;
  // Pages of dates met in the file, kept until the date's last record.
  std::map<std::uint32_t, std::unique_ptr<SnapshotRecord>> pages;
  RecordBytes bytes;
  for (std::uint32_t index = 0; reader && reader->next(bytes); ++index) {
    const auto found = team.game_of_date.find(std::string(record_date(bytes)));
    if (found == team.game_of_date.end()) {
      out.write(bytes.data(), bytes.size());
      continue;
    }
    const GamePlan& game = team.games[found->second];
    auto& page = pages[found->second];
    if (!page) {
      // As a load shows it: the last record of the date.
      RecordBytes last;
      if (mode == ImportMode::kAdd && game.last_stored != index) read_record_at(file, game.last_stored, last);
      const RecordBytes* base = mode != ImportMode::kAdd ? nullptr : game.last_stored == index ? &bytes : &last;
      page = game_page(plan, team, players[found->second], base);
    }
    page_over_record(*page, bytes);
    out.write(bytes.data(), bytes.size());
    if (index == game.last_stored) pages.erase(found->second);
  }
  for (std::size_t g = 0; g < team.games.size(); ++g) {
    const GamePlan& game = team.games[g];
    if (game.stored > 0) continue;
    auto page = game_page(plan, team, players[g], nullptr);
    name_copy(page->date, game.date);
    encode_record(*page, bytes);
    out.write(bytes.data(), bytes.size());
  }
  return file_out;
}

// Work done on a thread of its own where one can be had; a failure is kept
// to be raised once the work has ended.
struct Beside {
  SideJob job;
  std::string failure;
  void start(std::function<void()> work) {
    job.start([this, work = std::move(work)] {
      try {
        work();
      } catch (const FatalError& error) {
        failure = error.what();
      }
    });
  }
  void finish() {
    job.wait();
    if (!failure.empty()) fail(failure);
  }
};

// A team file on its way to the disk: its flush runs beside the writing of
// the next teams, so that the files reach the disk together rather than one
// flush after another.
struct PendingFile {
  std::unique_ptr<AtomicFile> file;
  Beside flush;
};

}  // namespace

WriteTotals team_totals(const TeamPlan& team, ImportMode mode) {
  WriteTotals totals;
  for (const GamePlan& game : team.games) {
    if (game.stored == 0) ++totals.games_added;
    else if (mode == ImportMode::kAdd) ++totals.games_added_to;
    else ++totals.games_replaced;
  }
  return totals;
}

void write_plan(const ImportPlan& plan, ImportMode mode, const std::function<void(int done, int total)>& teams_done,
                const std::function<void(const std::string& data_file, const std::string& bad_file)>& kept,
                const LeagueSchedule* schedule) {
  // New teams get their files and then their names in the index beside the
  // building of the team files; no team file replaces its old one before
  // the index is on disk, so no game ever lies in a slot the index does not
  // give its team.
  std::vector<int> new_slots;
  for (const TeamPlan& team : plan.teams)
    if (team.created) new_slots.push_back(team.slot);
  Beside index;
  if (!new_slots.empty()) index.start([new_slots] {
      create_data_files(new_slots);
      save_index();
    });
  // Slot order: the order in which the files are read.
  std::vector<const TeamPlan*> order;
  for (const TeamPlan& team : plan.teams) order.push_back(&team);
  std::sort(order.begin(), order.end(), [](const TeamPlan* a, const TeamPlan* b) { return a->slot < b->slot; });
  // Destroyed before the files, so that every thread is joined before a
  // temporary file it writes is removed.
  std::vector<std::unique_ptr<PendingFile>> pending;
  int done = 0;
  for (const TeamPlan* team : order) {
    const std::string file = data_file_name(team->slot);
    const std::string bad = keep_damaged_tail(file);
    if (!bad.empty()) kept(file, bad);
    auto next = std::make_unique<PendingFile>();
    next->file = write_team(plan, static_cast<std::size_t>(team - plan.teams.data()), mode);
    AtomicFile* flushing = next->file.get();
    next->flush.start([flushing] { flushing->flush_to_disk(); });
    pending.push_back(std::move(next));
    teams_done(++done, static_cast<int>(order.size()));
  }
  if (schedule) {
    auto games = std::make_unique<PendingFile>();
    games->file = std::make_unique<AtomicFile>(kGamesFile, kCantWriteGamesFile, kCantWriteGamesFile);
    const std::string text = schedule_text(*schedule);
    games->file->write(text.data(), text.size());
    AtomicFile* flushing = games->file.get();
    games->flush.start([flushing] { flushing->flush_to_disk(); });
    pending.push_back(std::move(games));
  }
  index.finish();
  for (auto& file : pending) file->flush.finish();
  // Only once the index and every file are on disk does any of them
  // replace its old one; the folder is flushed once, after the last rename.
  for (auto& file : pending) file->file->commit_without_folder_flush();
  if (!pending.empty() && !flush_directory_of(kIndexFile)) fail(kCantWriteDataFile);
}

}  // namespace dugout
