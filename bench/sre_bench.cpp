// Frame loop speed under the software renderer: an empty loop, and a loop drawing 10,000 line
// segments (drawn from a kept buffer, or uploaded again every frame as the canvas does).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <imgui.h>

#include "ImGuiPlatform.hpp"
#include "LineBatch.hpp"
#include "sre/SDLRenderer.hpp"

namespace {

// Hidden window; null (and the benchmark skipped) where no display is available.
std::unique_ptr<sre::SDLRenderer> makeWindow() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
  SDL_Quit();
  auto r = std::make_unique<sre::SDLRenderer>();
  r->init().withSdlWindowFlags(0x200A).build();
  ImGui::GetIO().IniFilename = nullptr;
  return r;
}

void BM_EmptyLoop(benchmark::State& state) {
  auto r = makeWindow();
  if (!r) {
    state.SkipWithError("no display");
    return;
  }
  r->frameRender = [] {
    sre::detail::imguiBeginFrame();
    sre::detail::imguiEndFrame();
  };
  for (auto _ : state) r->runEventLoopPasses(1);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TenThousandLines(benchmark::State& state) {
  auto r = makeWindow();
  if (!r) {
    state.SkipWithError("no display");
    return;
  }
  const bool uploadEachFrame = state.range(0) != 0;
  std::vector<glm::vec3> ends;
  ends.reserve(20000);
  for (int i = 0; i < 10000; ++i) {
    const float a = static_cast<float>(i) * 0.00062831853f;
    ends.push_back({0.1f * std::cos(a), 0.1f * std::sin(a), 0});
    ends.push_back({0.9f * std::cos(a * 3), 0.9f * std::sin(a * 3), 0});
  }
  sre::detail::LineBatch lines;
  lines.setLines(ends);
  r->frameRender = [&] {
    if (uploadEachFrame) lines.setLines(ends);
    lines.draw(glm::mat4(1.0f), {0.2f, 0.6f, 1.0f, 1.0f});
    sre::detail::imguiBeginFrame();
    sre::detail::imguiEndFrame();
  };
  for (auto _ : state) r->runEventLoopPasses(1);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenThousandLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
