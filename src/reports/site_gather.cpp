/*
 * Builds the SiteLeague that the page writer works from. The order matters: the season pages are
 * read and the teams listed by slot, gather_site_teams then works on that list, and the games and
 * the boards follow. A board of a plain stat goes through the league merge, one of a worked-out
 * figure through figure_leaders, and both cut a team's page down by the same rule before its rows
 * are ranked.
 */
#include "reports/site_gather.h"

#include <algorithm>
#include <memory>

#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "reports/export_gather.h"
#include "reports/leader_qualify.h"
#include "reports/pack_data.h"
#include "reports/site_games.h"
#include "reports/league_merge.h"
#include "reports/site_paths.h"
#include "store/league_games.h"
#include "store/league_reader.h"

namespace dugout {

namespace {

// The column is held by reference, so what it refers to has to outlive the choice.
struct BoardChoice {
  const char* heading;
  ListKind list_kind;
  const ExportColumn& column;
  bool qualified;
  const char* note = "";
};

// Rates only of those who qualify; counts of everyone.
std::vector<BoardChoice> board_choices() {
  // The return type is spelled out because a plain lambda would return a copy, and the reference
  // in BoardChoice would be left pointing at a temporary that is gone.
  const auto stat = [](int c) -> const ExportColumn& { return stat_export_column(c); };
  return {
      {"Batting average", kHittingList, stat(kAverage), true},
      {"On-base percentage", kHittingList, figure_column(Figure::kOnBase), true,
       "Without hit by pitch, which the files do not keep: (H + BB) / (AB + BB + SF)."},
      {"Slugging percentage", kHittingList, figure_column(Figure::kSlugging), true},
      {"On base plus slugging", kHittingList, figure_column(Figure::kOnBasePlusSlugging), true},
      {"Home runs", kHittingList, stat(kHomeRuns), false},
      {"Runs batted in", kHittingList, stat(kRbis), false},
      {"Hits", kHittingList, stat(kHits), false},
      {"Earned run average", kPitchingList, stat(kEra), true},
      {"Strike-outs", kPitchingList, stat(kPitcherStrikeOuts), false},
      {"Strike-outs per nine innings", kPitchingList, figure_column(Figure::kStrikeOutsPerNine), true},
  };
}

// The leaders in a worked-out figure, which no stat column holds for the
// league merge to sort by: every team's season rows that qualify and have
// the figure, highest first; of equal figures the earlier team's, and on a
// team the earlier row.
ExportList figure_leaders(const BoardChoice& choice, const QualifyRule& rule, const LeagueSeasons& seasons,
                          const std::vector<SiteTeam>& teams) {
  struct Ranked {
    float figure;
    ExportRow row;
  };
  std::vector<Ranked> ranked;
  TeamPage page;
  for (int slot = 0; slot < seasons.teams; ++slot) {
    season_to_page(seasons.season(slot), page);
    // The team list is indexed by slot, which works because gather_site adds the teams in slot
    // order from 0; it needs an entry for each slot in `seasons`.
    keep_qualified(page, rule, choice.list_kind, teams[static_cast<std::size_t>(slot)].dates);
    if (choice.list_kind == kPitchingList) pack_data(page);
    for (ExportRow& row : list_from_page(page, choice.list_kind, false).rows) {
      const std::optional<float> figure = column_value(choice.column, row);
      if (!figure) continue;
      // The boards find a team's page by this name, so it is made the same way as SiteTeam::name.
      // It is set before the row is moved away.
      row.team = std::string(name_text(context.team_index[slot]));
      ranked.push_back({*figure, std::move(row)});
    }
  }
  // Equal figures keep the order they were added in, by slot and then by row, which a plain sort
  // would not promise. A figure where low is better would need another comparison.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.figure > b.figure; });
  ExportList leaders;
  leaders.list_kind = choice.list_kind;
  leaders.league = true;
  for (Ranked& leader : ranked) leaders.rows.push_back(std::move(leader.row));
  return leaders;
}

}  // namespace

SiteLeague gather_site(const std::string& title, int teams, unsigned threads) {
  SiteLeague league;
  league.title = title;
  const std::unique_ptr<LeagueSeasons> seasons = read_league_seasons(teams);
  for (int slot = 0; slot < teams; ++slot) {
    SiteTeam team;
    team.slot = slot;
    team.name = std::string(name_text(context.team_index[slot]));
    team.source = std::make_shared<TeamGameFile>(slot);
    league.teams.push_back(std::move(team));
  }
  // Runs once the list of teams is complete and before the boards, which read the teams' dates;
  // the loop above does not set those.
  gather_site_teams(league, threads);
  league.games = gather_site_games(teams);

  for (const BoardChoice& choice : board_choices()) {
    const QualifyRule rule = choice.qualified ? QualifyRule{Minimum::kQualified, 0} : QualifyRule{};
    SiteBoard board{choice.heading, choice.column, choice.note, {}};
    board.leaders.kind = ReportKind::kLeagueLeaders;
    board.leaders.sort_column = choice.column.figure ? kNoSort : choice.column.stat;
    board.leaders.rule = rule_text(rule, choice.list_kind);
    if (choice.column.figure) {
      board.leaders.lists.push_back(figure_leaders(choice, rule, *seasons, league.teams));
    } else {
      TeamPage page;
      // The callback filters the same page object the merge is given, by the rule and dates of the
      // slot it is called with.
      merge_league_leaders(choice.list_kind, choice.column.stat, *seasons, page, [&](int slot) {
        keep_qualified(page, rule, choice.list_kind, league.teams[static_cast<std::size_t>(slot)].dates);
      });
      board.leaders.lists.push_back(list_from_page(page, choice.list_kind, true));
    }
    league.boards.push_back(std::move(board));
  }
  return league;
}

}  // namespace dugout
