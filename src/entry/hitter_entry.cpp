// TEMPORARY placeholder until this operation is built.
#include "entry/hitter_entry.h"

void update_hitter() {}
