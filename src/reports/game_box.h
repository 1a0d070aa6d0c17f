// The box score of a game the league's games know: both teams' lists, the
// visitor first, under the game's score, in every format.
#pragma once

#include <string>

#include "reports/export_table.h"
#include "reports/game_results.h"

namespace dugout {

struct GameBox {
  const GameResult* result = nullptr;
  ExportReport away, home;
};

// "BEARS 3, CUBS 12 (game 2 of 4/5/93)", or without a score "BEARS at CUBS (...)"; stored bytes.
std::string game_heading(const GameResult& result);

std::string game_box_text(const GameBox& box);
// Both teams' rows under one header (each row names its team).
std::string game_box_csv(const GameBox& box);
// {"report": "game", "date", "game", "status", "away": {"team", "runs"}, "home": {...}, "boxes": [box, box]}
std::string game_box_json(const GameBox& box);
std::string game_box_html(const GameBox& box);

}  // namespace dugout
