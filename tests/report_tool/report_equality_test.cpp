// The season fold, the league merge and every report of dugout-report held
// against the league's rules worked out row by row (support/reference_league)
// over a table of leagues: the real 1993 season, hostile values and random
// leagues. Every season is compared bit for bit in both ways it is read
// (the screen's load_total_data and the report tool's reader), the league
// leaders on every stat column as the Leader Menu and the report tool merge
// them, and every report's output byte for byte with the same report made
// from the reference's pages; the export of the game lines byte for byte
// with the lines worked out from the records.
//
// The random leagues print their seed and how to replay them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "console/console.h"
#include "dialogs/page_loads.h"
#include "model/game_date.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "report_tool/run.h"
#include "reports/export_csv.h"
#include "reports/export_gather.h"
#include "reports/export_html.h"
#include "reports/export_json.h"
#include "reports/export_number.h"
#include "reports/export_table.h"
#include "reports/export_teams.h"
#include "reports/report_rows.h"
#include "screens/league_leaders.h"
#include "screens/roster_reports.h"
#include "store/league_reader.h"
#include "store/totals.h"
#include "support/league_files.h"
#include "support/reference_league.h"
#include "support/scratch_dir.h"
#include "support/season_data.h"
#include "support/test_seed.h"

namespace dugout {

namespace {

namespace lf = league_files;
namespace ref = reference_league;

// Builds a float from its raw bit pattern, for values that a literal can't spell: 0x7FA00001 is a
// NaN with its quiet bit clear, 0xFFC00003 a negative quiet NaN with payload 3, and bits(1u) the
// smallest float above zero.
float bits(std::uint32_t pattern) { return lf::float_from_bits(pattern); }

const float kNaN = std::numeric_limits<float>::quiet_NaN();
// Keys for the notices of files whose end is not a whole game.
const std::string kNoticeKeys(64, 'x');
const float kInf = std::numeric_limits<float>::infinity();

// ------------------------------------------------------------ the leagues

struct Team {
  // A team's place in the league vector is its slot: write_league takes the team file's name and
  // the index entry from it, so the order of the vector matters.
  std::string name;
  std::vector<lf::Record> records;
  std::string stray;  // bytes after the last whole record
};

lf::Row line(const std::string& who, const std::string& pos, const std::vector<float>& values) {
  return lf::player(who, pos, values);
}

// Each team gathers one family of awkward input, so the team name in a failure message already
// points to the kind of input that broke. Add new cases to the team they fit, and check the dates
// against the ranges in commands().
std::vector<Team> hostile_league() {
  std::vector<Team> teams;

  // Values a damaged file may hold, and sums that come back to 0.
  Team values{"VALUES", {}, ""};
  // BOB at SS has 3 at bats and 3 innings here and -3 of both in the next game, so both columns
  // add up to 0 after two games.
  values.records.push_back(lf::make_record(
      "4/5/93", {line("BOB", "SS", {1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0.333f, 2, 3, 0, 0, 6}),
                 line("NAN", "P", {kNaN, 1, bits(0x7FA00001u), 0, 0, 0, 0, 0, 0, 0, bits(0xFFC00003u), 1, kNaN}),
                 line("INF", "LF", {kInf, -kInf, 3e38f, 3e38f, 0, 0, 0, 0, 0, 0, kInf, 0, kInf}),
                 line("ZERO", "C", {-0.0f, -0.0f, -0.0f, 0, 0, 0, 0, 0, 0, 0, -0.0f, -0.0f, -0.0f, 0, 0, -0.0f})}));
  // INF's second column adds -inf and inf, which gives NaN; the third adds 3e38 twice and
  // overflows to inf; the fourth returns to 0. ZERO's third column adds -0 to -0 and stays -0,
  // while its first adds +0 and becomes +0, a difference that only a comparison of bits shows.
  values.records.push_back(lf::make_record(
      "4/6/93", {line("BOB", "SS", {0, -3, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 1, -3, 0, 0, 2.5f}),
                 line("INF", "LF", {kInf, kInf, 3e38f, -3e38f, 0, 0, 0, 0, 0, 0, 1, 0, -kInf}),
                 line("ZERO", "C", {0, 0, -0.0f, 0, 0, 0, 0, 0, 0, 0, -0.0f, 0, 0, 0, 0, -0.0f}),
                 line("NAN", "P", {bits(0xFFC00007u), kNaN, bits(0xFF800001u), 0, 0, 0, 0, 0, 0, 0, 0,
                                   bits(0x7FC00005u), 2, 0, 0, 7})}));
  // BOB changes position, and ZERO plays twice in one game at the same position with at bats that
  // cancel out, 1 and -1.
  values.records.push_back(lf::make_record(
      "4/7/93", {line("BOB", "1B", {2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0, 2, 0, 0, 0}),
                 line("ZERO", "C", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 0, 0, 0}),
                 line("ZERO", "C", {0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0.25f, 0, -1, 0, 0, 4})}));
  // BOB's at bats at SS now end below zero, 3 - 3 - 4 = -4, and the empty row carries counts of
  // its own although it names nobody.
  values.records.push_back(lf::make_record(
      "4/8/93", {line("BOB", "SS", {0, -4, 0, 0, 0, 0, 0, 0, 0, 0, 0.125f, 0, -2, 0, 0, 1.5f}),
                 line("*", "*", {0, 2, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1, 3})}));
  teams.push_back(values);

