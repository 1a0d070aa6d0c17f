/*
 * Takes one line of trace text apart, without knowing what any call means. parse_call finds the
 * name, the closing parenthesis and the result, and hands the text between the parentheses to
 * split_args. The arguments stay raw text in the Call, still escaped; a caller decodes just those
 * it needs with string_arg or fd_arg, which both go through unescape. Nothing is kept between
 * calls, so lines may be read in any order.
 */
#include "powercut/strace_calls.h"

#include <cstdlib>

#include "powercut/strace_parser.h"

namespace dugout::powercut {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "\x2f\x74..." with any plain characters between the escapes.
std::string unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs four characters, so one cut off at the end of the text is copied as it
    // stands. "\x2f" gives 2 * 16 + 15 = 47, a slash.
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && hex_digit(text[i + 2]) >= 0 &&
        hex_digit(text[i + 3]) >= 0) {
      out.push_back(static_cast<char>(hex_digit(text[i + 2]) * 16 + hex_digit(text[i + 3])));
      i += 3;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::vector<std::string> split_args(const std::string& text) {
  std::vector<std::string> args;
  // Commas inside brackets or quotes belong to the argument, so a structure or an array stays one
  // piece.
  int depth = 0;
  bool quoted = false;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' && (i == 0 || text[i - 1] != '\\')) quoted = !quoted;
    if (!quoted) {
      if (c == '(' || c == '[' || c == '{' || c == '<') ++depth;
      if (c == ')' || c == ']' || c == '}' || c == '>') --depth;
      if (c == ',' && depth == 0) {
        args.push_back(current);
        current.clear();
        if (i + 1 < text.size() && text[i + 1] == ' ') ++i;
        continue;
      }
    }
    current.push_back(c);
  }
  if (!current.empty()) args.push_back(current);
  return args;
}

}  // namespace

StringArg string_arg(const std::string& arg) {
  if (arg.empty() || arg[0] != '"') throw TraceError("not a string: " + arg);
  const std::size_t end = arg.find('"', 1);
  if (end == std::string::npos) throw TraceError("unterminated string: " + arg.substr(0, 80));
  // Dots after the closing quote are strace's sign that it left bytes out.
  return {unescape(arg.substr(1, end - 1)), arg.compare(end + 1, 3, "...") == 0};
}

FdArg fd_arg(const std::string& arg) {
  FdArg fd;
  const std::size_t open = arg.find('<');
  const std::string number = arg.substr(0, open);
  fd.fd = number == "AT_FDCWD" ? kAtFdcwd : std::strtol(number.c_str(), nullptr, 10);
  if (open != std::string::npos && arg.back() == '>') {
    fd.path = unescape(arg.substr(open + 1, arg.size() - open - 2));
    // The kernel adds this to the path of an open file whose name is gone; without it the path
    // still compares equal to the one it was opened by.
    const std::string deleted = " (deleted)";
    if (fd.path.size() > deleted.size() && fd.path.ends_with(deleted)) fd.path.resize(fd.path.size() - deleted.size());
  }
  return fd;
}

// "name(args) = result". strace pads the end of a call with blanks to line
// up the results ("<... openat resumed>)      = 4<...>"), so any number of
// them may stand before the "="; no string holds one, all being escaped.
bool parse_call(const std::string& line, Call& call) {
  const std::size_t open = line.find('(');
  const std::size_t equals = line.rfind(" = ");
  if (open == std::string::npos || equals == std::string::npos) return false;
  std::size_t close = equals;
  while (close > open && line[close] == ' ') --close;
  if (close <= open || line[close] != ')') return false;
  call.name = line.substr(0, open);
  call.args = split_args(line.substr(open + 1, close - open - 1));
  const std::string result = line.substr(equals + 3);
  // The number ends at the first character that is no digit: "4<...>" gives 4 and "-1 ENOENT"
  // gives -1, while an address such as 0x7f00 gives 0.
  call.result = result.empty() || result[0] == '?' ? -1 : std::strtoll(result.c_str(), nullptr, 10);
  call.text = line;
  return true;
}

}  // namespace dugout::powercut
