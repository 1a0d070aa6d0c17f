// Tables of the league's games (standings, results, the schedule) in every
// format: a heading per column, each cell a stored text or a number as
// plain text. Text, CSV, JSON and a web page all show the same cells.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dugout {

struct PlainColumn {
  std::string heading;  // also the JSON member name
  bool number = false;  // right-aligned; in JSON a number, null where the cell is none
};

struct PlainTable {
  std::string title;  // stored bytes (a group's name); empty: none
  std::vector<PlainColumn> columns;
  std::vector<std::vector<std::string>> rows;  // text cells as stored bytes, numbers as ASCII
};

// Each table's title line, then its columns lined up, tables apart by a blank line.
std::string plain_text(const std::vector<PlainTable>& tables);
// One table as CSV (its title is not written; a report of several gives each row its table in a column).
std::string plain_csv(const PlainTable& table);
// {"report": REPORT, "tables": [{"title": ..., "rows": [{HEADING: cell, ...}]}]}
std::string plain_json(std::string_view report, const std::vector<PlainTable>& tables);
// The tables as the body of a page (a caption each).
std::string plain_html_tables(const std::vector<PlainTable>& tables);

}  // namespace dugout
