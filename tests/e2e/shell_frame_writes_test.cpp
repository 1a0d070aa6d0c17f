// Each frame reaches the terminal in one write: the real program in a
// pseudo-terminal under strace, which records every write it makes and
// where to. The Main Menu after the title's key is one write holding the
// whole menu, not a write per cursor movement.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/external_program.h"
#include "support/pty_session.h"
#include "support/scratch_dir.h"

namespace dugout {
namespace {

// The bytes of each write of the trace to the terminal (a pty), in order:
// strace -y names each descriptor's file, -xx writes every byte as \xNN.
std::vector<std::string> terminal_writes(const std::string& trace_file) {
  std::ifstream in(trace_file);
  std::vector<std::string> writes;
  auto bytes_of = [](const std::string& hex) {
    std::string bytes;
    for (std::size_t at = 0; at + 3 < hex.size() + 1 && hex.compare(at, 2, "\\x") == 0; at += 4)
      bytes += static_cast<char>(std::stoi(hex.substr(at + 2, 2), nullptr, 16));
    return bytes;
  };
  for (std::string line; std::getline(in, line);) {
    const std::string start = "write(1<";
    if (line.compare(0, start.size(), start) != 0) continue;
    const std::size_t path_end = line.find(">, \"");
    if (path_end == std::string::npos) continue;
    if (bytes_of(line.substr(start.size(), path_end - start.size())).rfind("/dev/pts/", 0) != 0) continue;
    const std::size_t text = path_end + 4;
    writes.push_back(bytes_of(line.substr(text, line.find('"', text) - text)));
  }
  return writes;
}

TEST(ShellFrameWrites, TheMainMenuAfterTheTitleKeyIsOneWrite) {
  NEEDS_PROGRAM("strace", "strace");
  ScratchDir dir;
  const std::string trace = dir.file("writes.trace");
  PtyOptions options;
  options.cwd = dir.path();
  options.program = program_on_path("strace");
  options.args = {"-y", "-E", traced_sanitizer_options(), "-e", "trace=write", "-xx", "-s", "1000000",
                  "-o", trace, DUGOUT_BINARY};
  PtySession s(options);
  ASSERT_TRUE(s.wait_for([&] { return s.alternate_screen() && s.row_text(1) != std::string(80, ' '); })) << s.screen_text();
  s.send("k");
  ASSERT_TRUE(s.wait_for_text("Enter #")) << s.screen_text();
  s.send("5\r");
  ASSERT_TRUE(s.wait_for_text("Are You Sure")) << s.screen_text();
  s.send("y\r");
  ASSERT_EQ(s.wait_exit(), 0) << s.screen_text();

  const std::vector<std::string> writes = terminal_writes(trace);
  ASSERT_FALSE(writes.empty()) << "no write to the terminal in the trace";
  std::vector<std::string> with_menu;
  for (const std::string& bytes : writes)
    if (bytes.find("Main Menu") != std::string::npos) with_menu.push_back(bytes);
  ASSERT_EQ(with_menu.size(), 1u) << "the Main Menu came in several writes";
  for (const char* part : {"1) Update Player.", "2) Roster Menu.", "3) Leader Menu.", "4) Delete Menu.", "5) Quit.",
                           "Enter #"})
    EXPECT_NE(with_menu[0].find(part), std::string::npos) << part << " is not in the Main Menu's write";
}

}  // namespace
}  // namespace dugout