  // Empty rows: with values, players after one, and no empty row at all.
  Team rows{"ROWS", {}, ""};
  rows.records.push_back(lf::make_record(
      "5/1/93", {line("ANN", "P", {1, 2}), line("*", "*", {0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                 line("CAL", "2B", {3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0.75f}), line("*", "*", {-0.0f, 1, 1})}));
  lf::Record after_empty = lf::make_record("5/2/93", {line("ANN", "P", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1})});
  // These rows are set by index, behind the single player given to make_record, so a reader that
  // stops at the first empty row would miss DAN and the second ANN.
  after_empty.rows[7] = line("DAN", "3B", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  after_empty.rows[9] = line("ANN", "P", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1});  // twice in one game
  after_empty.rows[12] = line("*", "*", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0});
  rows.records.push_back(after_empty);
  std::vector<lf::Row> full;
  // Fills all kRecordRows rows, so code that waits for an empty row to end a game has to stop at
  // the row count instead.
  for (int k = 0; k < lf::kRecordRows; ++k) full.push_back(line("F" + std::to_string(k), k % 3 ? "RF" : "P", {1, 1}));
  rows.records.push_back(lf::make_record("5/3/93", full));
  teams.push_back(rows);

  // More than 50 names, junk after NULs, names without a NUL, an empty name.
  Team names{"NAMES", {}, ""};
  // Game g brings the names N(17g) to N(17g + 19): 0 to 19, 17 to 36, 34 to 53 and 51 to 70.
  // Neighbouring games share three names, and the team has 71 numbered names in all, more than a
  // page of 50 rows can hold.
  for (int game = 0; game < 4; ++game) {
    std::vector<lf::Row> players;
    for (int k = 0; k < 20; ++k) {
      lf::Row row = line("N" + std::to_string(game * 17 + k), "CF", {1, static_cast<float>(k % 3), 1});
      // The junk follows the row, not the player: N17 carries junk17 in the first game and junk0
      // in the second. Comparing whole name fields instead of the text before the NUL would make
      // two players of him.
      row.name_junk = "junk" + std::to_string(k);
      row.position_junk = "\x1b[31m";
      players.push_back(row);
    }
    // Fourteen letters fill the name field to its last byte, so reading it as a C string would run
    // on into the bytes behind it.
    players.push_back(line("FOURTEENLETTER", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}));
    players.push_back(line("", "", {1}));
    lf::Record record = lf::make_record("6/" + std::to_string(game + 1) + "/93", players);
    record.date_junk = "\x7f\xff";
    names.records.push_back(record);
  }
  teams.push_back(names);

  // Counts at the edges of a game line: 9999 and more (several lines),
  // floats past exact whole numbers, innings in and out of whole thirds,
  // and texts a CSV reader, a spreadsheet or a JSON parser must not take
  // for more than text.
  Team edges{"EDGES", {}, ""};
  const float third = 1.0f / 3.0f;
  // NINES just fits one game line, as 3333 innings are 9999 outs. TENK needs three lines for its
  // 19999. BIG, TINY and NEAR hold values that whole_count refuses, so each stays one line of raw
  // values.
  edges.records.push_back(lf::make_record(
      "8/1/93", {line("NINES", "SS", {9999, 9999, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3333.0f, 9999, 9999, 9}),
                 line("TENK", "C", {10000, 19998, 19999, 1, 2, 3, 4, 5, 6, 7, 0.5f, 9999, 3333.3333f, 0, 0, 2}),
                 line("BIG", "1B", {16777216, 16777217.0f, 5e9f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5592405.5f}),
                 line("TINY", "P", {bits(1u), -0.0f, 0.5f, 9.0f, 10, 99, 100, 1000, 9998, 0, 0, 1, third}),
                 line("THIRDS", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2 * third, 0, 0, 0}),
                 line("OUTS", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3333.3333f, 0, 0, 0}),
                 line("NEAR", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.3333f}),
                 line("=SUM(A1)", "+1", {1}), line("-2", "@X", {1}), line("'=X", "'", {1}), line("''+", "'A", {1}), line("A,B", "Q\"T", {1}),
                 line("B\\S", "\xC7\xFE", {1}), line("\x01\x1b[2J", "\t", {1}),
                 line("FOURTEENCHARS1", "LF", {2, 3})}));
  // A count of -1 and innings of NaN are no whole counts either, so both of these rows are
  // exported as raw values.
  edges.records.push_back(lf::make_record("8/2/93", {line("NINES", "SS", {-1, 2}), line("NAN", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kNaN})}));
  teams.push_back(edges);

  teams.push_back({"EMPTY", {}, ""});
  Team cut{"CUT", {lf::make_record("7/1/93", {line("EVE", "P", {2, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0.4f, 1, 3})})},
           std::string(1000, '\x01')};
  teams.push_back(cut);
  return teams;
}

