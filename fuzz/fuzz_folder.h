// A private league folder for one fuzzing process, emptied before each input.
#pragma once

#include <string>

// Makes the folder the working directory (once) and removes every file in it.
void enter_empty_league();
void put_file(const char* file, const unsigned char* bytes, std::size_t size);
// Length of a file, or -1 when it does not exist.
long file_length(const char* file);
