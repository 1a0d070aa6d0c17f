#include "store/deletion_journal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "base/league_files.h"
#include "model/name_field.h"
#include "store/atomic_file.h"
#include "store/index.h"
#include "store/index_write.h"
#include "store/record.h"

namespace dugout {

namespace {

// Journal layout, little-endian: magic, slot, slots in use, the 20 index
// fields as they were (bytes after each NUL included), then an FNV-1a sum
// of everything before it. The sum guards against a journal damaged from
// outside; the program itself only ever replaces it whole.
constexpr char kMagic[8] = {'D', 'U', 'G', 'D', 'E', 'L', '0', '1'};
constexpr std::size_t kSlotAt = sizeof kMagic;
constexpr std::size_t kInUseAt = kSlotAt + 4;
constexpr std::size_t kIndexAt = kInUseAt + 4;
constexpr std::size_t kIndexBytes = static_cast<std::size_t>(kSlots) * kNameSize;
constexpr std::size_t kSumAt = kIndexAt + kIndexBytes;
constexpr std::size_t kJournalSize = kSumAt + 4;
using JournalBytes = std::array<unsigned char, kJournalSize>;

constexpr char kUnreadable[] = "Can't read deletion journal.\n";
constexpr char kMoveFailed[] = "Can't move data file.\n";
constexpr char kDeleteFailed[] = "Can't delete data file.\n";

std::uint32_t fnv1a(const unsigned char* bytes, std::size_t size) {
  std::uint32_t sum = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) {
    sum ^= bytes[i];
    sum *= 16777619u;
  }
  return sum;
}

JournalBytes encode(const TeamDeletion& deletion) {
  JournalBytes bytes{};
  std::memcpy(bytes.data(), kMagic, sizeof kMagic);
  put_u32_le(bytes.data() + kSlotAt, static_cast<std::uint32_t>(deletion.slot));
  put_u32_le(bytes.data() + kInUseAt, static_cast<std::uint32_t>(deletion.in_use));
  std::memcpy(bytes.data() + kIndexAt, deletion.old_index, kIndexBytes);
  put_u32_le(bytes.data() + kSumAt, fnv1a(bytes.data(), kSumAt));
  return bytes;
}

bool decode(const JournalBytes& bytes, TeamDeletion& deletion) {
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  if (get_u32_le(bytes.data() + kSumAt) != fnv1a(bytes.data(), kSumAt)) return false;
  const std::uint32_t slot = get_u32_le(bytes.data() + kSlotAt);
  const std::uint32_t in_use = get_u32_le(bytes.data() + kInUseAt);
  if (in_use < 1 || in_use > static_cast<std::uint32_t>(kSlots) || slot >= in_use) return false;
  deletion.slot = static_cast<int>(slot);
  deletion.in_use = static_cast<int>(in_use);
  std::memcpy(deletion.old_index, bytes.data() + kIndexAt, kIndexBytes);
  for (int k = 0; k < deletion.in_use; ++k)
    if (name_text(deletion.old_index[k]).empty()) return false;
  return true;
}

bool file_exists(const std::string& file) {
  struct stat info;
  return ::stat(file.c_str(), &info) == 0;
}

// A file that is already gone is what a deletion wants; anything else that
// keeps the file would leave a removed team's records for the next team
// created in that slot.
void delete_file(const std::string& file) {
  if (::unlink(file.c_str()) != 0 && errno != ENOENT) fail(kDeleteFailed);
}

// The index after the deletion: later teams one slot down, the last used
// slot free. Entries move as the bytes they are.
void new_index(const TeamDeletion& deletion, char (&index)[kSlots][kNameSize]) {
  std::memcpy(index, deletion.old_index, sizeof index);
  for (int i = deletion.slot; i + 1 < deletion.in_use; ++i)
    std::memcpy(index[i], deletion.old_index[i + 1], kNameSize);
  std::memset(index[deletion.in_use - 1], 0, kNameSize);
}

bool same_texts(const char (&a)[kSlots][kNameSize], const char (&b)[kSlots][kNameSize]) {
  for (int k = 0; k < kSlots; ++k)
    if (!name_eq(a[k], b[k])) return false;
  return true;
}

// The first slot still to be moved into. Every file of slots d + 1 .. n - 1
// existed when the journal was written and each rename takes away exactly
// the file it moves, so the first one missing is that slot; none missing
// means that no rename has happened yet.
int first_slot_to_fill(const TeamDeletion& deletion) {
  for (int i = deletion.slot + 1; i < deletion.in_use; ++i)
    if (!file_exists(data_file_name(i))) return i;
  return deletion.slot;
}

}  // namespace

