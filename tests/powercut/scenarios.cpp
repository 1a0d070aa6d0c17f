/*
 * Holds the table of runs that the power-cut tests record: what is typed or piped in, which
 * program runs, and what the league must be afterwards. league_of builds the starting league in
 * memory, and each scenario's change function edits that copy into the expected result,
 * independently of the program. The fixture runs the program on the written league, applies the
 * change and compares the two record for record, so row positions, record order and computed
 * averages all matter here. The helpers throw when a record, row or scenario is not found, so a
 * wrong table entry cannot pass as no change.
 */
#include "powercut/scenarios.h"

#include <stdexcept>

namespace dugout::powercut {
namespace {

// Stray bytes after CUBS's last whole game in the damaged-file run.
constexpr std::size_t kDamagedTail = 100;

// The import's lines: one added to a stored game of BEARS, a new date for
// BEARS and for DOGS, and a new team with two games.
constexpr char kImportInput[] =
    "DATE,TEAM,NAME,POS,H,AB,RBI,HR,SO,BB,2B,3B,R,SF,ER,IPOUTS,PSO,PBB\n"
    "5/7/93,bears,smith,SS,1,2,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "6/2/93,bears,kim,1B,2,4,1,0,0,0,0,0,1,0,0,0,0,0\n"
    "6/2/93,dogs,lopez,P,0,0,0,0,0,0,0,0,0,0,3,21,5,2\n"
    "6/2/93,frogs,diaz,CF,1,4,0,0,1,0,0,0,0,0,0,0,0,0\n"
    "6/2/93,frogs,lee,P,0,0,0,0,0,0,0,0,0,0,2,18,4,1\n"
    "6/3/93,frogs,diaz,CF,3,4,1,1,0,0,0,0,1,0,0,0,0,0\n";

// Lines with game ids: BEARS at DOGS on a new date, and a new team FROGS
// at BEARS the day after.
constexpr char kGameIdInput[] =
    "DATE,TEAM,NAME,POS,H,AB,R,GAME_ID\n"
    "6/2/93,bears,kim,1B,2,4,1,D1\n"
    "6/2/93,dogs,lopez,SS,1,3,2,D1\n"
    "6/3/93,frogs,diaz,CF,1,4,0,B1\n"
    "6/3/93,bears,kim,1B,3,4,1,B1\n";
// The results are the R column by team: in D1 KIM's 1 for BEARS and LOPEZ's 2 for DOGS give 1 and
// 2, and B1 gives 0 and 1.
constexpr char kGamesAfterGameIds[] =
    "dugout games 1\n"
    "game\t6/2/93\t1\tBEARS\tDOGS\tplayed\t1\t2\tD1\n"
    "game\t6/3/93\t1\tFROGS\tBEARS\tplayed\t0\t1\tB1\n";

// A schedule over a games file that holds one game already.
constexpr char kScheduleInput[] =
    "DATE,AWAY,HOME,GAME,AWAY_R,HOME_R,STATUS,GROUP\n"
    "5/7/93,bears,cubs,,4,2,,EAST\n"
    "7/1/93,ants,eels,,,,,\n";
// The games file an edit keeps with the team files.
constexpr char kPlayedGame[] = "dugout games 1\ngame\t5/7/93\t1\tBEARS\tCUBS\tplayed\t3\t1\t\n";
// Just the team name differs from kPlayedGame; the date and the 3 to 1 result stay.
constexpr char kPlayedGameRenamed[] = "dugout games 1\ngame\t5/7/93\t1\tBEARS\tCATS\tplayed\t3\t1\t\n";
// Deleting the team's game takes back the result but keeps the fixture: played with 3 and 1
// becomes scheduled with both scores empty.
constexpr char kGameWithoutResult[] = "dugout games 1\ngame\t5/7/93\t1\tBEARS\tCUBS\tscheduled\t\t\t\n";
// The starting file of the schedule import, which turns this scheduled game into a played one.
constexpr char kGamesBefore[] = "dugout games 1\ngame\t5/7/93\t1\tBEARS\tCUBS\tscheduled\t\t\t\n";
// The stored game is updated in place of being added twice: its line has no STATUS, but the scores
// 4 and 2 make it played. The line without scores becomes a scheduled game, and the one GROUP
// value applies to both teams of its game.
constexpr char kGamesAfterSchedule[] =
    "dugout games 1\n"
    "group\tBEARS\tEAST\n"
    "group\tCUBS\tEAST\n"
    "game\t5/7/93\t1\tBEARS\tCUBS\tplayed\t4\t2\t\n"
    "game\t7/1/93\t1\tANTS\tEELS\tscheduled\t\t\t\n";
// A backup of two teams, one without games, as dugout-report writes one.
constexpr char kBackupInput[] =
    "KIND,SLOT,NAME,POS,ROW,H,AB,RBI,HR,SO,BB,2B,3B,R,SF,AVE,ER,IP,PSO,PBB,ERA\n"
    "BACKUP,,1\n"
    "TEAM,0,ANTS\n"
    "TEAM,1,BEARS\n"
    "FILE,0\n"
    "GAME,0,5//25/24\n"
    "ROW,0,SMITH,SS,0,2,4,1,0,1,0,1,0,1,0,0.5,0,0,0,0,0\n"
    "GAME,0,5/26/24\n"
    "ROW,0,JONES,P,1,0,0,0,0,0,0,0,0,0,0,0,3,7,5,2,3.85714293\n"
    "FILE,1\n"
    "SCHEDULE\n"
    "GAMES,,dugout games 1\n"
    "GAMES,,game%095//25/24%091%09ANTS%09BEARS%09scheduled%09%09%09\n"
    "GAMES,,\n"
    "END\n";
// The backup's GAMES line with each %09 turned back into a tab. The double slash in the date must
// survive unchanged.
constexpr char kGamesRestored[] = "dugout games 1\ngame\t5//25/24\t1\tANTS\tBEARS\tscheduled\t\t\t\n";

lf::Record game(const std::string& date, const std::vector<lf::Row>& players) { return lf::make_record(date, players); }

// The reference points into the team's games vector, so use it before adding or erasing games of
// that team.
lf::Record& record_of(TestLeague& league, const std::string& team, const std::string& date) {
  for (TeamGames& t : league)
    if (t.team == team)
      for (lf::Record& record : t.games)
        if (record.date == date) return record;
  throw std::runtime_error("no record of " + team + " on " + date);
}

// A row named "*" is free. In the 5/7/93 game JONES, SMITH and BROWN take rows 0 to 2, so a new
// player lands in row 3.
lf::Row& first_empty_row(lf::Record& record) {
  for (lf::Row& row : record.rows)
    if (row.name == "*") return row;
  throw std::runtime_error("no empty row");
}

}  // namespace

// Teams fill the slots in name order from 0, so five teams are ANTS to EELS and CUBS is slot 2.
// The change functions rely on this when they index the league by number.
TestLeague league_of(int teams, int extra_games) {
  static const char* const kNames[] = {"ANTS",  "BEARS", "CUBS",  "DOGS",   "EELS",  "FOXES", "GNUS",
                                       "HAWKS", "IBIS",  "JAYS",  "KOALAS", "LIONS", "MOLES", "NEWTS",
                                       "OWLS",  "PUMAS", "QUAILS", "RAMS",  "SEALS", "TOADS"};
  // The values follow the order of the backup's columns from H to ERA, without ROW: index 0 is H,
  // 1 is AB, 8 is R and 10 is AVE. SMITH has 2 hits in 4 at bats, so 0.5.
  const lf::Row smith = lf::player("SMITH", "SS", {2, 4, 1, 0, 1, 0, 1, 0, 1, 0, 0.5f});
  // Pitching starts at index 11 with ER, then IP, PSO, PBB and ERA. The ERA is nine times the
  // earned runs over the innings: 9 * 3 / 7.
  const lf::Row jones = lf::player("JONES", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 7, 5, 2, 27.0f / 7});
  const lf::Row brown = lf::player("BROWN", "CF", {1, 3, 0, 0, 0, 1, 0, 0, 0, 0, 1.0f / 3});
  TestLeague league;
  for (int k = 0; k < teams && k < lf::kTeamSlots; ++k) {
    const std::string t = kNames[k];
    // The catcher's name comes from the team (ANTA, BEAA, CUBA) and is what tells the teams' files
    // apart, as their other games are identical. Without it, a file left in the wrong slot after a
    // deletion would go unnoticed.
    league.push_back({t, {game("4/30/93", {lf::player(t.substr(0, 3) + "A", "C", {1, 2}), smith}),
                          game("5/7/93", {jones, smith, brown}), game("5/9/93", {brown})}});
    // The date is plain text here and no calendar is consulted: with 40 extra games the dates run
    // on to 7/40/93.
    for (int day = 1; day <= extra_games; ++day)
      league.back().games.push_back(game("7/" + std::to_string(day) + "/93", {smith, brown}));
  }
  return league;
}

