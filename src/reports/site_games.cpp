/*
 * Joins the schedule and the team files' runs into one SiteGames, then turns it into HTML for the
 * home page, the results page, a team's games and the head of a box score page. gather_site_games
 * comes first; what follows reads its result as const and takes page names from SiteLeague. The
 * full lists walk the results in order, while lookups by team and date go through the by_slot
 * index.
 */
#include "reports/site_games.h"

#include <algorithm>

#include "reports/export_html.h"
#include "reports/site_html.h"

namespace dugout {

namespace {

// Null for a slot that no team of the league has, such as -1, so callers check before they follow
// the pointer.
const SiteTeam* team_of(const SiteLeague& league, int slot) {
  for (const SiteTeam& team : league.teams)
    if (team.slot == slot) return &team;
  return nullptr;
}

std::string team_link(const SiteLeague& league, int slot, const std::string& name) {
  const SiteTeam* team = team_of(league, slot);
  return site_link(team ? team->page : "", html_text(name));
}

// The box score page of the team's record of `date`: the last of the date,
// as a load shows it.
std::string box_link(const SiteLeague& league, const SiteTeam* team, const std::string& date, const std::string& html) {
  // Games count from 1, so 0 stands both for no team and for no record of the date; either way the
  // date stays plain text.
  const std::size_t g = team ? site_last_game(league, *team, date) : 0;
  return g == 0 ? html : site_link(site_game_page(league, *team, g), html);
}

std::string runs(const GameResult& result, bool home) {
  if (!result.score) return "";
  return std::to_string(home ? result.score->home : result.score->away);
}

const char* outcome_mark(Outcome outcome) {
  switch (outcome) {
    case Outcome::kWin: return "W";
    case Outcome::kLoss: return "L";
    case Outcome::kTie: return "T";
    case Outcome::kNone: break;
  }
  return "";
}

// A table of the plain rows, the first column (a team) linked to its page.
void plain_site_table(std::string& out, const PlainTable& table, const std::string& caption,
                      const SiteLeague& league) {
  // The table and the lines below append to the same string. A row stays open until the next row()
  // or end(), so a cell written straight to `out` lands in the current row.
  SiteTable site(out, caption);
  for (const PlainColumn& column : table.columns) site.column(html_escape(column.heading), "", !column.number);
  for (const auto& row : table.rows) {
    const int slot = find_team(row.front(), static_cast<int>(league.teams.size()));
    site.row(team_link(league, slot, row.front()));
    for (std::size_t i = 1; i < row.size(); ++i) {
      if (table.columns[i].number) out += "<td>" + html_escape(row[i]) + "</td>";
      else site.text(html_text(row[i]));
    }
  }
  site.end();
}

}  // namespace

std::shared_ptr<const SiteGames> gather_site_games(int teams) {
  std::optional<LeagueSchedule> schedule = read_schedule();
  if (!schedule) return nullptr;
  auto games = std::make_shared<SiteGames>();
  // The schedule takes its final place first: the results made next point at its games, and the
  // index below keeps views of their dates.
  games->schedule = std::move(*schedule);
  games->results = league_results(games->schedule, teams,
                                  read_date_runs(teams, slots_without_typed_scores(games->schedule, teams)));
  games->standings = team_standings(games->results, teams, std::nullopt);
  games->by_slot.resize(static_cast<std::size_t>(teams));
  for (std::size_t r = 0; r < games->results.games.size(); ++r) {
    const GameResult& result = games->results.games[r];
    // A side whose slot is outside 0 to teams - 1 gets no index entry, though the game stays in
    // the results.
    for (const int slot : {result.away_slot, result.home_slot})
      if (slot >= 0 && slot < teams) games->by_slot[static_cast<std::size_t>(slot)].push_back({result.game->date, r});
  }
  // Pairs sort by date and then by place, which the search in of() depends on. Dates compare as
  // text: equal ones come together, whatever their calendar order.
  for (auto& results : games->by_slot) std::sort(results.begin(), results.end());
  return games;
}

std::vector<const GameResult*> SiteGames::of(int slot, std::string_view date) const {
  std::vector<const GameResult*> out;
  if (slot < 0 || static_cast<std::size_t>(slot) >= by_slot.size()) return out;
  const auto& dated = by_slot[static_cast<std::size_t>(slot)];
  // Place 0 is the lowest there is, so the search lands on the first entry of the date: with
  // (date, 2) and (date, 5) filed, it finds (date, 2).
  auto at = std::lower_bound(dated.begin(), dated.end(), std::make_pair(date, std::size_t{0}));
  // A game filed twice under one slot gives equal pairs, which sort side by side, so comparing
  // with the last one taken is enough.
  for (; at != dated.end() && at->first == date; ++at)
    // A game of a team against itself is listed once.
    if (out.empty() || out.back() != &results.games[at->second]) out.push_back(&results.games[at->second]);
  return out;
}

std::string site_standings(const SiteGames& games, const SiteLeague& league) {
  // The page header links to index.html#standings, so this id and that link have to change
  // together.
  std::string out = "<section aria-labelledby=\"standings\">\n<h2 id=\"standings\">Standings</h2>\n";
  for (const PlainTable& table : standings_tables(games.standings, games.schedule))
    plain_site_table(out, table, table.title.empty() ? "League table" : html_text(table.title), league);
  return out + "<p>" + site_link(kSiteResults, "Results and schedule") + "</p>\n</section>\n";
}

std::string site_results_page(const SiteGames& games, const SiteLeague& league) {
  std::string body = "<p class=\"lead\">Every game of the league, played and to come.</p>\n";
  SiteTable table(body, "Results and schedule");
  for (const char* heading : {"Date", "Game", "Visitor", "Runs", "Home", "Runs", "Status"})
    table.column(heading, "", std::string(heading) != "Game" && std::string(heading) != "Runs");
  for (const GameResult& result : games.results.games) {
    const LeagueGame& game = *result.game;
    const SiteTeam* home = team_of(league, result.home_slot);
    // The date leads to the home team's box score, or to the visitor's when the home side is no
    // team of the league.
    table.row(box_link(league, home ? home : team_of(league, result.away_slot), game.date, html_text(game.date)));
    body += "<td>" + std::to_string(game.number) + "</td>";
    table.text(team_link(league, result.away_slot, game.away));
    body += "<td>" + runs(result, false) + "</td>";
    table.text(team_link(league, result.home_slot, game.home));
    body += "<td>" + runs(result, true) + "</td>";
    table.text(status_name(result.shown_status()));
  }
  table.end();
  PageFrame frame;
  frame.site_title = html_escape(league.title);
  return site_page(frame, "Results and schedule", body);
}

std::string site_team_games(const SiteGames& games, const SiteLeague& league, const SiteTeam& team) {
  std::string out = "<section aria-labelledby=\"results\">\n<h2 id=\"results\">Results</h2>\n";
  SiteTable table(out, html_text(team.name) + " games: opponent, score and outcome");
  table.column("Date", "Game date, to its box score", true);
  table.column("Game", "Game of the date");
  table.column("Opponent", "", true);
  table.column("Where", "Home or away", true);
  table.column("Score", "Runs for and against", true);
  table.column("W/L/T", "Won, lost or tied", true);
  for (const GameResult& result : games.results.games) {
    // Home is tested first, so a team on both sides of a game gets one row, as the home team.
    const bool home = result.home_slot == team.slot;
    if (!home && result.away_slot != team.slot) continue;
    const LeagueGame& game = *result.game;
    table.row(box_link(league, &team, game.date, html_text(game.date)));
    out += "<td>" + std::to_string(game.number) + "</td>";
    table.text(team_link(league, home ? result.away_slot : result.home_slot, home ? game.away : game.home));
    table.text(home ? "home" : "away");
    // The team's own runs come first: a game the visitors win 5 to 3 reads 5-3 in their table and
    // 3-5 in the home team's.
    table.text(result.score ? runs(result, home) + "-" + runs(result, !home) : status_name(result.shown_status()));
    table.text(outcome_mark(home ? result.home : result.away));
  }
  table.end();
  return out + "</section>\n";
}

std::string site_game_scores(const SiteGames& games, const SiteLeague& league, const SiteTeam& team,
                             const std::string& date) {
  std::string out;
  for (const GameResult* result : games.of(team.slot, date)) {
    const LeagueGame& game = *result->game;
    out += "<p class=\"score\">Game " + std::to_string(game.number) + ": " +
           team_link(league, result->away_slot, game.away) + (result->score ? " " + runs(*result, false) : "") +
           (result->score ? ", " : " at ") + team_link(league, result->home_slot, game.home) +
           (result->score ? " " + runs(*result, true) : "") + " (" + status_name(result->shown_status()) + ")</p>\n";
  }
  return out;
}

// Of several games on one date the first in the results decides. site_opponent takes the same one,
// so a box score page gets its opponent and the order of the sides from one game.
bool site_at_home(const SiteGames& games, const SiteTeam& team, const std::string& date) {
  const std::vector<const GameResult*> results = games.of(team.slot, date);
  return !results.empty() && results.front()->home_slot == team.slot;
}

const SiteTeam* site_opponent(const SiteGames& games, const SiteLeague& league, const SiteTeam& team,
                              const std::string& date) {
  const std::vector<const GameResult*> results = games.of(team.slot, date);
  if (results.empty()) return nullptr;
  const GameResult& result = *results.front();
  // Also null when the other side is no team of the league; the box score page then shows this
  // team alone.
  return team_of(league, result.away_slot == team.slot ? result.home_slot : result.away_slot);
}

}  // namespace dugout
