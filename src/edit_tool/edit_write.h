// An edit's files written: each changed team file built whole in its
// temporary file and flushed to disk, and only when all of them are on
// disk renamed over the old files, the folder flushed once after the last;
// the index replaced in one step when a name changed. A kill or a power
// cut at any moment leaves each file either as it was or as it is to be.
#pragma once

#include <functional>
#include <string>

#include "edit_tool/edit_plan.h"

namespace dugout {

// Stray bytes after a team file's last whole record are kept in its ".bad"
// file first, as a save keeps them; `kept` is told each such file. A
// failure ends through fail() with the store's message, every old file
// left as it was.
void write_edit(const EditPlan& plan,
                const std::function<void(const std::string& data_file, const std::string& bad_file)>& kept);

}  // namespace dugout