// Random leagues: small counts, now and then counts of two and three digits
// in any column, and the values only a damaged file holds.
std::vector<Team> random_league(std::uint32_t seed) {
  // Draws use the engine and % rather than a std distribution, whose results differ between
  // libraries, so a seed gives the same sequence of draws. Adding or moving a call of below()
  // changes the rest of the league for every seed.
  std::mt19937 random(seed);
  auto below = [&random](unsigned n) { return static_cast<int>(random() % n); };
  std::vector<Team> teams(2 + static_cast<std::size_t>(below(5)));
  for (std::size_t t = 0; t < teams.size(); ++t) {
    teams[t].name = "R" + std::to_string(t);
    // A roster of 5 to 64 names goes from far below a page's 50 rows to more than fit, and 0 to 24
    // games lets a team come out with no game at all.
    const int roster = 5 + below(60);
    const int games = below(25);
    for (int g = 0; g < games; ++g) {
      // The month runs fastest: game 0 is 1/1/93, game 11 is 12/1/93 and game 12 is 1/2/93. With
      // more than twelve games the records are therefore not in date order, and the date ranges
      // can't rely on it.
      lf::Record record = lf::make_record(std::to_string(g % 12 + 1) + "/" + std::to_string(g / 12 + 1) + "/93");
      const int used = below(51);
      for (int r = 0; r < used; ++r) {
        const bool hole = below(12) == 0;
        lf::Row& out = record.rows[r];
        // Names are drawn anew for each row, so one player can turn up several times in a game and
        // at both positions. About one row in three is a pitcher.
        out = lf::player(hole ? "*" : "N" + std::to_string(below(static_cast<unsigned>(roster))), below(3) ? "LF" : "P");
        for (int c = 0; c < lf::kStatCount; ++c) {
          const int pick = below(60);
          // Of 60 picks, four give odd values (-0, a signalling NaN with one of four payloads, an
          // infinity, or 0 to -3), eight give counts from 0 to 119, and the other 48 give 0 to 4.
          out.stats[c] = pick == 0   ? -0.0f
                         : pick == 1 ? bits(0x7FA00001u + static_cast<std::uint32_t>(below(4)))
                         : pick == 2 ? (below(2) ? kInf : -kInf)
                         : pick == 3 ? -static_cast<float>(below(4))
                         : pick < 12 ? static_cast<float>(below(120))
                                     : static_cast<float>(pick % 5);
        }
        // About half of the empty rows are cleared and the others keep their random values, so
        // both kinds of "*" row occur, also between players.
        if (hole && below(2)) out.stats = {};
      }
      teams[t].records.push_back(record);
    }
    if (below(4) == 0) teams[t].stray = std::string(static_cast<std::size_t>(1 + below(4714)), '\0');
  }
  return teams;
}

// The real games are turned into the same records as the made-up leagues and take the same way
// through files on disk, with no stray bytes.
std::vector<Team> real_season() {
  std::vector<Team> teams;
  for (const season_data::Team& team : season_data::load_season(season_data::games_csv_path()))
    teams.push_back({team.name, season_data::team_records(team), ""});
  return teams;
}

// The slot ties everything together: entry n of index.sta belongs to the file named by
// team_file_name(n). This has to run before LeagueOnDisk, which reads the files back.
void write_league(const std::vector<Team>& teams) {
  std::vector<std::string> names;
  for (std::size_t slot = 0; slot < teams.size(); ++slot) {
    names.push_back(teams[slot].name);
    const std::string file = lf::team_file_name(static_cast<int>(slot));
    write_file(file, lf::encode_records(teams[slot].records) + teams[slot].stray);
  }
  lf::write_index("index.sta", names);
  write_file("tempd.sta", "");
}

// ------------------------------------------------------------ comparisons

std::string row_text(const lf::Row& row) {
  std::string text = "\"" + row.name + "\" \"" + row.position + "\"";
  // Values are written as their bit patterns, because comparing floats would fail on equal NaNs
  // and pass +0 against -0. Two rows match only if the payload and the sign agree as well.
  for (float value : row.stats) text += " " + std::to_string(lf::float_bits(value));
  return text;
}

// Reads the page that load_total_data or league_sort has just left in the globals. Pages store a
// column first and then the row, so the indexes are the other way round from a record's row.
lf::Row page_row(int r) {
  lf::Row row = lf::player(std::string(name_text(current_page.name[r])), std::string(name_text(current_page.position[r])));
  for (int c = 0; c < kStats; ++c) row.stats[c] = current_page.data[c][r];
  return row;
}

