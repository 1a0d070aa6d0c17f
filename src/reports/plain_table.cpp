/*
 * Renders the same tables as lined-up text, CSV, JSON or HTML, each function building one string
 * with no state shared between them. A column's number flag steers every format: number cells skip
 * the conversion that text cells, being stored bytes, need from the format's own helper. Cells are
 * matched to columns by index, so no row may hold more cells than its table has columns.
 */
#include "reports/plain_table.h"

#include <algorithm>

#include "base/cp437.h"
#include "reports/export_csv.h"
#include "reports/export_html.h"
#include "reports/export_json.h"

namespace dugout {

namespace {

// Widths in characters: a glyph of the screen is one, however many bytes
// its UTF-8 takes.
std::size_t width(const std::string& text) {
  // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter such as C3 A9 counts once.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

bool is_json_number(const std::string& cell) {
  if (cell.empty()) return false;
  std::size_t i = cell[0] == '-' ? 1 : 0;
  if (i == cell.size()) return false;
  bool digits = false, dot = false;
  // A dot counts only after a digit, and only once: 12, -3 and 0.5 pass, while .5, 1e3 and +4 do
  // not.
  for (; i < cell.size(); ++i) {
    if (cell[i] >= '0' && cell[i] <= '9') digits = true;
    else if (cell[i] == '.' && !dot && digits) dot = true;
    else return false;
  }
  // Turns down a cell that ends in its dot, such as "5.".
  return digits && cell.back() != '.';
}

}  // namespace

std::string plain_text(const std::vector<PlainTable>& tables) {
  std::string out;
  for (const PlainTable& table : tables) {
    if (!out.empty()) out += "\n";
    if (!table.title.empty()) out += display_text(table.title) + "\n\n";
    // Text is converted before it is measured, because the widths count characters of the UTF-8
    // output. The headings go in as the first line, so they widen a column just as a cell does.
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> headings;
    for (const PlainColumn& column : table.columns) headings.push_back(column.heading);
    lines.push_back(headings);
    for (const auto& row : table.rows) {
      std::vector<std::string> shown;
      for (std::size_t i = 0; i < row.size(); ++i)
        shown.push_back(table.columns[i].number ? row[i] : display_text(row[i]));
      lines.push_back(std::move(shown));
    }
    std::vector<std::size_t> widths(table.columns.size(), 0);
    for (const auto& line : lines)
      for (std::size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], width(line[i]));
    for (const auto& line : lines) {
      std::string text;
      for (std::size_t i = 0; i < line.size(); ++i) {
        // Cannot go below zero, as widths[i] is the largest width found in this column.
        const std::string pad(widths[i] - width(line[i]), ' ');
        if (i) text += ' ';
        text += table.columns[i].number ? pad + line[i] : line[i] + pad;
      }
      while (!text.empty() && text.back() == ' ') text.pop_back();
      out += text + "\n";
    }
  }
  return out;
}

std::string plain_csv(const PlainTable& table) {
  std::vector<std::string> headings;
  for (const PlainColumn& column : table.columns) headings.push_back(column.heading);
  std::string out = csv_record(headings);
  for (const auto& row : table.rows) {
    std::vector<std::string> fields;
    // Only text cells go through csv_text; a number is already ASCII and goes to csv_record as it
    // is.
    for (std::size_t i = 0; i < row.size(); ++i) fields.push_back(table.columns[i].number ? row[i] : csv_text(row[i]));
    out += csv_record(fields);
  }
  return out;
}

std::string plain_json(std::string_view report, const std::vector<PlainTable>& tables) {
  std::string out = "{\"report\": " + json_string(std::string(report)) + ", \"tables\": [";
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const PlainTable& table = tables[t];
    // The separator comes before each item but the first, so no comma is left at the end of an
    // array.
    out += t ? ",\n {" : "\n {";
    out += "\"title\": " + json_string(table.title) + ", \"rows\": [";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      out += r ? ",\n  {" : "\n  {";
      for (std::size_t i = 0; i < table.rows[r].size(); ++i) {
        const std::string& cell = table.rows[r][i];
        if (i) out += ", ";
        out += json_string(table.columns[i].heading) + ": ";
        // A number cell is written bare, without quotes, so it has to pass is_json_number first;
        // an empty one, such as the score of a game without a result, becomes null.
        if (!table.columns[i].number) out += json_string(cell);
        else out += is_json_number(cell) ? cell : "null";
      }
      out += "}";
    }
    out += table.rows.empty() ? "]}" : "\n ]}";
  }
  return out + (tables.empty() ? "]}\n" : "\n]}\n");
}

std::string plain_html_tables(const std::vector<PlainTable>& tables) {
  std::string out;
  for (const PlainTable& table : tables) {
    out += "<div class=\"scroll\"><table>\n";
    if (!table.title.empty()) out += "<caption>" + html_text(table.title) + "</caption>\n";
    out += "<thead><tr>";
    for (const PlainColumn& column : table.columns)
      out += std::string("<th") + (column.number ? "" : " class=\"text\"") + " scope=\"col\">" +
             html_escape(column.heading) + "</th>";
    out += "</tr></thead>\n<tbody>\n";
    for (const auto& row : table.rows) {
      out += "<tr>";
      // Stored bytes need html_text, whereas numbers need no more than escaping, like the
      // headings.
      for (std::size_t i = 0; i < row.size(); ++i)
        out += table.columns[i].number ? "<td>" + html_escape(row[i]) + "</td>"
                                       : "<td class=\"text\">" + html_text(row[i]) + "</td>";
      out += "</tr>\n";
    }
    out += "</tbody></table></div>\n";
  }
  return out;
}

}  // namespace dugout
