/*
 * Turns gathered reports into complete HTML pages, each built up as one string. The public page
 * builders put together a body from report_sections (notes and tables) and, for leader lists,
 * chart_section, whose SVG takes its bar widths from bar_lengths; page then sets the style and the
 * heading around it. Stored texts go through html_text, which converts and escapes them once.
 * Titles, heads and bodies passed between the functions are HTML already and are inserted
 * unchanged, so escaping them again would show the entities as text.
 */
#include "reports/export_html.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/cp437.h"
#include "base/utf8.h"
#include "reports/leader_order.h"

namespace dugout {

namespace {

constexpr char kReplacement[] = "\uFFFD";

// The class names text, note, scroll, chart and bar are the ones the functions below write into
// the markup. A class renamed in one place only loses its style without any error.
constexpr char kStyle[] =
    "body{font-family:system-ui,-apple-system,'Segoe UI',Roboto,sans-serif;margin:1rem auto;max-width:64rem;"
    "padding:0 .75rem;color:#111;background:#fff;line-height:1.4}"
    "h1{font-size:1.5rem}h2{font-size:1.2rem;margin-top:2rem}"
    "p.note{background:#fff4d6;border-left:4px solid #c80;padding:.4rem .6rem}"
    ".scroll{overflow-x:auto;-webkit-overflow-scrolling:touch}"
    "table{border-collapse:collapse;font-variant-numeric:tabular-nums;font-size:.9rem;margin:.5rem 0}"
    "caption{text-align:left;font-weight:600;padding:.3rem 0}"
    "th,td{padding:.2rem .45rem;border-bottom:1px solid #ccc;text-align:right;white-space:nowrap}"
    "th{background:#eef1f6}.text{text-align:left}tfoot td{font-weight:600;border-top:2px solid #555}"
    "abbr{text-decoration:none}figure{margin:1rem 0}"
    "svg.chart{width:100%;max-width:36rem;height:auto}svg.chart text{font-size:14px;fill:#111}"
    "svg.chart rect.bar{fill:#2b5797}"
    "@media (max-width:36rem){body{margin:.5rem auto}table{font-size:.8rem}}"
    "@media print{body{max-width:none;margin:0}.scroll{overflow:visible}section{break-inside:avoid}"
    "th{background:none}svg.chart rect.bar{fill:#444}}";

void append_number_cell(std::string& out, const ExportColumn& column, std::optional<float> value) {
  const std::string text = column_text(column, value);
  // column_text gives an empty string where there is no figure. The dash keeps such a cell apart
  // from a real 0.
  out += text.empty() ? "&#8212;" : text;
}

std::string number_cell(const ExportColumn& column, std::optional<float> value) {
  std::string out;
  append_number_cell(out, column, value);
  return out;
}

// A table cell of a number, appended without a string of its own.
void append_number_td(std::string& out, const ExportColumn& column, std::optional<float> value) {
  out += "<td>";
  append_number_cell(out, column, value);
  out += "</td>";
}

std::string list_caption(const ExportReport& report, const ExportList& list) {
  const std::string kind = list.list_kind == kPitchingList ? "Pitching" : "Hitting";
  switch (report.kind) {
    case ReportKind::kBox: return html_text(report.team) + " &#8212; " + kind + ", game of " + html_text(report.date);
    case ReportKind::kSeason: return html_text(report.team) + " &#8212; " + kind + ", season totals";
    case ReportKind::kTeamLeaders:
      return html_text(report.team) + " &#8212; " + kind + " leaders by " + html_text(stat_label(report.sort_column));
    case ReportKind::kLeagueLeaders: return "League leaders &#8212; " + kind + " by " + html_text(stat_label(report.sort_column));
  }
  return "";
}

// Heading, body and footer cells have to stay in step: Name, Team in a league list only, Pos, then
// one cell for each column of list_columns.
std::string table(const ExportReport& report, const ExportList& list) {
  const auto& columns = list_columns(list.list_kind);
  std::string out = "<div class=\"scroll\"><table>\n<caption>" + list_caption(report, list) + "</caption>\n<thead><tr>";
  out += "<th class=\"text\" scope=\"col\">Name</th>";
  if (list.league) out += "<th class=\"text\" scope=\"col\">Team</th>";
  out += "<th class=\"text\" scope=\"col\">Pos</th>";
  for (const ExportColumn& column : columns)
    out += std::string("<th scope=\"col\"><abbr title=\"") + column.heading + "\">" + html_text(column.label) +
           "</abbr></th>";
  out += "</tr></thead>\n<tbody>\n";
  for (const ExportRow& row : list.rows) {
    out += "<tr><td class=\"text\">";
    out += html_text(row.name);
    out += "</td>";
    if (list.league) {
      out += "<td class=\"text\">";
      out += html_text(row.team);
      out += "</td>";
    }
    out += "<td class=\"text\">";
    out += html_text(row.position);
    out += "</td>";
    for (const ExportColumn& column : columns) append_number_td(out, column, column_value(column, row));
    out += "</tr>\n";
  }
  out += "</tbody>\n";
  // A league list mixes players of several teams and gets no totals. The totals row therefore
  // never meets a Team column, and a colspan of 2 covers exactly Name and Pos.
  if (!list.league) {
    const ReportTotals sums = list_totals(list);
    out += "<tfoot><tr><td class=\"text\" colspan=\"2\">Totals</td>";
    for (const ExportColumn& column : columns) {
      // A derived column such as SLG has a stat of -1 and no total. Its blank cell keeps the row
      // as wide as the others, where a dash would suggest a total that could not be worked out.
      if (column.stat < 0)
        out += "<td></td>";
      else
        append_number_td(out, column, totals_value(column, sums));
    }
    out += "</tr></tfoot>\n";
  }
  return out + "</table></div>\n";
}

// `title` is written both in the title element and in the h1, so it should be escaped text without
// tags: inside a title element a browser shows a tag as plain characters.
std::string page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         title + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n" + body +
         "</body>\n</html>\n";
}

std::string left_out_note(const ExportReport& report) {
  // Nothing left out gives an empty string, so the caller can append the note without a test.
  if (report.left_out.empty()) return "";
  std::string names;
  for (std::size_t i = 0; i < report.left_out.size(); ++i) names += (i ? ", " : "") + html_text(report.left_out[i]);
  return "<p class=\"note\">" + html_text(report.team) + " has more player names than the 50 rows of a season list; " +
         "left out: " + names + ".</p>\n";
}

std::string report_sections(const ExportReport& report, int heading_level) {
  std::string out;
  // Level 0 means no heading, for a caller that has already written one of its own.
  if (heading_level > 0 && !report.team.empty())
    out += "<h" + std::to_string(heading_level) + ">" + html_text(report.team) + "</h" +
           std::to_string(heading_level) + ">\n";
  out += left_out_note(report);
  for (const ExportList& list : report.lists) out += table(report, list);
  return out;
}

std::string chart_section(const ExportReport& leaders) {
  // stat_export_column indexes its table of kStats entries without a check, so a column outside it
  // has to stop here. A list without rows still passes and gives a chart of height 0.
  if (leaders.lists.empty() || leaders.sort_column < 0 || leaders.sort_column >= kStats) return "";
  const bool lowest = leaders.sort_column == kEra;
  // The words "Top ten" go with the default `bars` of svg_bar_chart; change both together. A
  // shorter list keeps the caption and draws fewer bars.
  return "<figure>\n" + svg_bar_chart(leaders.lists.front(), leaders.sort_column) + "<figcaption>Top ten by " +
         html_text(stat_label(leaders.sort_column)) + (lowest ? " (lowest first)" : "") + "</figcaption>\n</figure>\n";
}

std::string report_title(const ExportReport& report) {
  switch (report.kind) {
    case ReportKind::kBox: return html_text(report.team) + " &#8212; box score of " + html_text(report.date);
    case ReportKind::kSeason: return html_text(report.team) + " &#8212; season";
    case ReportKind::kTeamLeaders: return html_text(report.team) + " &#8212; team leaders";
    case ReportKind::kLeagueLeaders: return "League leaders";
  }
  return "";
}

}  // namespace

