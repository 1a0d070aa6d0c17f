/*
 * Opens one import input, a path or "-", and gives the wording of its name that the failure
 * message uses too.
 */
#include "import_tool/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/fatal.h"
#include "base/utf8.h"

namespace dugout {

FileDescriptor open_input(const std::string& input) {
  // The duplicate shares standard input's file offset, so reading starts wherever that stands.
  FileDescriptor file =
      input == "-" ? FileDescriptor(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)) : open_file(input, O_RDONLY);
  if (!file.is_open()) throw FatalError("cannot open " + input_name(input) + ": " + std::strerror(errno));
  return file;
}

// A file really named "-" is reached as "./-".
std::string input_name(const std::string& input) { return input == "-" ? "standard input" : printable_input(input); }

}  // namespace dugout
