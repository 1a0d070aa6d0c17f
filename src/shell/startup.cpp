#include "shell/startup.h"

#include <unistd.h>

#include <cstdio>

#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "base/league_files.h"
#include "console/console.h"
#include "console/graphics.h"
#include "dialogs/idioms.h"
#include "shell/menus.h"
#include "shell/title_screen.h"
#include "store/deletion_journal.h"
#include "store/index.h"
#include "store/league_lock.h"
#include "store/stale_temporaries.h"

namespace dugout {

namespace {

// Makes `file` exist without changing it.
void ensure_file(const char* file, const char* message) {
  if (!open_to_append(file).is_open()) fail(message);
}

}  // namespace

void titel_scr() {
  draw_title_page();
  wait_for_key();
  closegraph();
  int driver = 0, mode = 0;
  detectgraph(&driver, &mode);
  initgraph(&driver, &mode, "");
  textmode(3);
  clear_scr();
  int choice = 0;
  while (choice != kQuitConfirmed) choice = main_menu();
}

int run_dugout() {
  try {
    ensure_file(kIndexFile, kCantOpenIndexFile);
    ensure_file(kWorkingCopy, kCantOpenTempdFile);
    lock_league();
    remove_stale_temporaries();
    load_index();
    // A team deletion cut short by a kill or a power cut is finished before
    // anything reads a team file: until then the index and the data files
    // may disagree about which team holds which slot.
    recover_team_deletion();
    titel_scr();
    closegraph();
    console_shutdown();
    return 0;
  } catch (const FatalError&) {
    // Put back before the failure's line is written, above.
    console_shutdown();
    throw;
  } catch (const InputEnded&) {
    console_shutdown();
    // Ended by a signal rather than by the input running out: say so in
    // the exit status, as a shell expects of a killed program.
    int signal = console_pending_signal();
    return signal != 0 ? 128 + signal : 0;
  }
}

}  // namespace dugout
