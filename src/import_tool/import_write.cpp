#include "import_tool/import_write.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <functional>
#include <optional>
#include <span>

#include <unistd.h>

#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "base/league_files.h"
#include "base/thread_pool.h"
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
// that the same input always gives the same bytes; made once.
void clear_page(SnapshotRecord& page) {
  static const SnapshotRecord empty = [] {
    SnapshotRecord cleared;
    std::memset(&cleared, 0, sizeof cleared);
    for (int r = 0; r < kRows; ++r) {
      name_copy(cleared.temp_name[r], kEmptyMark);
      name_copy(cleared.temp_pos[r], kEmptyMark);
    }
    return cleared;
  }();
  std::memcpy(&page, &empty, sizeof page);
}

// Innings after adding outs: exact thirds while the stored value is a
// whole number of thirds, else added as the value stands.
float innings_after(float stored, std::uint64_t outs) {
  const long stored_outs = outs_of_innings(stored);
  if (stored_outs >= 0) return innings_of_outs(stored_outs + static_cast<long>(outs));
  return stored + innings_of_outs(static_cast<long>(outs));
}

// One player's lines of the game stored as the hitter and pitcher forms
// store them: the row holding the name or the first empty one, the
// position only for a row without one, the counts added, AVE and ERA
// worked out from the sums. Rows before `from_row` are known to hold other
// players.
void add_player(SnapshotRecord& page, const TeamPlan& team, const PlayerGame& player, int from_row) {
  const std::array<std::uint64_t, kLineCounts>& counts = player.counts;
  const std::string& player_name_text = team.names[player.name];
  int j = -1;
  for (int r = from_row; r < kPlayerRows && j < 0; ++r)
    if (name_text(page.temp_name[r]) == player_name_text || is_empty_row_name(page.temp_name[r])) j = r;
  // The plan was checked for room: a game without it never gets here.
  if (j < 0) fail_on(kCantWriteDataFile, "no row is free for " + player_name_text + " in " + data_file_name(team.slot));
  name_copy(page.temp_name[j], player_name_text);
  if (is_empty_row_name(page.temp_pos[j])) name_copy(page.temp_pos[j], team.positions[player.position]);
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
  if (!is_regular_file(fd)) fail_on_errno(kCantOpenDataFileForRead, "open", file);
  if (!read_all_at(fd.get(), bytes.data(), kRecordSize, std::uint64_t{index} * kRecordSize))
    fail_on_errno(kCantReadDataFile, "read", file);
}

// The game's page: the input's lines over the stored game (added lines)
// or over an empty page.
std::unique_ptr<SnapshotRecord> game_page(const TeamPlan& team,
                                          std::span<const PlayerGame> players, const RecordBytes* stored) {
  auto page = std::make_unique<SnapshotRecord>();
  if (stored) decode_record(*stored, *page);
  else clear_page(*page);
  // On an empty page the players of the game, each once, take rows 0, 1, ...
  for (std::size_t p = 0; p < players.size(); ++p)
    add_player(*page, team, players[p], stored ? 0 : static_cast<int>(p));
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
      page = game_page(team, players[found->second], base);
    }
    page_over_record(*page, bytes);
    out.write(bytes.data(), bytes.size());
    if (index == game.last_stored) pages.erase(found->second);
  }
  for (std::size_t g = 0; g < team.games.size(); ++g) {
    const GamePlan& game = team.games[g];
    if (game.stored > 0) continue;
    auto page = game_page(team, players[g], nullptr);
    name_copy(page->date, game.date);
    encode_record(*page, bytes);
    out.write(bytes.data(), bytes.size());
  }
  return file_out;
}

// The building and flushing of the files, done beside the building of the
// next ones by as many threads as the import may have besides its own
// (base/thread_pool.h), which take the files in turn; with none, a file is
// built and flushed here, one after another. A failure comes out of
// finish(), or at once where the work ran on the calling thread.
class Flushes {
 public:
  explicit Flushes(int jobs) : beside_(static_cast<std::size_t>(worker_count(kMostFlushes, jobs + 1) - 1)) {}
  void start(std::function<void()> work) {
    if (beside_.empty()) {
      work();
      return;
    }
    beside_[next_++ % beside_.size()].start(std::move(work));
  }
  // Every flush ended, its failure dropped: for a run that fails already.
  void join() { wait_for_all(beside_); }
  void finish() {
    if (std::exception_ptr failure = wait_for_all(beside_)) std::rethrow_exception(failure);
  }

