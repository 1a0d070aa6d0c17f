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

// A team's or a player's name as the tools store and look it up:
// typed_text, then every letter upper-cased as the screen shows it, a to z
// as the name dialogs upper-case them and a letter past ASCII as its code
// page 437 capital where the page has one (n with tilde as N WITH TILDE),
// so that Muñoz, MUÑOZ and MUñOZ are one name. (The dialogs themselves
// upper-case a to z alone.)
bool typed_name(std::string_view utf8, std::string& bytes, std::string& problem);

}  // namespace dugout
