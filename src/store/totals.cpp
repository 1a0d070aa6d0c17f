// TEMPORARY placeholder until this operation is built.
#include "store/totals.h"

void load_total_data() {}
