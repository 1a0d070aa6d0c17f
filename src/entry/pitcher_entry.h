// A player's pitching line for the current game.
#pragma once

void update_pitcher();
