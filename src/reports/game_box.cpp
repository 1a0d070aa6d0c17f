/*
 * Joins the two team reports of one game, visitor first, into a single document: the shared report
 * writers produce each side, and the heading or score is put around them. CSV alone uses neither
 * heading nor score; the other formats follow box.result and its game without a test, so both must
 * be set, while the score may be absent.
 */
#include "reports/game_box.h"

#include "base/cp437.h"
#include "reports/export_csv.h"
#include "reports/export_html.h"
#include "reports/export_json.h"
#include "reports/report_rows.h"

namespace dugout {

namespace {

std::string side_json(const std::string& team, const std::optional<GameScore>& score, bool home) {
  return "{\"team\": " + json_string(team) + ", \"runs\": " +
         (score ? std::to_string(home ? score->home : score->away) : std::string("null")) + "}";
}

}  // namespace

std::string game_heading(const GameResult& result) {
  const LeagueGame& game = *result.game;
  const std::string when = " (game " + std::to_string(game.number) + " of " + game.date + ")";
  if (!result.score) return game.away + " at " + game.home + when;
  return game.away + " " + std::to_string(result.score->away) + ", " + game.home + " " +
         std::to_string(result.score->home) + when;
}

std::string game_box_text(const GameBox& box) {
  return display_text(game_heading(*box.result)) + "\n\n" + text_report(box.away) + "\n" + text_report(box.home);
}

std::string game_box_csv(const GameBox& box) {
  const std::string home = csv_report(box.home);
  // Drops the first line of the home table, its header, which is right only while both reports
  // have the same columns. If there is no newline, npos + 1 wraps to 0 and the whole string is
  // kept.
  return csv_report(box.away) + home.substr(home.find('\n') + 1);
}

std::string game_box_json(const GameBox& box) {
  const LeagueGame& game = *box.result->game;
  // Trailing newlines come off so that the comma and the closing bracket follow each report
  // directly.
  std::string away = json_report(box.away), home = json_report(box.home);
  while (!away.empty() && away.back() == '\n') away.pop_back();
  while (!home.empty() && home.back() == '\n') home.pop_back();
  return "{\"report\": \"game\", \"date\": " + json_string(game.date) + ", \"game\": " + std::to_string(game.number) +
         ", \"status\": " + json_string(status_name(box.result->shown_status())) +
         ",\n \"away\": " + side_json(game.away, box.result->score, false) +
         ", \"home\": " + side_json(game.home, box.result->score, true) + ",\n \"boxes\": [" + away + ",\n" + home +
         "]}\n";
}

std::string game_box_html(const GameBox& box) {
  const std::string title = html_text(game_heading(*box.result));
  return html_game(title, "", {box.away, box.home});
}

}  // namespace dugout
