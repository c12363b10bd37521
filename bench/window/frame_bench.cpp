// One frame of the window program in a hidden window: with 1000 model lines in the console, with no
// model, and with a generated model of 1000 and 3000 elements. Under Mesa's software renderer the
// goal is below 16 ms a frame. Needs a display (run it under Xvfb on a machine without one).
//
// The model cases report per-frame medians (ms) of the whole pass (swap included) and of the render
// engine's frame statistics: events, update, render; list_draws counts the timed frames in which
// the model lists drew. NURVA_BENCH_TESTING set: the window as the tests run it (no multisampled
// smooth lines); NURVA_BENCH_CONSOLE set: the console's last lines after the start-up file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/window/frame_model.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/core/Settings.hpp"

namespace {

// A fresh working directory holding the start-up file; left and removed at the end.
class BenchDir {
 public:
  explicit BenchDir(const std::string& startup) {
    std::string pattern = (std::filesystem::temp_directory_path() / "nurva-frame-XXXXXX").string();
    m_path = mkdtemp(pattern.data());
    std::ofstream(std::filesystem::path(m_path) / "Initaem.dat") << startup;
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_path);
  }
  ~BenchDir() {
    std::filesystem::current_path(m_previous);
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }

 private:
  std::string m_path;
  std::filesystem::path m_previous;
};

std::unique_ptr<aem::NurvaView> StartView() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto view = std::make_unique<aem::NurvaView>();
  aem::view = view.get();
  aem::Settings settings;
  settings.hidden = true;
  settings.testing = std::getenv("NURVA_BENCH_TESTING") != nullptr;
  view->Setup(settings);
  return view;
}

void BM_Frame1000ModelLines(benchmark::State& state) {
  auto view = StartView();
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

double Median(std::vector<double>& v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Frames of the event loop (one pass each) with the generated model (none for 0 elements), after
// the start-up file has run and 20 warm-up frames.
void BM_FrameModel(benchmark::State& state) {
  const int elements = static_cast<int>(state.range(0));
  BenchDir dir(elements > 0 ? bench_support::FrameModelStartup(elements) : std::string("RETU\n"));
  auto view = StartView();
  sre::SDLRenderer& r = view->Renderer();
  r.SetMinimalRendering(false);
  r.runEventLoopPasses(20);
  if (std::getenv("NURVA_BENCH_CONSOLE") != nullptr) {
    const auto& lines = view->Console().Lines();
    for (std::size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) std::fprintf(stderr, "%s\n", lines[i].c_str());
  }
  const std::uint64_t draws = view->Canvas().ModelListDraws();
  std::vector<double> frame, events, update, render;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    r.runEventLoopPasses(1);
    frame.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    const glm::vec3 stats = r.getLastFrameStats();
    events.push_back(stats.x);
    update.push_back(stats.y);
    render.push_back(stats.z);
  }
  state.counters["frame_ms"] = Median(frame);
  state.counters["events_ms"] = Median(events);
  state.counters["update_ms"] = Median(update);
  state.counters["render_ms"] = Median(render);
  state.counters["list_draws"] = static_cast<double>(view->Canvas().ModelListDraws() - draws);
  view.reset();
}
BENCHMARK(BM_FrameModel)->Arg(0)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
