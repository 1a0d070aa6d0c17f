#include "base/option_scan.h"

#include <optional>

namespace dugout {

namespace {

// The shared options' ids, below every id a program gives its own.
enum SharedOption : int { kFolderOption = -1, kHelpOption = -2, kVersionOption = -3 };

constexpr OptionSpec kShared[] = {
    {kFolderOption, 'C', "folder", true},
    {kHelpOption, 'h', "help", false},
    {kVersionOption, '\0', "version", false},
};

// An option word split into the option and, when joined to it, its value.
struct OptionWord {
  const OptionSpec* spec = nullptr;
  std::string typed;
  std::optional<std::string> joined;
};

const OptionSpec* find_option(std::span<const OptionSpec> own, char letter, std::string_view name) {
  for (std::span<const OptionSpec> table : {std::span<const OptionSpec>(kShared), own})
    for (const OptionSpec& spec : table)
      if (letter != '\0' ? spec.letter == letter : !spec.name.empty() && spec.name == name) return &spec;
  return nullptr;
}

// `word` starts with '-' and is neither "-" nor "--".
OptionWord split_option(const std::string& word, std::span<const OptionSpec> own) {
  OptionWord option;
  if (word[1] == '-') {
    const std::size_t equals = word.find('=');
    option.typed = word.substr(0, equals);
    option.spec = find_option(own, '\0', std::string_view(option.typed).substr(2));
    if (equals != std::string::npos) option.joined = word.substr(equals + 1);
    return option;
  }
  option.typed = word.substr(0, 2);
  option.spec = find_option(own, word[1], {});
  // A letter's value may follow it in the same word; a letter that takes
  // none stands alone.
  if (word.size() > 2) {
    if (option.spec && option.spec->takes_value) option.joined = word.substr(2);
    else option.typed = word, option.spec = nullptr;
  }
  return option;
}

}  // namespace

OptionScan scan_options(const std::vector<std::string>& args, std::span<const OptionSpec> own) {
  OptionScan scan;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (options_ended || word.size() < 2 || word[0] != '-') {
      scan.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      options_ended = true;
      continue;
    }
    OptionWord option = split_option(word, own);
    if (!option.spec) {
      scan.error = "unknown option '" + option.typed + "'";
      return scan;
    }
    std::string value;
    if (option.spec->takes_value) {
      const char* what = option.spec->id == kFolderOption ? "a folder" : "a value";
      if (option.joined) value = *option.joined;
      else if (i + 1 < args.size()) value = args[++i];
      else {
        scan.error = "the option " + option.typed + " needs " + what;
        return scan;
      }
      // An empty value is a variable that was never set, not a choice: the
      // current folder in place of the league's, say.
      if (value.empty()) {
        scan.error = "the option " + option.typed + " needs " + what + ", not an empty one";
        return scan;
      }
    } else if (option.joined) {
      scan.error = "the option " + option.typed + " takes no value";
      return scan;
    }
    switch (option.spec->id) {
      case kFolderOption: scan.folder = value; break;
      case kHelpOption: scan.help = true; break;
      case kVersionOption: scan.version = true; break;
      default: scan.options.push_back({option.spec->id, option.typed, value});
    }
  }
  return scan;
}

}  // namespace dugout
