// A text from outside (a field of an input, a word of the command line) as
// the keyboard would have typed it into a field: UTF-8 (plain ASCII being a
// part of it) turned into the screen's bytes, code page 437, where every
// letter takes one cell.
#pragma once

#include <string>
#include <string_view>

namespace dugout {

// The bytes of `utf8` as typed: printable ASCII as itself, any other
// character as its code page 437 byte (N WITH TILDE becomes 0xA5, shown
// as the screen shows it). False, with `problem` in plain words, for bytes
// that are no UTF-8, for a control character, and for a character the
// code page does not have.
bool typed_text(std::string_view utf8, std::string& bytes, std::string& problem);

// A team's or a player's name as the league stores it: typed_text, then a
// to z upper-cased as the name dialogs upper-case them (every other letter
// stays as it is: n with tilde is not made N WITH TILDE). A name stored so
// is found again by the name typed so, in any case of a to z.
bool typed_name(std::string_view utf8, std::string& bytes, std::string& problem);

}  // namespace dugout
