/*
 * Checks the league's files from their raw bytes and reports the first fault as text. The index is
 * read first, since its names decide which slots must have a team file. Each slot is then checked
 * against the earlier ones and its own file, and the working file comes last, under the same
 * record rules as a team file.
 */
#include "league_check.h"

#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>

namespace dugout {

namespace {

constexpr std::size_t kField = 15;
constexpr std::size_t kSlots = 20;
constexpr std::size_t kIndexSize = kSlots * kField;
constexpr std::size_t kRows = 50;
constexpr std::size_t kRowSize = 2 * kField + 16 * 4;
// A row is 2 * 15 + 16 * 4 = 94 bytes, so a record is 15 + 50 * 94 = 4715.
constexpr std::size_t kRecordSize = kField + kRows * kRowSize;

bool read_whole(const std::string& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The caller must ensure that a full field of 15 bytes starts at this offset.
bool terminated(const std::string& bytes, std::size_t at) {
  return std::memchr(bytes.data() + at, '\0', kField) != nullptr;
}

std::string slot_file(std::size_t slot) {
  return "team" + std::to_string(slot / 10) + std::to_string(slot % 10) + ".sta";
}

// Records of a file the program wrote: every name field ends inside itself.
std::string team_file_fault(const std::string& file, const std::string& bytes) {
  // An empty file passes, as it holds zero whole records.
  if (bytes.size() % kRecordSize != 0) return file + ": not whole records";
  for (std::size_t record = 0; record < bytes.size(); record += kRecordSize) {
    if (!terminated(bytes, record)) return file + ": date without its end";
    for (std::size_t row = 0; row < kRows; ++row) {
      // Row 2 of the second record starts at 4715 + 15 + 2 * 94 = 4918, and its second name at
      // 4933.
      std::size_t at = record + kField + row * kRowSize;
      if (!terminated(bytes, at) || !terminated(bytes, at + kField)) return file + ": name without its end";
    }
  }
  return "";
}

}  // namespace

std::string league_fault() {
  std::string index;
  if (!read_whole("index.sta", index)) return "index.sta missing";
  // An empty index is what start-up creates; the first save makes it whole.
  if (!index.empty() && index.size() != kIndexSize) return "index.sta not 300 bytes";
  // Padding turns an empty index into 20 free slots, so the loop can read every field.
  index.resize(kIndexSize, '\0');
  bool free_seen = false;
  for (std::size_t slot = 0; slot < kSlots; ++slot) {
    const std::size_t at = slot * kField;
    if (!terminated(index, at)) return "index.sta: name without its end";
    const bool in_use = index[at] != '\0';
    // Once a free slot is seen, a later name is a gap: slots 0 and 2 in use without 1 fails at
    // slot 2.
    if (in_use && free_seen) return "index.sta: a gap before slot " + std::to_string(slot);
    free_seen = free_seen || !in_use;
    // Both names have passed the terminator check by now, so strcmp stops inside each field. Free
    // slots skip the comparison, or their empty names would count as duplicates.
    for (std::size_t earlier = 0; in_use && earlier < slot; ++earlier)
      if (std::strcmp(index.data() + earlier * kField, index.data() + at) == 0)
        return "index.sta: slots " + std::to_string(earlier) + " and " + std::to_string(slot) + " hold one name";
    std::string bytes;
    const bool exists = read_whole(slot_file(slot), bytes);
    if (in_use && !exists) return slot_file(slot) + " missing for a team in the index";
    if (!in_use && exists) return slot_file(slot) + " left for a free slot";
    if (exists) {
      std::string fault = team_file_fault(slot_file(slot), bytes);
      if (!fault.empty()) return fault;
    }
  }
  std::string working;
  if (!read_whole("tempd.sta", working)) return "tempd.sta missing";
  return team_file_fault("tempd.sta", working);
}

}  // namespace dugout
