// TEMPORARY placeholder until this operation is built.
#include "reports/roster_reports.h"

void box_score_hitting() {}
void box_score_pitching() {}
void list_hitters() {}
void list_pitchers() {}
void pack_data() {}
