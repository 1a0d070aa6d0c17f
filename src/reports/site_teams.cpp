// What the site's pages need of a team's games, gathered in one read
// through them: a season line a name, two numbers a game.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <tuple>

#include "base/thread_pool.h"
#include "model/stat_columns.h"
#include "reports/pack_data.h"
#include "reports/site_pages.h"
#include "reports/site_paths.h"

namespace dugout {

namespace {

// Month, day and year of a date as typed, for finding the latest.
bool parse_date(std::string_view date, std::tuple<int, int, int>* when) {
  const std::string text(date);
  int month = 0, day = 0, year = 0, used = 0;
  if (std::sscanf(text.c_str(), "%2d/%2d/%4d%n", &month, &day, &year, &used) != 3 || used == 0) return false;
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0) return false;
  constexpr int kCenturyPivot = 50;
  if (year < 100) year += year < kCenturyPivot ? 2000 : 1900;
  *when = {year, month, day};
  return true;
}

// The latest of dates seen one after another.
class LatestDate {
 public:
  void see(std::string_view date) {
    std::tuple<int, int, int> when;
    // The later in file order wins a tie: a second game of a day.
    if (parse_date(date, &when) && when >= best_) {
      best_ = when;
      latest_ = std::string(date);
    }
  }
  const std::string& latest() const { return latest_; }

 private:
  std::string latest_;
  std::tuple<int, int, int> best_{-1, 0, 0};
};

// The positions a name played, each with its games and its first line.
struct PositionsPlayed {
  std::map<std::string, std::pair<int, std::size_t>> seen;

  void add(const std::string& position, std::size_t line) {
    auto& at = seen[position];
    if (at.first++ == 0) at.second = line;
  }
  // More games first; of as many, the one met first.
  std::string most() const {
    std::string best;
    std::pair<int, std::size_t> most{0, 0};
    for (const auto& [position, count] : seen)
      if (count.first > most.first || (count.first == most.first && count.second < most.second)) {
        most = count;
        best = position;
      }
    return best;
  }
};

void gather_team(SiteDates& dates, SiteTeam& team) {
  const GameSource& source = *team.source;
  GameReadAhead ahead;
  StoredGame game;
  LatestDate latest;
  std::unordered_map<std::string, std::size_t> at;
  std::vector<PositionsPlayed> positions;
  std::vector<bool> dated;
  std::size_t line_number = 0;
  team.games.clear();
  team.players.clear();
  team.dates = 0;
  for (std::size_t g = 0; g < source.size(); ++g) {
    source.read(g, game, ahead);
    SiteGame entry;
    entry.date = dates.add(game.date);
    team.games.push_back(entry);
    if (entry.date >= dated.size()) dated.resize(entry.date + 1);
    if (!dated[entry.date]) {
      dated[entry.date] = true;
      ++team.dates;
    }
    latest.see(game.date);
    for (const StoredLine& line : game.lines) {
      auto [found, fresh] = at.emplace(line.name, team.players.size());
      if (fresh) {
        PlayerSeason player;
        player.season.name = line.name;
        player.first_position = line.position;
        team.players.push_back(std::move(player));
        positions.emplace_back();
      }
      PlayerSeason& player = team.players[found->second];
      add_line(player.season, line.values);
      ++player.lines;
      positions[found->second].add(line.position, line_number++);
    }
  }
  for (std::size_t p = 0; p < team.players.size(); ++p) {
    PlayerSeason& player = team.players[p];
    player.pitcher = is_pitcher_line(player.first_position, player.season.values[kEarnedRuns]);
    player.season.position = positions[p].most();
  }
  team.latest = latest.latest();
  team.by_date.clear();
  team.by_date.reserve(team.games.size());
  for (std::size_t g = 0; g < team.games.size(); ++g)
    team.by_date.push_back({team.games[g].date, static_cast<std::uint32_t>(g + 1)});
  std::sort(team.by_date.begin(), team.by_date.end());
}

}  // namespace

std::uint32_t SiteDates::add(std::string_view date) {
  const std::lock_guard<std::mutex> hold(lock_);
  const auto [found, fresh] = numbers_.emplace(std::string(date), static_cast<std::uint32_t>(dates_.size()));
  if (fresh) dates_.push_back({found->first, date_page_slug(date)});
  return found->second;
}

long SiteDates::find(std::string_view date) const {
  const std::lock_guard<std::mutex> hold(lock_);
  const auto found = numbers_.find(std::string(date));
  return found == numbers_.end() ? -1 : static_cast<long>(found->second);
}

std::string latest_game_date(const std::vector<std::string>& dates) {
  LatestDate latest;
  for (const std::string& date : dates) latest.see(date);
  return latest.latest();
}

void gather_site_teams(SiteLeague& league, unsigned threads) {
  std::atomic<std::size_t> next{0};
  run_workers(static_cast<int>(std::min<std::size_t>(threads, league.teams.size())), [&](int) {
    for (std::size_t t; (t = next++) < league.teams.size();) gather_team(*league.dates, league.teams[t]);
  });
  LatestDate latest;
  for (SiteTeam& team : league.teams) {
    for (PlayerSeason& player : team.players) player.team = &team;
    // The last of the league's latest dates, as of every game in turn.
    latest.see(team.latest);
  }
  league.as_of = latest.latest();
  name_site_pages(league);
}

std::string site_game_page(const SiteLeague& league, const SiteTeam& team, std::size_t g) {
  const SiteGame& game = team.games[g - 1];
  std::string page = "game-" + team.slug + "-" + league.dates->slug(game.date);
  if (game.copy > 1) page += "-" + std::to_string(game.copy);
  return page + ".html";
}

std::size_t site_last_game(const SiteLeague& league, const SiteTeam& team, std::string_view date) {
  const long number = league.dates->find(date);
  if (number < 0) return 0;
  const auto key = static_cast<std::uint32_t>(number);
  // The last of the date: just before the first of a later date.
  const auto after = std::upper_bound(team.by_date.begin(), team.by_date.end(), std::make_pair(key, UINT32_MAX));
  if (after == team.by_date.begin() || std::prev(after)->first != key) return 0;
  return std::prev(after)->second;
}

void PageSink::page(const std::string& file, std::string_view bytes) {
  const std::unique_ptr<PageFile> out = begin(file);
  out->write(bytes);
  out->finish();
}

}  // namespace dugout
