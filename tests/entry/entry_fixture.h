// A league folder for the entry dialogs: one team, its stored games written
// and read back with the tests' own record layout (date, then 50 rows of
// name, position and 16 little-endian floats), and the dialog run in-process
// on scripted keys.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "model/fatal.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "support/scratch_dir.h"

namespace entry_test {

inline constexpr std::size_t kRecordBytes = 4715;
inline constexpr std::size_t kRowBytes = 94;

struct Row {
  std::string name = "*";
  std::string position = "*";
  std::array<float, 16> stats{};
};

struct Record {
  std::string date;
  std::array<Row, 50> rows{};
};

inline void put_field(std::string& out, const std::string& text) {
  std::string field(15, '\0');
  field.replace(0, text.size(), text);
  out += field;
}

inline std::string encode(const Record& record) {
  std::string out;
  put_field(out, record.date);
  for (const Row& row : record.rows) {
    put_field(out, row.name);
    put_field(out, row.position);
    for (float value : row.stats) {
      std::uint32_t bits;
      std::memcpy(&bits, &value, 4);
      for (int b = 0; b < 4; ++b) out += static_cast<char>((bits >> (8 * b)) & 0xFF);
    }
  }
  return out;
}

inline std::string get_field(const std::string& bytes, std::size_t at) {
  std::string field = bytes.substr(at, 15);
  return field.substr(0, field.find('\0'));
}

inline std::vector<Record> decode(const std::string& bytes) {
  std::vector<Record> records;
  for (std::size_t at = 0; at + kRecordBytes <= bytes.size(); at += kRecordBytes) {
    Record record;
    record.date = get_field(bytes, at);
    for (std::size_t r = 0; r < 50; ++r) {
      const std::size_t row_at = at + 15 + kRowBytes * r;
      Row& row = record.rows[r];
      row.name = get_field(bytes, row_at);
      row.position = get_field(bytes, row_at + 15);
      for (std::size_t c = 0; c < 16; ++c) {
        std::uint32_t bits = 0;
        for (std::size_t b = 0; b < 4; ++b)
          bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[row_at + 30 + 4 * c + b])) << (8 * b);
        std::memcpy(&row.stats[c], &bits, 4);
      }
    }
    records.push_back(record);
  }
  return records;
}

// A stored game of `date` with the given players, the rest empty rows.
inline Record game(const std::string& date, std::vector<Row> players) {
  Record record;
  record.date = date;
  for (std::size_t r = 0; r < players.size(); ++r) record.rows[r] = players[r];
  return record;
}

inline Row player(const std::string& player_name_text, const std::string& pos,
                  std::array<float, 16> stats = {}) {
  return Row{player_name_text, pos, stats};
}

// One team, "TIGERS" in slot 0 with its data file "team00.sta", current with
// the game date 5/7/93 as if the date had just been entered.
class EntryTest : public ::testing::Test {
 protected:
  static constexpr const char* kTeam = "TIGERS";
  static constexpr const char* kDate = "5/7/93";

  void SetUp() override {
    reset_globals();
    std::string index(300, '\0');
    index.replace(0, 6, kTeam);
    write_file(dir_.file("index.sta"), index);
    write_file(dir_.file("tempd.sta"), "");
    store({});
    name_copy(team_index[0], kTeam);
    name_copy(team_name, kTeam);
    name_copy(enter_date, kDate);
    flag_old_known = 1;
  }

  void store(const std::vector<Record>& records) {
    std::string bytes;
    for (const Record& record : records) bytes += encode(record);
    write_file(team_file(), bytes);
  }
  std::string team_file() const { return dir_.file("team00.sta"); }
  std::string team_bytes() const { return read_file(team_file()); }
  std::vector<Record> stored() const { return decode(team_bytes()); }

  // Runs `operation` on the keys; true when it returned, false when it was
  // still waiting for a key once the keys ran out (the screen then shows
  // what it was waiting on).
  template <typename Operation>
  bool run(Operation operation, const std::string& keys) {
    console_init(std::make_unique<ScriptedTerminal>(keys));
    try {
      operation();
      return true;
    } catch (const InputEnded&) {
      return false;
    }
  }

  // Screen text and attribute, 1-based screen coordinates.
  static std::string text(int x, int y, int width) { return console_screen().text(y, x, width); }
  static int attr(int x, int y) { return console_screen().at(x, y).attr; }
  // True when every cell of the span has the attribute.
  static bool all_attr(int x, int y, int width, int a) {
    for (int col = x; col < x + width; ++col)
      if (attr(col, y) != a) return false;
    return true;
  }

  ScratchDir dir_;
};

}  // namespace entry_test
