// The team index: 20 slots of team names, kept in "index.sta".
#pragma once

#include <string>

// Slot of team_name: the first slot whose entry equals it, or -1.
int team_slot(const char* team);
// Data file of a slot: "team00.sta" to "team19.sta".
std::string data_file_name(int slot);

void load_index();
void save_index();
