// The command line of every program, read by one scanner so that the
// options they share behave alike in each: the league's folder, --help and
// --version, a value joined to its option or in the next word, and "--"
// before words that only look like options.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dugout {

// One option of a program's own: `-x` (when `letter` is set) and `--name`
// (when `name` is set) are the same option. An option that takes a value
// takes it as `-xVALUE`, `-x VALUE`, `--name=VALUE` or `--name VALUE`; the
// next word is its value even when it starts with '-'.
struct OptionSpec {
  int id;                 // the program's own number for it, 0 or more
  char letter;            // '\0': no short form
  std::string_view name;  // without the dashes; empty: no long form
  bool takes_value;
};

struct ScannedOption {
  int id;
  std::string typed;  // the option as the user gave it, without its value
  std::string value;  // empty for an option that takes none
};

struct OptionScan {
  bool help = false;
  bool version = false;
  std::string folder;                  // -C, --folder: the league's; empty: the current folder
  std::vector<ScannedOption> options;  // the program's own, in the order given
  std::vector<std::string> operands;   // every other word, in order ("-" among them)
  std::string error;                   // a usage error in plain words; empty when none
};

// Reads every word of `args` (those after the program's name). The shared
// options (-C/--folder DIR, -h/--help, --version) come on top of `own`.
// Any unknown option, a missing or empty value and a value given to an
// option that takes none is an error, also beside --help: a line that
// holds a mistake is never carried out, whatever else it asks for.
OptionScan scan_options(const std::vector<std::string>& args, std::span<const OptionSpec> own);

}  // namespace dugout
