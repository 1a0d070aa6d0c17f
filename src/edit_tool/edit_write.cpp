#include "edit_tool/edit_write.h"

#include <memory>
#include <vector>

#include "base/fatal.h"
#include "base/league_files.h"
#include "store/atomic_file.h"
#include "store/damaged_tail.h"
#include "store/index_write.h"
#include "store/league_schedule.h"

namespace dugout {

void write_edit(const EditPlan& plan,
                const std::function<void(const std::string& data_file, const std::string& bad_file)>& kept) {
  std::vector<std::unique_ptr<AtomicFile>> files;
  for (const TeamGames& games : plan.teams) {
    if (!games.changed) continue;
    const std::string file = data_file_name(games.slot);
    const std::string bad = keep_damaged_tail(file);
    if (!bad.empty()) kept(file, bad);
    auto out = std::make_unique<AtomicFile>(file, kCantOpenDataFileForWrite, kCantWriteDataFile);
    for (const RecordBytes& record : games.records) out->write(record.data(), record.size());
    out->flush_to_disk();
    files.push_back(std::move(out));
  }
  // The games file goes with the team files: a power cut leaves each file
  // whole, old or new, and the next run's check names what does not match.
  if (plan.schedule) {
    const std::string text = schedule_text(*plan.schedule);
    auto out = std::make_unique<AtomicFile>(kGamesFile, kCantWriteGamesFile, kCantWriteGamesFile);
    out->write(text.data(), text.size());
    out->flush_to_disk();
    files.push_back(std::move(out));
  }
  for (auto& file : files) file->commit_without_folder_flush();
  if (!files.empty() && !flush_directory_of(kIndexFile)) fail(kCantWriteDataFile);
  if (plan.index_changed) save_index();
}

}  // namespace dugout
