// The yardstick of an import's writing (bench/whole_process.py): the files
// an import wrote into a fresh folder, written again into another fresh
// folder with nothing but the calls the import makes for them, in its
// order: each file as a temporary in one write, flushed while the next is
// written (each on a thread of its own, where the import shares its
// flushes among a few: the most the disk can overlap); then the team files
// made empty, the folder flushed, the index renamed into place, the folder
// flushed, the other files renamed and the folder flushed once more. What
// is left of an import's time above this is its reading, checking and
// building.
//
//   plain_writes MODEL_FOLDER TARGET_FOLDER
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::perror(what.c_str());
  std::exit(1);
}

void flush_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0 || ::close(fd) != 0) fail("flush " + folder);
}

// The model's bytes, mapped: the write copies them as the import's write
// copies its own buffer.
struct Mapped {
  const char* bytes = nullptr;
  std::size_t size = 0;
};

Mapped map_file(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat facts;
  if (fd < 0 || ::fstat(fd, &facts) != 0) fail("open " + file);
  Mapped mapped;
  mapped.size = static_cast<std::size_t>(facts.st_size);
  if (mapped.size > 0) {
    void* at = ::mmap(nullptr, mapped.size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (at == MAP_FAILED) fail("map " + file);
    mapped.bytes = static_cast<const char*>(at);
  }
  ::close(fd);
  return mapped;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: plain_writes MODEL_FOLDER TARGET_FOLDER\n");
    return 2;
  }
  const std::string model = argv[1], target = argv[2];
  // The import's order: the index, the team files by slot, the games file.
  std::vector<std::string> teams;
  for (const auto& entry : std::filesystem::directory_iterator(model)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 10 && name.rfind("team", 0) == 0 && name.substr(6) == ".sta") teams.push_back(name);
  }
  std::sort(teams.begin(), teams.end());
  std::vector<std::string> files = {"index.sta"};
  files.insert(files.end(), teams.begin(), teams.end());
  if (std::filesystem::exists(model + "/games.txt")) files.push_back("games.txt");

  std::vector<int> temporaries;
  std::vector<std::thread> flushes;
  for (const std::string& name : files) {
    const Mapped bytes = map_file(model + "/" + name);
    const std::string temporary = target + "/" + name + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.bytes, bytes.size) != static_cast<ssize_t>(bytes.size)) fail("write " + temporary);
    temporaries.push_back(fd);
    flushes.emplace_back([fd, temporary] {
      if (::fsync(fd) != 0) fail("flush " + temporary);
    });
  }
  for (std::thread& flush : flushes) flush.join();
  for (const std::string& team : teams) {
    const std::string file = target + "/" + team;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0 || ::close(fd) != 0) fail("make " + file);
  }
  flush_folder(target);
  for (std::size_t k = 0; k < files.size(); ++k) {
    const std::string file = target + "/" + files[k];
    if (::close(temporaries[k]) != 0 || ::rename((file + ".tmp").c_str(), file.c_str()) != 0) fail("rename " + file);
    if (k == 0) flush_folder(target);
  }
  flush_folder(target);
  return 0;
}