lf::Row exported_row(const ExportRow& exported) {
  lf::Row row = lf::player(exported.name, exported.position);
  for (int c = 0; c < kStats; ++c) row.stats[c] = exported.values[c];
  return row;
}

lf::Row totals_row(const SeasonTotals& totals, int r) {
  lf::Row row = lf::player(std::string(name_text(totals.name[r])), std::string(name_text(totals.position[r])));
  for (int c = 0; c < kStats; ++c) row.stats[c] = totals.data[c][r];
  return row;
}

// The rows come through a function so that one loop serves both the totals and the global page.
// want must hold at least kRows rows. A failed ASSERT leaves only this helper, and the caller goes
// on.
void expect_same_page(const std::vector<lf::Row>& want, const std::function<lf::Row(int)>& got, const std::string& what) {
  for (int r = 0; r < kRows; ++r)
    ASSERT_EQ(row_text(got(r)), row_text(want[r])) << what << ", row " << r;
}

// The reference's season as the store hands a season to the reports.
std::unique_ptr<SeasonTotals> as_totals(const ref::Season& season, std::size_t games, std::size_t stray) {
  auto totals = std::make_unique<SeasonTotals>();
  for (int r = 0; r < kRows; ++r) {
    // The whole field is zeroed before the copy, so the bytes behind a short name don't depend on
    // what name_copy leaves there.
    std::memset(totals->name[r], 0, kNameSize);
    std::memset(totals->position[r], 0, kNameSize);
    name_copy(totals->name[r], season.page[r].name);
    name_copy(totals->position[r], season.page[r].position);
    for (int c = 0; c < kStats; ++c) totals->data[c][r] = season.page[r].stats[c];
  }
  totals->games = games;
  totals->stray_bytes = stray;
  totals->left_out = season.left_out;
  return totals;
}

// The league's files read back by the tests' own reader, and their reference seasons.
struct LeagueOnDisk {
  std::vector<std::string> names;
  std::vector<std::vector<lf::Record>> records;
  std::vector<std::size_t> stray;
  std::vector<ref::Season> seasons;

  // Only the names come from the teams given; records and stray counts are read from disk, so
  // write_league must have run in the same folder. The four vectors grow together, which lets one
  // slot index them all.
  explicit LeagueOnDisk(const std::vector<Team>& teams) {
    for (std::size_t slot = 0; slot < teams.size(); ++slot) {
      names.push_back(teams[slot].name);
      std::size_t tail = 0;
      records.push_back(lf::read_team_file(lf::team_file_name(static_cast<int>(slot)), &tail));
      stray.push_back(tail);
      seasons.push_back(ref::fold(records.back()));
    }
  }
  int teams() const { return static_cast<int>(names.size()); }
  std::unique_ptr<SeasonTotals> totals(int slot) const {
    return as_totals(seasons[slot], records[slot].size(), stray[slot]);
  }
  std::vector<ref::TeamPage> pages() const {
    std::vector<ref::TeamPage> pages;
    for (int slot = 0; slot < teams(); ++slot) pages.push_back({names[slot], seasons[slot].page});
    return pages;
  }
};

// Resets first and enters the names afterwards, since the reset would otherwise undo them. Callers
// set further globals, such as the team name or the sort column, only after this call.
void reset_league_globals(const LeagueOnDisk& league) {
  reset_globals();
  for (int slot = 0; slot < league.teams(); ++slot) name_copy(context.team_index[slot], league.names[slot]);
}

void expect_seasons_equal(const LeagueOnDisk& league) {
  // One folder and one totals object serve all teams in turn, so anything a season leaves behind
  // shows up as a difference in the next one.
  SeasonFolder folder;
  auto totals = std::make_unique<SeasonTotals>();
  for (int slot = 0; slot < league.teams(); ++slot) {
    const std::string what = "season of " + league.names[slot];
    const ref::Season& want = league.seasons[slot];
    read_season(slot, folder, *totals);
    expect_same_page(want.page, [&](int r) { return totals_row(*totals, r); }, what + " (report tool)");
    EXPECT_EQ(totals->left_out, want.left_out) << what;
    EXPECT_EQ(totals->games, league.records[slot].size()) << what;
    EXPECT_EQ(totals->stray_bytes, league.stray[slot]) << what;

    reset_league_globals(league);
    // A new terminal for each load gives it the full supply of keys, so notices on earlier teams
    // can't use up the ones needed here.
    console_init(std::make_unique<ScriptedTerminal>(kNoticeKeys));
    // The season list is told its team by name rather than by slot, and the name has to be set
    // after the reset and before the load.
    name_copy(context.team_name, league.names[slot]);
    load_total_data();
    expect_same_page(want.page, page_row, what + " (season list)");
  }
}

