// A player's position in the current game.
#pragma once

void change_pos();
