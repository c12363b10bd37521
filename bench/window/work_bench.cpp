// The engine's work typed in the window against the same work in the headless host, over short
// commands (a window, a grid of 60, 100 pathlines around a well, a command file of 200 lines) and
// long ones (solves of 15 x 15 and 36 x 36 head-specified wells, 226 and 1297 equations, and a grid
// of 120 over the larger), and the window's default Solve (the Solve button with the grid and plot
// after a solve on; the host solves and grids alike). The frames are the renderer's own (Mesa's
// software renderer under Xvfb, the window hidden); NURVA_BENCH_FRAME_MS makes each that much
// slower to draw (default 0).
//
// window_s: from the line typed (or the button) to the engine waiting for the next one, "Please
// Wait" gone if it showed (please_wait: 1 when it did; frames: the frames drawn meanwhile); host_s:
// the host's run of the model and the command (host_run_s) less its run of the model alone; each
// the fastest of three runs; ratio: window_s / host_s. NURVA_HEADLESS overrides the host. Each
// window run is a process of its own (a fresh engine, as the program starts), stopped after a
// minute; a run that does not end, or whose work adds an error line (its console then printed),
// fails the case. NURVA_BENCH_LINES prints every run's console.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "gui/core/Settings.hpp"
#include "gui/dialogs/SolveDialog.hpp"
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
  const char* name;
  int wells;           // per side
  const char* before;  // lines after the model in both programs (a solve)
  // Lines typed in the window before the command, untimed (a menu entered: a start-up file leaves
  // the window in the main menu); in the host they follow `before`.
  const char* typedFirst;
  const char* command;  // typed in the window; null: the Solve button
  const char* host;     // the host's lines for the work (null: the command)
};

// The lines of the command file of the CALL case.
std::string CalledLines() {
  std::string s;
  for (int i = 0; i < 199; ++i) s += "WIND -" + std::to_string(900 + i) + " -" + std::to_string(900 + i) + " " +
                                     std::to_string(900 + i) + " " + std::to_string(900 + i) + "\n";
  return s + "RETU\n";
}

constexpr const char* kTraceSetUp = "TRAC\nSET\nBACK ON\nRETU\nCURS OFF\nSTAR\n-950 -950\n";

constexpr WorkCase kCases[] = {
    {"WIND", 15, "", "", "WIND -900 -900 900 900", nullptr},
    {"GRID 60", 15, "SOLV\n", "", "GRID 60", nullptr},
    {"100 pathlines", 15, "SOLV\n", kTraceSetUp, "WGEN 100", nullptr},
    {"CALL of 200 lines", 15, "", "SWIT\n", "CALL lines.cmd", nullptr},
    {"SOLV", 15, "", "", "SOLV", nullptr},
    {"SOLV", 36, "", "", "SOLV", nullptr},
    {"GRID 120", 36, "SOLV\n", "", "GRID 120", nullptr},
    {"Solve button, grid and plot", 15, "", "", nullptr, "SOLV\nGRID 100"},
};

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

// One run of the window: seconds (negative when the work did not end), frames drawn meanwhile,
// whether Please Wait showed, and error lines the work added (a refused command costs nothing).
struct WindowRun {
  double seconds = -1.0;
  long frames = 0;
  bool pleaseWait = false;
  long newErrors = 0;
};

// The command typed (or the Solve button) in a hidden window whose start-up file holds the model;
// every frame takes `slow` longer to draw.
WindowRun WindowSeconds(const WorkCase& c, std::chrono::milliseconds slow) {
  WindowRun result;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto view = std::make_unique<aem::NurvaView>();
  aem::view = view.get();
  aem::Settings settings;
  settings.hidden = true;
  // The Solve button as the window comes: grid and plot after the solve.
  if (c.command != nullptr) {
    settings.autoGridAfterSolve = false;
    settings.autoPlotAfterGrid = false;
  }
  settings.autoToggleResults = false;
  if (!view->Setup(settings)) return result;
  sre::SDLRenderer& r = view->Renderer();
  r.SetMinimalRendering(false);
  if (slow.count() > 0) {
    auto render = r.frameRender;
    r.frameRender = [render, slow] {
      render();
      std::this_thread::sleep_for(slow);
    };
  }
  enum class Stage { kStartUp, kTypingFirst, kTyped, kDone } stage = Stage::kStartUp;
  Clock::time_point typed, done;
  int framesBefore = 0;
  int idleFrames = 0;
  std::size_t errorsBefore = 0;
  auto update = r.frameUpdate;
  r.frameUpdate = [&](float dt) {
    aem::NurvaConsole& console = view->Console();
    if (stage == Stage::kTyped && view->IsProcessPopupShown()) result.pleaseWait = true;
    if (stage == Stage::kStartUp && view->EngineInitialised() && !console.InsideEngine() && *c.typedFirst != '\0') {
      for (const char* line = c.typedFirst; *line != '\0';) {
        const char* end = std::strchr(line, '\n');
        console.InputLine().assign(line, end);
        console.SubmitInput();
        line = end + 1;
      }
      stage = Stage::kTypingFirst;
    } else if (stage == Stage::kTypingFirst && console.InNestedLoop() && !console.PendingLine() &&
               !view->IsProcessDialogShown()) {
      stage = Stage::kStartUp;
    } else if (stage == Stage::kStartUp && view->EngineInitialised() && (!console.InsideEngine() || console.InNestedLoop())) {
      errorsBefore = console.ErrorLines().size();
      typed = Clock::now();
      if (c.command != nullptr) {
        console.InputLine() = c.command;
        console.SubmitInput();
      } else {
        view->GetSolveDialog()->Solve();
      }
      framesBefore = r.getFrameNumber();
      stage = Stage::kTyped;
    } else if (stage == Stage::kTyped && (c.command != nullptr ? console.InNestedLoop() : !console.InsideEngine()) &&
               !view->IsProcessDialogShown() && !view->RunningStoredCommand() && view->StoredCommands().empty()) {
      // The contours of the button's grid come in the frame after it.
      if (c.command == nullptr && ++idleFrames < 2) {
        update(dt);
        return;
      }
      done = Clock::now();
      result.frames = r.getFrameNumber() - framesBefore;
      result.newErrors = static_cast<long>(console.ErrorLines().size()) - static_cast<long>(errorsBefore);
      if (result.newErrors != 0 || std::getenv("NURVA_BENCH_LINES") != nullptr) {
        for (const std::string& line : console.Lines()) std::fprintf(stderr, "window| %s\n", line.c_str());
      }
      stage = Stage::kDone;
      view->SetConfirmExit(false);
      view->RequestExit();
    }
    update(dt);
  };
  r.runEventLoopPasses(100000);
  view.reset();
  if (stage == Stage::kDone) result.seconds = std::chrono::duration<double>(done - typed).count();
  return result;
}

