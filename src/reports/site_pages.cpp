#include "reports/site_pages.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <unordered_map>

#include "base/thread_pool.h"
#include "model/stat_columns.h"
#include "reports/export_html.h"
#include "reports/game_log_export.h"
#include "reports/leader_order.h"
#include "reports/report_rows.h"
#include "reports/pack_data.h"
#include "reports/site_games.h"
#include "reports/site_html.h"
#include "reports/site_players.h"

namespace dugout {

namespace {

constexpr std::size_t kBoardRows = 10;

// Links of the site, or none for a page standing alone.
struct Links {
  const SiteLeague* league = nullptr;
  std::map<std::string, int> slot_of_team;
  std::map<int, const SiteTeam*> team_in_slot;

  const SiteTeam* in(int slot) const {
    const auto found = team_in_slot.find(slot);
    return found == team_in_slot.end() ? nullptr : found->second;
  }
  std::string team(int slot) const { return in(slot) ? in(slot)->page : ""; }
  std::string game(int slot, std::size_t game) const {
    const SiteTeam* team = in(slot);
    return team && game >= 1 && game <= team->games.size() ? site_game_page(*league, *team, game) : "";
  }
  std::string player(int slot, const std::string& name) const {
    const SiteTeam* team = in(slot);
    if (!team) return "";
    const auto found = team->player_pages.find(name);
    return found == team->player_pages.end() ? "" : found->second;
  }
  int slot(const std::string& team) const {
    const auto found = slot_of_team.find(team);
    return found == slot_of_team.end() ? -1 : found->second;
  }
};

Links site_links(const SiteLeague& league) {
  Links links;
  links.league = &league;
  for (const SiteTeam& team : league.teams) {
    // The first slot of a name, as the program finds a team.
    links.slot_of_team.emplace(team.name, team.slot);
    links.team_in_slot.emplace(team.slot, &team);
  }
  return links;
}

PageFrame frame_of(const SiteLeague& league, const SiteTeam* team) {
  PageFrame frame;
  frame.site_title = html_escape(league.title);
  frame.standings = league.games != nullptr;
  if (team) {
    frame.team_file = team->page;
    frame.team_html = html_text(team->name);
  }
  return frame;
}

std::string count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

ExportRow row_of(const StoredLine& line) { return {line.name, line.position, "", line.values}; }

// A team list: name (to the player's page), position, the list's columns,
// and the totals line of the screen.
void list_table(std::string& out, const Links& links, int slot, const ExportList& list, const std::string& caption) {
  SiteTable table(out, caption);
  table.column("Name", "", true);
  table.column("Pos", "Position", true);
  const auto& columns = list_columns(list.list_kind);
  for (const ExportColumn& column : columns) table.column(column);
  for (const ExportRow& row : list.rows) {
    table.row(site_link(links.player(slot, row.name), html_text(row.name)));
    table.text(html_text(row.position));
    for (const ExportColumn& column : columns) table.number(column, column_value(column, row));
  }
  const ReportTotals sums = list_totals(list);
  table.footer("Totals");
  table.empty();
  for (const ExportColumn& column : columns) {
    if (column.stat < 0) table.empty();
    else table.number(column, totals_value(column, sums));
  }
  table.end();
}

// A board is one table: each leader's name, team and figure, the figure
// over a bar as long as its share of the best's. A counting stat lists
// only those who have one: no board is padded with noughts.
void board(std::string& out, const Links& links, const SiteBoard& board) {
  const ExportReport& leaders = board.leaders;
  if (leaders.lists.empty()) return;
  const ExportList& list = leaders.lists.front();
  const ExportColumn& stat = board.column;
  const std::string id = "board-" + std::string(stat.key);
  const std::string label = html_escape(stat.label);
  const bool lowest_first = !stat.figure && sorts_lowest_first(stat.stat);
  out += "<section class=\"board\" aria-labelledby=\"" + id + "\">\n<h3 id=\"" + id + "\">" + html_escape(board.heading) +
         " (" + label + ")</h3>\n<p class=\"rule\">";
  out += leaders.rule.empty() ? "Every player; " + std::string(lowest_first ? "lowest" : "highest") + " first."
                              : "Qualified: " + html_escape(leaders.rule) + ".";
  if (!board.note.empty()) out += " " + html_escape(board.note);
  out += "</p>\n";
  std::vector<const ExportRow*> rows;
  std::vector<float> values;
  for (std::size_t i = 0; i < list.rows.size() && rows.size() < kBoardRows; ++i) {
    const std::optional<float> value = column_value(stat, list.rows[i]);
    if (leaders.rule.empty() && !(value && *value > 0.0f)) continue;
    rows.push_back(&list.rows[i]);
    values.push_back(value.value_or(-1.0f));
  }
  if (rows.empty()) {
    out += "<p>No player has one yet.</p>\n</section>\n";
    return;
  }
  const std::vector<int> lengths = bar_lengths(values, lowest_first, 100);
  SiteTable table(out, "The " + std::string(rows.size() == kBoardRows ? "top ten" : "leaders") + " by " + label, "board");
  table.column("Name", "", true);
  table.column("Team", "", true);
  table.column(stat);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ExportRow& row = *rows[i];
    const int slot = links.slot(row.team);
    table.row(site_link(links.player(slot, row.name), html_text(row.name)));
    table.text(site_link(slot < 0 ? "" : links.team(slot), html_text(row.team)));
    out += "<td class=\"bar\"><span class=\"bar\" aria-hidden=\"true\" style=\"width:" + std::to_string(lengths[i]) +
           "%\"></span><span class=\"figure\">";
    if (!append_column_text(out, stat, column_value(stat, row))) out += "&#8212;";
    out += "</span></td>";
  }
  table.end();
  out += "</section>\n";
}

// 1135 as "1,135".
std::string grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// The games of the league: as games where the league's games are known
// (each game of two teams once), else as team games (each team's records).
std::string games_played(const SiteLeague& league) {
  if (league.games) {
    std::size_t played = 0;
    for (const GameResult& result : league.games->results.games) played += result.score.has_value();
    return grouped(played) + (played == 1 ? " game" : " games");
  }
  std::size_t team_games = 0;
  for (const SiteTeam& team : league.teams) team_games += team.games.size();
  return grouped(team_games) + (team_games == 1 ? " team game" : " team games") + " stored";
}

std::string home_page(const SiteLeague& league, const Links& links) {
  std::string body = "<p class=\"lead\">Season statistics";
  if (!league.as_of.empty()) body += " as of " + html_text(league.as_of);
  body += ": " + count(league.teams.size(), "team", "teams") + ", " + games_played(league) + ".</p>\n";
  if (league.games) body += site_standings(*league.games, league);
  body += "<section aria-labelledby=\"leaders\">\n<h2 id=\"leaders\">League leaders</h2>\n<div class=\"boards\">\n";
  for (const SiteBoard& b : league.boards) board(body, links, b);
  body += "</div>\n</section>\n<section aria-labelledby=\"teams\">\n<h2 id=\"teams\">Teams</h2>\n<ul class=\"teams\">\n";
  for (const SiteTeam& team : league.teams)
    body += "<li>" + site_link(links.team(team.slot), html_text(team.name)) + " (" +
            count(team.games.size(), "game", "games") + ")</li>\n";
  body += "</ul>\n</section>\n";
  return site_page(frame_of(league, nullptr), html_escape(league.title), body);
}

std::string team_page_html(const SiteLeague& league, const Links& links, const SiteTeam& team) {
  const std::string name = html_text(team.name);
  std::string body = "<p class=\"lead\">" + count(team.games.size(), "game", "games") + " stored";
  if (!team.latest.empty()) body += ", the latest of " + html_text(team.latest);
  body += ".</p>\n";
  // Every name of the team, where the screen's season lists hold 50, each
  // at the position he played most; the totals are of them all.
  for (const ListKind list_kind : {kHittingList, kPitchingList}) {
    ExportList list;
    list.list_kind = list_kind;
    for (const PlayerSeason& player : team.players)
      if (list_kind == kHittingList || player.pitcher) list.rows.push_back(player.season);
    const bool pitching = list.list_kind == kPitchingList;
    const char* kind = pitching ? "Pitching" : "Hitting";
    const std::string id = pitching ? "pitching" : "hitting";
    body += "<section aria-labelledby=\"" + id + "\">\n<h2 id=\"" + id + "\">" + kind + "</h2>\n";
    list_table(body, links, team.slot, list, name + " " + (pitching ? "pitching" : "hitting") + ", season totals");
    body += "</section>\n";
  }
  body += "<p class=\"games\">" + site_link(team.games_page, "Every game of " + name) + " (" +
          count(team.games.size(), "game", "games") + ", with the totals of each).</p>\n";
  return site_page(frame_of(league, &team), name, body);
}

// A page written out in pieces as it is made, through a buffer that is
// emptied each time it holds a piece. The buffer has the room of a piece
// and a few rows from the start, so that it is allocated once whatever the
// page's length: a buffer grown step by step leaves blocks of every size
// behind it.
class PageOut {
 public:
  static constexpr std::size_t kPiece = 16 * 1024;
  static constexpr std::size_t kRoom = kPiece + 4 * 1024;

