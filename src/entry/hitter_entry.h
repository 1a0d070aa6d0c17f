// A player's hitting line for the current game.
#pragma once

void update_hitter();
