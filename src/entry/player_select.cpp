// TEMPORARY placeholder until this operation is built.
#include "entry/player_select.h"

void get_player() {}