  PageOut(PageSink& sink, const std::string& file, std::string& buffer) : file_(sink.begin(file)), out_(buffer) {
    out_.clear();
    out_.reserve(kRoom);
  }
  std::string& out() { return out_; }
  void spill() {
    if (out_.size() < kPiece) return;
    file_->write(out_);
    out_.clear();
  }
  void finish() {
    file_->write(out_);
    out_.clear();
    file_->finish();
  }

 private:
  std::unique_ptr<PageFile> file_;
  std::string& out_;
};

// A team's games on a page of their own, so that its season lists read
// (and print) without a scroll through every date: a row a game, written
// as the games are read.
class GamesPage {
 public:
  GamesPage(PageSink& sink, std::string& buffer, const SiteLeague& league, const SiteTeam& team)
      : page_(sink, team.games_page, buffer), columns_(date_columns()) {
    std::string& body = page_.out();
    const std::string name = html_text(team.name);
    site_page_head(body, frame_of(league, &team), name + " games");
    body += "<p class=\"lead\">" + count(team.games.size(), "game", "games") + " stored; " +
            site_link(team.page, "the season lists of " + name) + ".</p>\n";
    if (league.games) body += site_team_games(*league.games, league, team);
    body += "<section aria-labelledby=\"games\">\n<h2 id=\"games\">Games</h2>\n";
    table_.emplace(body, name + " games: the players and the totals of each");
    table_->column("Date", "Game date, to its box score", true);
    table_->column("Game", "Place in the team's file");
    table_->column("Players", "Players with a line");
    for (const ExportColumn& column : columns_) table_->column(column);
  }
  // `date_link`: the game's date, to its box score.
  void add(const std::string& date_link, std::size_t g, const StoredGame& game) {
    const DateLine line = date_line(g, game);
    std::string& body = page_.out();
    table_->row(date_link, line.game);
    body += "<td>" + std::to_string(line.game) + "</td><td>" + std::to_string(line.players) + "</td>";
    for (const ExportColumn& column : columns_) table_->number(column, column_value(column, line.totals));
    page_.spill();
  }
  void finish() {
    table_->end();
    page_.out() += "</section>\n";
    site_page_tail(page_.out());
    page_.finish();
  }

