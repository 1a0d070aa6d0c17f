/*
 * Builds pages by appending to a string the caller owns: site_page_head, then the body, then
 * site_page_tail, with SiteTable writing tables in between. SiteTable keeps no cells, just three
 * flags that say which tags are still open, and the next call closes them. Titles, links and cells
 * go out as given, so callers pass finished HTML. The style sheet and the sort script depend on
 * the class names and attributes written here.
 */
#include "reports/site_html.h"


#include "reports/export_html.h"

namespace dugout {

namespace {

// One sheet for every page. The name column stays in view while a wide
// table scrolls sideways on a phone; print drops the navigation, the sort
// marks and the scroll boxes.
constexpr char kStyle[] =
    "body{font-family:system-ui,-apple-system,'Segoe UI',Roboto,sans-serif;margin:0 auto;max-width:72rem;"
    "padding:0 .75rem 2rem;color:#111;background:#fff;line-height:1.4}\n"
    "header.site{border-bottom:2px solid #2b5797;padding:.4rem 0;margin-bottom:.5rem}\n"
    "header.site a{margin-right:1rem}\n"
    "a{color:#1a4d8f}\n"
    "h1{font-size:1.6rem;margin:.6rem 0}h2{font-size:1.25rem;margin-top:2rem}h3{font-size:1.05rem;margin:.4rem 0}\n"
    "p.lead{margin:.2rem 0 1rem}\n"
    ".boards{display:grid;grid-template-columns:repeat(auto-fill,minmax(19rem,1fr));gap:1rem 2rem}\n"
    ".rule{font-size:.85rem;color:#444;margin:.2rem 0}\n"
    "p.note{background:#fff4d6;border-left:4px solid #c80;padding:.4rem .6rem}\n"
    ".scroll{overflow-x:auto;-webkit-overflow-scrolling:touch;max-width:100%}\n"
    "table{border-collapse:separate;border-spacing:0;font-variant-numeric:tabular-nums;font-size:.9rem;margin:.5rem 0}\n"
    "caption{text-align:left;font-weight:600;padding:.3rem 0}\n"
    "th,td{padding:.2rem .45rem;border-bottom:1px solid #ccc;text-align:right;white-space:nowrap}\n"
    "thead th{background:#eef1f6}\n"
    ".text,tbody th,tfoot th{text-align:left}\n"
    "tbody th{font-weight:normal}\n"
    "tr>:first-child{position:sticky;left:0;background:#fff;box-shadow:inset -1px 0 0 #ccc}\n"
    "thead tr>:first-child{background:#eef1f6}\n"
    "tfoot th,tfoot td{font-weight:600;border-top:2px solid #555}\n"
    "button.sort{font:inherit;font-weight:600;background:none;border:0;padding:0;cursor:pointer;color:inherit}\n"
    "th[aria-sort=ascending] button.sort::after{content:' \\25B2'}\n"
    "th[aria-sort=descending] button.sort::after{content:' \\25BC'}\n"
    "table.board{width:100%}table.board td.bar{position:relative;width:50%;min-width:6rem}\n"
    "td.bar span.bar{position:absolute;left:0;top:.2rem;bottom:.2rem;background:#c9d6ea;"
    "print-color-adjust:exact;-webkit-print-color-adjust:exact}\n"
    "td.bar span.figure{position:relative}\n"
    "ul.teams{columns:14rem}ul.names{columns:14rem;padding-left:1.2rem}\n"
    "nav.letters a{display:inline-block;min-width:1.6rem;padding:.2rem 0;text-align:center}\n"
    "p.find input{font:inherit;margin-left:.4rem}\n"
    "@media (max-width:36rem){table{font-size:.8rem}h1{font-size:1.3rem}}\n"
    // Paper: A4, smaller type, a heading kept with what follows it and a
    // table's header repeated on each page it runs over, a row never cut;
    // a long table runs on rather than leave a page with its heading alone.
    "@page{size:A4;margin:12mm}\n"
    "@media print{header.site,p.find{display:none}body{max-width:none;padding:0;font-size:9pt;line-height:1.25}"
    ".scroll{overflow:visible}table{font-size:8pt;margin:.2rem 0}th,td{padding:.05rem .3rem}"
    "h1{font-size:14pt;margin:0 0 .2rem}h2{font-size:11pt;margin:.6rem 0 .2rem}h3{font-size:10pt}"
    "h1,h2,h3,caption,p.rule{break-after:avoid}thead{display:table-header-group}tr,.board{break-inside:avoid}"
    ".boards{grid-template-columns:1fr 1fr;gap:.2rem 1rem}ul.teams,ul.names{columns:3}"
    "tr>:first-child{position:static;box-shadow:none}th[aria-sort] button.sort::after{content:none}"
    "a{color:inherit;text-decoration:none}}\n";

// Sorting by a header click: numbers from the highest (text columns from A),
// a second click turns the order; rows without a figure stay last.
constexpr char kSortScript[] =
    "<script>\n"
    "document.querySelectorAll('table.sortable').forEach(function(t){\n"
    " var heads=t.tHead.rows[0].cells;\n"
    " Array.prototype.forEach.call(heads,function(th,i){\n"
    "  var b=document.createElement('button');b.type='button';b.className='sort';\n"
    "  while(th.firstChild)b.appendChild(th.firstChild);th.appendChild(b);\n"
    "  b.addEventListener('click',function(){\n"
    "   var text=th.classList.contains('text'),now=th.getAttribute('aria-sort');\n"
    "   var down=now?now==='ascending':!text;\n"
    "   Array.prototype.forEach.call(heads,function(o){o.removeAttribute('aria-sort')});\n"
    "   th.setAttribute('aria-sort',down?'descending':'ascending');\n"
    "   function key(r){var c=r.cells[i],k=c.getAttribute('data-v');if(k!==null)return +k;\n"
    "    var s=c.textContent.trim();if(text)return s;var n=parseFloat(s);return isNaN(n)?null:n}\n"
    "   var body=t.tBodies[0],rows=Array.prototype.slice.call(body.rows);\n"
    "   rows.sort(function(a,b){var x=key(a),y=key(b);if(x===null||y===null)return (x===null)-(y===null);\n"
    "    var o=x<y?-1:x>y?1:0;return down?-o:o});\n"
    "   rows.forEach(function(r){body.appendChild(r)});\n"
    "  });\n"
    " });\n"
    "});\n"
    "</script>\n";

}  // namespace

const char* site_stylesheet() { return kStyle; }

// An empty file name is a normal case: callers pass it for a team, game or player without a page.
// The name goes into a quoted attribute unescaped.
std::string site_link(std::string_view file, std::string_view html) {
  if (file.empty()) return std::string(html);
  std::string out = "<a href=\"";
  out.append(file);
  out += "\">";
  out.append(html);
  out += "</a>";
  return out;
}

void site_page_head(std::string& out, const PageFrame& frame, std::string_view title) {
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  out.append(title);
  // The home page passes the site title as its own title, and this check keeps it from showing
  // twice. A page alone has no site title and gets no suffix either.
  if (!frame.site_title.empty() && title != frame.site_title) {
    out += " &#8212; ";
    out += frame.site_title;
  }
  out += "</title>\n";
  if (frame.alone) {
    out += "<style>\n";
    out += kStyle;
    out += "</style>\n</head>\n<body>\n";
  } else {
    out += "<link rel=\"stylesheet\" href=\"";
    out += kSiteStylesheet;
    out += "\">\n</head>\n<body>\n<header class=\"site\"><nav aria-label=\"Site\">";
    out += site_link(kSiteHome, frame.site_title);
    // The parts after # are ids set in the home page's sections, so a renamed id has to be changed
    // here too.
    if (frame.standings) out += site_link("index.html#standings", "Standings");
    out += site_link("index.html#teams", "Teams");
    out += site_link("players.html", "Players");
    if (!frame.team_file.empty()) out += site_link(frame.team_file, frame.team_html);
    out += "</nav></header>\n";
  }
  out += "<main>\n<h1>";
  out.append(title);
  out += "</h1>\n";
}

void site_page_tail(std::string& out) {
  out += "</main>\n";
  // The script runs as soon as the browser reaches it and finds the tables already parsed, so it
  // has to come after the body.
  out += kSortScript;
  out += "</body>\n</html>\n";
}

std::string site_page(const PageFrame& frame, std::string_view title, std::string_view body) {
  std::string out;
  // A guess at the size of the frame, not a limit: a page with the style sheet inside it needs
  // more, and the string grows.
  out.reserve(body.size() + 2048);
  site_page_head(out, frame, title);
  out.append(body);
  site_page_tail(out);
  return out;
}

SiteTable::SiteTable(std::string& out, std::string_view caption_html, std::string_view kind) : out_(out) {
  out_ += "<div class=\"scroll\"><table class=\"sortable";
  if (!kind.empty()) {
    out_ += ' ';
    out_.append(kind);
  }
  out_ += "\">\n<caption>";
  out_.append(caption_html);
  out_ += "</caption>\n<thead><tr>";
}

// Call it before the first row, while the header row is open. The class "text" also steers the
// script: such a column sorts as strings, from A on the first click, while others are read as
// numbers, highest first.
void SiteTable::column(std::string_view label, std::string_view title, bool text) {
  out_ += text ? "<th scope=\"col\" class=\"text\">" : "<th scope=\"col\">";
  if (title.empty()) {
    out_.append(label);
  } else {
    out_ += "<abbr title=\"";
    out_.append(title);
    out_ += "\">";
    out_.append(label);
    out_ += "</abbr>";
  }
  out_ += "</th>";
}

void SiteTable::column(const ExportColumn& column) { this->column(html_text(column.label), column.heading); }

// The header stays open until the first row, the footer or end(), since the number of columns is
// not known before. Later calls do nothing, so it can be called ahead of each row.
void SiteTable::close_head() {
  if (!head_open_) return;
  out_ += "</tr></thead>\n<tbody>\n";
  head_open_ = false;
}

// A row is closed late so that callers can go on adding cells, through the class or straight to
// the string.
void SiteTable::close_row() {
  if (row_open_) out_ += "</tr>\n";
  row_open_ = false;
}

void SiteTable::open_row(std::string_view before, std::string_view key, std::string_view header_html) {
  // Both closings come before `before`, because the footer passes tags there that must follow the
  // last body row.
  close_head();
  close_row();
  out_.append(before);
  out_ += "<tr><th scope=\"row\"";
  // The script prefers data-v to the cell's text and reads it as a number, even in a text column.
  // Keys 3 and 12 thus sort as 3, 12, where text would put 12 first.
  if (!key.empty()) {
    out_ += " data-v=\"";
    out_.append(key);
    out_ += '"';
  }
  out_ += '>';
  out_.append(header_html);
  out_ += "</th>";
  row_open_ = true;
}

void SiteTable::row(std::string_view header_html) { open_row("", "", header_html); }

void SiteTable::row(std::string_view header_html, std::size_t key) {
  // The temporary string lives until open_row returns, so the view of it stays valid.
  open_row("", std::to_string(key), header_html);
}

void SiteTable::text(std::string_view html) {
  out_ += "<td class=\"text\">";
  out_.append(html);
  out_ += "</td>";
}

void SiteTable::number(const ExportColumn& column, std::optional<float> value) {
  out_ += "<td>";
  // A missing value shows as a dash, which the script cannot read as a number, so such rows stay
  // last in both directions.
  if (!append_column_text(out_, column, value)) out_ += "&#8212;";
  out_ += "</td>";
}

void SiteTable::empty() { out_ += "<td></td>"; }

void SiteTable::footer(std::string_view header_html) {
  // Moving to tfoot keeps the totals in place when the script reorders the first tbody. It has to
  // be the last row: one added later would land in the footer too.
  open_row("</tbody>\n<tfoot>", "", header_html);
  in_footer_ = true;
}

// There is no destructor to do this, so a table left without end() leaves its tags open in the
// page. For a table without rows, close_head still opens the tbody that is closed here.
void SiteTable::end() {
  close_head();
  close_row();
  out_ += in_footer_ ? "</tfoot>\n" : "</tbody>\n";
  out_ += "</table></div>\n";
}

}  // namespace dugout
