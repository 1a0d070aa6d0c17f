// The team index and the findings of a check, as text, CSV and JSON.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "store/league_reader.h"

namespace dugout {

struct TeamLine {
  int slot = 0;
  std::string name;  // stored bytes
  std::string file;
  std::size_t games = 0;
  std::size_t stray_bytes = 0;  // bytes past the last whole game
};

std::string teams_text(const std::vector<TeamLine>& teams);
std::string teams_csv(const std::vector<TeamLine>& teams);
std::string teams_json(const std::vector<TeamLine>& teams);

// The findings that count as damage: with `strict`, the warnings too.
std::size_t check_damage(const std::vector<Finding>& findings, bool strict);

// One line per finding, "FILE: problem" (warnings marked "warning:"), then a
// line saying how much damage and how many warnings were found.
std::string check_text(const std::vector<Finding>& findings, bool strict);
// {"report": "check", "damage": [{"file", "problem"}], "warnings": [...]}
std::string check_json(const std::vector<Finding>& findings);

}  // namespace dugout