 private:
  PageOut page_;
  std::vector<ExportColumn> columns_;
  std::optional<SiteTable> table_;
};

// A team's hitting and pitching of one stored game, under `heading`
// (its name, where a page shows both teams).
void box_sections(std::string& body, const Links& links, const SiteTeam& team, const StoredGame& game,
                  const std::string& title, const std::string& heading) {
  ExportList hitting, pitching;
  hitting.list_kind = kHittingList;
  pitching.list_kind = kPitchingList;
  for (const StoredLine& line : game.lines) {
    hitting.rows.push_back(row_of(line));
    if (is_pitcher_line(line.position, line.values[kEarnedRuns])) pitching.rows.push_back(row_of(line));
  }
  const std::string prefix = heading.empty() ? "" : "team-" + std::to_string(team.slot) + "-";
  if (!heading.empty())
    body += "<h2 id=\"" + prefix + "name\">" + site_link(links.team(team.slot), html_text(team.name)) + "</h2>\n";
  for (const ExportList* list : {&hitting, &pitching}) {
    const bool is_pitching = list->list_kind == kPitchingList;
    const std::string id = prefix + (is_pitching ? "pitching" : "hitting");
    const char* level = heading.empty() ? "h2" : "h3";
    body += "<section aria-labelledby=\"" + id + "\">\n<" + level + " id=\"" + id + "\">" +
            (is_pitching ? "Pitching" : "Hitting") + "</" + level + ">\n";
    list_table(body, links, team.slot, *list, title + ", " + (is_pitching ? "pitching" : "hitting"));
    body += "</section>\n";
  }
}

// The box score page of game `g` of the team, read into `game`: where the
// league's games know the game, both sides, the visitor first, the other
// team's record read into `other`.
void game_page(std::string& out, const SiteLeague& league, const Links& links, const SiteTeam& team, std::size_t g,
               const StoredGame& game, StoredGame& other, GameReadAhead& ahead) {
  const std::string name = html_text(team.name);
  const std::string title = name + " &#8212; " + html_text(game.date);
  out.clear();
  site_page_head(out, frame_of(league, &team), title);
  out += "<p class=\"lead\">Game " + std::to_string(g) + " of " + std::to_string(team.games.size());
  if (g > 1) out += " &#183; " + site_link(links.game(team.slot, g - 1), "previous game");
  if (g < team.games.size()) out += " &#183; " + site_link(links.game(team.slot, g + 1), "next game");
  out += "</p>\n";
  const SiteTeam* opponent = league.games ? site_opponent(*league.games, league, team, game.date) : nullptr;
  const std::size_t other_game = opponent ? site_last_game(league, *opponent, game.date) : 0;
  if (league.games) out += site_game_scores(*league.games, league, team, game.date);
  if (other_game == 0) {
    box_sections(out, links, team, game, title, "");
  } else {
    opponent->source->read(other_game - 1, other, ahead);
    const bool home = site_at_home(*league.games, team, game.date);
    const std::string other_title = html_text(opponent->name) + " &#8212; " + html_text(game.date);
    if (home) box_sections(out, links, *opponent, other, other_title, opponent->name);
    box_sections(out, links, team, game, title, team.name);
    if (!home) box_sections(out, links, *opponent, other, other_title, opponent->name);
  }
  site_page_tail(out);
}

// A hitting or pitching log of a player: its head, a row a game, its
// season line at the foot.
void log_table_head(std::string& out, std::optional<SiteTable>& table, const std::string& player,
                    ListKind list_kind, const std::string& id_tail, const std::vector<ExportColumn>& columns) {
  const bool pitching = list_kind == kPitchingList;
  const std::string id = std::string(pitching ? "pitching" : "hitting") + id_tail;
  out += "<section aria-labelledby=\"" + id + "\">\n<h3 id=\"" + id + "\">" + (pitching ? "Pitching" : "Hitting") +
         " log</h3>\n";
  table.emplace(out, html_text(player) + ", " + (pitching ? "pitching" : "hitting") + " game by game, " +
                         (pitching ? "ERA" : "AVE") + " to each date");
  table->column("Date", "Game date, to its box score", true);
  table->column("Pos", "Position", true);
  for (const ExportColumn& column : columns) table->column(column);
}

void log_row(SiteTable& table, const std::vector<ExportColumn>& columns, const std::string& date_link,
             std::size_t game, const ExportRow& line, const ExportRow& to_date) {
  table.row(date_link, game);
  table.text(html_text(line.position));
  for (const ExportColumn& column : columns)
    table.number(column, column_value(column, is_to_date(column) ? to_date : line));
}

void log_table_foot(std::string& out, SiteTable& table, const std::vector<ExportColumn>& columns,
                    const ExportRow& season) {
  table.footer("Season");
  table.text(html_text(season.position));
  for (const ExportColumn& column : columns) table.number(column, column_value(column, season));
  table.end();
  out += "</section>\n";
}

void season_line(std::string& out, const GameLog& log, const std::string& id) {
  out += "<section aria-labelledby=\"" + id + "\">\n<h3 id=\"" + id + "\">Season line</h3>\n";
  SiteTable table(out, html_text(log.player) + ", season totals for " + html_text(log.team));
  table.column("Team", "", true);
  table.column("Pos", "Position", true);
  // A pitcher's figures first, where a phone shows them without a scroll.
  std::vector<ExportColumn> columns = list_columns(log.pitcher ? kPitchingList : kHittingList);
  if (log.pitcher) columns.insert(columns.end(), list_columns(kHittingList).begin(), list_columns(kHittingList).end());
  for (const ExportColumn& column : columns) table.column(column);
  table.row(html_text(log.team));
  table.text(html_text(log.season.position));
  for (const ExportColumn& column : columns) table.number(column, column_value(column, log.season));
  table.end();
  out += "</section>\n";
}

// The ids of a page of one team's logs need no tail; a page of several

void log_lead(std::string& out, std::size_t games, const std::string& team) {
  out += "<p class=\"lead\">" + count(games, "game", "games") + " with a line for " + html_text(team) + ".</p>\n";
}

// The ids of a page of one team's logs need no tail; a page of several
// tells them apart by `id_tail`.
void log_sections(std::string& out, const Links& links, int slot, const GameLog& log, const std::string& id_tail) {
  log_lead(out, log.games.size(), log.team);
  season_line(out, log, "season" + id_tail);
  // A pitcher's page leads with his pitching.
  std::vector<ListKind> kinds = {kHittingList};
  if (log.pitcher) kinds.insert(kinds.begin(), kPitchingList);
  for (const ListKind kind : kinds) {
    const std::vector<ExportColumn> columns = log_list_columns(kind);
    std::optional<SiteTable> table;
    log_table_head(out, table, log.player, kind, id_tail, columns);
    for (const GameLogEntry& entry : log.games)
      log_row(*table, columns, site_link(links.game(slot, entry.game), html_text(entry.date)), entry.game, entry.line,
              entry.to_date);
    log_table_foot(out, *table, columns, log.season);
  }
}

// A player's page written as the team's games are read: the season line
// first (from the team's gathered seasons), then his log, a row each game
// he has a line in; a pitcher's pitching log, then his hitting log, each
// of a read through the games of its own.
class PlayerPage {
 public:
  PlayerPage(PageSink& sink, const SiteLeague& league, const SiteTeam& team, const PlayerSeason& player)
      : page_(sink, team.player_pages.at(player.season.name), buffer_) {
    log_.team = team.name;
    log_.player = player.season.name;
    log_.pitcher = player.pitcher;
    log_.season = player.season;
    log_.season.position = player.first_position;
    std::string& out = page_.out();
    site_page_head(out, frame_of(league, &team), html_text(log_.player) + " &#8212; " + html_text(team.name));
    // A name on several teams' pages (a player traded) links each to the others.
    std::string also;
    for (const SiteTeam& other : league.teams) {
      if (&other == &team) continue;
      const auto found = other.player_pages.find(log_.player);
      if (found != other.player_pages.end())
        also += (also.empty() ? "" : ", ") + site_link(found->second, html_text(other.name));
    }
    if (!also.empty()) out += "<p class=\"also\">Also played for " + also + ".</p>\n";
    log_lead(out, player.lines, team.name);
    season_line(out, log_, "season");
    begin_log(log_.pitcher ? kPitchingList : kHittingList);
  }
  // A pitcher's hitting log follows his pitching log; false when there is none.
  bool next_log() {
    end_log();
    if (kind_ == kHittingList) return false;
    begin_log(kHittingList);
    return true;
  }
  void add(const std::string& date_link, std::size_t g, const StoredLine& line) {
    add_line(to_date_, line.values);
    line_.position = line.position;
    line_.values = line.values;
    log_row(*table_, columns_, date_link, g, line_, to_date_);
    page_.spill();
  }
  void finish() {
    site_page_tail(page_.out());
    page_.finish();
  }

