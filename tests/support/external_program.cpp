/*
 * Finds executables in PATH order and builds a sanitizer setting for traced programs.
 */
#include "support/external_program.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace dugout {

std::string program_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    // An empty PATH entry means the current folder.
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

std::string traced_sanitizer_options() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  // detect_leaks=0 goes last so that it overrides an earlier setting.
  return "ASAN_OPTIONS=" + std::string(asan ? asan : "") + (asan ? ":" : "") + "detect_leaks=0";
}

}  // namespace dugout
