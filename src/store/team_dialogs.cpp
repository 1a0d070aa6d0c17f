// TEMPORARY placeholder until this operation is built.
#include "store/team_dialogs.h"

void get_team() {}
void get_date() {}
