// A small league written straight into the working directory for the keys
// fuzzer, so that a key stream can reach reports, updates and deletions of
// teams that already have games without first typing them all in. Three
// teams with two games each, hitters and pitchers, one player whose name is
// an escape sequence and one NaN count, as a damaged or hostile file might
// hold.
#pragma once

namespace dugout {

// Team names in slot order.
inline constexpr const char* kPresetTeams[] = {"CUBS", "REDS", "METS"};

void write_preset_league();

}  // namespace dugout
