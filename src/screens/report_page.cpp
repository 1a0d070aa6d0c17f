#include "screens/report_page.h"

#include "console/console.h"
#include "dialogs/idioms.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "reports/report_rows.h"

namespace dugout {

namespace {

constexpr int kRowsPerPage = 16;
constexpr int kFirstRowLine = 5;  // screen row of slot 0
constexpr int kTotalsLine = 21;
constexpr int kLeftColumn = 2;
constexpr int kRightFrame = 80;  // the frame's right side: no text may reach it

// A value far out of range (a damaged file) makes its row wider than the
// page. Written whole it would wrap over the frame and the rows below it,
// and from the last lines scroll the whole page up, title and all; cut at
// the frame, every row keeps its line.
void put(int x, int y, const std::string& text) {
  gotoxy(x, y);
  cputs(text.substr(0, static_cast<std::size_t>(kRightFrame - x)).c_str());
}

// Ends a screen page: the key wait, then the frame the next page (or the
// caller) starts from.
void wait_for_next_page(int& page_count) {
  gotoxy(37, 23);
  cputs("Hit Any Key");
  wait_for_key();
  ++page_count;
  clear_scr();
}

void team_page(const TeamPage& page, const ListLayout& layout, int first, int page_count, ReportTotals& sums) {
  put(kLeftColumn, 2, team_title(layout.list_kind, name_text(context.team_name)));
  put(45, 2, layout.box_score ? date_label(name_text(context.enter_date)) : std::string("Totals"));
  put(kLeftColumn, 4, team_header(layout.list_kind));
  put(71, 2, page_label(page_count));
  for (int j = 0; j < kRowsPerPage; ++j) {
    int r = first + j;
    if (!is_empty_row_name(page.name[r])) {
      ReportRow row = page_row(page, r);
      put(kLeftColumn, kFirstRowLine + j, team_row_text(layout.list_kind, row));
      add_to_totals(layout.list_kind, row, sums);
    }
    // Row 48 is looked at for the last slot but never shown: a team that
    // uses it gets no totals line at all.
    if (is_empty_row_name(page.name[r + 1])) put(kLeftColumn, kTotalsLine, totals_line_text(layout.list_kind, sums));
  }
}

void league_page(const TeamPage& page, const ListLayout& layout, int first, int page_count) {
  put(kLeftColumn, 2, league_title(layout.list_kind));
  put(71, 2, page_label(page_count));
  put(kLeftColumn, 4, league_header(layout.list_kind));
  for (int j = 0; j < kRowsPerPage; ++j) {
    int r = first + j;
    if (!is_empty_row_name(page.name[r])) put(kLeftColumn, kFirstRowLine + j, league_row_text(layout.list_kind, page_row(page, r)));
  }
}

}  // namespace

void list(const ListLayout& layout) {
  ReportTotals sums{};
  int page_count = 1;
  for (int first = 0; first < kPlayerRows; first += kRowsPerPage) {
    clear_scr();
    textattr(kReportAttr);
    if (is_empty_row_name(current_page.name[first])) break;
    if (layout.league)
      league_page(current_page, layout, first, page_count);
    else
      team_page(current_page, layout, first, page_count, sums);
    wait_for_next_page(page_count);
  }
}

}  // namespace dugout
