// Bytes after the last whole record of a team data file: the end of a game
// cut short by something outside the program (a copy cut off, a disk
// error). Only whole records are used as games, and the next save writes
// only whole records, so the stray bytes are first kept in the slot's
// "teamNN.bad" where they can still be looked at.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "store/atomic_file.h"

namespace dugout {

// The ".bad" file that keeps a data file's stray bytes, built and flushed
// beside its old self but not yet in place: a writer of several files
// makes every one before it changes any.
struct KeptTail {
  std::string bad_file;              // "" when the data file has no stray bytes
  std::unique_ptr<AtomicFile> file;  // null when the file already ends with them
};

// Builds the ".bad" file of `data_file`: its old content, then the stray
// bytes, unless it already ends with exactly these (the same damage met by
// an earlier load). A failure ends the program through fail().
KeptTail prepare_damaged_tail(const std::string& data_file);

// prepare_damaged_tail() and its file put in place at once. Returns the
// ".bad" file's name, or "" when the data file has no stray bytes.
std::string keep_damaged_tail(const std::string& data_file);

}  // namespace dugout
