// One frame of the window program (frame update and frame render, swap included) with 1000 model
// lines in the console, in a hidden window. Under Mesa's software renderer the goal is below 16 ms.
// Needs a display (run it under Xvfb on a machine without one).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "gui/view/NurvaView.hpp"
#include "gui/core/Settings.hpp"

namespace {

void BM_Frame1000ModelLines(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto view = std::make_unique<aem::NurvaView>();
  aem::view = view.get();
  aem::Settings settings;
  settings.hidden = true;
  view->Setup(settings);
  sre::SDLRenderer& r = view->Renderer();
  r.runEventLoopPasses(3);
  for (int i = 0; i < 1000; ++i) {
    view->Console().AddLine(std::to_string(i) + " " + std::to_string(2 * i) + " 400 0.3 [well" + std::to_string(i) + "]");
  }
  r.SetMinimalRendering(false);
  for (auto _ : state) r.drawFrame();
  view.reset();
}
BENCHMARK(BM_Frame1000ModelLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
