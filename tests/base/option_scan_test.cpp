// The one option scanner of the programs: every way of giving an
// option, in a table, read by the scanner itself.
#include "base/option_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dugout {
namespace {

// The values matter: own_options prints them, so kFlag shows as 0 and kValue as 1 in the expected
// texts.
enum TestOption : int { kFlag, kValue };

// A program with one flag (-n, --dry) and one option with a value (-f, --format).
constexpr OptionSpec kOwn[] = {{kFlag, 'n', "dry", false}, {kValue, 'f', "format", true}};

// One command line that must scan without error, and all that the scan must give back for it.
struct ScanCase {
  const char* what;
  std::vector<std::string> args;
  // Empty when the command line names no folder.
  std::string folder;
  std::vector<std::string> operands;
  std::string own;  // the program's own options read, as "id=value;" each
  bool help;
  bool version;
};

// Puts the scanned options into one string in the order they were read, so that a single
// comparison checks ids, values, order and count. A flag has an empty value: "-n", "--dry" gives
// "0=;0=;", and "-fb" gives "1=b;".
std::string own_options(const OptionScan& scan) {
  std::string text;
  for (const ScannedOption& option : scan.options) text += std::to_string(option.id) + "=" + option.value + ";";
  return text;
}

TEST(OptionScan, EveryProgramReadsItsOptionsAlike) {
  const ScanCase cases[] = {
      {"-C DIR", {"-C", "league"}, "league", {}, "", false, false},
      {"-CDIR", {"-Cleague"}, "league", {}, "", false, false},
      {"--folder DIR", {"--folder", "league"}, "league", {}, "", false, false},
      {"--folder=DIR", {"--folder=league"}, "league", {}, "", false, false},
      {"a folder that looks like an option", {"-C", "-x"}, "-x", {}, "", false, false},
      {"an '=' in a joined folder", {"--folder=a=b"}, "a=b", {}, "", false, false},
      {"the last folder counts", {"-C", "a", "-C", "b"}, "b", {}, "", false, false},
      {"no folder: the current one", {"x.csv"}, "", {"x.csv"}, "", false, false},
      {"--help", {"--help"}, "", {}, "", true, false},
      {"-h", {"-h"}, "", {}, "", true, false},
      {"--version", {"--version"}, "", {}, "", false, true},
      {"own flag, both forms", {"-n", "--dry"}, "", {}, "0=;0=;", false, false},
      {"own value, four forms", {"-f", "a", "-fb", "--format", "c", "--format=d"}, "", {}, "1=a;1=b;1=c;1=d;", false, false},
      {"options among operands", {"a", "-n", "b", "-C", "d", "c"}, "d", {"a", "b", "c"}, "0=;", false, false},
      {"-- ends the options", {"-n", "--", "-C", "--help", "-"}, "", {"-C", "--help", "-"}, "0=;", false, false},
      {"- and the empty word are operands", {"-", ""}, "", {"-", ""}, "", false, false},
  };
  for (const ScanCase& c : cases) {
    // The arguments start at the first word after the program's name; kOwn adds the test program's
    // options to the folder, help and version ones.
    const OptionScan scan = scan_options(c.args, kOwn);
    // EXPECT rather than ASSERT, so a failing row is reported under its label and the rows after
    // it still run.
    EXPECT_EQ(scan.error, "") << c.what;
    EXPECT_EQ(scan.folder, c.folder) << c.what;
    EXPECT_EQ(scan.operands, c.operands) << c.what;
    EXPECT_EQ(own_options(scan), c.own) << c.what;
    EXPECT_EQ(scan.help, c.help) << c.what;
    EXPECT_EQ(scan.version, c.version) << c.what;
  }
}

// A command line that must be refused, with the exact text of the message.
struct RefusedCase {
  std::vector<std::string> args;
  std::string error;
};

// A good option elsewhere excuses nothing: "-C a" does not save the empty "--folder=", and --help
// on either side of --bogus does not hide it. Letters after a short flag are not split into more
// flags, so "-nx" is refused whole, while an unknown long option is named without its value:
// "--colour=red" reports '--colour'.
TEST(OptionScan, AMistakeIsAUsageErrorWhereverItStands) {
  const RefusedCase cases[] = {
      {{"-C", ""}, "the option -C needs a folder, not an empty one"},
      {{"-C", "a", "--folder="}, "the option --folder needs a folder, not an empty one"},
      {{"--folder", ""}, "the option --folder needs a folder, not an empty one"},
      {{"x", "-C"}, "the option -C needs a folder"},
      {{"--help", "--bogus"}, "unknown option '--bogus'"},
      {{"--bogus", "--help"}, "unknown option '--bogus'"},
      {{"--help=x"}, "the option --help takes no value"},
      {{"-nx"}, "unknown option '-nx'"},
      {{"-q"}, "unknown option '-q'"},
      {{"--colour=red"}, "unknown option '--colour'"},
      {{"--format="}, "the option --format needs a value, not an empty one"},
      {{"-f"}, "the option -f needs a value"},
  };
  for (const RefusedCase& c : cases) {
    const OptionScan scan = scan_options(c.args, kOwn);
    // These rows carry no label, so the arguments themselves are printed on a failure.
    EXPECT_EQ(scan.error, c.error) << ::testing::PrintToString(c.args);
  }
}

// The typed form leaves out a joined value: "-fcsv" is kept as "-f" and "--format=json" as
// "--format", though both have the same id.
TEST(OptionScan, TheTypedFormOfAnOptionIsKeptForMessages) {
  const OptionScan scan = scan_options({"-fcsv", "--format=json"}, kOwn);
  // ASSERT stops the test here, since indexing a shorter list below would read past its end.
  ASSERT_EQ(scan.options.size(), 2u);
  EXPECT_EQ(scan.options[0].typed, "-f");
  EXPECT_EQ(scan.options[1].typed, "--format");
}

}  // namespace
}  // namespace dugout