void expect_leaders_equal(const LeagueOnDisk& league) {
  const std::vector<ref::TeamPage> pages = league.pages();
  for (ListKind list_kind : {kHittingList, kPitchingList}) {
    // Both lists are sorted by every stat column, also by those that commands() offers only for
    // the other list.
    for (int column = 0; column < kStats; ++column) {
      const std::string what = std::string(list_kind == kPitchingList ? "pitching" : "hitting") +
                               " leaders by column " + std::to_string(column);
      const std::vector<ref::LeaderRow> want = ref::merge(pages, list_kind == kPitchingList, column);
      // The team is compared as well as the row, because two teams can have players of the same
      // name, position and numbers. The check reads current_page, so it has to follow league_sort
      // directly, before the globals are reset again.
      auto check_page = [&](const std::string& how) {
        for (int r = 0; r < kRows; ++r) {
          ASSERT_EQ(row_text(page_row(r)), row_text(want[r].row)) << what << " (" << how << "), row " << r;
          ASSERT_EQ(std::string(name_text(current_page.lteam[r])), want[r].team) << what << " (" << how << "), row " << r;
        }
      };
      // As the Leader Menu runs them, with the screen in memory.
      reset_league_globals(league);
      console_init(std::make_unique<ScriptedTerminal>(kNoticeKeys));
      flags.flag_list = list_kind;
      flags.flag_sort = column;
      league_sort();
      check_page("Leader Menu");
      // The merge goes through the teams but must leave none of them selected in the context.
      EXPECT_EQ(context.team_name[0], '\0');
      // As the report tool gathers them: the leader rows in order, and
      // nothing after the first empty one.
      reset_league_globals(league);
      const std::unique_ptr<LeagueSeasons> seasons = read_league_seasons(league.teams());
      const ExportReport report = gather_league_leaders(list_kind, column, *seasons);
      ASSERT_EQ(report.lists.size(), 1u) << what;
      const std::vector<ExportRow>& rows = report.lists[0].rows;
      for (std::size_t r = 0; r < want.size(); ++r) {
        // The reference page is padded with "*" rows, while the report's list simply ends. If
        // want[3] is the first "*", the report must have exactly 3 rows.
        if (want[r].row.name == "*") {
          ASSERT_EQ(rows.size(), r) << what << " (report tool)";
          break;
        }
        // Stops before rows[r] would be read past the end when the tool lists too few leaders.
        ASSERT_LT(r, rows.size()) << what << " (report tool)";
        ASSERT_EQ(row_text(exported_row(rows[r])), row_text(want[r].row)) << what << " (report tool), row " << r;
        ASSERT_EQ(rows[r].team, want[r].team) << what << " (report tool), row " << r;
      }
    }
  }
}

// ------------------------------------------------------------ outputs

std::string formatted(const ExportReport& report, const std::string& format) {
  // Any other format falls through to text. The html made here is a single report; the page for a
  // whole league is put together in commands() with html_league.
  if (format == "csv") return csv_report(report);
  if (format == "json") return json_report(report);
  if (format == "html") return html_report(report);
  return text_report(report);
}

// Builds the report straight from current_page instead of calling gather_league_leaders, so
// page_from must have filled the page just before.
ExportReport leaders_from_page(ListKind list_kind, int column) {
  ExportReport report;
  report.kind = ReportKind::kLeagueLeaders;
  report.sort_column = column;
  report.lists.push_back(list_from_page(current_page, list_kind, true));
  return report;
}

// Overwrites the global page, which is why the expected output is worked out only after the tool's
// run is over. rows must hold at least kRows entries.
void page_from(const std::vector<ref::LeaderRow>& rows) {
  for (int r = 0; r < kRows; ++r) {
    name_copy(current_page.name[r], rows[r].row.name);
    name_copy(current_page.position[r], rows[r].row.position);
    name_copy(current_page.lteam[r], rows[r].team);
    for (int c = 0; c < kStats; ++c) current_page.data[c][r] = rows[r].row.stats[c];
  }
}

// ------------------------------------------------------------ game lines

// The games export worked out line by line from the tests' own records:
// every row but an empty one ("*"), its counts as whole numbers (innings as
// outs, the nearest whole number to three times the value when the float
// nearest its thirds is the value) in lines of at most 9999 each, or, when
// any count is no whole number, one line with the values as they are.
struct GameLine {
  // The counts are texts in the order of kCountStats, so counts[i] belongs under kGameHeadings[i +
  // 4]. A text may be empty where a value has no number to show.
  std::string date, team, name, position;
  std::vector<std::string> counts;
};

// Stat columns 10 and 15 are skipped, as a game line carries only counts. The order has to match
// the headings from H on, because the columns are paired by position alone.
constexpr int kCountStats[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14};
constexpr int kOutsStat = 12;

