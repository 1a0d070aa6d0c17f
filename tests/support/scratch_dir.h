// A fresh, empty folder under /tmp for one test, made the working directory
// while the object lives and removed with everything in it afterwards.
#pragma once

#include <map>
#include <string>

namespace dugout {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& file_name) const { return path_ + "/" + file_name; }
  // Every file of the folder by name, with its bytes.
  std::map<std::string, std::string> files() const;
  // Removes every file; the folder stays the working directory.
  void empty() const;

 private:
  std::string path_;
  std::string previous_;
};

// Whole-file helpers for tests.
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
bool file_exists(const std::string& path);

}  // namespace dugout
