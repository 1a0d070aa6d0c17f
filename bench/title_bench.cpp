// The title page is drawn and converted before the program's first frame:
// both must stay in the millisecond range.
#include <benchmark/benchmark.h>

#include <memory>

#include "console/console.h"
#include "console/graphics.h"
#include "console/title_page.h"
#include "shell/title_screen.h"

using namespace dugout;

namespace {

// Takes no scripted input and keeps only the address of the last page shown, so that page must
// still be open when a benchmark reads it through shown.
class PageKeeper : public ScriptedTerminal {
 public:
  PageKeeper() : ScriptedTerminal("") {}
  void show_bitmap(const Bitmap& page) override { shown = &page; }
  const Bitmap* shown = nullptr;
};

PageKeeper* install_keeper() {
  auto terminal = std::make_unique<PageKeeper>();
  // The raw pointer is taken before the move, which leaves the unique_ptr null. It does not own
  // the terminal.
  PageKeeper* keeper = terminal.get();
  console_init(std::move(terminal));
  return keeper;
}

void BM_DrawTitlePage(benchmark::State& state) {
  install_keeper();
  for (auto _ : state) {
    draw_title_page();
    // Closing inside the loop starts each pass without an open page, so the measured time covers
    // closing too.
    closegraph();
  }
}
BENCHMARK(BM_DrawTitlePage)->Unit(benchmark::kMicrosecond);

void BM_TitlePageAsBraille(benchmark::State& state) {
  PageKeeper* keeper = install_keeper();
  draw_title_page();
  // Runs ahead of the loop because shown stays null until show_bitmap is called.
  console_show();
  for (auto _ : state) benchmark::DoNotOptimize(braille_rows(*keeper->shown));
  closegraph();
}
BENCHMARK(BM_TitlePageAsBraille)->Unit(benchmark::kMicrosecond);

void BM_PlainTitleRows(benchmark::State& state) {
  install_keeper();
  draw_title_page();
  for (auto _ : state) benchmark::DoNotOptimize(plain_title_rows());
  closegraph();
}
BENCHMARK(BM_PlainTitleRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
