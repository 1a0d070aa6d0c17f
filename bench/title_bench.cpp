// The title page is drawn and converted before the program's first frame:
// both must stay in the millisecond range.
#include <benchmark/benchmark.h>

#include <memory>

#include "console/console.h"
#include "console/graphics.h"
#include "console/title_page.h"

namespace {

class PageKeeper : public ScriptedTerminal {
 public:
  PageKeeper() : ScriptedTerminal("") {}
  void show_bitmap(const Bitmap& page) override { shown = &page; }
  const Bitmap* shown = nullptr;
};

PageKeeper* install_keeper() {
  auto terminal = std::make_unique<PageKeeper>();
  PageKeeper* keeper = terminal.get();
  console_init(std::move(terminal));
  return keeper;
}

void draw_title() {
  int driver = 3, mode = 0;
  initgraph(&driver, &mode, "");
  settextjustify(1, 1);
  setusercharsize(1, 1, 1, 1);
  settextstyle(1, 0, 0);
  int width = textwidth("DUGOUT I");
  int height = textheight("DUGOUT I");
  setusercharsize(400, width, 50, height);
  setbkcolor(7);
  setcolor(1);
  setlinestyle(0, 1, 3);
  rectangle(100, 30, 550, 120);
  outtextxy(325, 69, "DUGOUT I");
  setusercharsize(1, 1, 1, 2);
  outtextxy(325, 105, "BASEBALL");
  settextstyle(2, 0, 0);
  setusercharsize(2, 1, 2, 2);
  outtextxy(325, 125, "A STATISTICS KEEPER FOR THE AMATEUR LEAGUE");
  setusercharsize(2, 1, 1, 2);
  outtextxy(325, 175, "HIT ANY KEY");
}

void BM_DrawTitlePage(benchmark::State& state) {
  install_keeper();
  for (auto _ : state) {
    draw_title();
    closegraph();
  }
}
BENCHMARK(BM_DrawTitlePage)->Unit(benchmark::kMicrosecond);

void BM_TitlePageAsBraille(benchmark::State& state) {
  PageKeeper* keeper = install_keeper();
  draw_title();
  console_show();
  for (auto _ : state) benchmark::DoNotOptimize(braille_rows(*keeper->shown));
  closegraph();
}
BENCHMARK(BM_TitlePageAsBraille)->Unit(benchmark::kMicrosecond);

void BM_PlainTitleRows(benchmark::State& state) {
  install_keeper();
  draw_title();
  for (auto _ : state) benchmark::DoNotOptimize(plain_title_rows());
  closegraph();
}
BENCHMARK(BM_PlainTitleRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
