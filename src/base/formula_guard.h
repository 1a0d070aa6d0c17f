// The mark before a text that a spreadsheet would take for a formula
// (one starting with =, +, - or @): an apostrophe, which spreadsheets
// themselves put before a text typed that way. A text that already starts
// with apostrophes before such a character gets one more, so that taking
// the mark off gives back exactly the text that was marked, whatever it
// was: the two functions are inverses.
#pragma once

#include <string>
#include <string_view>

namespace dugout {

// `text` as a spreadsheet must get it.
std::string formula_guarded(std::string_view text);
// A field's text without the mark formula_guarded() puts before it.
std::string_view formula_unguarded(std::string_view field);

}  // namespace dugout
