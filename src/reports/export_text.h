// Reports as plain text: the title, header, rows and totals line of each
// list, each made by the same formatter as the screen's report page, one
// list after the other instead of in pages of 16.
#pragma once

#include <string>
#include <string_view>

#include "base/cp437.h"  // display_text, which every exporter uses
#include "reports/export_table.h"

namespace dugout {

// The lines of one list: title line (the title, and at the screen's
// column 45 the date of a box score or "Totals"; a leader list then names
// its stat and who qualifies), a blank line, the column
// header, every row and, in the team layout, the totals line.
std::string text_list(const ExportReport& report, const ExportList& list);

// Every list of the report, separated by blank lines.
std::string text_report(const ExportReport& report);

}  // namespace dugout
