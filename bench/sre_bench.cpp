// Frame loop speed under the software renderer: an empty loop; a line container of 100,000 segments
// refilled and drawn every frame, as the canvas does; a mesh of one million triangles built and drawn.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <imgui.h>

#include "sre/LineContainer.hpp"
#include "sre/Material.hpp"
#include "sre/Mesh.hpp"
#include "sre/RenderPass.hpp"
#include "sre/SDLRenderer.hpp"
#include "sre/Shader.hpp"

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
  r->frameRender = [] { sre::RenderPass::create().build().finish(); };
  r->runEventLoopPasses(1);  // warm-up: shaders compiled and first buffers made outside the timing
  for (auto _ : state) r->runEventLoopPasses(1);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100,000 segments in four colours: cleared, refilled and drawn every frame.
void BM_LineContainer100k(benchmark::State& state) {
  auto r = makeWindow();
  if (!r) {
    state.SkipWithError("no display");
    return;
  }
  const sre::Color colors[4] = {sre::Color(1, 0, 0, 1), sre::Color(0, 1, 0, 1), sre::Color(0, 0, 1, 1),
                                sre::Color(1, 1, 1, 1)};
  const float width = 1;
  const sre::MeshTopology lines = sre::MeshTopology::Lines;
  sre::LineContainer container;
  std::vector<glm::vec3> segment(2);
  r->frameRender = [&] {
    container.clear();
    for (int i = 0; i < 100000; ++i) {
      const float a = static_cast<float>(i) * 0.000062831853f;
      segment[0] = {0.1f * std::cos(a), 0.1f * std::sin(a), 0};
      segment[1] = {0.9f * std::cos(a * 3), 0.9f * std::sin(a * 3), 0};
      container.add(segment, colors[i % 4], width, lines);
    }
    sre::RenderPass pass = sre::RenderPass::create().withName("Frame").build();
    container.draw(pass);
    pass.finish();
  };
  r->runEventLoopPasses(1);  // warm-up: shaders compiled and first buffers made outside the timing
  for (auto _ : state) r->runEventLoopPasses(1);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LineContainer100k)->Unit(benchmark::kMillisecond)->UseRealTime();

// One million small triangles: the mesh is built (or only drawn, arg 0) every frame.
void BM_MillionTriangles(benchmark::State& state) {
  auto r = makeWindow();
  if (!r) {
    state.SkipWithError("no display");
    return;
  }
  const bool buildEachFrame = state.range(0) != 0;
  std::vector<glm::vec3> positions;
  positions.reserve(3000000);
  for (int i = 0; i < 1000000; ++i) {
    const float x = -1.0f + 2.0f * static_cast<float>(i % 1000) / 1000.0f;
    const float y = -1.0f + 2.0f * static_cast<float>(i / 1000) / 1000.0f;
    positions.push_back({x, y, 0});
    positions.push_back({x + 0.002f, y, 0});
    positions.push_back({x, y + 0.002f, 0});
  }
  auto material = sre::Shader::getUnlit()->createMaterial();
  material->setColor(sre::Color(0.2f, 0.6f, 1.0f, 1.0f));
  std::shared_ptr<sre::Mesh> mesh = sre::Mesh::create().withPositions(positions).withMaterial(material).build();
  r->frameRender = [&] {
    if (buildEachFrame) mesh = sre::Mesh::create().withPositions(positions).withMaterial(material).build();
    sre::RenderPass pass = sre::RenderPass::create().withName("Frame").build();
    mesh->draw(pass);
    pass.finish();
  };
  r->runEventLoopPasses(1);  // warm-up: shaders compiled and first buffers made outside the timing
  for (auto _ : state) r->runEventLoopPasses(1);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MillionTriangles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
