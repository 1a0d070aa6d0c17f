// The terminal key decoder on arbitrary bytes: every key it gives is one the
// console knows, a pause always closes an open sequence, and how the bytes
// are cut into reads never changes the keys.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"
#include "console/terminal.h"

using namespace dugout;

namespace {

bool is_console_key(int key) {
  bool text = key >= 0x20 && key <= 0xFF && key != 0x7F;
  return text || key == kKeyEnter || key == kKeyBackspace || key == kKeyOther;
}

std::vector<int> decode(bool utf8, std::string_view bytes, std::size_t cut) {
  KeyDecoder decoder(utf8);
  std::vector<int> keys = decoder.feed(bytes.substr(0, cut));
  std::vector<int> rest = decoder.feed(bytes.substr(cut));
  keys.insert(keys.end(), rest.begin(), rest.end());
  rest = decoder.on_timeout();
  keys.insert(keys.end(), rest.begin(), rest.end());
  if (decoder.pending()) std::abort();
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  bool utf8 = (data[0] & 1) != 0;
  std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  std::size_t cut = bytes.empty() ? 0 : data[1] % (bytes.size() + 1);
  std::vector<int> whole = decode(utf8, bytes, bytes.size());
  if (decode(utf8, bytes, cut) != whole) std::abort();
  if (whole.size() > bytes.size()) std::abort();
  for (int key : whole)
    if (!is_console_key(key)) std::abort();
  return 0;
}
