/*
 * Builds the bytes of an index and three team files in memory, then writes each file whole. Text
 * fields and floats are appended to one string, so the order of the calls is the file layout. A
 * record is a date and 50 rows of name, position and 16 floats: 15 + 50 * (15 + 15 + 64) = 4715
 * bytes.
 */
#include "league_preset.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace dugout {

namespace {

constexpr std::size_t kField = 15;
constexpr int kRows = 50;
constexpr int kStats = 16;

struct Player {
  const char* name;
  const char* position;
  std::vector<float> stats;
};

// Replaces as many bytes as it copies, so the field stays 15 long; text is cut at 14 to keep a
// final NUL.
void put_field(std::string& out, const std::string& text) {
  std::string field(kField, '\0');
  field.replace(0, std::min(text.size(), kField - 1), text, 0, kField - 1);
  out += field;
}

// Shifting fixes the order at low byte first on any host: 1.0f (0x3F800000) becomes 00 00 80 3F.
void put_float(std::string& out, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

std::string record(const std::string& date, const std::vector<Player>& players) {
  std::string out;
  put_field(out, date);
  for (int r = 0; r < kRows; ++r) {
    // Rows past the last player are still written, as "*" and zeros, because records have a fixed
    // size.
    const Player* p = r < static_cast<int>(players.size()) ? &players[static_cast<std::size_t>(r)] : nullptr;
    put_field(out, p ? p->name : "*");
    put_field(out, p ? p->position : "*");
    for (int c = 0; c < kStats; ++c)
      put_float(out, p && c < static_cast<int>(p->stats.size()) ? p->stats[static_cast<std::size_t>(c)] : 0.0f);
  }
  return out;
}

void write(const char* file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream failed, so this check catches it too.
  if (!out) std::abort();
}

}  // namespace

void write_preset_league() {
  std::string index;
  for (const char* team : kPresetTeams) put_field(index, team);
  // Three names fill 45 bytes; the other 17 slots become NULs, 300 bytes in all.
  index.resize(20 * kField, '\0');
  write("index.sta", index);
  const float nan = std::nanf("");
  const std::vector<Player> cubs = {{"GRACE", "1B", {3, 5, 2, 1, 0, 1, 1, 0, 1, 0, 0.6f}},
                                    {"MADDUX", "P", {0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 7, 5, 1, 2.57f}},
                                    {"\x1b[2J", "SS", {1, 4, nan}}};
  const std::vector<Player> reds = {{"LARKIN", "SS", {2, 4, 1, 1, 0, 0, 0, 0, 1, 0, 0.5f}},
                                    {"RIJO", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 9, 8, 2, 1.0f}}};
  const std::vector<Player> mets = {{"BONILLA", "RF", {1, 3, 0, 0, 1, 1, 0, 0, 0, 0, 0.333f}}};
  write("team00.sta", record("5/7/93", cubs) + record("5/8/93", cubs));
  write("team01.sta", record("5/7/93", reds) + record("5/9/93", reds));
  write("team02.sta", record("5/7/93", mets) + record("5/8/93", mets));
  write("tempd.sta", "");
}

}  // namespace dugout
