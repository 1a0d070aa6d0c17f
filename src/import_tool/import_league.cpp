#include "import_tool/import_league.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "base/thread_pool.h"
#include "base/league_files.h"
#include "model/game_date.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/game_line_columns.h"
#include "store/index.h"
#include "store/record.h"
#include "store/team_file.h"

namespace dugout {

namespace {

std::string game_of(const TeamPlan& team, const GamePlan& game) { return team.name + " on " + game.date; }

// The slot the team dialog would give the team: the first that holds its
// name, or else the first free one, which it then holds.
int slot_for(TeamPlan& team) {
  for (int k = 0; k < kSlots; ++k) {
    if (name_text(context.team_index[k]) == team.name) return k;
    if (name_text(context.team_index[k]).empty()) {
      name_copy(context.team_index[k], team.name);
      team.created = true;
      return k;
    }
  }
  return -1;
}

// The player of the game that finds no row, as player selection looks for
// one: the first of rows 0 to 47 holding the name or empty. `rows` are the
// names the game already has (empty rows "*").
std::optional<LineRef> player_without_row(const TeamPlan& team, std::span<const PlayerGame> players,
                                          std::vector<std::string_view> rows) {
  rows.resize(kPlayerRows, kEmptyMark);
  for (const PlayerGame& player : players) {
    const std::string_view name = team.names[player.name];
    bool placed = false;
    for (std::string_view& row : rows) {
      if (row == name) placed = true;
      else if (row == kEmptyMark) row = name, placed = true;
      if (placed) break;
    }
    if (!placed) return player.first;
  }
  return std::nullopt;
}

// Every whole number up to 2^24, and none past it, is held exactly by a
// stored value (single precision): a sum past it would be stored as
// another number.
constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 24;
// Far below it, every count of thirds of an inning is held exactly too.
constexpr std::uint64_t kExactThirds = std::uint64_t{1} << 20;

// The first count of the player's summed lines, on top of `stored` (the
// row's values in the stored game, for added lines), that a stored value
// cannot hold exactly.
std::optional<PlanProblem> inexact_sum(const TeamPlan& team, const GamePlan& game, const PlayerGame& player,
                                       const float* stored) {
  // Sums of 20 bits onto an empty row, as nearly all are, are held exactly.
  if (!stored) {
    std::uint64_t bits = 0;
    for (const std::uint64_t count : player.counts) bits |= count;
    if (bits < kExactThirds) return std::nullopt;
  }
  for (int c = 0; c < kLineCounts; ++c) {
    const int stat = kCountColumns[c].stat;
    const float before = stored ? stored[stat] : 0.0f;
    std::uint64_t total = player.counts[c];
    bool exact;
    if (c == kOutsCount) {
      // Innings hold exact thirds only up to a point.
      const long before_outs = before == 0.0f ? 0 : outs_of_innings(before);
      total += before_outs > 0 ? static_cast<std::uint64_t>(before_outs) : 0;
      exact = total < kExactThirds ||
              (total <= kExactLimit &&
               outs_of_innings(innings_of_outs(static_cast<long>(total))) == static_cast<long>(total));
    } else {
      total += before > 0.0f && before <= static_cast<float>(kExactLimit) ? static_cast<std::uint64_t>(before) : 0;
      exact = total <= kExactLimit;
    }
    if (exact) continue;
    return PlanProblem{player.first, kCountColumns[c].heading,
                       "the lines of player " + team.names[player.name] + " of team " + game_of(team, game) + " add up to " +
                           std::to_string(total) + (stored && before != 0.0f ? " with the stored game" : "") +
                           ", more than a stored value holds exactly (" + std::to_string(kExactLimit) +
                           (c == kOutsCount ? " outs, in exact thirds" : "") + "); nothing is stored of such a sum"};
  }
  return std::nullopt;
}

// The stored values of the player's row in `record`, or null without one.
const float* stored_row(const TeamPlan& team, const PlayerGame& player, const unsigned char* record, float (&values)[kStats]) {
  for (int r = 0; r < kPlayerRows; ++r) {
    if (field_text(record, name_offset(r)) != team.names[player.name]) continue;
    for (int c = 0; c < kStats; ++c) values[c] = get_f32_le(record + stat_offset(r, c));
    return values;
  }
  return nullptr;
}

// A new team's slot must be free of games: a file left there (an index
// removed or cut short, a file copied in) would give its games to the new
// team. Its words say what the file holds.
std::optional<std::string> taken_slot(const TeamPlan& team) {
  const std::string file = data_file_name(team.slot);
  const FileFacts facts = file_facts(file);
  if (!facts.exists || (facts.regular && facts.size == 0)) return std::nullopt;
  std::string holds;
  if (!facts.regular) {
    holds = "is no file but a folder or a device";
  } else {
    RecordReader reader(file, kCantOpenDataFileForRead);
    std::vector<std::string> dates;
    for (const unsigned char* record = reader.next_in_place(); record; record = reader.next_in_place())
      if (dates.size() < 3) dates.emplace_back(record_date(record));
    const std::size_t games = reader.records();
    if (games == 0) {
      holds = "holds " + std::to_string(reader.tail_size()) + " bytes that are no whole game";
    } else {
      holds = "holds " + std::to_string(games) + (games == 1 ? " game" : " games") + " (dated ";
      for (std::size_t d = 0; d < dates.size(); ++d) holds += (d ? ", " : "") + dates[d];
      holds += games > dates.size() ? ", ...)" : ")";
    }
  }
  const FileFacts index = file_facts(kIndexFile);
  const std::string why = !index.exists ? std::string(kIndexFile) + " is missing"
                          : index.size < static_cast<std::size_t>(kSlots) * kNameSize
                              ? std::string(kIndexFile) + " is cut short (" + std::to_string(index.size) + " bytes of " +
                                    std::to_string(kSlots * kNameSize) + ")"
                              : std::string(kIndexFile) + " gives the slot no team";
  return "team " + team.name + " would be a new team in " + file + ", but " + file + " " + holds + " and " + why +
         "; they are not given to " + team.name + ": put the index back, or move " + file + " away";
}

// The date of each whole record of a team file, in file order.
std::vector<std::string> stored_dates(const std::string& file) {
  const FileDescriptor fd = open_for_reading(file);
  if (!is_regular_file(fd)) fail_on_errno(kCantOpenDataFileForRead, "open", file);
  std::vector<std::string> dates;
  const std::size_t records = file_facts(file).size / kRecordSize;
  char date[kNameSize];
  for (std::size_t r = 0; r < records; ++r) {
    if (!read_all_at(fd.get(), date, kNameSize, r * kRecordSize)) fail_on_errno(kCantReadDataFile, "read", file);
    dates.emplace_back(date, ::strnlen(date, kNameSize));
  }
  return dates;
}

// A planned game dated as another text of the calendar day of a stored
// game (05/04/24 where 5/4/24 is stored) takes the stored game's date: its
// lines are meant for that game. A game whose lines name their game id
// keeps the id's date.
void date_as_stored(TeamPlan& team, const std::vector<std::string>& dates) {
  std::unordered_map<long, const std::string*> stored_day;
  std::unordered_set<std::string_view> stored(dates.begin(), dates.end());
  for (const std::string& date : dates) {
    long day = 0;
    if (is_plain_date(date) && calendar_day(date, day)) stored_day.try_emplace(day, &date);
  }
  for (std::uint32_t g = 0; g < team.games.size(); ++g) {
    GamePlan& game = team.games[g];
    long day = 0;
    if (game.has_game_id || stored.count(game.date) || !is_plain_date(game.date) || !calendar_day(game.date, day))
      continue;
    const auto found = stored_day.find(day);
    if (found == stored_day.end()) continue;
    team.game_of_date.erase(game.date);
    game.other_text = game.date;
    game.other_text_lines = game.lines;
    game.date = *found->second;
    team.game_of_date[game.date] = g;
  }
}

// Reads the team's file once: how many records each planned date has and
// which is the last, and for added lines whether the game has room for
// every new player and whether each sum can be stored (the last record of
// the date is the one a load shows).
void find_stored_games(TeamPlan& team, const TeamGames& players, ImportMode mode,
                       std::vector<std::optional<LineRef>>& crowded, std::vector<std::optional<PlanProblem>>& inexact) {
  if (team.created) return;
  team.file_found = true;
  date_as_stored(team, stored_dates(data_file_name(team.slot)));
  RecordReader reader(data_file_name(team.slot), kCantOpenDataFileForRead);
  std::uint32_t index = 0;
  for (const unsigned char* record = reader.next_in_place(); record; record = reader.next_in_place(), ++index) {
    const auto found = team.game_of_date.find(std::string(record_date(record)));
    if (found == team.game_of_date.end()) continue;
    GamePlan& game = team.games[found->second];
    ++game.stored;
    game.last_stored = index;
    if (mode != ImportMode::kAdd) continue;
    std::vector<std::string_view> rows;
    for (int r = 0; r < kPlayerRows; ++r) rows.push_back(field_text(record, name_offset(r)));
    crowded[found->second] = player_without_row(team, players[found->second], rows);
    inexact[found->second].reset();
    game.onto_stored = 0;
    float values[kStats];
    for (const PlayerGame& player : players[found->second]) {
      const float* stored = stored_row(team, player, record, values);
      game.onto_stored += stored != nullptr;
      if (!inexact[found->second]) inexact[found->second] = inexact_sum(team, game, player, stored);
    }
  }
}

// The team's lines against its file: the lines given twice (warnings), a
// game that would get a 49th player, a sum that a stored value cannot
// hold, a game already stored where the lines may only make new ones.
void check_team(ImportPlan& plan, std::size_t t, ImportMode mode, std::vector<PlanProblem>& problems,
                std::vector<PlanProblem>& warnings) {
  TeamPlan& team = plan.teams[t];
  if (team.slot < 0) return;
  plan.name_team(t);
  // One team's lines at a time.
  std::vector<RepeatedLine> repeats;
  const TeamGames players = plan.players_of(t, &repeats);
  for (const RepeatedLine& repeat : repeats)
    // The lines of a doubleheader's two games, told apart by their game
    // ids alone, may well be alike.
    if (!team.games[repeat.game].has_game_id)
      warnings.push_back({repeat.again, "", "the line is the same as " + plan.sources[repeat.first.source] + ":" +
                                              std::to_string(repeat.first.line) +
                                              " (given twice?); both are stored and add up"});
  std::vector<std::optional<LineRef>> crowded(team.games.size());
  std::vector<std::optional<PlanProblem>> inexact(team.games.size());
  for (std::size_t g = 0; g < team.games.size(); ++g) {
    crowded[g] = player_without_row(team, players[g], {});
    for (const PlayerGame& player : players[g])
      if (!inexact[g]) inexact[g] = inexact_sum(team, team.games[g], player, nullptr);
  }
  find_stored_games(team, players, mode, crowded, inexact);
  for (std::size_t g = 0; g < team.games.size(); ++g) {
    const GamePlan& game = team.games[g];
    if (mode == ImportMode::kNewGames && game.stored > 0) {
      problems.push_back({game.first, "", "team " + team.name + " already holds a game dated " + game.date +
                                              " (--add adds these lines to it, --replace puts them in its place)"});
      continue;
    }
    if (crowded[g])
      problems.push_back({*crowded[g], kNameColumn,
                          "the game of " + game_of(team, game) + " would get a 49th player; a game holds " +
                              std::to_string(kPlayerRows)});
    if (inexact[g]) problems.push_back(*inexact[g]);
  }
}

}  // namespace

std::vector<PlanProblem> place_in_league(ImportPlan& plan, ImportMode mode, std::vector<PlanProblem>& warnings) {
  std::vector<PlanProblem> problems;
  for (TeamPlan& team : plan.teams) {
    team.slot = slot_for(team);
    if (team.slot < 0)
      problems.push_back({team.first, "", "team " + team.name + " would be a new team, and the league already holds " +
                                              std::to_string(kSlots) + " teams, as many as it can"});
    else if (team.created)
      if (const auto taken = taken_slot(team)) problems.push_back({team.first, "", *taken});
  }
  // The teams are checked side by side, each against its own file; what
  // each finds is told in team order, and the first team's failure in
  // that order is the one thrown, as if they were checked in turn.
  struct Found {
    std::vector<PlanProblem> problems, warnings;
    std::exception_ptr failure;
  };
  std::vector<Found> found(plan.teams.size());
  std::atomic<std::size_t> next{0};
  // A team's check is a thread's work of a millisecond or less.
  constexpr int kMostCheckers = 8;
  run_workers(worker_count(kMostCheckers, static_cast<int>(plan.teams.size())), [&](int) {
    for (std::size_t t = next++; t < plan.teams.size(); t = next++) {
      try {
        check_team(plan, t, mode, found[t].problems, found[t].warnings);
      } catch (...) {
        found[t].failure = std::current_exception();
      }
    }
  });
  for (Found& team : found) {
    if (team.failure) std::rethrow_exception(team.failure);
    problems.insert(problems.end(), team.problems.begin(), team.problems.end());
    warnings.insert(warnings.end(), team.warnings.begin(), team.warnings.end());
  }
  return problems;
}

}  // namespace dugout
