// The team page as dated snapshot records of the team data file, through the working copy "tempd.sta".
#pragma once

void load_data();
void save_data();
void clear_data();
