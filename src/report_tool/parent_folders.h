// The folders above a file or folder the report tool writes, made as
// `mkdir -p` makes them, from the top down, each flushed into its parent
// so that the rename that puts the output in place has a place to last.
// Nothing outside them is touched; a failure throws FatalError.
#pragma once

#include <string>

namespace dugout {

void make_parent_folders(const std::string& target);

}  // namespace dugout
