// An input of the import, opened by its name as given on the command line.
#pragma once

#include <string>

#include "base/file_descriptor.h"

namespace dugout {

// The file `input` names, or standard input for "-" (a descriptor of its
// own, so that closing it leaves standard input open). A named pipe is
// waited on, as a shell's <(...) needs. Throws FatalError naming the input
// as text and the cause when it cannot be opened.
FileDescriptor open_input(const std::string& input);

// The name of `input` as the messages show it.
std::string input_name(const std::string& input);

}  // namespace dugout
