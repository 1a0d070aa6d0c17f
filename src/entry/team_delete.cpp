// TEMPORARY placeholder until this operation is built.
#include "entry/team_delete.h"

void delete_team() {}
