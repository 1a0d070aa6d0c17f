/*
 * Builds the body of the players page as one string: lead line, filter box, four tables, index of
 * names, filter script. The seasons are first copied out of the league into one vector; the tables
 * and the index then sort pointers into it, so it must stay unchanged until the text is done.
 * Names and links of teams come through each season's team pointer, so gather_site_teams has to
 * run first: it sets those pointers and has the pages named.
 */
#include "reports/site_players.h"

#include <algorithm>
#include <map>

#include "base/cp437.h"
#include "model/stat_columns.h"
#include "reports/export_html.h"
#include "reports/leader_qualify.h"
#include "reports/site_html.h"

namespace dugout {

namespace {

// Hides the rows of the players' tables whose name does not hold the text
// typed (upper case, as names are stored); without the script every row shows.
constexpr char kFilterScript[] =
    "<script>\n"
    "(function(){var box=document.getElementById('find');if(!box)return;\n"
    " box.hidden=false;var input=box.querySelector('input');\n"
    " input.addEventListener('input',function(){var want=input.value.trim().toUpperCase();\n"
    "  document.querySelectorAll('table.players tbody tr').forEach(function(r){\n"
    "   r.hidden=want!==''&&r.cells[0].textContent.toUpperCase().indexOf(want)<0})})})();\n"
    "</script>\n";

// The filter script searches table.players and tests cells[0], so the Name column has to stay
// first. Headings and cells both follow list_columns(kind), which keeps each value under its
// heading.
void players_table(std::string& out, const std::vector<const PlayerSeason*>& players, ListKind kind,
                   const std::string& caption) {
  SiteTable table(out, caption, "players");
  table.column("Name", "", true);
  table.column("Team", "", true);
  table.column("Pos", "Position played most", true);
  const auto& columns = list_columns(kind);
  for (const ExportColumn& column : columns) table.column(column);
  for (const PlayerSeason* player : players) {
    const SiteTeam& team = *player->team;
    // at() throws for a name that has no page, so name_site_pages must have given it one.
    table.row(site_link(team.player_pages.at(player->season.name), html_text(player->season.name)));
    table.text(site_link(team.page, html_text(team.name)));
    table.text(html_text(player->season.position));
    for (const ExportColumn& column : columns) table.number(column, column_value(column, player->season));
  }
  table.end();
}

// The players of a kind, qualified by the site's rule or all.
std::vector<const PlayerSeason*> chosen(const std::vector<PlayerSeason>& players, ListKind kind, bool qualified) {
  // The same rule stands in site_players_body, which prints its text above the table; change both
  // together, or the page states a rule it does not apply.
  const QualifyRule rule{Minimum::kQualified, 0};
  std::vector<const PlayerSeason*> out;
  for (const PlayerSeason& player : players) {
    if (kind == kPitchingList && !player.pitcher) continue;
    // team->dates counts distinct dates, not games: two games on one day add one.
    if (qualified && !qualifies(rule, kind, player.season.values, player.team->dates)) continue;
    out.push_back(&player);
  }
  // The qualified by the stat a reader looks for first (AVE, ERA), everyone by name.
  const auto by_name = [](const PlayerSeason* a, const PlayerSeason* b) { return a->season.name < b->season.name; };
  const int stat = kind == kPitchingList ? kEra : kAverage;
  // ERA ranks low first, average high first: 2.50 comes before 3.10, but .310 before .250. The
  // sort is stable, so equal values keep slot order, then order of first appearance.
  const auto by_stat = [stat, kind](const PlayerSeason* a, const PlayerSeason* b) {
    const float x = a->season.values[stat], y = b->season.values[stat];
    return kind == kPitchingList ? x < y : x > y;
  };
  if (qualified) std::stable_sort(out.begin(), out.end(), by_stat);
  else std::stable_sort(out.begin(), out.end(), by_name);
  return out;
}

// The first letter of a name for the index: A to Z, else "#".
char index_letter(const std::string& stored) {
  // Spaces, apostrophes and periods are skipped and the first other character decides: "'ABE" goes
  // under A, "3 SMITH" under #. An accented first letter is a byte outside A to Z and an empty
  // name has none, so both give #.
  for (char c : stored)
    if (c >= 'A' && c <= 'Z') return c;
    else if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    else if (c != ' ' && c != '\'' && c != '.') break;
  return '#';
}

void name_index(std::string& out, const std::vector<PlayerSeason>& players) {
  // # sorts before the letters in ASCII, so its group comes first. A letter without names has no
  // entry and so gets neither link nor heading.
  std::map<char, std::vector<const PlayerSeason*>> by_letter;
  for (const PlayerSeason& player : players) by_letter[index_letter(player.season.name)].push_back(&player);
  out += "<section aria-labelledby=\"index\">\n<h2 id=\"index\">Players from A to Z</h2>\n<nav aria-label=\"Letters\" "
         "class=\"letters\">";
  for (const auto& [letter, names] : by_letter) {
    // # marks the start of a fragment in a link, so its group gets a word as id. The loop below
    // must build the same ids.
    const std::string id = letter == '#' ? "other" : std::string(1, letter);
    out += "<a href=\"#letter-" + id + "\">" + std::string(1, letter) + "</a>";
  }
  out += "</nav>\n";
  for (auto& [letter, names] : by_letter) {
    const std::string id = letter == '#' ? "other" : std::string(1, letter);
    std::stable_sort(names.begin(), names.end(),
                     [](const PlayerSeason* a, const PlayerSeason* b) { return a->season.name < b->season.name; });
    out += "<h3 id=\"letter-" + id + "\">" + std::string(1, letter) + "</h3>\n<ul class=\"names\">\n";
    for (const PlayerSeason* player : names)
      out += "<li>" + site_link(player->team->player_pages.at(player->season.name), html_text(player->season.name)) +
             " (" + html_text(player->team->name) + ")</li>\n";
    out += "</ul>\n";
  }
  out += "</section>\n";
}

}  // namespace

std::vector<PlayerSeason> player_seasons(const SiteLeague& league) {
  std::vector<PlayerSeason> out;
  for (const SiteTeam& team : league.teams) out.insert(out.end(), team.players.begin(), team.players.end());
  return out;
}

std::string site_players_body(const SiteLeague& league) {
  const std::vector<PlayerSeason> players = player_seasons(league);
  std::size_t pitchers = 0;
  // Counts season lines, not persons: a pitcher with two teams adds 2.
  for (const PlayerSeason& player : players) pitchers += player.pitcher;
  std::string out = "<p class=\"lead\">" + std::to_string(players.size()) + " players (" + std::to_string(pitchers) +
                    " of them pitchers) of " + std::to_string(league.teams.size()) +
                    " teams; a player of several teams has a line for each.</p>\n";
  out += "<p id=\"find\" class=\"find\" hidden><label>Find a player by name <input type=\"search\" "
         "autocomplete=\"off\"></label></p>\n";
  const QualifyRule rule{Minimum::kQualified, 0};
  for (const bool qualified : {true, false}) {
    for (const ListKind kind : {kHittingList, kPitchingList}) {
      const bool pitching = kind == kPitchingList;
      const std::string id = std::string(qualified ? "qualified-" : "all-") + (pitching ? "pitchers" : "hitters");
      const std::string heading = std::string(qualified ? "Qualified " : "All ") + (pitching ? "pitchers" : "hitters");
      out += "<section aria-labelledby=\"" + id + "\">\n<h2 id=\"" + id + "\">" + heading + "</h2>\n";
      if (qualified) out += "<p class=\"rule\">Qualified: " + html_escape(rule_text(rule, kind)) + ".</p>\n";
      players_table(out, chosen(players, kind, qualified), kind, heading + ", season totals");
      out += "</section>\n";
    }
  }
  name_index(out, players);
  // The script looks for the box as soon as it is parsed, so it has to follow the box in the page.
  out += kFilterScript;
  return out;
}

}  // namespace dugout
