// The stat entry in the real program: a league of one team, TIGERS in slot
// 0, and the way from the Main Menu through the Update Menu, the game date
// and the team to the player prompt.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/league_files.h"
#include "support/pty_session.h"
#include "support/screen_checks.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace entry_e2e {

using league_files::player;
using league_files::Record;
using league_files::Row;

inline constexpr int kGreen = 0x2F;
inline constexpr int kRed = 0x4F;
inline constexpr int kFrame = 0x71;

// Screen cells of the hitter's form (columns 25 to 50, rows 6 to 20).
inline constexpr int kFormLeft = 25;
inline constexpr int kHitterCountColumn = 32;
inline constexpr int kHitsRow = 9;  // stat column c is on row 9 + c
inline constexpr std::pair<int, int> kHitterSave{42, 19};
// The pitcher's form (columns 25 to 50, rows 7 to 19).
inline constexpr int kPitcherCountColumn = 31;
inline constexpr int kEarnedRunsRow = 9;  // pitching count k is on row 9 + k
inline constexpr std::pair<int, int> kPitcherSave{44, 18};

class EntrySession : public ::testing::Test {
 protected:
  static constexpr const char* kDate = "5/7/93";

  void SetUp() override {
    league_files::write_index(dir_.file("index.sta"), {"TIGERS"});
    store({});
  }

  void store(const std::vector<Record>& records) const {
    league_files::write_team_file(team_file(), records);
  }
  std::string team_file() const { return dir_.file("team00.sta"); }
  std::string team_bytes() const { return read_file(team_file()); }
  std::vector<Record> stored() const { return league_files::read_team_file(team_file()); }

  static ::testing::AssertionResult update_menu_back(PtySession& session) {
    if (session.wait_for([&] {
          return session.text_at(24, 8, 31) == "|        Update Menu          |" && session.cursor() == std::pair{41, 16};
        }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no Update Menu on\n" << session.screen_text();
  }

  // Main Menu "1", Update Menu `choice`, the date 5/7/93 and TIGERS; returns
  // when the next dialog (old-data question or player prompt) is drawn.
  PtySession start_entry(const std::string& choice) {
    PtySession session = start_dugout(dir_.path());
    session.send("1\r");
    EXPECT_TRUE(update_menu_back(session));
    session.send(choice + "\r");
    EXPECT_TRUE(shows(session, " Enter Date"));
    session.send("5\r7\r93\r");
    EXPECT_TRUE(shows(session, " Enter Team Name"));
    session.send("tigers\r");
    return session;
  }
  // Waits for the player prompt, ready for the name.
  static ::testing::AssertionResult player_prompt(PtySession& session) {
    if (session.wait_for([&] {
          return session.text_at(20, 10, 40) == " Enter Player Name                      " &&
                 session.cursor() == std::pair{40, 10};
        }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no player prompt on\n" << session.screen_text();
  }
  // Waits for the old-data question, ready for the answer.
  static ::testing::AssertionResult old_data_question(PtySession& session) {
    if (session.wait_for([&] {
          return session.text_at(25, 11, 25) == "      Update Y/N ?       " && session.cursor() == std::pair{44, 11};
        }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no old-data question on\n" << session.screen_text();
  }
  // Up to the player prompt, answering the old-data question when `old_data`.
  PtySession up_to_player(const std::string& choice, const char* old_data = nullptr) {
    PtySession session = start_entry(choice);
    if (old_data) {
      EXPECT_TRUE(old_data_question(session));
      session.send(std::string(old_data) + "\r");
    }
    EXPECT_TRUE(player_prompt(session));
    return session;
  }

  // Types the counts one by one, each once the cursor is at its field.
  static void type_counts(PtySession& session, int column, int first_row, std::initializer_list<const char*> counts) {
    int row = first_row;
    for (const char* count : counts) {
      EXPECT_TRUE(cursor_at(session, {column, row}));
      session.send(std::string(count) + "\r");
      ++row;
    }
  }

  ScratchDir dir_;
};

}  // namespace entry_e2e

}  // namespace dugout
