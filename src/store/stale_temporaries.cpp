#include "store/stale_temporaries.h"

#include <cstdio>
#include <string>

#include "model/globals.h"

namespace dugout {

void remove_stale_temporaries() {
  auto remove_temporary = [](const std::string& file) { std::remove((file + ".tmp").c_str()); };
  for (const char* file : {"index.sta", "tempd.sta", "deleting.sta"}) remove_temporary(file);
  for (int slot = 0; slot < kSlots; ++slot) {
    remove_temporary(std::string(index_name[slot]) + ".sta");
    remove_temporary(std::string(index_name[slot]) + ".bad");
  }
}

}  // namespace dugout
