/*
 * Moves folder images between memory and disk and hashes them for a quick equality search.
 */
#include "powercut/folder_image.h"

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace dugout::powercut {

FolderImage read_folder(const std::string& folder) {
  FolderImage image;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // is_regular_file follows links, so a link to a regular file passes it and needs the second
    // test.
    if (!entry.is_regular_file() || entry.is_symlink())
      throw std::runtime_error("not a regular file in the league folder: " + entry.path().string());
    image[entry.path().filename().string()] = read_file(entry.path().string());
  }
  return image;
}

void lay_out(const FolderImage& image, const std::string& folder, const FolderImage& on_disk) {
  fs::create_directories(folder);
  // Leftovers are found in the folder itself, not in on_disk, so a stale on_disk cannot hide them.
  for (const auto& entry : fs::directory_iterator(folder))
    if (!image.count(entry.path().filename().string())) fs::remove_all(entry.path());
  for (const auto& [name, bytes] : image) {
    const auto there = on_disk.find(name);
    // Contents are skipped on the word of on_disk alone, so it must match the folder; the empty
    // default writes every file.
    if (there == on_disk.end() || there->second != bytes) write_file(folder + "/" + name, bytes);
  }
}

std::size_t image_hash(const FolderImage& image) {
  std::size_t sum = image.size();
  for (const auto& [name, bytes] : image) {
    // Order matters and each file counts under its name.
    sum = sum * 1000003u ^ std::hash<std::string>{}(name);
    sum = sum * 1000003u ^ std::hash<std::string>{}(bytes);
  }
  return sum;
}

}  // namespace dugout::powercut
