#include "reports/site_gather.h"

#include <memory>

#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "reports/export_gather.h"
#include "reports/leader_qualify.h"
#include "reports/site_games.h"
#include "reports/league_merge.h"
#include "reports/site_paths.h"
#include "store/league_games.h"
#include "store/league_reader.h"

namespace dugout {

namespace {

struct BoardChoice {
  const char* heading;
  ListKind list_kind;
  int column;
  bool qualified;
};

const BoardChoice kBoards[] = {
    {"Batting average", kHittingList, kAverage, true},
    {"Home runs", kHittingList, kHomeRuns, false},
    {"Runs batted in", kHittingList, kRbis, false},
    {"Hits", kHittingList, kHits, false},
    {"Earned run average", kPitchingList, kEra, true},
    {"Strike-outs", kPitchingList, kPitcherStrikeOuts, false},
};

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
  gather_site_teams(league, threads);
  league.games = gather_site_games(teams);

  for (const BoardChoice& choice : kBoards) {
    const QualifyRule rule = choice.qualified ? QualifyRule{Minimum::kQualified, 0} : QualifyRule{};
    SiteBoard board;
    board.heading = choice.heading;
    board.leaders.kind = ReportKind::kLeagueLeaders;
    board.leaders.sort_column = choice.column;
    board.leaders.rule = rule_text(rule, choice.list_kind);
    TeamPage page;
    merge_league_leaders(choice.list_kind, choice.column, *seasons, page, [&](int slot) {
      keep_qualified(page, rule, choice.list_kind, league.teams[static_cast<std::size_t>(slot)].dates);
    });
    board.leaders.lists.push_back(list_from_page(page, choice.list_kind, true));
    league.boards.push_back(std::move(board));
  }
  return league;
}

}  // namespace dugout
