// The console's own costs: drawing the framed screen with a menu box into
// the cell screen, and decoding typed bytes into keys.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "console/console.h"
#include "console/key_decoder.h"
#include "dialogs/idioms.h"

using namespace dugout;

namespace {

void BM_FramedScreenWithMenuBox(benchmark::State& state) {
  console_init(std::make_unique<ScriptedTerminal>(""));
  const std::string line = "|" + std::string(29, ' ') + "|";
  for (auto _ : state) {
    clear_scr();
    textattr(kMenuAttr);
    window(24, 8, 54, 17);
    for (int row = 0; row < 9; ++row) cputs(line.c_str());
    benchmark::DoNotOptimize(console_screen());
  }
}
BENCHMARK(BM_FramedScreenWithMenuBox);

void BM_DecodeTypedBytes(benchmark::State& state) {
  // A mix of what people type: digits, names, accented letters, arrows.
  std::string bytes;
  for (int i = 0; i < 64; ++i) bytes += "1\rTIGERS\r\xc3\xbc\x1b[A\x7f";
  for (auto _ : state) {
    KeyDecoder decoder(true);
    benchmark::DoNotOptimize(decoder.feed(bytes));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeTypedBytes);

}  // namespace

BENCHMARK_MAIN();
