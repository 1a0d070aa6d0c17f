#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "model/fatal.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::puts(
        "Usage: dugout [--help] [--version]\n"
        "\n"
        "Keeps the statistics of an amateur baseball league. Run it in the league's\n"
        "folder: the team index (index.sta), one data file per team (team00.sta to\n"
        "team19.sta) and the working copy (tempd.sta) live there. It needs a terminal\n"
        "of at least 80 x 25 characters.\n"
        "\n"
        "  --help     show this text and exit\n"
        "  --version  show the version and exit\n"
        "\n"
        "See dugout(1) for the menus and the files.");
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("dugout " DUGOUT_VERSION);
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "dugout: unknown option '%s'\nTry 'dugout --help'.\n", argv[1]);
    return 2;
  }
  try {
    console_init(make_terminal());
  } catch (const FatalError& error) {
    std::fputs(error.what(), stderr);
    return 1;
  }
  return run_dugout();
}
