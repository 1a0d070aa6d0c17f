/*
 * Reads the CSV input in two steps: map_columns turns the header into a ColumnMap, and read_line
 * uses that map to turn each record into an ImportLine. Problems are collected with the column
 * they belong to, so one pass can report several faults of a line. read_line uses the date, team
 * and name columns without testing for -1, so a map that lacks one of them must not reach it. The
 * caller's ImportLine also serves as a memory between calls: it keeps the raw team, date and game
 * id last accepted, and a field that repeats them is not converted again.
 */
#include "import_tool/import_line.h"

#include <algorithm>
#include <cctype>

#include "base/cp437.h"
#include "base/formula_guard.h"
#include "base/typed_text.h"
#include "base/utf8.h"
#include "model/game_date.h"
#include "model/name_field.h"

namespace dugout {

namespace {

// Headings are compared in this form: " At bats " becomes "AT BATS". Only the ends are trimmed, so
// a space inside a heading still counts. The casts keep bytes above 127 from reaching isspace and
// toupper as negative numbers, which is undefined.
std::string heading_key(std::string_view heading) {
  std::size_t begin = 0, end = heading.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(heading[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(heading[end - 1]))) --end;
  std::string key(heading.substr(begin, end - begin));
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// At most the start of a long text: a message quotes enough of a field to
// find it, never a whole field of any length.
constexpr std::size_t kQuotedBytes = 24;

// The start of `text` that a message shows, never ending inside a character.
std::string_view shown_start(std::string_view text) {
  if (text.size() <= kQuotedBytes) return text;
  // text[cut] is the first byte left out. While it is a UTF-8 continuation byte the cut moves
  // back, so a two-byte character at bytes 23 and 24 is dropped whole and 23 bytes are shown.
  std::size_t cut = kQuotedBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

std::string cut_note(std::string_view text) {
  // The number is the size of the whole field, not of the part left out: a field of 30 bytes gives
  // "... (30 bytes)".
  return text.size() <= kQuotedBytes ? "" : "... (" + std::to_string(text.size()) + " bytes)";
}

std::string excerpt(std::string_view text) { return printable_input(shown_start(text)) + cut_note(text); }
std::string quoted(std::string_view text) { return "'" + printable_input(shown_start(text)) + "'" + cut_note(text); }

using TypedConversion = bool (*)(std::string_view, std::string&, std::string&);

// The bytes of a field as typed (a name and a position upper-cased by
// typed_name: Muñoz and MUÑOZ are one player, ss and SS one position), or
// a problem.
bool read_text(std::string_view field, std::size_t limit, const char* what, TypedConversion typed, std::string& bytes,
               std::string& problem) {
  if (!typed(field, bytes, problem)) return false;
  // The limit counts the converted bytes, not those of the field. `bytes` is already overwritten
  // when this fails, so a caller must not use it after false.
  if (bytes.size() > limit) {
    problem = quoted(field) + " is longer than the " + std::to_string(limit) + " characters " + what + " holds";
    return false;
  }
  return true;
}

// Whether the line's team is at home: 1, Y or H for home, 0, N or V for
// the visitor, empty for not said.
bool read_home(std::string_view text, int& home) {
  home = -1;
  // Empty is a good answer that leaves home at -1, while an unknown letter leaves -1 too but
  // returns false at the end.
  if (text.empty()) return true;
  if (text.size() != 1) return false;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (c == '1' || c == 'Y' || c == 'H') home = 1;
  else if (c == '0' || c == 'N' || c == 'V') home = 0;
  return home >= 0;
}

// The names a header of a spreadsheet or of the screen's own columns
// gives the columns the import reads.
struct KnownAs {
  // Written as heading_key leaves a heading, in upper case, or it would never match.
  const char* heading;
  const char* column;
};
// These names serve only the message: a column headed PLAYER stays unread, and the header still
// lacks its NAME.
constexpr KnownAs kOtherNames[] = {
    {"HITS", "H"},     {"ABS", "AB"},       {"AT BATS", "AB"},    {"AT_BATS", "AB"},    {"RBIS", "RBI"},
    {"HRS", "HR"},     {"HOME RUNS", "HR"}, {"SOS", "SO"},        {"STRIKEOUTS", "SO"}, {"BBS", "BB"},
    {"WALKS", "BB"},   {"2BS", "2B"},       {"DOUBLES", "2B"},    {"3BS", "3B"},        {"TRIPLES", "3B"},
    {"RS", "R"},       {"RSS", "R"},        {"RUNS", "R"},        {"SFS", "SF"},        {"ERS", "ER"},
    {"IPS", "IP"},     {"INNINGS", "IP"},   {"OUTS", "IPOUTS"},   {"PLAYER", "NAME"},   {"POSITION", "POS"},
    {"TEAMNAME", "TEAM_NAME"},              {"GAMEID", "GAME_ID"},
};

// Letters to change, add or drop to make one text the other.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  // One row of the usual distance table is enough: after round i, row[j] is the distance from the
  // first i letters of a to the first j letters of b.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] is the diagonal of the next column, so it is saved before it is
      // overwritten. Swapped letters cost two: DAET to DATE is 2.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Why a column is not read, in words.
std::string unread_column(const std::string& key, const std::string& shown) {
  // Tested before the search for a near name, in which ERA is one letter away from ER.
  if (key == "AVE" || key == "ERA")
    return "column " + shown + " is not read: AVE and ERA are worked out from the sums, as the forms work them out";
  for (const KnownAs& other : kOtherNames)
    if (key == other.heading) return "column " + shown + " is not read (the import's name for it is " + other.column + ")";
  std::vector<std::string_view> known = {kDateColumn, kTeamColumn,   kTeamNameColumn,    kNameColumn, kPositionColumn,
                                         kInningsColumn, kGameIdColumn, kGameIdShortColumn, kHomeColumn};
  for (const CountColumn& count : kCountColumns) known.push_back(count.heading);
  std::string_view nearest;
  // The bound is exclusive: a heading of five or more letters may differ by two, a shorter one by
  // one. TEAM NAME leads to TEAM_NAME, but DAET is too far from DATE.
  std::size_t best = key.size() >= 5 ? 3 : 2;
  for (const std::string_view name : known) {
    const std::size_t distance = edit_distance(key, name);
    // The second test keeps one-letter names such as H from being suggested, since one change
    // turns any single letter into them. Of equally near names the first in the list stays.
    if (distance < best && distance < name.size()) best = distance, nearest = name;
  }
  if (nearest.empty()) return "column " + shown + " is not read";
  return "column " + shown + " is not read (did you mean " + std::string(nearest) + "?)";
}

}  // namespace

// Finds the place of each known column, -1 for one the header lacks. An unknown heading is only
// noted in `unread`, while a repeated or missing one is a problem; the map is returned either way,
// so the caller has to look at the problems.
ColumnMap map_columns(const std::vector<std::string_view>& header, std::vector<LineProblem>& problems) {
  ColumnMap map;
  // 0 is the first column, so a count without a column has to be marked by -1.
  map.counts.fill(-1);
  map.width = header.size();
  int team = -1, team_name_column = -1, game_short = -1;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string key = heading_key(header[i]);
    // Every column gets a name for the messages, even one without a heading: the third is then
    // "number 3".
    map.headings.push_back(key.empty() ? "number " + std::to_string(i + 1) : excerpt(key));
    int* slot = nullptr;
    if (key == kDateColumn) slot = &map.date;
    else if (key == kTeamColumn) slot = &team;
    else if (key == kTeamNameColumn) slot = &team_name_column;
    else if (key == kNameColumn) slot = &map.name;
    else if (key == kPositionColumn) slot = &map.position;
    else if (key == kInningsColumn) slot = &map.innings;
    else if (key == kGameIdColumn) slot = &map.game_id;
    else if (key == kGameIdShortColumn) slot = &game_short;
    else if (key == kHomeColumn) slot = &map.home;
    for (int c = 0; c < kLineCounts && !slot; ++c)
      if (key == kCountColumns[c].heading) slot = &map.counts[c];
    if (!slot) {
      if (!key.empty()) map.unread.push_back(unread_column(key, map.headings.back()));
      continue;
    }
    // TEAM and TEAM_NAME have slots of their own, as have GAME and GAME_ID, so a header with both
    // of a pair is not refused here.
    if (*slot >= 0) problems.push_back({key, "the column is named twice in the header"});
    *slot = static_cast<int>(i);
  }
  // With both present the longer name is read, whichever comes first; the same holds for the game
  // id below.
  map.team = team_name_column >= 0 ? team_name_column : team;
  if (map.game_id < 0) map.game_id = game_short;
  if (map.date < 0) problems.push_back({"", "the header has no DATE column"});
  if (map.team < 0) problems.push_back({"", "the header has no TEAM_NAME or TEAM column"});
  if (map.name < 0) problems.push_back({"", "the header has no NAME column"});
  return map;
}

// Returns whether this line added no problem. After false, `line` may hold a mix of new and former
// values and is not to be stored.
bool read_line(const CsvRecord& record, const ColumnMap& columns, ImportLine& line,
               std::vector<LineProblem>& problems) {
  // The list may already hold problems of earlier lines, so success is judged by its growth.
  const std::size_t before = problems.size();
  // Nothing more is read of such a line: its fields may be shifted, and field() below indexes them
  // by the header's places without a check.
  if (record.fields.size() != columns.width) {
    problems.push_back({"", "the line has " + std::to_string(record.fields.size()) + " fields, the header " +
                                std::to_string(columns.width)});
    return false;
  }
  // Takes only a column that exists; for the optional ones the callers test for -1 first.
  auto field = [&](int column) {
    // A mark of the formula guard begins with a quote: most fields go as they are.
    const std::string_view text = record.fields[static_cast<std::size_t>(column)];
    return text.empty() || text[0] != '\'' ? text : formula_unguarded(text);
  };
  auto heading = [&](int column) { return columns.headings[static_cast<std::size_t>(column)]; };
  std::string problem;

  const std::string_view team = field(columns.team);
  // A repeat of the last good field leaves line.team as it is. The memory is cleared before
  // reading, so a bad name is reported on each line that has it, and the test for empty keeps a
  // missing team from matching the cleared memory.
  if (team.empty() || team != line.team_field) {
    line.team_field.clear();
    if (team.empty()) problems.push_back({heading(columns.team), "no team is given"});
    else if (!read_text(team, kTypedNameChars, "a team name", typed_name, line.team, problem))
      problems.push_back({heading(columns.team), "the team " + problem});
    else line.team_field = team;
  }

  if (field(columns.name).empty()) problems.push_back({heading(columns.name), "no player is given"});
  else if (!read_text(field(columns.name), kTypedNameChars, "a player name", typed_name, line.name, problem))
    problems.push_back({heading(columns.name), "the player " + problem});
  // The mark of an empty row is no name: a line stored under it would hide.
  else if (line.name == kEmptyMark)
    problems.push_back({heading(columns.name), "'*' marks an empty row and is no player name"});

  const std::string_view date = field(columns.date);
  // The memory holds the field as written, while line.date may hold the plain form made from it,
  // so repeats of an ISO date skip the rewriting too.
  if (date.empty() || date != line.date_field) {
    line.date_field.clear();
    const bool typed = typed_text(date, line.date, problem);
    // A four-digit year or an ISO date is stored as the date dialog
    // stores the date typed plainly.
    if (typed && !game_date_valid(line.date))
      if (const std::optional<std::string> plain = plain_date(line.date)) line.date = *plain;
    // Checks the date again after the possible rewriting; if the text could not be converted,
    // line.date is not looked at.
    if (!typed || !game_date_valid(line.date))
      problems.push_back({heading(columns.date), quoted(date) +
                                                     " is no game date (month 1-12 / day 1-31 / year, each of 1 or 2 "
                                                     "characters, kept as written: 4/5/93; or a year of four digits, "
                                                     "5/4/2024, or 2024-05-04)"});
    else line.date_field = date;
  }

  // `line` may carry a former position, and without a POS column nothing below would replace it.
  line.position.clear();
  if (columns.position >= 0 && !read_text(field(columns.position), kTypedPositionChars, "a position", typed_name, line.position, problem))
    problems.push_back({heading(columns.position), "the position " + problem});

  // Tells only that the header has the column; whether this line fills it is tested below.
  const bool outs_given = columns.counts[kOutsCount] >= 0;
  for (int c = 0; c < kLineCounts; ++c) {
    line.counts[c] = 0;
    const int column = columns.counts[c];
    if (column < 0) continue;
    if (!read_count(field(column), line.counts[c]))
      problems.push_back({heading(column), quoted(field(column)) + " is not a whole number from 0 to " +
                                               std::to_string(kMaxCount)});
  }
  // IP and IPOUTS are two ways of giving one count: either may be given,
  // and both only when they agree.
  if (columns.innings >= 0) {
    // An IP of 6.2 is 6 * 3 + 2 = 20 outs. It is taken when IPOUTS is absent, empty or 20, and
    // refused when IPOUTS is 19. An empty IP leaves the count of IPOUTS standing.
    const std::string_view innings = field(columns.innings);
    std::uint32_t outs = 0;
    if (!read_innings(innings, outs))
      problems.push_back({heading(columns.innings), quoted(innings) +
                                                        " is not innings pitched (whole innings from 0 to 9999, or "
                                                        "6.1 and 6.2 for 6 1/3 and 6 2/3)"});
    else if (!innings.empty() && outs_given && !field(columns.counts[kOutsCount]).empty() &&
             outs != line.counts[kOutsCount])
      problems.push_back({heading(columns.innings), quoted(innings) + " innings are " + std::to_string(outs) +
                                                        " outs, and column " +
                                                        heading(columns.counts[kOutsCount]) + " gives " +
                                                        std::to_string(line.counts[kOutsCount]) +
                                                        ": give one of them, or both alike"});
    else if (!innings.empty())
      line.counts[kOutsCount] = outs;
  }

  const std::string_view game_id = columns.game_id >= 0 ? field(columns.game_id) : std::string_view();
  // Works as for the team, except that an empty id gets no "is given" problem: the id is optional
  // even where its column exists.
  if (columns.game_id >= 0 && (game_id.empty() || game_id != line.game_id_field)) {
    line.game_id_field.clear();
    if (!read_text(game_id, kGameIdChars, "a game id", typed_text, line.game_id, problem))
      problems.push_back({heading(columns.game_id), "the game id " + problem});
    else line.game_id_field = game_id;
  }
  if (columns.home >= 0 && !read_home(field(columns.home), line.home))
    problems.push_back({heading(columns.home), quoted(field(columns.home)) +
                                                   " says neither home nor away (1 or 0, Y or N, H or V)"});

  // Without a position the line can only be a pitcher's: the hitter form
  // asks a new player's position before the counts.
  bool hits = false;
  // Relies on the hitting counts standing before the pitching ones in line.counts.
  for (int c = 0; c < kHittingLineCounts; ++c) hits = hits || line.counts[c] != 0;
  // Asked only of a line without other problems, since a position that failed to convert may be
  // empty here and would be reported twice.
  if (line.position.empty() && hits && problems.size() == before)
    problems.push_back({columns.position >= 0 ? heading(columns.position) : std::string(kPositionColumn),
                        "a line with hitting counts needs the player's position"});
  return problems.size() == before;
}

}  // namespace dugout
