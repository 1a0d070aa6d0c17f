// The pieces every page of the league's site is made of: the page frame
// with its one shared stylesheet, and tables that a small inline script
// sorts by a click on a column header. Pages are complete without the
// script: it only adds the sort buttons. Nothing here opens a file.
#pragma once

#include <string>
#include <string_view>

#include "reports/export_table.h"

namespace dugout {

inline constexpr char kSiteStylesheet[] = "style.css";
inline constexpr char kSiteHome[] = "index.html";

// The text of the stylesheet, written once beside the pages.
const char* site_stylesheet();

// Where a page stands: in the site, with its navigation (the home page, its
// standings when it has them, the teams, the players, and its team's page
// when given) and the shared stylesheet; or alone, with the stylesheet
// inside it and no links out.
struct PageFrame {
  std::string site_title;  // HTML
  std::string team_file;   // empty: no team link
  std::string team_html;
  bool standings = false;  // the home page opens with the standings: the header links them
  bool alone = false;
};

// A whole page: `title` (already HTML) as its title and heading, the
// navigation, the body, the sort script.
std::string site_page(const PageFrame& frame, std::string_view title, std::string_view body);
// The same in pieces, for a page written as it is made: all before the
// body onto `out`, then all after it.
void site_page_head(std::string& out, const PageFrame& frame, std::string_view title);
void site_page_tail(std::string& out);

// <a href="file">html</a>, or the html alone without a file.
std::string site_link(std::string_view file, std::string_view html);

// A table written straight into a page. The first cell of a row is its
// header (the player's name), kept in view when the table scrolls sideways.
class SiteTable {
 public:
  // `kind`: a class of the table besides "sortable" ("players").
  SiteTable(std::string& out, std::string_view caption_html, std::string_view kind = "");
  // A column header: a short label, its meaning in words, text or number.
  void column(std::string_view label, std::string_view title, bool text = false);
  void column(const ExportColumn& column);
  void row(std::string_view header_html);
  // A row whose header sorts by `key` (a date by its game's place).
  void row(std::string_view header_html, std::size_t key);
  void text(std::string_view html);
  void number(const ExportColumn& column, std::optional<float> value);
  void empty();
  // Starts the footer row (the totals line); the cells follow as for a row.
  void footer(std::string_view header_html);
  void end();

 private:
  void open_row(std::string_view before, std::string_view key, std::string_view header_html);
  void close_row();
  void close_head();
  std::string& out_;
  bool head_open_ = true;
  bool row_open_ = false;
  bool in_footer_ = false;
};

}  // namespace dugout