 private:
  // Flushes wait on the disk, not on a processor: a few at once keep it busy.
  static constexpr int kMostFlushes = 8;
  std::vector<SideJob> beside_;
  std::size_t next_ = 0;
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

namespace {

// The index as it was, to put back when the league cannot be changed
// whole; absent in a folder that had none.
std::optional<std::string> index_before() {
  const FileFacts facts = file_facts(kIndexFile);
  if (!facts.exists) return std::nullopt;
  std::string bytes(facts.size, '\0');
  const FileDescriptor fd = open_for_reading(kIndexFile);
  if (!is_regular_file(fd) || !read_all_at(fd.get(), bytes.data(), bytes.size(), 0))
    fail_on_errno(kCantOpenIndexFileForRead, "read", kIndexFile);
  return bytes;
}

// What the changes of the league have done so far, and their undoing:
// the data files made for new teams go, the index gets its old bytes back.
// Only until the first team file replaces its old one: from then on the
// new games stand in their files, and the index must keep naming them.
class LeagueChanges {
 public:
  explicit LeagueChanges(std::optional<std::string> index) : index_(std::move(index)) {}
  void made_files(const std::vector<int>& slots) { made_ = slots; }
  void changed_index() { index_changed_ = true; }
  void kept_tail(const std::string& bad_file, bool was_there) {
    if (!was_there) new_bad_files_.push_back(bad_file);
  }
  // "" when the league is as it was again, else what stands changed.
  std::string undo() const {
    std::string left;
    // An index whose rename failed is as it was, and is not written again.
    if (index_changed_ && index_before() != index_) {
      try {
        if (index_) {
          AtomicFile index(kIndexFile, kCantOpenIndexFileForWrite, kCantWriteIndexFile);
          index.write(index_->data(), index_->size());
          index.commit();
        } else if (::unlink(kIndexFile) != 0) {
          left += std::string(kIndexFile) + " names the new teams";
        }
      } catch (const FatalError&) {
        left += std::string(kIndexFile) + " names the new teams";
      }
    }
    for (const int slot : made_) {
      const std::string file = data_file_name(slot);
      if (file_size(file) == 0 && ::unlink(file.c_str()) != 0)
        left += (left.empty() ? "" : ", ") + file + " stands empty";
    }
    for (const std::string& bad : new_bad_files_) ::unlink(bad.c_str());
    (void)flush_directory_of(kIndexFile);
    return left;
  }

