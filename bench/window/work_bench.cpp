// The engine's work typed in the window against the same work in the headless host: a solve of
// 15 x 15 and of 36 x 36 head-specified wells (226 and 1297 equations) and a grid of the window
// over the 36 x 36 wells. Each frame takes NURVA_BENCH_FRAME_MS (default 40) longer to draw than it
// would, more than the frame time, as a software renderer under load draws; the window is hidden
// (run it under Xvfb on a machine without a display).
//
// window_s: from the line typed to the engine waiting for the next one, "Please Wait" shown and
// gone on the way (frames: the frames drawn meanwhile); host_s: the host's run of the model and the
// command (host_run_s) less its run of the model alone; each the fastest of three runs; ratio:
// window_s / host_s. NURVA_HEADLESS overrides the host.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "gui/core/Settings.hpp"
#include "gui/view/NurvaView.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// N x N head-specified wells 1900 m apart at most, an aquifer, a reference point and the window.
std::string WellModel(int n) {
  std::string s = "AQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nWELL\nHEAD\n";
  char line[96];
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      std::snprintf(line, sizeof line, "%.1f %.1f %g 0.3\n", -950.0 + i * 1900.0 / (n - 1),
                    -950.0 + j * 1900.0 / (n - 1), 30.0 + ((i * 7 + j * 3) % 10) * 0.1);
      s += line;
    }
  }
  return s + "RETU\nREFE\n-5000 0 35\nRETU\nWIND -1000 -1000 1000 1000\n";
}

struct WorkCase {
  int wells;                // per side
  bool solveFirst;          // the model is solved before the command (a grid needs a solution)
  const char* command;
};

constexpr WorkCase kCases[] = {{15, false, "SOLV"}, {36, false, "SOLV"}, {36, true, "GRID 120"}};

// A fresh working directory with a folder for each program; left and removed at the end.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nurva-work-XXXXXX").string();
    m_path = mkdtemp(pattern.data());
    m_previous = std::filesystem::current_path();
  }
  ~BenchDir() {
    std::filesystem::current_path(m_previous);
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  // The file, in a folder of the directory made first.
  void Write(const std::string& folder, const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(m_path / folder);
    std::ofstream(m_path / folder / name) << text;
  }
  // Enters a folder of the directory.
  void Enter(const std::string& folder) const { std::filesystem::current_path(m_path / folder); }

 private:
  std::filesystem::path m_path;
  std::filesystem::path m_previous;
};

std::string HostPath() {
  if (const char* path = std::getenv("NURVA_HEADLESS")) return path;
  return NURVA_HEADLESS_PATH;
}

// Runs of each program for one figure: the fastest counts.
constexpr int kRuns = 3;

// Seconds of the fastest run of the host on the script (its output dropped); negative when the
// host did not run.
double HostSeconds(const std::string& script) {
  double best = -1.0;
  for (int run = 0; run < kRuns; ++run) {
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
      std::freopen("/dev/null", "w", stdout);
      execl(HostPath().c_str(), HostPath().c_str(), script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      return -1.0;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    best = best < 0.0 ? seconds : std::min(best, seconds);
  }
  return best;
}

// Seconds of the command typed in a hidden window whose start-up file holds the model; every frame
// takes `slow` longer to draw. Negative when the command did not end.
double WindowSeconds(const std::string& command, std::chrono::milliseconds slow, long& frames) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto view = std::make_unique<aem::NurvaView>();
  aem::view = view.get();
  aem::Settings settings;
  settings.hidden = true;
  settings.autoGridAfterSolve = false;
  settings.autoPlotAfterGrid = false;
  settings.autoToggleResults = false;
  if (!view->Setup(settings)) return -1.0;
  sre::SDLRenderer& r = view->Renderer();
  r.SetMinimalRendering(false);
  auto render = r.frameRender;
  r.frameRender = [render, slow] {
    render();
    std::this_thread::sleep_for(slow);
  };
  enum class Stage { kStartUp, kTyped, kDone } stage = Stage::kStartUp;
  Clock::time_point typed, done;
  int framesBefore = 0;
  auto update = r.frameUpdate;
  r.frameUpdate = [&](float dt) {
    aem::NurvaConsole& console = view->Console();
    if (stage == Stage::kStartUp && view->EngineInitialised() && !console.InsideEngine()) {
      console.InputLine() = command;
      console.SubmitInput();
      typed = Clock::now();
      framesBefore = r.getFrameNumber();
      stage = Stage::kTyped;
    } else if (stage == Stage::kTyped && console.InNestedLoop() && !view->IsProcessDialogShown()) {
      done = Clock::now();
      frames = r.getFrameNumber() - framesBefore;
      stage = Stage::kDone;
      view->SetConfirmExit(false);
      view->RequestExit();
    }
    update(dt);
  };
  r.runEventLoopPasses(100000);
  view.reset();
  if (stage != Stage::kDone) return -1.0;
  return std::chrono::duration<double>(done - typed).count();
}

void BM_WorkInWindowAgainstHost(benchmark::State& state) {
  const WorkCase& c = kCases[state.range(0)];
  const char* frameMs = std::getenv("NURVA_BENCH_FRAME_MS");
  const std::chrono::milliseconds slow(frameMs != nullptr ? std::atoi(frameMs) : 40);
  // The host runs where no start-up file lies (it would run it too).
  BenchDir dir;
  const std::string model = WellModel(c.wells) + (c.solveFirst ? "SOLV\n" : "");
  dir.Write("host", "model.cmd", model + "STOP\n");
  dir.Write("host", "work.cmd", model + c.command + "\nSTOP\n");
  // The window's start-up file begins in the SWITCH menu.
  dir.Write("window", "Initaem.dat", "RETU\n" + model);
  double window = -1.0, host = 0.0, hostRun = 0.0;
  long frames = 0;
  for (auto _ : state) {
    dir.Enter("host");
    const double hostModel = HostSeconds("model.cmd");
    hostRun = HostSeconds("work.cmd");
    dir.Enter("window");
    for (int run = 0; run < kRuns; ++run) {
      long runFrames = 0;
      const double seconds = WindowSeconds(c.command, slow, runFrames);
      if (seconds < 0.0) {
        window = -1.0;
        break;
      }
      if (window < 0.0 || seconds < window) {
        window = seconds;
        frames = runFrames;
      }
    }
    if (hostModel < 0.0 || hostRun < 0.0 || window < 0.0) {
      state.SkipWithError("the host or the window did not finish the work");
      return;
    }
    host = std::max(hostRun - hostModel, 1e-3);
    state.SetIterationTime(window);
  }
  state.SetLabel(std::to_string(c.wells * c.wells) + " wells, " + c.command);
  state.counters["window_s"] = window;
  state.counters["host_s"] = host;
  state.counters["host_run_s"] = hostRun;
  state.counters["ratio"] = window / host;
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["frame_ms_added"] = static_cast<double>(slow.count());
}
BENCHMARK(BM_WorkInWindowAgainstHost)
    ->DenseRange(0, static_cast<int>(std::size(kCases)) - 1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