 private:
  void begin_log(ListKind kind) {
    kind_ = kind;
    columns_ = log_list_columns(kind);
    to_date_ = ExportRow{};
    log_table_head(page_.out(), table_, log_.player, kind, "", columns_);
  }
  void end_log() { log_table_foot(page_.out(), *table_, columns_, log_.season); }

  std::string buffer_;
  PageOut page_;
  GameLog log_;  // his name, team and season: the games are written as they are read
  ListKind kind_ = kHittingList;
  std::vector<ExportColumn> columns_;
  std::optional<SiteTable> table_;
  ExportRow line_, to_date_;
};

// What a thread reuses from page to page.
struct PageWork {
  std::string games_out, game_out;
  StoredGame game, other;
  GameReadAhead ahead, other_ahead;
};

// The players' pages a team's read through its games writes at once.
constexpr std::size_t kPlayersAtOnce = 64;

// A team's pages: its own, then its list of games, its box scores and its
// players' pages, made as its games are read in order.
void write_team_pages(const SiteLeague& league, const Links& links, const SiteTeam& team, PageSink& sink,
                      PageWork& work, const std::atomic<bool>& failed) {
  sink.page(team.page, team_page_html(league, links, team));
  std::unordered_map<std::string_view, std::size_t> place;
  for (std::size_t p = 0; p < team.players.size(); ++p) place.emplace(team.players[p].season.name, p);
  const GameSource& source = *team.source;
  for (std::size_t first = 0; first == 0 || first < team.players.size(); first += kPlayersAtOnce) {
    const std::size_t last = std::min(team.players.size(), first + kPlayersAtOnce);
    std::vector<std::unique_ptr<PlayerPage>> pages;
    for (std::size_t p = first; p < last; ++p)
      pages.push_back(std::make_unique<PlayerPage>(sink, league, team, team.players[p]));
    // The first read through the games also makes the list of games and the box scores.
    std::optional<GamesPage> games_page;
    if (first == 0) games_page.emplace(sink, work.games_out, league, team);
    for (bool again = true; again;) {
      for (std::size_t g = 1; g <= source.size(); ++g) {
        if (failed) return;
        source.read(g - 1, work.game, work.ahead);
        const std::string date_link = site_link(links.game(team.slot, g), html_text(work.game.date));
        if (games_page) {
          games_page->add(date_link, g, work.game);
          game_page(work.game_out, league, links, team, g, work.game, work.other, work.other_ahead);
          sink.page(site_game_page(league, team, g), work.game_out);
        }
        for (const StoredLine& line : work.game.lines) {
          const std::size_t p = place.at(line.name);
          if (p >= first && p < last && pages[p - first]) pages[p - first]->add(date_link, g, line);
        }
      }
      if (games_page) games_page->finish();
      games_page.reset();
      again = false;
      for (auto& page : pages) {
        if (!page) continue;
        if (page->next_log()) {
          again = true;
          continue;
        }
        page->finish();
        page.reset();
      }
    }
  }
}

}  // namespace

