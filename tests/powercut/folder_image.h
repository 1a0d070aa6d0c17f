// A league folder as plain data: every regular file's name and bytes. The
// crash states are built as images and laid out on disk one at a time.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace dugout::powercut {

using FolderImage = std::map<std::string, std::string>;

// The regular files directly in `folder`; anything else there (a folder, a
// link) throws, since no league state the model builds can hold one.
FolderImage read_folder(const std::string& folder);

// Makes `folder` hold exactly the files of `image` (created when missing).
// `on_disk`, when given, is what the folder holds now: files already equal
// are not written again.
void lay_out(const FolderImage& image, const std::string& folder, const FolderImage& on_disk = {});

// A hash of names and contents, for finding equal states quickly (equal
// hashes are then compared in full).
std::size_t image_hash(const FolderImage& image);

}  // namespace dugout::powercut