std::string html_page(const std::string& title, const std::string& body) { return page(title, body); }

std::string html_game(const std::string& title, const std::string& head, const std::vector<ExportReport>& boxes) {
  std::string body = head;
  for (const ExportReport& box : boxes) body += "<section>\n" + report_sections(box, 2) + "</section>\n";
  return page(title, body);
}

// The conversion from code page 437 has to come first: html_escape reads UTF-8 and would take most
// stored bytes above 0x7F for broken sequences.
std::string html_text(const std::string& bytes) { return html_escape(display_text(bytes)); }

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) {
          out += c;
          break;
        }
        // A control character (a title's ESC or BEL) or a byte that is no
        // UTF-8 (a folder's name) shows as the replacement character: no
        // page holds a control, and every page is well-formed UTF-8.
        std::size_t length = 1;
        const long code = decode_utf8(text, at, length);
        // Tab and line feed are replaced as well, and so are DEL and the controls from 0x80 to
        // 0x9F. The bytes C2 85 decode to 0x85 and become one U+FFFD, while C3 A9 decode to 0xE9
        // and are copied whole.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0)) out += kReplacement;
        else out.append(text.substr(at, length));
        // The index has now passed the whole sequence, so `continue` skips the single step below,
        // which is for the one-byte cases that leave the switch by `break`.
        at += length;
        continue;
    }
    ++at;
  }
  return out;
}

