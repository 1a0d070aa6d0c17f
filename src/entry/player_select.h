// Choosing the player of the current team page.
#pragma once

void get_player();
