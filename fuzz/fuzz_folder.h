// A private league folder for one fuzzing process, emptied before each input.
#pragma once

#include <cstddef>
#include <string>

namespace dugout {

// Makes the folder the working directory (once) and removes every file in it.
// The folder lives in memory (/dev/shm) where there is one: every input
// creates, renames and removes files, and on a disk file system the inode
// bookkeeping of so many short-lived files costs more than the program run.
// The folder is removed when the fuzzer exits normally.
//
// Because the working directory changes, corpus folders and artifact
// prefixes given to a fuzzer must be absolute paths.
void enter_empty_league();
void put_file(const char* file, const unsigned char* bytes, std::size_t size);
// Length of a file, or -1 when it does not exist.
long file_length(const char* file);
// Whether the league folder holds a file of exactly this name.
bool has_file(const char* file);
// Names of the files in the league folder that the program does not own:
// leftovers such as a temporary file of a save that was not cleaned up.
std::string foreign_files();

}  // namespace dugout
