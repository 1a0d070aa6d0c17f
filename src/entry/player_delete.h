// Removing a player from one game's snapshot.
#pragma once

void delete_player();
