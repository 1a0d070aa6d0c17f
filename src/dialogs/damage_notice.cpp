/*
 * Shows a two-line notice in a window of its own and waits for a key through notice. The view is
 * saved before the colours and window change, and restored last.
 */
#include "dialogs/damage_notice.h"

#include <cstdio>

#include "console/console.h"
#include "dialogs/idioms.h"

namespace dugout {

void show_damaged_tail(const std::string& data_file, std::size_t tail_size, const std::string& bad_file) {
  const std::string first =
      " " + data_file + " Ends In " + std::to_string(tail_size) + " Bytes That Are Not A Whole Game.";
  const std::string second = bad_file.empty() ? std::string(" They Are Left Out Of The Totals. (Hit Any Key)")
                                              : " Those Bytes Are Kept In " + bad_file + ". (Hit Any Key)";
  const ConsoleView covered = console_view();
  textattr(kNoticeAttr);
  window(11, 10, 70, 11);
  // Padding to 59 of the window's 60 columns colours the row but leaves the last cell free, where
  // the cursor would wrap.
  cprintf("%-59s", first.c_str());
  char line[61];
  std::snprintf(line, sizeof line, "%-59s", second.c_str());
  notice(2, line);
  restore_console_view(covered);
}

}  // namespace dugout
