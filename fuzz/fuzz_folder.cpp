#include "fuzz_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

void enter_empty_league() {
  static std::string folder;
  if (folder.empty()) {
    char pattern[] = "/tmp/dugout-fuzz-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    folder = pattern;
    std::filesystem::current_path(folder);
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
}

void put_file(const char* file, const unsigned char* bytes, std::size_t size) {
  std::FILE* f = std::fopen(file, "wb");
  if (!f) std::abort();
  if (size && std::fwrite(bytes, 1, size, f) != size) std::abort();
  std::fclose(f);
}

long file_length(const char* file) {
  std::error_code error;
  auto size = std::filesystem::file_size(file, error);
  return error ? -1 : static_cast<long>(size);
}
