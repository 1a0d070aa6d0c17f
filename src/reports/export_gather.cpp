/*
 * Builds the report structures for a box score, a team's season, a team's leaders and the league's
 * leaders. Each builder fills a TeamPage, from a stored snapshot or from season totals, then
 * copies its rows into lists with list_from_page, so the report holds nothing that points into the
 * page. Whatever changes the page (qualifying, packing, sorting, merging) has to happen before
 * that copy.
 */
#include "reports/export_gather.h"

#include <memory>

#include "model/globals.h"
#include "model/name_field.h"
#include "reports/league_merge.h"
#include "reports/pack_data.h"
#include "reports/team_sort.h"
#include "store/league_reader.h"

namespace dugout {

namespace {

std::string team_of(int slot) { return std::string(name_text(context.team_index[slot])); }

// The page holds every player: the hitting list first, then pack_data
// narrows the same page to the pitchers, as the pitching reports do.
void add_lists(ExportReport& report, ListChoice lists, TeamPage& page) {
  if (lists != ListChoice::kPitching) report.lists.push_back(list_from_page(page, kHittingList, false));
  if (lists != ListChoice::kHitting) {
    pack_data(page);
    report.lists.push_back(list_from_page(page, kPitchingList, false));
  }
}

}  // namespace

ExportReport gather_box(int slot, std::string_view date, ListChoice lists, bool* found) {
  ExportReport report;
  report.kind = ReportKind::kBox;
  report.team = team_of(slot);
  report.date = std::string(date);
  TeamPage page;
  *found = read_snapshot(slot, date, page);
  // The lists are gathered even when no game was found, so a caller has to look at `found`, which
  // must not be null, before using the report.
  add_lists(report, lists, page);
  return report;
}

ExportReport gather_season(int slot, ListChoice lists, const SeasonTotals& season) {
  ExportReport report;
  report.kind = ReportKind::kSeason;
  report.team = team_of(slot);
  TeamPage page;
  season_to_page(season, page);
  add_lists(report, lists, page);
  report.left_out = season.left_out;
  return report;
}

ExportReport gather_team_leaders(int slot, ListKind list_kind, int column, const SeasonTotals& season,
                                 const QualifyRule& rule) {
  ExportReport report;
  report.kind = ReportKind::kTeamLeaders;
  report.team = team_of(slot);
  report.sort_column = column;
  report.rule = rule_text(rule, list_kind);
  TeamPage page;
  season_to_page(season, page);
  keep_qualified(page, rule, list_kind, season.games);
  if (list_kind == kPitchingList) pack_data(page);
  // Sorting comes last, when only the rows that qualify (and, for pitching, only the pitchers) are
  // left to be put in order.
  sort_page(page, column);
  report.lists.push_back(list_from_page(page, list_kind, false));
  return report;
}

ExportReport gather_league_leaders(ListKind list_kind, int column, const LeagueSeasons& seasons, const QualifyRule& rule) {
  ExportReport report;
  report.kind = ReportKind::kLeagueLeaders;
  report.sort_column = column;
  report.rule = rule_text(rule, list_kind);
  TeamPage page;
  // The callback works on the same page the merge fills and takes the games of the slot it is
  // given, so each team's rows are judged by that team's own number of games.
  merge_league_leaders(list_kind, column, seasons, page,
                       [&](int slot) { keep_qualified(page, rule, list_kind, seasons.season(slot).games); });
  report.lists.push_back(list_from_page(page, list_kind, true));
  return report;
}

}  // namespace dugout
