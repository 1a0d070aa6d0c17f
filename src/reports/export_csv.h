// Reports as CSV (RFC 4180): a header row of plain column names, then one
// row per player; fields quoted where they hold a comma, a quote or a line
// break, lines ended by CR LF. Text is UTF-8 (each stored byte by its code
// page 437 glyph). Counts are whole numbers, rates have three places (ERA
// and per-nine figures two), innings are in baseball notation (91.2) with
// their outs in an IPOUTS column beside them; a figure without a divisor (AVE
// and ERA included), or a stored value that is not a finite number, is an
// empty field.
#pragma once

#include <string>
#include <vector>

#include "reports/export_table.h"

namespace dugout {

// A report with one list: Team, (Date,) Name, Position, the list's stat
// columns and worked-out figures. A box score or season list that holds
// both lists: one row per player of the hitting list (every player) with
// every stat column and every figure.
std::string csv_report(const ExportReport& report);

// One CSV field, quoted when it must be: a comma, a quote or a line
// break in it, or a blank at either end.
std::string csv_field(const std::string& text);
// A stored text as a field's content: UTF-8, and a text that a spreadsheet
// would take for a formula (starting with =, +, - or @, after any
// apostrophes) gets a leading apostrophe, so opening the file never runs
// one; dugout-import takes exactly that apostrophe off again.
std::string csv_text(const std::string& bytes);
// One record from its fields, CR LF included.
std::string csv_record(const std::vector<std::string>& fields);

}  // namespace dugout
