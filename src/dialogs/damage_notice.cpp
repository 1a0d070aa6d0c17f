#include "dialogs/damage_notice.h"

#include <cstdio>

#include "console/console.h"
#include "dialogs/idioms.h"

namespace dugout {

void show_damaged_tail(const std::string& data_file, std::size_t tail_size, const std::string& bad_file) {
  const std::string first =
      " " + data_file + " Ends In " + std::to_string(tail_size) + " Bytes That Are Not A Whole Game.";
  const std::string second = " Those Bytes Are Kept In " + bad_file + ". (Hit Any Key)";
  textattr(kNoticeAttr);
  window(11, 10, 70, 11);
  cprintf("%-59s", first.c_str());
  char line[61];
  std::snprintf(line, sizeof line, "%-59s", second.c_str());
  notice(2, line);
  clear_scr();
}

}  // namespace dugout
