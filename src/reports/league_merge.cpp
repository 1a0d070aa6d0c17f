#include "reports/league_merge.h"

#include <cstring>
#include <memory>
#include <utility>

#include "model/name_field.h"
#include "reports/leader_order.h"
#include "reports/pack_data.h"
#include "reports/report_rows.h"

namespace dugout {

namespace {

void empty_buffer_row(LeagueBuffer& b, int r) {
  std::memset(b.lname[r], 0, kNameSize);
  std::memset(b.lpos[r], 0, kNameSize);
  std::memset(b.team[r], 0, kNameSize);
  name_copy(b.lname[r], kEmptyMark);
  name_copy(b.lpos[r], kEmptyMark);
  for (int c = 0; c < kStats; ++c) b.ldata[c][r] = 0.0f;
}

void move_buffer_row(LeagueBuffer& b, int from, int to) {
  std::memcpy(b.lname[to], b.lname[from], kNameSize);
  std::memcpy(b.lpos[to], b.lpos[from], kNameSize);
  std::memcpy(b.team[to], b.team[from], kNameSize);
  for (int c = 0; c < kStats; ++c) b.ldata[c][to] = b.ldata[c][from];
}

void swap_field(char (&a)[kNameSize], char (&b)[kNameSize]) {
  char temp_name[kNameSize];
  std::memcpy(temp_name, a, kNameSize);
  std::memcpy(a, b, kNameSize);
  std::memcpy(b, temp_name, kNameSize);
}

}  // namespace

void clear_league_buffer(LeagueBuffer& buffer) {
  for (int r = 0; r < kLeagueRows; ++r) empty_buffer_row(buffer, r);
}

void merge_team(LeagueBuffer& b, const TeamPage& page, const char* team, int column) {
  // The page's rows in use lie together from row 0; taking them in order
  // without their gaps gives the same rows for such a page, and can never
  // leave a stale row above the carried list if a page had a hole.
  int l = 0;
  for (int r = 0; r < kRows; ++r) {
    if (is_empty_row_name(page.name[r])) continue;
    std::memcpy(b.lname[l], page.name[r], kNameSize);
    std::memcpy(b.lpos[l], page.position[r], kNameSize);
    std::memset(b.team[l], 0, kNameSize);
    name_copy(b.team[l], name_text(team));
    for (int c = 0; c < kStats; ++c) b.ldata[c][l] = page.data[c][r];
    ++l;
  }

  // l <= 50, so moving the carried rows down never overwrites one not yet moved.
  int c = 0;
  while (c < kCarried && !is_empty_row_name(b.lname[kRows + c])) ++c;
  if (l != kRows)
    for (int k = 0; k < c; ++k) move_buffer_row(b, kRows + k, l + k);
  for (int r = l + c; r < kLeagueRows; ++r) empty_buffer_row(b, r);

  if (column >= 0 && column < kStats) {
    auto value = [&b, column](int r) { return b.ldata[column][r]; };
    auto exchange = [&b](int x, int y) {
      swap_field(b.lname[x], b.lname[y]);
      swap_field(b.lpos[x], b.lpos[y]);
      swap_field(b.team[x], b.team[y]);
      for (int s = 0; s < kStats; ++s) std::swap(b.ldata[s][x], b.ldata[s][y]);
    };
    leader_sort(l + c, column, value, exchange);
  }

  for (int r = 0; r < kCarried; ++r) move_buffer_row(b, r, kRows + r);
}

void copy_leaders_to_page(const LeagueBuffer& b, TeamPage& page) {
  for (int r = 0; r < kRows; ++r) {
    const int from = r;  // rows 0 to 49 keep a copy of the carried list
    std::memcpy(page.name[r], b.lname[from], kNameSize);
    std::memcpy(page.position[r], b.lpos[from], kNameSize);
    std::memcpy(page.lteam[r], b.team[from], kNameSize);
    for (int c = 0; c < kStats; ++c) page.data[c][r] = b.ldata[c][from];
  }
}

void merge_league_leaders(ListKind list_kind, int column, const LeagueSeasons& seasons, TeamPage& page,
                          const std::function<void(int slot)>& narrow) {
  // Heap, not stack: the buffer is some 13 KB.
  auto buffer = std::make_unique<LeagueBuffer>();
  clear_league_buffer(*buffer);
  for (int s = 0; s < seasons.teams; ++s) {
    season_to_page(seasons.season(s), page);
    if (narrow) narrow(s);
    if (list_kind == kPitchingList) pack_data(page);
    merge_team(*buffer, page, context.team_index[s], column);
  }
  copy_leaders_to_page(*buffer, page);
}

}  // namespace dugout