// Returns the count, or -1 when the value is not one, which game_lines takes as the sign to write
// the row raw.
long whole_count(float value, int stat) {
  if (stat == kOutsStat) {
    // NaN and infinity are turned away before lround, whose result for them is unspecified, and
    // the upper limit keeps the tripled value within a 32-bit long.
    if (!std::isfinite(value) || value < 0.0f || value > 1.0e7f) return -1;
    const long outs = std::lround(static_cast<double>(value) * 3.0);
    // Turns the outs back into innings to see whether they really were thirds. 0.6666667 gives 2
    // outs, and 2/3 as a float is the same value; 0.3333 gives 1 out, but 1/3 is another float, so
    // it is refused.
    if (static_cast<float>(static_cast<double>(outs) / 3.0) != value) return -1;
    // 5592405.5 passes the check on thirds, but its 16777217 outs are one above 2^24 and are
    // refused.
    return outs <= (1L << 24) ? outs : -1;
  }
  // The range is tested as a negated "inside", so NaN, which fails both comparisons, is refused
  // too. -0 passes and becomes 0. Above 2^24 a float can't hold every whole number, so larger
  // values don't count as exact.
  if (!(value >= 0.0f && value <= 16777216.0f) || value != std::floor(value)) return -1;
  return static_cast<long>(value);
}

std::vector<GameLine> game_lines(const LeagueOnDisk& league, int only, const std::string& from, const std::string& to) {
  DateOrder low{}, high{}, order{};
  // A bound that date_order can't read sets no limit. Both bounds are inclusive. Once either is
  // set, a game whose own date can't be read is left out, while without bounds it is exported like
  // the others.
  const bool has_from = date_order(from, low), has_to = date_order(to, high);
  std::vector<GameLine> lines;
  for (int slot = 0; slot < league.teams(); ++slot) {
    if (only >= 0 && slot != only) continue;
    for (const lf::Record& record : league.records[slot]) {
      if ((has_from || has_to) &&
          (!date_order(record.date, order) || (has_from && order < low) || (has_to && order > high)))
        continue;
      for (const lf::Row& row : record.rows) {
        // Only "*" marks an empty row. A "*" row is dropped even if it holds values, and a player
        // whose name is empty is kept.
        if (row.name == "*") continue;
        std::vector<long> counts;
        bool whole = true;
        long parts = 1;
        for (int stat : kCountStats) {
          counts.push_back(whole_count(row.stats[stat], stat));
          whole = whole && counts.back() >= 0;
          // Rounds up to the number of lines the largest count needs: 9999 gives 1, 10000 gives 2
          // and 19999 gives 3. Zero and -1 both give 0 here, and parts stays at least 1.
          parts = std::max(parts, (counts.back() + 9998) / 9999);
        }
        // A single count that isn't whole makes the entire row raw, so the other counts are not
        // split either, however large they are.
        if (!whole) parts = 1;
        for (long part = 0; part < parts; ++part) {
          GameLine out{record.date, league.names[slot], row.name, row.position, {}};
          for (std::size_t c = 0; c < counts.size(); ++c) {
            const int stat = kCountStats[c];
            if (!whole) {
              // Raw innings are still tripled, since the column holds outs in both cases: 0.3333
              // is written as about 0.9999.
              const float raw = stat == kOutsStat ? static_cast<float>(static_cast<double>(row.stats[stat]) * 3.0)
                                                  : row.stats[stat];
              out.counts.push_back(counts[c] >= 0 ? std::to_string(counts[c]) : number_text(raw));
              continue;
            }
            // Each line takes up to 9999 from what is left of a count. With three lines, 19999
            // becomes 9999, 9999 and 1, and 10000 becomes 9999, 1 and 0, so the lines add up to
            // the row.
            const long taken = std::min(9999L, counts[c]);
            counts[c] -= taken;
            out.counts.push_back(std::to_string(taken));
          }
          lines.push_back(out);
        }
      }
    }
  }
  return lines;
}

// The first four headings stand over texts and the rest over counts; games_text and games_json
// rely on that split at 4.
const std::vector<std::string> kGameHeadings = {"DATE", "TEAM", "NAME", "POS", "H",  "AB", "RBI", "HR",     "SO",
                                                "BB",   "2B",   "3B",   "R",   "SF", "ER", "IPOUTS", "PSO", "PBB"};

std::string games_csv(const std::vector<GameLine>& lines) {
  std::string out = csv_record(kGameHeadings);
  for (const GameLine& line : lines) {
    // Only the four texts go through csv_text; the counts are already plain number texts and are
    // added as they are.
    std::vector<std::string> fields = {csv_text(line.date), csv_text(line.team), csv_text(line.name),
                                       csv_text(line.position)};
    fields.insert(fields.end(), line.counts.begin(), line.counts.end());
    out += csv_record(fields);
  }
  return out;
}

