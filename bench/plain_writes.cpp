// The yardstick of an import's writing (bench/whole_process.py): the files
// an import wrote into a fresh folder, written again into another fresh
// folder with nothing but the calls the import makes for them, in its
// order: each file as a temporary in one write, flushed while the next ones
// are written by as many threads as the import takes for its flushes (one
// fewer than min(8, the processors it may run on), the files in turn; none
// on one processor, where each is flushed as it is written); then the team
// files made empty, the folder flushed, the index renamed into place, the
// folder flushed, the other files renamed and the folder flushed once
// more. What is left of an import's time above this is its reading,
// checking and building.
//
//   plain_writes MODEL_FOLDER TARGET_FOLDER
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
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

  // The flushes' threads, each taking every n-th file once it is written.
  cpu_set_t allowed;
  const int processors = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
  const std::size_t threads = static_cast<std::size_t>(std::min({8, processors, static_cast<int>(files.size()) + 2}) - 1);
  std::vector<int> temporaries(files.size(), -1);
  std::size_t written = 0;
  std::mutex lock;
  std::condition_variable more;
  auto flush = [&](std::size_t k) {
    if (::fsync(temporaries[k]) != 0) fail("flush " + files[k]);
  };
  std::vector<std::thread> flushes;
  for (std::size_t t = 0; t < threads; ++t)
    flushes.emplace_back([&, t] {
      for (std::size_t k = t; k < files.size(); k += threads) {
        std::unique_lock<std::mutex> hold(lock);
        more.wait(hold, [&] { return written > k; });
        hold.unlock();
        flush(k);
      }
    });
  for (std::size_t k = 0; k < files.size(); ++k) {
    const Mapped bytes = map_file(model + "/" + files[k]);
    const std::string temporary = target + "/" + files[k] + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.bytes, bytes.size) != static_cast<ssize_t>(bytes.size)) fail("write " + temporary);
    {
      const std::lock_guard<std::mutex> hold(lock);
      temporaries[k] = fd;
      written = k + 1;
    }
    more.notify_all();
    if (threads == 0) flush(k);
  }
  for (std::thread& thread : flushes) thread.join();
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
