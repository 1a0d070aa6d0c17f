// Numbers as the exporters write them: the shortest text that reads back
// as the same single-precision value, so a spreadsheet or a JSON parser gets
// exactly what the file holds ("12", "0.28125", "3.5").
#pragma once

#include <string>

namespace dugout {

// "" for NaN and infinities: the callers decide what stands for no number.
std::string number_text(float value);

}  // namespace dugout
