#include "store/snapshot.h"

#include <sys/stat.h>

#include <cstring>
#include <optional>
#include <string>

#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "base/league_files.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/atomic_file.h"
#include "store/damaged_tail.h"
#include "store/index.h"
#include "store/record.h"
#include "store/team_file.h"

namespace dugout {

namespace {

// The working copy the latest load_snapshot wrote: which file it is and how
// many records it got. The save that follows must find exactly these in
// it; fewer means the copy was cut short after it was written, and such a
// copy must never become the team file. (A working copy that is another
// file altogether, as in another folder, was not written here.)
struct WorkingCopy {
  dev_t device;
  ino_t inode;
  std::size_t records;
};
std::optional<WorkingCopy> working_copy;

std::optional<WorkingCopy> working_copy_now(std::size_t records) {
  struct stat info;
  if (::stat(kWorkingCopy, &info) != 0) return std::nullopt;
  return WorkingCopy{info.st_dev, info.st_ino, records};
}

bool working_copy_cut_short(const RecordReader& copy) {
  if (copy.tail_size() > 0) return true;
  const auto now = working_copy_now(copy.records());
  return working_copy && now && now->device == working_copy->device && now->inode == working_copy->inode &&
         now->records != working_copy->records;
}

std::size_t whole_records_in(const std::string& path) { return file_size(path) / kRecordSize; }

}  // namespace

SnapshotLoad load_snapshot(int slot, std::string_view date, TeamPage& page) {
  clear_data(page);
  SnapshotLoad loaded;
  loaded.data_file = data_file_name(slot);
  {
    RecordReader team(loaded.data_file, kCantOpenDataFileForRead);
    AtomicFile copy(kWorkingCopy, kCantOpenTempdFileForWrite, kCantWriteTempdFile);
    RecordBytes record;
    while (const unsigned char* in_place = team.next_in_place()) {
      if (record_date(in_place) == date) {
        loaded.found = true;
        std::memcpy(record.data(), in_place, kRecordSize);
        record_to_page(record, page);
      }
      copy.write(in_place, kRecordSize);
    }
    copy.commit();
    loaded.records = team.records();
    loaded.tail_size = team.tail_size();
  }
  working_copy = working_copy_now(loaded.records);
  if (loaded.tail_size > 0) loaded.bad_file = keep_damaged_tail(loaded.data_file);
  return loaded;
}

void save_data() {
  const int slot = team_slot(context.team_name);
  if (slot < 0) fail(kCantOpenDataFileForWrite);
  const std::string file = data_file_name(slot);
  RecordReader copy(kWorkingCopy, kCantOpenTempdFileForRead);
  // Stray bytes of the team file do not go into the new file, so they are
  // kept first (the load has normally done so already).
  keep_damaged_tail(file);
  const std::size_t records_before = whole_records_in(file);

  AtomicFile team(file, kCantOpenDataFileForWrite, kCantWriteDataFile);
  RecordBytes record;
  std::size_t records_after = 0;
  while (const unsigned char* in_place = copy.next_in_place()) {
    if (record_date(in_place) == name_text(context.enter_date)) {
      std::memcpy(record.data(), in_place, kRecordSize);
      page_to_record(current_page, record);
      team.write(record.data(), kRecordSize);
    } else {
      team.write(in_place, kRecordSize);
    }
    ++records_after;
  }
  if (working_copy_cut_short(copy)) team.abandon("Can't save data file: tempd file is damaged.\n");
  if (flags.flag_old_data == 0) {
    page_as_new_record(context.enter_date, current_page, record);
    team.write(record.data(), record.size());
    ++records_after;
  }
  if (records_after < records_before) team.abandon("Can't save data file: it would lose games.\n");
  team.commit();
}

}  // namespace dugout