TeamDeletion plan_team_deletion(int slot) {
  TeamDeletion deletion{};
  std::memcpy(deletion.old_index, context.team_index, sizeof deletion.old_index);
  deletion.slot = slot;
  deletion.in_use = 0;
  while (deletion.in_use < kSlots && !name_text(context.team_index[deletion.in_use]).empty()) ++deletion.in_use;
  return deletion;
}

void start_team_deletion(const TeamDeletion& deletion) {
  for (int i = deletion.slot + 1; i < deletion.in_use; ++i) {
    const std::string file = data_file_name(i);
    if (file_exists(file)) continue;
    AtomicFile empty(file, kCantOpenDataFile, kCantOpenDataFile);
    empty.commit();
  }
  const JournalBytes bytes = encode(deletion);
  AtomicFile journal(kDeletionJournal, "Can't open deletion journal for write.\n",
                     "Can't write deletion journal.\n");
  journal.write(bytes.data(), bytes.size());
  journal.commit();
}

void finish_team_deletion(const TeamDeletion& deletion) {
  for (int i = first_slot_to_fill(deletion); i + 1 < deletion.in_use; ++i) {
    if (::rename(data_file_name(i + 1).c_str(), data_file_name(i).c_str()) != 0) fail(kMoveFailed);
    // Each rename is on disk before the next one, so that after a power cut
    // the missing file still marks how far the moves got.
    if (!flush_directory_of(data_file_name(i))) fail(kMoveFailed);
  }
  // With the moves done the last used slot's file is already gone, unless
  // the deleted team was in that slot itself.
  delete_file(data_file_name(deletion.in_use - 1));
  // "team19.sta" goes too, as a stale file of a free slot, but not when the
  // index names a team there past a free slot (an index the program did not
  // write): that file is still the team's only copy of its records.
  if (deletion.in_use == kSlots || name_text(deletion.old_index[kSlots - 1]).empty())
    delete_file(data_file_name(kSlots - 1));
  if (!flush_directory_of(kDeletionJournal)) fail(kDeleteFailed);

  new_index(deletion, context.team_index);
  save_index();

  if (::unlink(kDeletionJournal) != 0 && errno != ENOENT)
    fail("Can't remove deletion journal.\n");
  if (!flush_directory_of(kDeletionJournal)) fail("Can't remove deletion journal.\n");
}

void remove_team_slot(int slot) {
  const TeamDeletion deletion = plan_team_deletion(slot);
  // A slot past the first free one holds no team the dialogs can reach;
  // the index after it would empty some other team's slot.
  if (deletion.slot < 0 || deletion.slot >= deletion.in_use) return;
  start_team_deletion(deletion);
  finish_team_deletion(deletion);
}

bool recover_team_deletion() {
  const FileDescriptor journal = open_for_reading(kDeletionJournal);
  if (!journal.is_open()) {
    if (errno == ENOENT) return false;
    fail(kUnreadable);
  }
  // The journal is flushed whole before it counts: a journal of any other
  // size (or no plain file) was never one of ours, and finishing it could
  // move the wrong files.
  JournalBytes bytes{};
  const FileFacts facts = file_facts(journal);
  TeamDeletion deletion{};
  if (!facts.regular || facts.size != bytes.size() || !read_all_at(journal.get(), bytes.data(), bytes.size(), 0) ||
      !decode(bytes, deletion))
    fail(kUnreadable);

  // The index on disk is the old one until the last step but one and the
  // new one after it. Anything else means the journal belongs to some
  // other state of the folder, and finishing it would move the wrong files.
  char after[kSlots][kNameSize];
  new_index(deletion, after);
  if (!same_texts(context.team_index, deletion.old_index) && !same_texts(context.team_index, after))
    fail("The deletion journal deleting.sta does not fit index.sta.\n");
  finish_team_deletion(deletion);
  return true;
}

}  // namespace dugout
