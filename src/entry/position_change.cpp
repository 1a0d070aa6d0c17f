// TEMPORARY placeholder until this operation is built.
#include "entry/position_change.h"

void change_pos() {}
