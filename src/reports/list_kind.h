// The two forms of every list a report shows: hitting and pitching.
#pragma once

namespace dugout {

// Which form of a report, the value of flag_list: also the row of every
// text table, so its numbers are fixed.
enum ListKind : int { kHittingList = 0, kPitchingList = 1 };

// The list flag_list names: pitching, or hitting for any other value.
inline ListKind list_kind_of(int flag) { return flag == kPitchingList ? kPitchingList : kHittingList; }

}  // namespace dugout
