// Reports as one self-contained web page: no scripts, no external style
// sheets, fonts or images, so it can be mailed or posted as one file. The
// tables scroll sideways on a narrow phone screen instead of shrinking the
// text, and print on paper without the scroll boxes. Text is UTF-8 (each
// stored byte by its code page 437 glyph), escaped for HTML.
#pragma once

#include <string>
#include <vector>

#include "reports/export_table.h"

namespace dugout {

// Bar lengths of 0 to `full` for a sorted top list, the best the longest:
// highest first, each value's share of the best; lowest first, falling in a
// straight line from the best (full) to the last (half). A value that is no
// finite number or below 0 gets no length.
std::vector<int> bar_lengths(const std::vector<float>& values, bool lowest_first, int full);

// The top `bars` rows of a sorted list as an inline SVG bar chart of
// `column`, one <rect class="bar"> per row in list order, lengths by
// bar_lengths. A value without a figure (no number, AVE without at bats,
// ERA without innings) gets a bar of no length, but its place and label stay.
std::string svg_bar_chart(const ExportList& list, int column, int bars = 10);

// A page of one report: its lists as tables, and for a leader list the
// chart of its top ten in the sorted stat above the table.
std::string html_report(const ExportReport& report);

// The league's page: the chart of the league's top ten in the leaders'
// stat, the league leaders, then the season lists of every team.
std::string html_league(const ExportReport& leaders, const std::vector<ExportReport>& seasons);

// A whole page of the body (HTML) under `title` (HTML), with the style
// of every report page.
std::string html_page(const std::string& title, const std::string& body);
// A page of one game's box scores under `title` (HTML), each team's lists
// in a section under its name.
std::string html_game(const std::string& title, const std::string& head, const std::vector<ExportReport>& boxes);
// A stored text as HTML text.
std::string html_text(const std::string& bytes);
// UTF-8 text (a title given on the command line) as HTML text; a control
// character or a byte that is no UTF-8 becomes U+FFFD.
std::string html_escape(std::string_view text);

}  // namespace dugout
