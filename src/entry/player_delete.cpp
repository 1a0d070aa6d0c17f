// TEMPORARY placeholder until this operation is built.
#include "entry/player_delete.h"

void delete_player() {}
