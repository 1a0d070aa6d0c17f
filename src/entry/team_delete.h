// Removing a team from the league.
#pragma once

void delete_team();
