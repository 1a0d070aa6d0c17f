#include "powercut/folder_image.h"

#include <filesystem>
#include <stdexcept>

#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace dugout::powercut {

FolderImage read_folder(const std::string& folder) {
  FolderImage image;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.is_symlink())
      throw std::runtime_error("not a regular file in the league folder: " + entry.path().string());
    image[entry.path().filename().string()] = read_file(entry.path().string());
  }
  return image;
}

void lay_out(const FolderImage& image, const std::string& folder) {
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(folder))
    if (!image.count(entry.path().filename().string())) fs::remove_all(entry.path());
  for (const auto& [name, bytes] : image) write_file(folder + "/" + name, bytes);
}

namespace {

// FNV-1a over a byte string, from a given start, with a given prime: two
// different primes give two independent halves of the digest.
std::uint64_t fnv(std::uint64_t sum, std::uint64_t prime, const std::string& bytes) {
  for (unsigned char c : bytes) {
    sum ^= c;
    sum *= prime;
  }
  return sum;
}

}  // namespace

ImageDigest digest(const FolderImage& image) {
  ImageDigest d{14695981039346656037ull, 0x6c62272e07bb0142ull};
  constexpr std::uint64_t kPrimeA = 1099511628211ull, kPrimeB = 0x100000001b3ull + 2 * 0x1000;
  for (const auto& [name, bytes] : image) {
    const std::string framing = name + '\0' + std::to_string(bytes.size()) + '\0';
    d.a = fnv(fnv(d.a, kPrimeA, framing), kPrimeA, bytes);
    d.b = fnv(fnv(d.b, kPrimeB, framing), kPrimeB, bytes);
  }
  return d;
}

}  // namespace dugout::powercut
