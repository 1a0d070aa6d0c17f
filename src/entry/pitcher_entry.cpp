// TEMPORARY placeholder until this operation is built.
#include "entry/pitcher_entry.h"

void update_pitcher() {}
