// The one report printer: the team page as paged hitting or pitching reports.
#pragma once

namespace dugout {

void list();

}  // namespace dugout