// Seconds a window run may take before it counts as hung.
constexpr int kWindowLimitSeconds = 60;

// A window run in a process of its own (the engine's model and session are the process's, as in
// the program: every run starts from a fresh engine), killed when it outlasts the limit.
WindowRun WindowRunInChild(const WorkCase& c, std::chrono::milliseconds slow) {
  WindowRun result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  const pid_t child = fork();
  if (child == 0) {
    // Ends with the bench (a CI time limit that stops it).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(fds[0]);
    std::freopen("/dev/null", "w", stdout);
    const WindowRun run = WindowSeconds(c, slow);
    const bool written = write(fds[1], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
    _exit(written ? 0 : 1);
  }
  close(fds[1]);
  if (child < 0) {
    close(fds[0]);
    return result;
  }
  pollfd ready{fds[0], POLLIN, 0};
  const int polled = poll(&ready, 1, kWindowLimitSeconds * 1000);
  WindowRun run;
  const bool got = polled == 1 && read(fds[0], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
  close(fds[0]);
  if (!got) {
    std::fprintf(stderr, "work bench: the window's run did not end within %d s; stopped\n", kWindowLimitSeconds);
    kill(child, SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return got ? run : result;
}

void BM_WorkInWindowAgainstHost(benchmark::State& state) {
  const WorkCase& c = kCases[state.range(0)];
  const char* frameMs = std::getenv("NURVA_BENCH_FRAME_MS");
  const std::chrono::milliseconds slow(frameMs != nullptr ? std::atoi(frameMs) : 0);
  // The host runs where no start-up file lies (it would run it too).
  BenchDir dir;
  const std::string model = WellModel(c.wells) + c.before;
  const std::string hostLines = model + c.typedFirst;
  const std::string work = c.host != nullptr ? c.host : c.command;
  dir.Write("host", "model.cmd", hostLines + "STOP\n");
  dir.Write("host", "work.cmd", hostLines + work + "\nSTOP\n");
  dir.Write("host", "lines.cmd", CalledLines());
  // The window's start-up file begins in the SWITCH menu.
  dir.Write("window", "Initaem.dat", "RETU\n" + model);
  dir.Write("window", "lines.cmd", CalledLines());
  double window = -1.0, host = 0.0, hostRun = 0.0;
  long frames = 0;
  bool pleaseWait = false;
  for (auto _ : state) {
    dir.Enter("host");
    const double hostModel = HostSeconds("model.cmd");
    hostRun = HostSeconds("work.cmd");
    dir.Enter("window");
    for (int run = 0; run < kRuns; ++run) {
      const WindowRun one = WindowRunInChild(c, slow);
      if (one.seconds < 0.0 || one.newErrors != 0) {
        window = -1.0;
        break;
      }
      if (window < 0.0 || one.seconds < window) {
        window = one.seconds;
        frames = one.frames;
        pleaseWait = one.pleaseWait;
      }
    }
    if (hostModel < 0.0 || hostRun < 0.0 || window < 0.0) {
      state.SkipWithError("the host or the window did not finish the work, or the window's work said an error");
      return;
    }
    host = std::max(hostRun - hostModel, 1e-3);
    state.SetIterationTime(window);
  }
  state.SetLabel(std::to_string(c.wells * c.wells) + " wells, " + c.name);
  state.counters["window_s"] = window;
  state.counters["host_s"] = host;
  state.counters["host_run_s"] = hostRun;
  state.counters["ratio"] = window / host;
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["please_wait"] = pleaseWait ? 1.0 : 0.0;
  state.counters["frame_ms_added"] = static_cast<double>(slow.count());
}
BENCHMARK(BM_WorkInWindowAgainstHost)
    ->DenseRange(0, static_cast<int>(std::size(kCases)) - 1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
