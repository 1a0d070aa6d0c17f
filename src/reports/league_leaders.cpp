// TEMPORARY placeholder until this operation is built.
#include "reports/league_leaders.h"

void sort_league() {}
void sort_hit_league() {}
void sort_pit_league() {}
void league_sort() {}
