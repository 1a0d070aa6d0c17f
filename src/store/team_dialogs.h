// Choosing the current team and entering the game date.
#pragma once

void get_team();
void get_date();