std::string games_text(const std::vector<GameLine>& lines) {
  // The headings are the table's first row, so they count towards the widths and are padded like
  // any other line.
  std::vector<std::vector<std::string>> table = {kGameHeadings};
  for (const GameLine& line : lines) {
    std::vector<std::string> fields = {display_text(line.date), display_text(line.team), display_text(line.name),
                                       display_text(line.position)};
    fields.insert(fields.end(), line.counts.begin(), line.counts.end());
    table.push_back(fields);
  }
  // Widths in glyphs: a UTF-8 sequence is one.
  auto width = [](const std::string& text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 sequence and are not counted, so a two-byte
    // letter is one column wide. Counting bytes would shift the columns behind it.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  };
  std::vector<std::size_t> widths(kGameHeadings.size(), 0);
  for (const auto& fields : table)
    for (std::size_t i = 0; i < fields.size(); ++i) widths[i] = std::max(widths[i], width(fields[i]));
  std::string out;
  for (const auto& fields : table) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::string pad(widths[i] - width(fields[i]), ' ');
      if (i) text += ' ';
      // Texts are set to the left and counts to the right. An empty last count would leave only
      // blanks at the end of the line, so they are cut off below.
      text += i < 4 ? fields[i] + pad : pad + fields[i];
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text + "\n";
  }
  return out;
}

std::string games_json(const std::vector<GameLine>& lines) {
  std::string out = "{\"report\": \"games\", \"lines\": [";
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const GameLine& line = lines[n];
    out += n ? ",\n  {" : "\n  {";
    const std::string texts[] = {line.date, line.team, line.name, line.position};
    for (std::size_t i = 0; i < kGameHeadings.size(); ++i) {
      if (i) out += ", ";
      out += json_string(kGameHeadings[i]) + ": ";
      // Counts are written bare, as JSON numbers. An empty one would leave nothing after the
      // colon, so it becomes null.
      if (i < 4)
        out += json_string(texts[i]);
      else
        out += line.counts[i - 4].empty() ? "null" : line.counts[i - 4];
    }
    out += "}";
  }
  // Without lines the brackets close at once, as "lines": []}, with no line break between them.
  return out + (lines.empty() ? "]}\n" : "\n]}\n");
}

// The expected output is a function and not a text because some reports are built through the
// global page; it may only run once the tool is done and the globals are reset.
struct Command {
  std::vector<std::string> args;
  std::function<std::string()> expected;  // the report made from the reference's pages
};

