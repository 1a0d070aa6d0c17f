/*
 * Creates the folder and moves the whole process into it, then undoes both in the destructor. As
 * the working directory is shared by the process, nested objects must be destroyed in reverse
 * order.
 */
#include "support/scratch_dir.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dugout {

ScratchDir::ScratchDir() {
  char pattern[] = "/tmp/dugout-test-XXXXXX";
  // mkdtemp writes the final name over the X's, so the pattern must be a writable array.
  if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

std::map<std::string, std::string> ScratchDir::files() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    files[entry.path().filename().string()] = read_file(entry.path().string());
  return files;
}

void ScratchDir::empty() const {
  for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove(entry.path());
}

ScratchDir::~ScratchDir() {
  // The error_code overloads report failures without throwing, which a destructor must not do.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened reads as an empty string.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace dugout
