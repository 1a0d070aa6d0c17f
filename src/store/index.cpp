// TEMPORARY placeholder until this operation is built.
#include "store/index.h"

#include <cstdio>
#include "model/globals.h"
#include "model/name_field.h"
int team_slot(const char* team) {
  for (int k = 0; k < kSlots; ++k)
    if (name_eq(team_index[k], team)) return k;
  return -1;
}
std::string data_file_name(int slot) { return std::string(index_name[slot]) + ".sta"; }
void load_index() {}
void save_index() {}
