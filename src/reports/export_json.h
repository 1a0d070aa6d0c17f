// Reports as one JSON document (RFC 8259): counts as whole numbers, rates to
// three places (ERA and per-nine figures to two), innings as a text in
// baseball notation ("91.2") with the outs beside them as a number
// ("outs_pitched": 275), null where a stored value is NaN or infinite or a
// figure has no divisor, text as UTF-8 (each stored byte by its code page
// 437 glyph).
//
//   {"report": "box" | "season" | "team leaders" | "league leaders",
//    "team": ..., "date": ...,                        (when the report has them)
//    "sorted_by": {"column": N, "label": "Hits"},    (leaders)
//    "left_out": [names],                             (season lists)
//    "lists": [{"list": "hitting" | "pitching", "layout": "team" | "league",
//               "players": [{"name", "position", ("team",) one member per column}],
//               "totals": {...}}]}                    (team layout)
#pragma once

#include <optional>
#include <string>

#include "reports/export_table.h"

namespace dugout {

std::string json_report(const ExportReport& report);

// A stored text as a JSON string, quotes included.
std::string json_string(const std::string& bytes);
// A number, or null.
std::string json_number(std::optional<float> value);
// A column's value as a reader expects it (column_text; innings quoted), or null.
std::string json_figure(const ExportColumn& column, std::optional<float> value);

}  // namespace dugout
