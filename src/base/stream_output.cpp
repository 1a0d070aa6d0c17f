#include "base/stream_output.h"

namespace dugout {

bool write_whole(std::FILE* stream, const std::string& text) {
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream) != text.size()) return false;
  return std::fflush(stream) == 0;
}

}  // namespace dugout