 private:
  std::optional<std::string> index_;
  std::vector<int> made_;
  bool index_changed_ = false;
  std::vector<std::string> new_bad_files_;
};

}  // namespace

void write_plan(const ImportPlan& plan, ImportMode mode, const std::function<void(int done, int total)>& teams_done,
                const std::function<void(const std::string& data_file, const std::string& bad_file)>& kept,
                const LeagueSchedule* schedule) {
  // Every file the import changes is first built whole beside its old
  // self and flushed to disk: a check or a write that fails there leaves
  // the league as it was. Only then is anything put in place, in the order
  // a power cut allows: the new teams' empty files, the index naming them,
  // the kept damaged ends, the team files and the league's games.
  std::vector<int> new_slots;
  for (const TeamPlan& team : plan.teams)
    if (team.created) new_slots.push_back(team.slot);
  LeagueChanges changes(index_before());
  std::unique_ptr<AtomicFile> index_file;
  // Slot order: the order in which the files are read.
  std::vector<const TeamPlan*> order;
  for (const TeamPlan& team : plan.teams) order.push_back(&team);
  std::sort(order.begin(), order.end(), [](const TeamPlan* a, const TeamPlan* b) { return a->slot < b->slot; });
  std::vector<KeptTail> tails;
  // The team files and the league's games on their way to the disk: each
  // team's file built and flushed by a thread of the flushes beside the
  // building of the next, so that they are built side by side and reach
  // the disk together rather than one flush after another.
  std::vector<std::unique_ptr<AtomicFile>> pending(order.size() + (schedule ? 1 : 0));
  std::vector<std::string> names;  // of the pending files, for messages
  // What kept a team's file from being built, by team: the first of them
  // in slot order is the import's failure, as if the files were built one
  // after another.
  std::vector<std::exception_ptr> unbuilt(order.size());
  std::atomic<bool> failed{false};
  auto first_unbuilt = [&unbuilt] {
    for (const std::exception_ptr& failure : unbuilt)
      if (failure) std::rethrow_exception(failure);
  };
  // Destroyed before the files, so that every thread is joined before a
  // temporary file it writes is removed.
  Flushes flushes(static_cast<int>(order.size()) + 2);
  int done = 0;
  try {
    if (!new_slots.empty()) flushes.start([&index_file] { index_file = prepare_index(); });
    for (std::size_t k = 0; k < order.size() && !failed; ++k) {
      const std::size_t team = static_cast<std::size_t>(order[k] - plan.teams.data());
      tails.push_back(prepare_damaged_tail(data_file_name(order[k]->slot)));
      names.push_back(data_file_name(order[k]->slot));
      flushes.start([&, k, team] {
        try {
          pending[k] = write_team(plan, team, mode);
        } catch (const FatalError&) {
          unbuilt[k] = std::current_exception();
          failed = true;
          return;
        }
        pending[k]->flush_to_disk();
      });
      teams_done(++done, static_cast<int>(order.size()));
    }
    if (schedule && !failed) {
      pending.back() = std::make_unique<AtomicFile>(kGamesFile, kCantWriteGamesFile, kCantWriteGamesFile);
      const std::string text = schedule_text(*schedule);
      pending.back()->write(text.data(), text.size());
      names.push_back(kGamesFile);
      flushes.start([flushing = pending.back().get()] { flushing->flush_to_disk(); });
    }
  } catch (const FatalError&) {
    // The threads still write into the temporary files: joined first.
    flushes.join();
    first_unbuilt();
    throw;
  }
  // Every file built and flushed or not: one that could not be built is
  // the failure before any flush's.
  try {
    flushes.finish();
  } catch (const FatalError&) {
    first_unbuilt();
    throw;
  }
  first_unbuilt();

  std::size_t replaced = 0;
  try {
    if (!new_slots.empty()) {
      std::vector<int> missing;
      for (const int slot : new_slots)
        if (!file_facts(data_file_name(slot)).exists) missing.push_back(slot);
      changes.made_files(missing);
      create_data_files(missing);
      changes.changed_index();
      index_file->commit();
    }
    for (KeptTail& tail : tails) {
      if (!tail.file) continue;
      changes.kept_tail(tail.bad_file, file_facts(tail.bad_file).exists);
      tail.file->commit_without_folder_flush();
    }
    for (auto& file : pending) {
      file->commit_without_folder_flush();
      ++replaced;
    }
    // The folder is flushed once, after the last rename.
    if (!pending.empty() && !flush_directory_of(kIndexFile))
      fail_on_errno(kCantWriteDataFile, "flush to disk the folder of", names.front());
  } catch (const FatalError& error) {
    if (replaced == 0) {
      const std::string left = changes.undo();
      throw FatalError(error.what(), error.tool_text(),
                       left.empty() ? "; what the import had changed is undone, the league is as it was"
                                    : "; the import's changes could not all be undone: " + left);
    }
    std::string stored, as_before;
    for (std::size_t k = 0; k < pending.size(); ++k) {
      std::string& list = k < replaced ? stored : as_before;
      list += (list.empty() ? "" : ", ") + names[k];
    }
    throw FatalError(error.what(), error.tool_text(),
                     "; the league is stored in part: " + stored + " hold what the import stored, " + as_before +
                         " are as they were");
  }
  for (std::size_t k = 0; k < tails.size(); ++k)
    if (!tails[k].bad_file.empty()) kept(data_file_name(order[k]->slot), tails[k].bad_file);
}

}  // namespace dugout
