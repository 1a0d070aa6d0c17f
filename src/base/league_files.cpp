/*
 * Derives a slot's file names: slot 3 gives "team03.sta", and that gives "team03.bad".
 */
#include "base/league_files.h"

#include <cstdio>

namespace dugout {

std::string data_file_name(int slot) {
  char file[16];
  std::snprintf(file, sizeof file, "team%02d.sta", slot);
  return file;
}

// Only the last extension is replaced; a name without a dot just gains ".bad".
std::string bad_file_name(const std::string& data_file) {
  const std::size_t dot = data_file.rfind('.');
  return (dot == std::string::npos ? data_file : data_file.substr(0, dot)) + ".bad";
}

}  // namespace dugout