void write_site_pages(const SiteLeague& league, PageSink& sink, unsigned threads) {
  const Links links = site_links(league);
  sink.page(kSiteStylesheet, site_stylesheet());
  sink.page(kSiteHome, home_page(league, links));
  sink.page(kSitePlayers, site_page(frame_of(league, nullptr), "Players", site_players_body(league)));
  if (league.games) sink.page(kSiteResults, site_results_page(*league.games, league));
  // The pages of a team need nothing but its games and the gathered data,
  // so the teams are made side by side; the first failure stops the others.
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&](int) {
    PageWork buffers;
    try {
      for (std::size_t t = next++; t < league.teams.size() && !failed; t = next++)
        write_team_pages(league, links, league.teams[t], sink, buffers, failed);
    } catch (...) {
      failed = true;
      throw;
    }
  };
  run_workers(static_cast<int>(std::min<std::size_t>(threads, league.teams.size())), work);
}

std::string player_page_alone(const std::vector<GameLog>& logs) {
  const Links none;
  std::string body;
  for (std::size_t i = 0; i < logs.size(); ++i) {
    const std::string id = "team-" + std::to_string(i);
    body += "<section aria-labelledby=\"" + id + "\">\n<h2 id=\"" + id + "\">" + html_text(logs[i].team) + "</h2>\n";
    log_sections(body, none, static_cast<int>(i), logs[i], "-" + std::to_string(i));
    body += "</section>\n";
  }
  PageFrame frame;
  frame.alone = true;
  const std::string player = logs.empty() ? std::string() : html_text(logs.front().player);
  return site_page(frame, player + " &#8212; game log", body);
}

}  // namespace dugout
