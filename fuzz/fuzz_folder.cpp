/*
 * Gives a fuzzing process one temporary folder that serves as its working directory for every
 * input. The first enter_empty_league call creates the folder, moves into it and registers its
 * removal at exit; later calls only empty it. The file helpers take names relative to the working
 * directory, so that call must come before them.
 */
#include "fuzz_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace dugout {

namespace {

// An empty path means that no folder has been made yet. The string is constructed before atexit
// registers remove_folder, so it still exists when that handler runs.
std::string& folder() {
  static std::string path;
  return path;
}

void remove_folder() {
  std::error_code ignored;
  if (!folder().empty()) std::filesystem::remove_all(folder(), ignored);
}

std::string temporary_root() {
  if (::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  const char* tmp = std::getenv("TMPDIR");
  // A TMPDIR that is set but empty counts as unset.
  return tmp && *tmp ? tmp : "/tmp";
}

}  // namespace

void enter_empty_league() {
  if (folder().empty()) {
    std::string pattern = temporary_root() + "/dugout-fuzz-XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern then holds the real path.
    if (!::mkdtemp(pattern.data())) std::abort();
    folder() = pattern;
    std::filesystem::current_path(folder());
    std::atexit(remove_folder);
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder())) std::filesystem::remove_all(entry.path());
}

void put_file(const char* file, const unsigned char* bytes, std::size_t size) {
  std::FILE* f = std::fopen(file, "wb");
  if (!f) std::abort();
  if (size && std::fwrite(bytes, 1, size, f) != size) std::abort();
  // Buffered bytes may reach the file only at the close, so a failed write can first show here.
  if (std::fclose(f) != 0) std::abort();
}

long file_length(const char* file) {
  std::error_code error;
  auto size = std::filesystem::file_size(file, error);
  return error ? -1 : static_cast<long>(size);
}

bool has_file(const char* file) {
  std::error_code error;
  return std::filesystem::exists(file, error);
}

namespace {

bool own_file(const std::string& file) {
  if (file == "index.sta" || file == "tempd.sta") return true;
  for (int slot = 0; slot < 20; ++slot) {
    char team[16];
    std::snprintf(team, sizeof team, "team%02d.sta", slot);
    if (file == team) return true;
  }
  return false;
}

}  // namespace

std::string foreign_files() {
  std::string found;
  for (const auto& entry : std::filesystem::directory_iterator(folder())) {
    const std::string file = entry.path().filename().string();
    if (!own_file(file)) found += file + " ";
  }
  return found;
}

}  // namespace dugout
