// Box scores and season lists of the current team.
#pragma once

namespace dugout {

void box_score_hitting();
void box_score_pitching();
void list_hitters();
void list_pitchers();

}  // namespace dugout