std::vector<int> bar_lengths(const std::vector<float>& values, bool lowest_first, int full) {
  std::vector<int> lengths(values.size(), 0);
  double best = 0.0, worst = 0.0;
  // The first usable value sets both ends. Starting the comparison from 0.0 instead would give
  // every lowest-first list a best of 0.
  bool any = false;
  for (float value : values) {
    const double v = static_cast<double>(value);
    if (!std::isfinite(v) || v < 0.0) continue;
    best = any ? (lowest_first ? std::min(best, v) : std::max(best, v)) : v;
    worst = any ? (lowest_first ? std::max(worst, v) : std::min(worst, v)) : v;
    any = true;
  }
  // Highest first: each bar its value's share of the best. Lowest first
  // (ERA): a share would draw the best shortest, so the bars fall in a
  // straight line from the best at full length to the last at half.
  const double ceiling = worst + (worst - best);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double v = static_cast<double>(values[i]);
    if (!std::isfinite(v) || v < 0.0) continue;
    double share = 0.0;
    // Highest first with a full length of 400, the values 40 and 10 give 400 and 100. Lowest
    // first, ERAs of 2, 3 and 4 put the ceiling at 6, so the shares are 4/4, 3/4 and 2/4 and the
    // bars 400, 300 and 200. When all values are equal the ceiling is the best itself, and the
    // share is set to 1 to avoid dividing by zero.
    if (!lowest_first) share = best > 0.0 ? v / best : 0.0;
    else share = ceiling > best ? (ceiling - v) / (ceiling - best) : 1.0;
    // A small positive share stays visible: 1 against a best of 1000 is 0.4 of 400, which rounds
    // to 0 and is raised to 1. A share of exactly 0 gets no bar.
    if (share > 0.0) lengths[i] = std::max(1, static_cast<int>(std::lround(share * full)));
  }
  return lengths;
}

std::string svg_bar_chart(const ExportList& list, int column, int bars) {
  // Each row is a label line with the bar under it, the full width of the
  // chart: on a phone the chart shrinks to the screen and the labels stay
  // readable, which they would not beside the bars.
  constexpr int kWidth = 400, kLabelHeight = 17, kBarHeight = 14, kRowHeight = 38;
  const int count = std::min<int>(bars, static_cast<int>(list.rows.size()));
  const ExportColumn& stat_column = stat_export_column(column);
  std::vector<float> values;
  for (int i = 0; i < count; ++i) {
    const auto value = column_value(stat_column, list.rows[i]);
    // A missing value is kept as NaN and not dropped, so that lengths[i] still belongs to row i.
    values.push_back(value ? *value : std::numeric_limits<float>::quiet_NaN());
  }
  // The full length is the viewBox width, so the lengths serve as rect widths without further
  // scaling.
  const std::vector<int> lengths = bar_lengths(values, sorts_lowest_first(column), kWidth);
  const std::string label = html_text(stat_label(column));
  std::string out = "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(kWidth) +
                    " " + std::to_string(count * kRowHeight) + "\" role=\"img\" aria-label=\"Top " +
                    std::to_string(count) + " by " + label + "\">\n";
  for (int i = 0; i < count; ++i) {
    const ExportRow& row = list.rows[i];
    // For i = 1 the row starts at 38: the label's baseline is at 52, the bar runs from 55 to 69,
    // and 7 units stay free before the next row at 76.
    const int y = i * kRowHeight;
    // Only rows of a league list carry a team, so a team's own chart shows the bare name.
    const std::string who = html_text(row.name) + (row.team.empty() ? "" : " (" + html_text(row.team) + ")");
    const std::string value = number_cell(stat_column, column_value(stat_column, row));
    out += "<text x=\"0\" y=\"" + std::to_string(y + kLabelHeight - 3) + "\">" + std::to_string(i + 1) + ". " + who +
           " &#8212; " + value + "</text>";
    // The title inside the rect is what browsers show as a tooltip over the bar.
    out += "<rect class=\"bar\" x=\"0\" y=\"" + std::to_string(y + kLabelHeight) + "\" width=\"" +
           std::to_string(lengths[i]) + "\" height=\"" + std::to_string(kBarHeight) + "\"><title>" + who + ": " + value +
           "</title></rect>\n";
  }
  return out + "</svg>\n";
}

std::string html_report(const ExportReport& report) {
  std::string body;
  // The chart takes the first rows of the list for the best ones, so it is drawn only for the two
  // kinds whose rows come ordered by sort_column.
  if (report.kind == ReportKind::kTeamLeaders || report.kind == ReportKind::kLeagueLeaders) body += chart_section(report);
  body += report_sections(report, 0);
  return page(report_title(report), body);
}

std::string html_league(const ExportReport& leaders, const std::vector<ExportReport>& seasons) {
  // The leaders' heading is written here, so report_sections is asked for none; each season below
  // gets its team's name as an h2.
  std::string body = "<section>\n<h2>League leaders</h2>\n" + chart_section(leaders) + report_sections(leaders, 0) +
                     "</section>\n";
  for (const ExportReport& season : seasons) body += "<section>\n" + report_sections(season, 2) + "</section>\n";
  return page("League statistics", body);
}

}  // namespace dugout