// GoogleTest finds this overload by the parameter's type and prints the name in its messages
// instead of the object's raw bytes.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

// After the change come the tool, the number of teams, the bytes added to CUBS's file, the files
// expected afterwards, the files laid down before, strace's fault options and the exit status.
// Without a tool the main program runs and the input is its keys. Entries that leave the number
// out start with five teams. An empty change means the team records must come out as they went in.
// The table is built once, so references to its entries stay valid.
const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> all = {
    {kHitterSave,
     "x1\n1\n5\n7\n93\ncubs\n2\ny\nruiz\n2B\n3\n5\n2\n1\n0\n1\n1\n0\n2\n0\ny\n",
     [](TestLeague& league) {
       // The ten numbers are those typed after the position, in the same order; the average, 3 of
       // 5, is worked out by the program.
       first_empty_row(record_of(league, "CUBS", "5/7/93")) =
           lf::player("RUIZ", "2B", {3, 5, 2, 1, 0, 1, 1, 0, 2, 0, 3.0f / 5});
     }},
    {"pitcher save appending a new date", "x1\n1\n6\n1\n93\ndogs\n3\nlopez\n2\n9\n7\n3\ny\n",
     [](TestLeague& league) {
       // The game goes at the end although July's extra games stand before it: records keep the
       // order they were added in, not date order. 2 earned runs in 9 innings give an ERA of 2.
       league[3].games.push_back(game("6/1/93", {lf::player("LOPEZ", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 9, 7, 3, 2})}));
     }},
    {"hitter save into a team file with a damaged end",
     "x1\n1\n5\n7\n93\ncubs\n2\n y\n ruiz\n2B\n3\n5\n2\n1\n0\n1\n1\n0\n2\n0\ny\n",
     [](TestLeague& league) {
       // The league must come out as in the undamaged save. The 100 stray bytes may not stay
       // behind CUBS's records, and must be found whole in team02.bad.
       first_empty_row(record_of(league, "CUBS", "5/7/93")) =
           lf::player("RUIZ", "2B", {3, 5, 2, 1, 0, 1, 1, 0, 2, 0, 3.0f / 5});
     },
     {}, 5, std::string(kDamagedTail, 'z'), {{"team02.bad", std::string(kDamagedTail, 'z')}}},
    {"position change", "x1\n1\n5\n9\n93\neels\n4\nbrown\ny\nLF\ny\n",
     [](TestLeague& league) { record_of(league, "EELS", "5/9/93").rows[0].position = "LF"; }},
    {"a new team", "x1\n1\n5\n7\n93\nfrogs\ny\n", [](TestLeague& league) { league.push_back({"FROGS", {}}); }},
    {"the first team in a folder never used", "x1\n1\n5\n7\n93\nfrogs\ny\n",
     [](TestLeague& league) { league.push_back({"FROGS", {}}); }, {}, 0},
    {kTeamDeletion, "x4\n1\ncubs\ny\ny\n",
     [](TestLeague& league) { league.erase(league.begin() + 2); }},
    {"deletion of the first team, four moves", "x4\n1\nants\ny\ny\n",
     [](TestLeague& league) { league.erase(league.begin()); }},
    {"deletion of the last team, no move", "x4\n1\neels\ny\ny\n",
     [](TestLeague& league) { league.pop_back(); }},
    {kFirstOfTwentyDeletion, "x4\n1\nants\ny\ny\n",
     [](TestLeague& league) { league.erase(league.begin()); }, {}, 20},
    {kImport, kImportInput,
     [](TestLeague& league) {
       // The line's 1 hit in 2 at bats is added to the stored 2 in 4. The sum is 3 in 6, so the
       // average stays 0.5.
       record_of(league, "BEARS", "5/7/93").rows[1] = lf::player("SMITH", "SS", {3, 6, 1, 0, 1, 0, 1, 0, 1, 0, 0.5f});
       league[1].games.push_back(game("6/2/93", {lf::player("KIM", "1B", {2, 4, 1, 0, 0, 0, 0, 0, 1, 0, 0.5f})}));
       // IPOUTS counts outs, three to an inning: 21 become 7 innings, and 3 earned runs give 27 /
       // 7.
       league[3].games.push_back(
           game("6/2/93", {lf::player("LOPEZ", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 7, 5, 2, 27.0f / 7})}));
       // 18 outs are 6 innings, and 2 earned runs over them give an ERA of 3.
       const lf::Row lee = lf::player("LEE", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 6, 4, 1, 3});
       // FROGS is not among the five teams, so it takes the next slot, 5. Its two lines of 6/2/93
       // share one record, in input order.
       league.push_back({"FROGS",
                         {game("6/2/93", {lf::player("DIAZ", "CF", {1, 4, 0, 0, 1, 0, 0, 0, 0, 0, 0.25f}), lee}),
                          game("6/3/93", {lf::player("DIAZ", "CF", {3, 4, 1, 1, 0, 0, 0, 0, 1, 0, 0.75f})})}});
     },
     {"dugout-import", "--add", "-"}},
    // The first change (the new team's empty file) made, then the index's
    // rename fails: the file goes again, and the index is never touched.
    {kImportFailingAtTheIndex, kImportInput, [](TestLeague&) {}, {"dugout-import", "--add", "-"}, 5, "", {}, {},
     {"-e", "inject=rename:error=EIO:when=1"}, 1},
    // Every file built, none flushed: each temporary file goes.
    {kImportFailingAtAFlush, kImportInput, [](TestLeague&) {}, {"dugout-import", "--add", "-"}, 5, "", {}, {},
     {"-e", "inject=fsync:error=EIO:when=1"}, 1},
    {"dugout-edit delete-game", "",
     [](TestLeague& league) { league[2].games.erase(league[2].games.begin() + 1); },
     {"dugout-edit", "delete-game", "cubs", "5/7/93"}},
    {"dugout-edit move-game", "", [](TestLeague& league) { record_of(league, "CUBS", "5/9/93").date = "6/1/93"; },
     {"dugout-edit", "move-game", "cubs", "5/9/93", "6/1/93"}},
    {"dugout-edit move-game onto a stored game", "",
     [](TestLeague& league) {
       // BROWN plays in both games with 1 hit, 3 at bats and 1 walk in each, so the merged row
       // holds 2, 6 and 2.
       record_of(league, "CUBS", "5/7/93").rows[2] = lf::player("BROWN", "CF", {2, 6, 0, 0, 0, 2, 0, 0, 0, 0, 2.0f / 6});
       // Index 2 is the 5/9/93 game, now merged into the earlier one; the extra games behind it
       // move up.
       league[2].games.erase(league[2].games.begin() + 2);
     },
     {"dugout-edit", "move-game", "cubs", "5/9/93", "5/7/93", "--merge"}},
    {"dugout-edit rename-player", "",
     [](TestLeague& league) {
       // SMITH appears in CUBS's first two games and in every extra game, so the edit reaches
       // through the whole file. The SMITH of other teams must keep his name.
       for (lf::Record& record : league[2].games)
         for (lf::Row& row : record.rows)
           if (row.name == "SMITH") row.name = "SMITTY";
     },
     {"dugout-edit", "rename-player", "cubs", "smith", "smitty"}},
    {"dugout-edit move-player", "",
     [](TestLeague& league) {
       // BROWN is the one player of this game. The record must stay, with its row emptied.
       record_of(league, "CUBS", "5/9/93").rows[0] = lf::Row{};
       // DOGS have a BROWN of their own on that date, so the moved row is added to his: 1 of 3
       // twice makes 2 of 6.
       record_of(league, "DOGS", "5/9/93").rows[0] = lf::player("BROWN", "CF", {2, 6, 0, 0, 0, 2, 0, 0, 0, 0, 2.0f / 6});
     },
     {"dugout-edit", "move-player", "cubs", "brown", "dogs", "--from", "5/9/93", "--to", "5/9/93"}},
    {"dugout-edit set", "",
     [](TestLeague& league) {
       // Setting H to 3 leaves the 4 at bats alone, but the stored average must follow: 3 / 4.
       lf::Row& row = record_of(league, "CUBS", "5/7/93").rows[1];
       row.stats[0] = 3;
       row.stats[10] = 3.0f / 4;
     },
     {"dugout-edit", "set", "cubs", "5/7/93", "smith", "H=3"}},
    {"dugout-edit rename-team", "", [](TestLeague& league) { league[2].team = "CATS"; },
     {"dugout-edit", "rename-team", "cubs", "cats"}},
    {"dugout-edit rename-team in the games file", "", [](TestLeague& league) { league[2].team = "CATS"; },
     {"dugout-edit", "rename-team", "cubs", "cats"}, 5, "", {{"games.txt", kPlayedGameRenamed}},
     {{"games.txt", kPlayedGame}}},
    {"dugout-edit delete-game with its result in the games file", "",
     [](TestLeague& league) { league[2].games.erase(league[2].games.begin() + 1); },
     {"dugout-edit", "delete-game", "cubs", "5/7/93"}, 5, "", {{"games.txt", kGameWithoutResult}},
     {{"games.txt", kPlayedGame}}},
    {"an import of lines with game ids", kGameIdInput,
     [](TestLeague& league) {
       // Statistics the input has no column for, such as RBI, are stored as 0. BEARS play in both
       // games and so gain two records, in date order.
       league[1].games.push_back(game("6/2/93", {lf::player("KIM", "1B", {2, 4, 0, 0, 0, 0, 0, 0, 1, 0, 0.5f})}));
       league[3].games.push_back(game("6/2/93", {lf::player("LOPEZ", "SS", {1, 3, 0, 0, 0, 0, 0, 0, 2, 0, 1.0f / 3})}));
       league[1].games.push_back(game("6/3/93", {lf::player("KIM", "1B", {3, 4, 0, 0, 0, 0, 0, 0, 1, 0, 0.75f})}));
       league.push_back({"FROGS", {game("6/3/93", {lf::player("DIAZ", "CF", {1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0.25f})})}});
     },
     {"dugout-import", "-"}, 5, "", {{"games.txt", kGamesAfterGameIds}}},
    {"a schedule imported over the games file", kScheduleInput, [](TestLeague&) {},
     {"dugout-import", "--schedule", "-"}, 5, "", {{"games.txt", kGamesAfterSchedule}}, {{"games.txt", kGamesBefore}}},
    {"dugout-import --restore into a folder never used", kBackupInput,
     [](TestLeague& league) {
       // The backup puts JONES in row 1 and names nobody for row 0. The record is made empty and
       // filled by index, since that gap must be restored too.
       lf::Record second = game("5/26/24", {});
       second.rows[1] = lf::player("JONES", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 7, 5, 2, 27.0f / 7});
       league.push_back({"ANTS", {game("5//25/24", {lf::player("SMITH", "SS", {2, 4, 1, 0, 1, 0, 1, 0, 1, 0, 0.5f})}), second}});
       // A team without games still needs its data file, as league_differs reports a missing one.
       league.push_back({"BEARS", {}});
     },
     {"dugout-import", "--restore", "-"}, 0, "", {{"games.txt", kGamesRestored}}},
    {"player deletion", "x4\n2\n5\n7\n93\nbears\nsmith\ny\ny\ny\n",
     [](TestLeague& league) {
       // SMITH leaves row 1, BROWN moves up from row 2 and row 2 becomes empty, so no gap is left
       // between players.
       auto& rows = record_of(league, "BEARS", "5/7/93").rows;
       rows[1] = rows[2];
       rows[2] = lf::Row{};
     }},
  };
  return all;
}

// The name must match exactly; the reference stays valid for the rest of the program.
const Scenario& scenario_named(const std::string& name) {
  for (const Scenario& scenario : scenarios())
    if (scenario.name == name) return scenario;
  throw std::invalid_argument("no scenario " + name);
}

}  // namespace dugout::powercut
