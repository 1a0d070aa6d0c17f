#include "reports/site_paths.h"

#include <set>

#include "base/cp437.h"
#include "base/utf8.h"

namespace dugout {

namespace {

// The base letters of U+00C0 .. U+00FF, "" for the two signs among them.
const char* const kLatinLetters[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i", "d", "n", "o", "o", "o", "o",
    "o", "",  "o", "u", "u", "u", "u",  "y", "th", "ss", "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e",
    "i", "i", "i", "i", "d", "n", "o",  "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

// The ASCII of one character for a file name; "" for none.
std::string ascii_of(long code) {
  if (code >= '0' && code <= '9') return std::string(1, static_cast<char>(code));
  if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code));
  if (code >= 'A' && code <= 'Z') return std::string(1, static_cast<char>(code - 'A' + 'a'));
  if (code >= 0xC0 && code <= 0xFF) return kLatinLetters[code - 0xC0];
  return "";
}

// The name `base`.html, or with the first number from 2 that no page has
// taken yet.
std::string unique_page(std::set<std::string>& taken, const std::string& base) {
  std::string name = base;
  for (int n = 2; !taken.insert(name).second; ++n) name = base + "-" + std::to_string(n);
  return name;
}

std::string or_else(const std::string& slug, const char* otherwise) { return slug.empty() ? otherwise : slug; }

}  // namespace

std::string page_slug(std::string_view stored) {
  const std::string text = display_text(stored);
  std::string slug;
  bool gap = false;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    const std::string ascii = ascii_of(decode_utf8(text, at, length));
    at += length;
    if (ascii.empty()) {
      gap = true;
      continue;
    }
    if (gap && !slug.empty()) slug += '-';
    gap = false;
    slug += ascii;
  }
  return slug;
}

void name_site_pages(SiteLeague& league) {
  std::set<std::string> teams;
  for (SiteTeam& team : league.teams) {
    team.slug = unique_page(teams, or_else(page_slug(team.name), "team"));
    team.page = "team-" + team.slug + ".html";
    team.games_page = "games-" + team.slug + ".html";
    // A game's page is named by its date; of a second game of a name taken,
    // only the number is kept.
    std::set<std::string> games, players;
    for (SiteGame& game : team.games) {
      const std::string& slug = league.dates->slug(game.date);
      const std::string page = unique_page(games, slug);
      game.copy = page.size() == slug.size() ? 1 : static_cast<std::uint32_t>(std::stoul(page.substr(slug.size() + 1)));
    }
    team.player_pages.clear();
    for (const PlayerSeason& player : team.players)
      team.player_pages[player.season.name] =
          "player-" + team.slug + "-" + unique_page(players, or_else(page_slug(player.season.name), "player")) + ".html";
  }
}

std::string date_page_slug(std::string_view date) { return or_else(page_slug(date), "game"); }

}  // namespace dugout
