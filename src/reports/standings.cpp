/*
 * Turns game results into standings tables in two steps. team_standings tallies each game once for
 * either side into a record per slot; standings_tables then sorts those records into the
 * schedule's groups and has table_of order and format each group. The order of the results carries
 * through to the streak and last ten columns. Team names are looked up by slot in the global team
 * index, which must still be the one the results were made with.
 */
#include "reports/standings.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "model/globals.h"
#include "model/name_field.h"

namespace dugout {

namespace {

constexpr std::size_t kLastGames = 10;

// Ties are no decision: a team at 0-0-3 is undecided. This also guards the division in share().
bool decided(const TeamStanding& team) { return team.wins + team.losses > 0; }

double share(const TeamStanding& team) {
  return decided(team) ? static_cast<double>(team.wins) / (team.wins + team.losses) : 0.0;
}

std::string fixed(double value, int places) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  return text;
}

std::string record(int wins, int losses) { return std::to_string(wins) + "-" + std::to_string(losses); }

// W3 or L2: the run of wins or losses the team is on; a tie ends a run and is one of its own.
std::string streak(const std::vector<Outcome>& outcomes) {
  // back() on an empty vector is undefined, so a team without games leaves here.
  if (outcomes.empty()) return "";
  const Outcome last = outcomes.back();
  std::size_t run = 0;
  // Counts back from the newest game until the outcome changes: win, loss, loss gives L2.
  for (auto it = outcomes.rbegin(); it != outcomes.rend() && *it == last; ++it) ++run;
  const char* mark = last == Outcome::kWin ? "W" : last == Outcome::kLoss ? "L" : "T";
  return mark + std::to_string(run);
}

std::string last_ten(const std::vector<Outcome>& outcomes) {
  int wins = 0, losses = 0, ties = 0;
  // The sizes are unsigned, so 7 - 10 would wrap to a huge index; the test starts short lists at
  // 0. With 13 games the count starts at index 3.
  const std::size_t from = outcomes.size() > kLastGames ? outcomes.size() - kLastGames : 0;
  for (std::size_t i = from; i < outcomes.size(); ++i) {
    wins += outcomes[i] == Outcome::kWin;
    losses += outcomes[i] == Outcome::kLoss;
    ties += outcomes[i] == Outcome::kTie;
  }
  return record(wins, losses) + (ties ? "-" + std::to_string(ties) : "");
}

PlainTable table_of(std::string title, std::vector<const TeamStanding*> teams) {
  std::stable_sort(teams.begin(), teams.end(), [](const TeamStanding* a, const TeamStanding* b) {
    // This test must come first: with no decisions both products below are 0, so an undecided team
    // would seem level with every share and the order would be inconsistent.
    if (decided(*a) != decided(*b)) return decided(*a);
    // Shares compared without division: a.w / (a.w + a.l) > b.w / (b.w + b.l).
    const long left = static_cast<long>(a->wins) * (b->wins + b->losses);
    const long right = static_cast<long>(b->wins) * (a->wins + a->losses);
    // 6-4 against 5-3 gives 6 * 8 = 48 and 5 * 10 = 50, so the 5-3 team goes first, without
    // rounding.
    if (left != right) return left > right;
    return a->wins > b->wins;
  });
  PlainTable table;
  table.title = std::move(title);
  for (const char* heading : {"TEAM", "W", "L", "T", "PCT", "GB", "RS", "RA", "DIFF"})
    table.columns.push_back({heading, std::string(heading) != "TEAM"});
  for (const char* heading : {"HOME", "AWAY", "STREAK", "LAST10"}) table.columns.push_back({heading, false});
  const TeamStanding* leader = teams.empty() ? nullptr : teams.front();
  for (const TeamStanding* team : teams) {
    // Twice the games behind, kept whole until printed: a leader at 10-4 and a team at 9-6 give 1
    // + 2 = 3, shown as 1.5. The leader is null only for an empty list, when this loop does not
    // run.
    const int behind2 = (leader->wins - team->wins) + (team->losses - leader->losses);
    table.rows.push_back({std::string(name_text(context.team_index[team->slot])), std::to_string(team->wins),
                          std::to_string(team->losses), std::to_string(team->ties),
                          decided(*team) ? fixed(share(*team), 3) : "",
                          team == leader ? "-" : fixed(behind2 / 2.0, 1), std::to_string(team->runs_scored),
                          std::to_string(team->runs_allowed), std::to_string(team->runs_scored - team->runs_allowed),
                          record(team->home_wins, team->home_losses), record(team->away_wins, team->away_losses),
                          streak(team->outcomes), last_ten(team->outcomes)});
  }
  return table;
}

}  // namespace

std::vector<TeamStanding> team_standings(const LeagueResults& results, int teams, std::optional<long> as_of) {
  std::vector<TeamStanding> standings(static_cast<std::size_t>(teams));
  for (int slot = 0; slot < teams; ++slot) standings[static_cast<std::size_t>(slot)].slot = slot;
  for (const GameResult& result : results.games) {
    // A game with one side outside the index is dropped for both teams.
    if (!result.score || result.away_slot < 0 || result.home_slot < 0) continue;
    if (as_of) {
      long day = 0;
      if (!calendar_day(result.game->date, day) || day > *as_of) continue;
    }
    for (int side = 0; side < 2; ++side) {
      TeamStanding& team = standings[static_cast<std::size_t>(side ? result.home_slot : result.away_slot)];
      const Outcome outcome = side ? result.home : result.away;
      team.outcomes.push_back(outcome);
      team.wins += outcome == Outcome::kWin;
      team.losses += outcome == Outcome::kLoss;
      team.ties += outcome == Outcome::kTie;
      (side ? team.home_wins : team.away_wins) += outcome == Outcome::kWin;
      (side ? team.home_losses : team.away_losses) += outcome == Outcome::kLoss;
      // Such a game still counts as a win, loss or tie, so this test has to stay below the
      // tallies.
      if (!result.counts_runs()) continue;
      team.runs_scored += side ? result.score->home : result.score->away;
      team.runs_allowed += side ? result.score->away : result.score->home;
    }
  }
  return standings;
}

std::vector<PlainTable> standings_tables(const std::vector<TeamStanding>& standings, const LeagueSchedule& schedule) {
  std::vector<std::string> groups;
  std::map<std::string, std::string> group_of;
  for (const TeamGroup& group : schedule.groups) {
    // A team listed twice keeps its first group; the later entry does not even add its group to
    // the list.
    if (!group_of.emplace(group.team, group.group).second) continue;
    if (std::find(groups.begin(), groups.end(), group.group) == groups.end()) groups.push_back(group.group);
  }
  std::map<std::string, std::vector<const TeamStanding*>> members;
  std::vector<const TeamStanding*> ungrouped;
  for (const TeamStanding& team : standings) {
    const auto found = group_of.find(std::string(name_text(context.team_index[team.slot])));
    if (found == group_of.end()) ungrouped.push_back(&team);
    else members[found->second].push_back(&team);
  }
  std::vector<PlainTable> tables;
  // A group none of whose teams is in the index still gets a table, with headings and no rows.
  for (const std::string& group : groups) tables.push_back(table_of(group, members[group]));
  // Without groups the whole league goes into one untitled table, made even when there are no
  // teams, so the result is never empty.
  if (!ungrouped.empty() || tables.empty()) tables.push_back(table_of(groups.empty() ? "" : "Other teams", ungrouped));
  return tables;
}

}  // namespace dugout
