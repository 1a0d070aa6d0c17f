/*
 * Turns league games into rows for output: results_table gives a filtered PlainTable that the
 * plain table writers can print, schedule_csv gives the whole schedule as CSV text. Both keep the
 * order of the games they are given and leave the score cells empty for a game without a score.
 */
#include "reports/results_tables.h"

#include <map>

#include "reports/export_csv.h"

namespace dugout {

PlainTable results_table(const LeagueResults& results, const ResultsFilter& filter) {
  PlainTable table;
  table.columns = {{"DATE", false}, {"GAME", true},  {"AWAY", false},  {"AWAY_R", true},
                   {"HOME", false}, {"HOME_R", true}, {"STATUS", false}};
  for (const GameResult& result : results.games) {
    // A negative slot means every team; otherwise a game stays if the team played in it, away or
    // home.
    if (filter.slot >= 0 && result.away_slot != filter.slot && result.home_slot != filter.slot) continue;
    if (filter.from || filter.to) {
      long day = 0;
      // Both bounds are inclusive, so equal ones keep a single day. A game whose date cannot be
      // read is dropped, but only when a bound is set.
      if (!calendar_day(result.game->date, day) || (filter.from && day < *filter.from) || (filter.to && day > *filter.to))
        continue;
    }
    const LeagueGame& game = *result.game;
    table.rows.push_back({game.date, std::to_string(game.number), game.away,
                          result.score ? std::to_string(result.score->away) : "", game.home,
                          result.score ? std::to_string(result.score->home) : "", status_name(result.shown_status())});
  }
  return table;
}

std::string schedule_csv(const LeagueSchedule& schedule) {
  std::map<std::string, std::string> group_of;
  // emplace keeps the first entry, so a team listed twice stays in its first group.
  for (const TeamGroup& group : schedule.groups) group_of.emplace(group.team, group.group);
  std::string out = csv_record(std::vector<std::string>(std::begin(kScheduleColumns), std::end(kScheduleColumns)));
  for (const LeagueGame& game : schedule.games) {
    const auto away = group_of.find(game.away), home = group_of.find(game.home);
    // A group is named only when both teams have one and it is the same; otherwise the cell stays
    // empty.
    const bool one_group = away != group_of.end() && home != group_of.end() && away->second == home->second;
    out += csv_record({csv_text(game.date), std::to_string(game.number), csv_text(game.away), csv_text(game.home),
                       game.score ? std::to_string(game.score->away) : "",
                       game.score ? std::to_string(game.score->home) : "", status_name(game.status),
                       one_group ? csv_text(away->second) : "", csv_text(game.id)});
  }
  return out;
}

}  // namespace dugout
