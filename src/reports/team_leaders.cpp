// TEMPORARY placeholder until this operation is built.
#include "reports/team_leaders.h"

void sort_team() {}
void sort_pick() {}
void sort_hit() {}
void sort_pit() {}
void sort_choice() {}
void sort_data() {}
