// A league folder as plain data: every regular file's name and bytes. The
// crash states are built as images and laid out on disk one at a time.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace dugout::powercut {

using FolderImage = std::map<std::string, std::string>;

// The regular files directly in `folder`; anything else there (a folder, a
// link) throws, since no league state the model builds can hold one.
FolderImage read_folder(const std::string& folder);

// Makes `folder` hold exactly the files of `image` (created when missing).
void lay_out(const FolderImage& image, const std::string& folder);

// A 128-bit digest of names and contents, so that equal states are checked once.
struct ImageDigest {
  std::uint64_t a = 0, b = 0;
  bool operator==(const ImageDigest&) const = default;
};
ImageDigest digest(const FolderImage& image);
struct ImageDigestHash {
  std::size_t operator()(const ImageDigest& d) const { return static_cast<std::size_t>(d.a ^ (d.b * 31)); }
};

}  // namespace dugout::powercut
