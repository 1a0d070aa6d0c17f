// Any bytes through the import's CSV reader, read whole and again in
// blocks of a size the first byte picks (1 to 64): the records, their
// lines and their problems must be the same, whatever field, quote or line
// end a block's end falls on, and no field may keep more than its limit.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "import_tool/csv_reader.h"

using namespace dugout;

namespace {

struct Read {
  std::vector<std::string> fields;
  long line;
  std::string error;
  std::size_t error_field;
  bool operator==(const Read&) const = default;
};

std::vector<Read> read_all(int fd, std::size_t block) {
  if (::lseek(fd, 0, SEEK_SET) != 0) std::abort();
  CsvReader reader(fd, "input", block);
  std::vector<Read> records;
  CsvRecord record;
  while (reader.next(record)) {
    for (const std::string_view field : record.fields)
      if (field.size() > kFieldLimit) std::abort();
    records.push_back({{record.fields.begin(), record.fields.end()}, record.line, record.error, record.error_field});
  }
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 1) return -1;
  const int input = ::memfd_create("csv-input", MFD_CLOEXEC);
  if (input < 0 || ::write(input, bytes + 1, size - 1) != static_cast<ssize_t>(size - 1)) std::abort();
  const std::vector<Read> whole = read_all(input, CsvReader::kBlockSize);
  if (read_all(input, bytes[0] % 64 + 1) != whole) std::abort();
  ::close(input);
  return 0;
}
