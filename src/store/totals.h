// Season totals: every snapshot of a team folded into one row per player.
#pragma once

void load_total_data();
