#include "store/snapshot.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/league_files.h"
#include "console/console.h"
#include "base/fatal.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "shell/idioms/idioms.h"
#include "store/atomic_file.h"
#include "store/damaged_tail.h"
#include "store/index.h"
#include "store/record.h"
#include "store/team_dialogs.h"
#include "store/team_file.h"

namespace dugout {

namespace {


// The working copy the latest load_data wrote: which file it is and how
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

std::string current_data_file(const char* read_or_write_message) {
  const int slot = team_slot(team_name);
  if (slot < 0) fail(read_or_write_message);
  return data_file_name(slot);
}

std::size_t whole_records_in(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || info.st_size < 0) return 0;
  return static_cast<std::size_t>(info.st_size) / kRecordSize;
}

// Tells the user, in the notice colours, that the end of the team file was
// not a whole game and where its bytes were kept.
void show_damaged_tail(const std::string& data_file, std::size_t tail_size, const std::string& bad_file) {
  const std::string first =
      " " + data_file + " Ends In " + std::to_string(tail_size) + " Bytes That Are Not A Whole Game.";
  const std::string second = " Those Bytes Are Kept In " + bad_file + ". (Hit Any Key)";
  textattr(kNoticeAttr);
  window(11, 10, 70, 11);
  cprintf("%-59s", first.c_str());
  char line[61];
  std::snprintf(line, sizeof line, "%-59s", second.c_str());
  notice(2, line);
  clear_scr();
}

}  // namespace

void clear_data() {
  for (int r = 0; r < kRows; ++r) {
    name_copy(name[r], kEmptyMark);
    name_copy(position[r], kEmptyMark);
    for (int c = 0; c < kStats; ++c) data[c][r] = 0.0f;
  }
}

void load_data() {
  flag_old_data = 0;
  if (name_text(team_name).empty()) {
    get_team();
    if (name_text(team_name).empty()) return;
  }
  if (name_text(enter_date).empty()) {
    get_date();
    if (name_text(enter_date).empty()) return;
  }
  clear_data();
  const std::string file = current_data_file(kCantOpenDataFileForRead);
  std::size_t copied = 0;
  std::size_t tail_size = 0;
  {
    RecordReader team(file, kCantOpenDataFileForRead);
    AtomicFile copy(kWorkingCopy, kCantOpenTempdFileForWrite, kCantWriteTempdFile);
    RecordBytes record;
    while (const unsigned char* in_place = team.next_in_place()) {
      if (record_date(in_place) == name_text(enter_date)) {
        flag_old_data = 1;
        std::memcpy(record.data(), in_place, kRecordSize);
        record_to_page(record);
      }
      copy.write(in_place, kRecordSize);
    }
    copy.commit();
    copied = team.records();
    tail_size = team.tail_size();
  }
  working_copy = working_copy_now(copied);
  if (flag_old_data == 0) flag_old_known = 0;
  if (tail_size > 0) show_damaged_tail(file, tail_size, keep_damaged_tail(file));
}

void save_data() {
  const std::string file = current_data_file(kCantOpenDataFileForWrite);
  RecordReader copy(kWorkingCopy, kCantOpenTempdFileForRead);
  // Stray bytes of the team file do not go into the new file, so they are
  // kept first (load_data has normally done so already and told the user).
  keep_damaged_tail(file);
  const std::size_t records_before = whole_records_in(file);

  AtomicFile team(file, kCantOpenDataFileForWrite, kCantWriteDataFile);
  RecordBytes record;
  std::size_t records_after = 0;
  while (const unsigned char* in_place = copy.next_in_place()) {
    if (record_date(in_place) == name_text(enter_date)) {
      std::memcpy(record.data(), in_place, kRecordSize);
      page_to_record(record);
      team.write(record.data(), kRecordSize);
    } else {
      team.write(in_place, kRecordSize);
    }
    ++records_after;
  }
  if (working_copy_cut_short(copy)) team.abandon("Can't save data file: tempd file is damaged.\n");
  if (flag_old_data == 0) {
    page_as_new_record(enter_date, record);
    team.write(record.data(), record.size());
    ++records_after;
  }
  if (records_after < records_before) team.abandon("Can't save data file: it would lose games.\n");
  team.commit();
}

}  // namespace dugout
