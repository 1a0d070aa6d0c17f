/*
 * Folds records into a season page and merges team pages into a leaders list, by plain scans over
 * vectors of rows. The name "*" marks a free row throughout: fold fills such rows, pitchers pads
 * with them, and merge skips them and stops counting at them. No state is kept between calls, so a
 * page from fold can go straight into a TeamPage for merge.
 */
#include "support/reference_league.h"

#include <cmath>
#include <utility>

namespace dugout {

namespace reference_league {

namespace lf = league_files;

namespace {

constexpr int kHits = 0, kAtBats = 1, kAverage = 10, kEarnedRuns = 11, kInnings = 12, kEra = 15;
constexpr int kBufferRows = 100, kCarried = 50;

// A page value plus a record's value. Adding a NaN gives the record's NaN,
// quiet, whatever the page held: the bits the season lists show
// (which NaN a sum of two gives is otherwise up to the processor).
float add(float page, float record) {
  // Setting bit 22 makes the NaN quiet and keeps its sign and payload: 0x7F800001 becomes
  // 0x7FC00001.
  if (std::isnan(record)) return lf::float_from_bits(lf::float_bits(record) | 0x00400000u);
  return static_cast<float>(static_cast<double>(page) + static_cast<double>(record));
}

lf::Row empty_row() { return lf::Row{}; }

}  // namespace

Season fold(const std::vector<lf::Record>& records) {
  Season season;
  season.page.assign(lf::kRecordRows, empty_row());
  for (const lf::Record& record : records) {
    for (const lf::Row& in : record.rows) {
      bool acted = false;
      // Rows fill from the top and are never freed, so one scan finds either the name or the first
      // free row. A "*" record row adds into the first free row, which stays free; the next new
      // player overwrites those stats.
      for (lf::Row& out : season.page) {
        if (out.name == in.name) {
          for (int c = 0; c < lf::kStatCount; ++c) out.stats[c] = add(out.stats[c], in.stats[c]);
          // The loop above summed the ratio columns too. A nonzero divisor replaces that sum with
          // the ratio of the totals (3 hits in 8 at-bats give 0.375); a zero divisor leaves the
          // sum.
          if (out.stats[kAtBats] != 0)
            out.stats[kAverage] =
                static_cast<float>(static_cast<double>(out.stats[kHits]) / static_cast<double>(out.stats[kAtBats]));
          if (out.stats[kInnings] != 0)
            out.stats[kEra] = static_cast<float>(static_cast<double>(out.stats[kEarnedRuns]) * 9.0 /
                                                 static_cast<double>(out.stats[kInnings]));
          acted = true;
          break;
        }
        if (out.name == "*") {
          out = lf::player(in.name, in.position);
          out.stats = in.stats;
          acted = true;
          break;
        }
      }
      // On a full page a "*" row finds no place either, but it is no player to report.
      if (acted || in.name == "*") continue;
      bool known = false;
      for (const std::string& name : season.left_out) known = known || name == in.name;
      if (!known) season.left_out.push_back(in.name);
    }
  }
  return season;
}

std::vector<lf::Row> pitchers(const std::vector<lf::Row>& page) {
  std::vector<lf::Row> kept;
  for (const lf::Row& row : page)
    if (row.position == "P" || row.stats[kEarnedRuns] != 0) kept.push_back(row);
  kept.resize(page.size(), empty_row());
  return kept;
}

std::vector<LeaderRow> merge(const std::vector<TeamPage>& teams, bool pitching, int column) {
  std::vector<LeaderRow> buffer(kBufferRows, LeaderRow{empty_row(), ""});
  for (const TeamPage& team : teams) {
    const std::vector<lf::Row> page = pitching ? pitchers(team.page) : team.page;
    // Rows 0 to 49 take this team and rows 50 to 99 hold the carried leaders, so a page may have
    // at most 50 used rows; more would overwrite carried ones.
    int l = 0;
    for (const lf::Row& row : page) {
      if (row.name == "*") continue;
      buffer[l++] = {row, team.team};
    }
    int carried = 0;
    while (carried < kCarried && buffer[kCarried + carried].row.name != "*") ++carried;
    std::vector<LeaderRow> moved(buffer.begin() + kCarried, buffer.begin() + kCarried + carried);
    for (int k = 0; k < carried; ++k) buffer[l + k] = moved[k];
    for (int r = l + carried; r < kBufferRows; ++r) buffer[r] = {empty_row(), ""};
    const int m = l + carried;
    for (int p = 0; p + 1 < m; ++p) {
      int best = p;
      // With 5, 7, 7 the second 7 wins, and the swap sends the 5 to its place. A library sort
      // could order equal rows differently. A NaN held at p stays there, as both comparisons with
      // it are false.
      for (int q = p + 1; q < m; ++q) {
        const float value = buffer[q].row.stats[column], held = buffer[best].row.stats[column];
        if (column == kEra ? value <= held : value >= held) best = q;
      }
      std::swap(buffer[p], buffer[best]);
    }
    for (int r = 0; r < kCarried; ++r) buffer[kCarried + r] = buffer[r];
  }
  // The lower half is already sorted; with no teams it is 50 empty rows.
  buffer.resize(kCarried);
  return buffer;
}

}  // namespace reference_league

}  // namespace dugout