// The functions keep a reference to league, which must outlive the list, but copy the slot, format
// and column, since those loop variables are gone by the time they run.
std::vector<Command> commands(const LeagueOnDisk& league) {
  std::vector<Command> list;
  const std::vector<std::string> formats = {"text", "csv", "json", "html"};
  for (const std::string format : {"text", "csv", "json"}) {
    list.push_back({{"teams", "-f", format}, [&league, format] {
                      std::vector<TeamLine> lines;
                      for (int slot = 0; slot < league.teams(); ++slot)
                        lines.push_back({slot, league.names[slot], lf::team_file_name(slot), league.records[slot].size(),
                                         league.stray[slot]});
                      return format == "csv" ? teams_csv(lines) : format == "json" ? teams_json(lines) : teams_text(lines);
                    }});
  }
  struct Range {
    std::vector<std::string> options;
    std::string from, to;
  };
  // The bounds are dates on which hostile_league has games, so a range that left out its first or
  // last day would show.
  const Range ranges[] = {{{}, "", ""},
                          {{"--from", "4/6/93"}, "4/6/93", ""},
                          {{"--to", "5/2/93"}, "", "5/2/93"},
                          {{"--from", "4/7/93", "--to", "6/2/93"}, "4/7/93", "6/2/93"}};
  for (const std::string format : {"text", "csv", "json"}) {
    auto games_in = [format](const std::vector<GameLine>& lines) {
      return format == "csv" ? games_csv(lines) : format == "json" ? games_json(lines) : games_text(lines);
    };
    for (const Range& range : ranges) {
      std::vector<std::string> args = {"games", "-f", format};
      args.insert(args.end(), range.options.begin(), range.options.end());
      list.push_back({args, [&league, games_in, range] { return games_in(game_lines(league, -1, range.from, range.to)); }});
    }
    for (int slot = 0; slot < league.teams(); ++slot) {
      const std::string team = league.names[slot];
      // A team whose name is empty or holds anything but capitals and digits gets no command of
      // its own; its games and seasons are still covered by the commands for the whole league.
      if (team.empty() || team.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != std::string::npos) continue;
      list.push_back({{"games", team, "-f", format}, [&league, games_in, slot] { return games_in(game_lines(league, slot, "", "")); }});
    }
  }
  struct Choice {
    const char* option;
    ListChoice lists;
  };
  for (int slot = 0; slot < league.teams(); ++slot) {
    const std::string team = league.names[slot];
    if (team.empty() || team.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != std::string::npos) continue;
    for (const std::string& format : formats) {
      for (const Choice& choice : {Choice{"", ListChoice::kBoth}, Choice{"--hitting", ListChoice::kHitting},
                                   Choice{"--pitching", ListChoice::kPitching}}) {
        std::vector<std::string> args = {"season", team, "-f", format};
        // The choice of both lists has an empty option, which must not be passed on as an empty
        // argument.
        if (*choice.option) args.push_back(choice.option);
        // Only the season comes from the reference here; gathering and formatting use the
        // project's own functions.
        list.push_back({args, [&league, slot, format, choice] {
                          return formatted(gather_season(slot, choice.lists, *league.totals(slot)), format);
                        }});
      }
      for (ListKind list_kind : {kHittingList, kPitchingList}) {
        for (char key : std::string(list_kind == kHittingList ? "123456789AB" : "12345")) {
          std::vector<std::string> args = {"leaders", team, "--stat", std::string(1, key), "-f", format};
          if (list_kind == kPitchingList) args.push_back("--pitching");
          // Turns the key into a stat column: for hitters "1" to "9" are columns 0 to 8, so "3" is
          // RBI, and "A" and "B" are sacrifice flies and average. For pitchers the keys count on
          // from earned runs, so "2" is the column after it.
          const int column = list_kind == kPitchingList ? kEarnedRuns + (key - '1')
                             : key == 'A'               ? kSacrificeFlies
                             : key == 'B'               ? kAverage
                                                        : key - '1';
          list.push_back({args, [&league, slot, format, list_kind, column] {
                            return formatted(gather_team_leaders(slot, list_kind, column, *league.totals(slot)), format);
                          }});
        }
      }
    }
  }
  for (const std::string& format : formats) {
    for (ListKind list_kind : {kHittingList, kPitchingList}) {
      for (char key : std::string(list_kind == kHittingList ? "123456789AB" : "12345")) {
        std::vector<std::string> args = {"leaders", "--stat", std::string(1, key), "-f", format};
        if (list_kind == kPitchingList) args.push_back("--pitching");
        const int column = list_kind == kPitchingList ? kEarnedRuns + (key - '1')
                           : key == 'A'               ? kSacrificeFlies
                           : key == 'B'               ? kAverage
                                                      : key - '1';
        list.push_back({args, [&league, format, list_kind, column] {
                          // Fills the global page that leaders_from_page reads in the next line,
                          // so the two calls belong together in this order.
                          page_from(ref::merge(league.pages(), list_kind == kPitchingList, column));
                          const ExportReport leaders = leaders_from_page(list_kind, column);
                          // As HTML the league's leaders come with the season of every team on the
                          // same page, so those are built from the reference too.
                          if (format != "html") return formatted(leaders, format);
                          std::vector<ExportReport> seasons;
                          for (int slot = 0; slot < league.teams(); ++slot)
                            seasons.push_back(gather_season(slot, ListChoice::kBoth, *league.totals(slot)));
                          return html_league(leaders, seasons);
                        }});
      }
    }
  }
  return list;
}

void expect_outputs_equal(const LeagueOnDisk& league) {
  for (const Command& command : commands(league)) {
    std::string what;
    for (const std::string& arg : command.args) what += " " + arg;
    std::string out, err;
    // The tool starts from clean globals, so it has to find the league from the files alone,
    // without names left over from the command before.
    reset_globals();
    const int status = run_report_tool(command.args, out, err);
    ASSERT_EQ(status, kToolOk) << "dugout-report" << what << ": " << err;
    // The team names are entered again for the expected side, because the gather functions are
    // handed a slot and totals but no name.
    reset_league_globals(league);
    const std::string expected = command.expected();
    ASSERT_EQ(out, expected) << "dugout-report" << what;
  }
}

// The files must be written before they are read back, and the three checks then share that one
// reading. An ASSERT that fails in one check doesn't keep the next from running.
void expect_league_equal(const std::vector<Team>& teams) {
  write_league(teams);
  const LeagueOnDisk league(teams);
  expect_seasons_equal(league);
  expect_leaders_equal(league);
  expect_outputs_equal(league);
}

TEST(ReportEquality, TheRealSeason) {
  // The league's file names are relative, so the scratch folder is made before anything is written
  // and lasts until the checks are done.
  ScratchDir folder;
  expect_league_equal(real_season());
}

TEST(ReportEquality, HostileValuesAndRows) {
  ScratchDir folder;
  expect_league_equal(hostile_league());
}

TEST(ReportEquality, RandomLeagues) {
  const unsigned seed = test_seed();
  // League k is made from seed + k, so league 7 of seed 100 is the same as league 0 of seed 107.
  for (unsigned k = 0; k < 12; ++k) {
    SCOPED_TRACE("random league " + std::to_string(k) + " of seed " + std::to_string(seed));
    // A new folder for each league keeps the team files of a larger league from lying around for a
    // smaller one.
    ScratchDir folder;
    expect_league_equal(random_league(seed + k));
    // A fatal failure only returns from the helper it happened in, so without this the remaining
    // leagues would still run.
    if (HasFatalFailure()) return;
  }
}

}  // namespace

}  // namespace dugout
