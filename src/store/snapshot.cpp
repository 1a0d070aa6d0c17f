// TEMPORARY placeholder until this operation is built.
#include "store/snapshot.h"

void load_data() {}
void save_data() {}
void clear_data() {}
