// Commands timed as a user meets them: the program `nurva` in a shown window of a real X server
// (DISPLAY; run it under scripts/with-display), its keys made by the server itself (the XTEST
// extension, as a hand makes them), from the press of the Return that ends the line to the main
// menu's prompt after the command in the session's log file (which the engine flushes line by line);
// and the same lines written to `nurva-headless` on its standard input, timed to the same log line. Both start from the
// same start-up file (the model, and the log opened first).
//
// Prints each case's fastest and median figure of every run, their ratio, and the machine's load
// before and after. A measuring program, not a test: it never fails on a figure; it exits 1 only
// when a program or the display cannot be used or an answer never comes.
//
//   typed_bench [RUNS]           (default 5 runs of each command; NURVA_GUI and NURVA_HEADLESS
//                                 override the programs; NURVA_BENCH_CPUS, e.g. 2-5, pins both;
//                                 NURVA_BENCH_ONLY, e.g. GRID, runs the sessions of those cases;
//                                 NURVA_BENCH_HOLD_MS: how long each key is held, default 40)
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
// The XTEST request written as its library writes it (its headers are not among the build's).
#include <X11/Xlibint.h>
#include <X11/extensions/xtestproto.h>
#undef min
#undef max

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// N x N head-specified wells 1900 m apart at most, an aquifer, a reference point and the window
// (N * N + 1 equations).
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

// One command typed after the model's start-up file, `first` typed once before it, untimed.
struct Command {
  const char* name;
  const char* first;
  const char* line;
};

struct Session {
  int wells;  // per side
  std::vector<Command> commands;
};

const std::vector<Session>& Sessions() {
  static const std::vector<Session> sessions = {
      {15, {{"no work (WIND)", nullptr, "WIND"}}},
      {36, {{"SOLV, 1297 equations", nullptr, "SOLV"}, {"GRID 120, 1296 wells", "SOLV", "GRID 120"}}},
      {50, {{"SOLV, 2501 equations", nullptr, "SOLV"}}},
  };
  return sessions;
}

std::string Program(const char* variable, const char* built) {
  const char* path = std::getenv(variable);
  return path != nullptr ? path : built;
}

// The processors of NURVA_BENCH_CPUS ("2-5" or "2,3,4,5"), for both programs; empty: not pinned.
std::optional<cpu_set_t> PinnedCpus() {
  const char* text = std::getenv("NURVA_BENCH_CPUS");
  if (text == nullptr || *text == '\0') return std::nullopt;
  cpu_set_t set;
  CPU_ZERO(&set);
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    const std::size_t dash = part.find('-');
    const int first = std::atoi(part.substr(0, dash).c_str());
    const int last = dash == std::string::npos ? first : std::atoi(part.substr(dash + 1).c_str());
    for (int c = first; c <= last; ++c) CPU_SET(c, &set);
  }
  return set;
}

// A child process in `folder`, ended with the bench; its standard input from `input` when given.
pid_t Start(const std::string& program, const fs::path& folder, int input) {
  const std::optional<cpu_set_t> cpus = PinnedCpus();
  const pid_t child = fork();
  if (child != 0) return child;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (cpus) sched_setaffinity(0, sizeof *cpus, &*cpus);
  if (chdir(folder.c_str()) != 0) _exit(127);
  const int null = open("/dev/null", O_RDWR);
  dup2(input >= 0 ? input : null, 0);
  dup2(null, 1);
  dup2(null, 2);
  execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

// The log's lines from a byte offset on, growing as the engine writes.
class LogWatch {
 public:
  explicit LogWatch(fs::path path) : m_path(std::move(path)) {}
  // Skips what the log holds now.
  void SkipToEnd() {
    std::error_code ec;
    const auto size = fs::file_size(m_path, ec);
    m_offset = ec ? 0 : size;
  }
  // True once a whole line after the offset holds `text` (the offset then moves past it).
  bool Seen(const std::string& text) {
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return false;
    in.seekg(static_cast<std::streamoff>(m_offset));
    std::string line;
    std::uintmax_t at = m_offset;
    while (std::getline(in, line)) {
      if (in.eof()) return false;  // a line still being written
      at += line.size() + 1;
      if (line.find(text) != std::string::npos) {
        m_offset = at;
        return true;
      }
    }
    return false;
  }

 private:
  fs::path m_path;
  std::uintmax_t m_offset = 0;
};

// Waits for the answer: seconds from `from`, or a negative count when none came in `limit`.
double AwaitAnswer(LogWatch& log, const std::string& text, Clock::time_point from, std::chrono::seconds limit) {
  while (!log.Seen(text)) {
    if (Clock::now() - from > limit) return -1.0;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// The log holds the line read, what the command printed, then the main menu's prompt for the next
// line: the answer is that prompt after the line.
constexpr const char* kPrompt = "\\\\\\ Main Menu";

// Seconds from `from` to the line's echo and the prompt after it; negative when they did not come.
double AwaitCommand(LogWatch& log, const std::string& line, Clock::time_point from, std::chrono::seconds limit) {
  if (AwaitAnswer(log, line, from, limit) < 0.0) return -1.0;
  return AwaitAnswer(log, kPrompt, from, limit);
}

// Keys made by the X server itself (XTEST), on a connection of their own.
class Keyboard {
 public:
  Keyboard() : m_display(XOpenDisplay(nullptr)) {
    int firstEvent = 0, firstError = 0;
    if (m_display != nullptr && !XQueryExtension(m_display, "XTEST", &m_xtest, &firstEvent, &firstError)) m_xtest = -1;
  }
  ~Keyboard() {
    if (m_display != nullptr) XCloseDisplay(m_display);
  }
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;
  bool Usable() const { return m_display != nullptr && m_xtest >= 0; }
  Display* display() const { return m_display; }

  // The top-level window of the process, once it is shown.
  Window FindWindow(pid_t pid) {
    const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count) == 0) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(m_display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                             &data) == Success &&
          data != nullptr) {
        XWindowAttributes a;
        if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid &&
            XGetWindowAttributes(m_display, children[i], &a) && a.map_state == IsViewable) {
          found = children[i];
        }
        XFree(data);
      }
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  // Focus to the window and a click at its point (x, y) from the bottom right corner.
  void FocusAndClick(Window window, int fromRight, int fromBottom) {
    XSetInputFocus(m_display, window, RevertToPointerRoot, CurrentTime);
    XWindowAttributes a;
    XGetWindowAttributes(m_display, window, &a);
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), a.width - fromRight, a.height - fromBottom,
                          &rootX, &rootY, &child);
    Fake(MotionNotify, 0, rootX, rootY);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Fake(ButtonPress, Button1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Fake(ButtonRelease, Button1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }

  // Types the line as a hand does, each key held `hold` and the next pressed `gap` after its
  // release; returns when the server took the Return's press (the Return is then held as long).
  Clock::time_point Type(const std::string& line, std::chrono::milliseconds hold, std::chrono::milliseconds gap) {
    const int shiftCode = XKeysymToKeycode(m_display, XK_Shift_L);
    for (const char ch : line) {
      const bool shift = std::isupper(static_cast<unsigned char>(ch)) != 0;
      const KeySym sym = ch == ' '   ? XK_space
                         : ch == '-' ? XK_minus
                         : ch == '.' ? XK_period
                                     : static_cast<KeySym>(std::tolower(static_cast<unsigned char>(ch)));
      const int code = XKeysymToKeycode(m_display, sym);
      if (shift) Fake(KeyPress, shiftCode);
      Fake(KeyPress, code);
      std::this_thread::sleep_for(hold);
      Fake(KeyRelease, code);
      if (shift) Fake(KeyRelease, shiftCode);
      std::this_thread::sleep_for(gap);
    }
    const int enter = XKeysymToKeycode(m_display, XK_Return);
    Fake(KeyPress, enter);
    const Clock::time_point taken = Clock::now();
    std::this_thread::sleep_for(hold);
    Fake(KeyRelease, enter);
    return taken;
  }

 private:
  // One FakeInput request, taken by the server before this returns.
  void Fake(int type, int detail, int rootX = 0, int rootY = 0) {
    Display* dpy = m_display;  // the name Xlib's request macros use
    LockDisplay(dpy);
    xXTestFakeInputReq* req;
    GetReq(XTestFakeInput, req);
    const CARD16 length = req->length;
    std::memset(req, 0, sizeof *req);
    req->reqType = static_cast<CARD8>(m_xtest);
    req->xtReqType = X_XTestFakeInput;
    req->length = length;
    req->type = static_cast<BYTE>(type);
    req->detail = static_cast<BYTE>(detail);
    req->root = type == MotionNotify ? DefaultRootWindow(dpy) : None;
    req->rootX = static_cast<INT16>(rootX);
    req->rootY = static_cast<INT16>(rootY);
    UnlockDisplay(dpy);
    SyncHandle();
    XSync(dpy, False);
  }

  Display* m_display = nullptr;
  int m_xtest = -1;
};

struct Figures {
  std::vector<double> window, host;
};

double Fastest(std::vector<double> v) { return v.empty() ? -1.0 : *std::min_element(v.begin(), v.end()); }
double Median(std::vector<double> v) {
  if (v.empty()) return -1.0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 == 1 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

std::string Load() {
  std::ifstream in("/proc/loadavg");
  std::string one, five;
  in >> one >> five;
  return one + " " + five;
}

constexpr std::chrono::seconds kStartLimit(120);
// Host times below this give no ratio.
constexpr double kShortest = 0.005;
constexpr std::chrono::seconds kAnswerLimit(300);
// A quick hand: each key held 40 ms (NURVA_BENCH_HOLD_MS), the next 20 ms after.
const std::chrono::milliseconds kKeyHold(std::getenv("NURVA_BENCH_HOLD_MS") != nullptr
                                             ? std::atoi(std::getenv("NURVA_BENCH_HOLD_MS"))
                                             : 40);
constexpr std::chrono::milliseconds kKeyGap(20);

// Writes the session's folder: the start-up file (the log opened first, then the model) and, for
// the window, its size and place.
fs::path SessionFolder(const fs::path& top, const std::string& name, const Session& s) {
  const fs::path folder = top / name;
  fs::create_directories(folder);
  std::ofstream(folder / "Initaem.dat") << "LOG ON log.txt\nRETU\n" << WellModel(s.wells) << "TITL\nready\n";
  std::ofstream(folder / "settings.json")
      << R"({"initial app size": {"width": 1400, "height": 900}, "initial app position": {"x": 0, "y": 0}})";
  return folder;
}

// Runs one session's commands in the window and in the host; false when either failed.
bool RunSession(const Session& s, int runs, Keyboard& keys, const fs::path& top, std::vector<Figures>& figures) {
  figures.assign(s.commands.size(), {});
  // The host: lines written to its standard input.
  {
    const fs::path folder = SessionFolder(top, "host" + std::to_string(s.wells), s);
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t host = Start(Program("NURVA_HEADLESS", NURVA_HEADLESS_PATH), folder, fds[0]);
    close(fds[0]);
    LogWatch log(folder / "log.txt");
    auto send = [&](const std::string& line) {
      const std::string text = line + "\n";
      const bool written = write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
      return written ? Clock::now() : Clock::time_point{};
    };
    bool ok = AwaitAnswer(log, "ready", Clock::now(), kStartLimit) >= 0.0;
    for (std::size_t k = 0; ok && k < s.commands.size(); ++k) {
      const Command& c = s.commands[k];
      if (c.first != nullptr) ok = AwaitCommand(log, c.first, send(c.first), kAnswerLimit) >= 0.0;
      for (int run = 0; ok && run < runs; ++run) {
        const double seconds = AwaitCommand(log, c.line, send(c.line), kAnswerLimit);
        ok = seconds >= 0.0;
        if (ok) figures[k].host.push_back(seconds);
      }
    }
    close(fds[1]);
    kill(host, SIGKILL);
    waitpid(host, nullptr, 0);
    if (!ok) {
      std::fprintf(stderr, "typed bench: the host gave no answer (%d wells a side)\n", s.wells);
      return false;
    }
  }
  // The window: keys typed into its console.
  const fs::path folder = SessionFolder(top, "window" + std::to_string(s.wells), s);
  const pid_t gui = Start(Program("NURVA_GUI", NURVA_GUI_PATH), folder, -1);
  LogWatch log(folder / "log.txt");
  bool ok = AwaitAnswer(log, "ready", Clock::now(), kStartLimit) >= 0.0;
  Window window = 0;
  for (const Clock::time_point start = Clock::now(); ok && window == 0 && Clock::now() - start < kStartLimit;) {
    window = keys.FindWindow(gui);
    if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ok = ok && window != 0;
  if (ok) {
    // The console's input line, at the bottom right.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    keys.FocusAndClick(window, 300, 25);
  }
  for (std::size_t k = 0; ok && k < s.commands.size(); ++k) {
    const Command& c = s.commands[k];
    if (c.first != nullptr) ok = AwaitCommand(log, c.first, keys.Type(c.first, kKeyHold, kKeyGap), kAnswerLimit) >= 0.0;
    for (int run = 0; ok && run < runs; ++run) {
      // The window settles between commands, as between a user's.
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      const double seconds = AwaitCommand(log, c.line, keys.Type(c.line, kKeyHold, kKeyGap), kAnswerLimit);
      ok = seconds >= 0.0;
      if (ok) figures[k].window.push_back(seconds);
    }
  }
  kill(gui, SIGKILL);
  waitpid(gui, nullptr, 0);
  if (!ok) std::fprintf(stderr, "typed bench: the window gave no answer (%d wells a side)\n", s.wells);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  Keyboard keys;
  if (!keys.Usable()) {
    std::fprintf(stderr, "typed bench: no X display with the XTEST extension (run it under scripts/with-display)\n");
    return 1;
  }
  std::string pattern = (fs::temp_directory_path() / "nurva-typed-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path top = pattern;
  std::printf("typed bench: %u processors, load %s, %d runs of each command\n", std::thread::hardware_concurrency(),
              Load().c_str(), runs);
  std::fflush(stdout);
  bool ok = true;
  const char* only = std::getenv("NURVA_BENCH_ONLY");
  for (const Session& s : Sessions()) {
    if (only != nullptr && std::none_of(s.commands.begin(), s.commands.end(), [only](const Command& c) {
          return std::strstr(c.name, only) != nullptr;
        })) {
      continue;
    }
    std::vector<Figures> figures;
    if (!RunSession(s, runs, keys, top, figures)) {
      ok = false;
      continue;
    }
    for (std::size_t k = 0; k < s.commands.size(); ++k) {
      const Figures& f = figures[k];
      const double w = Fastest(f.window), h = Fastest(f.host);
      // A ratio to a host's time below the log's own resolution says nothing.
      char ratio[64] = "ratio -";
      if (h >= kShortest) {
        std::snprintf(ratio, sizeof ratio, "ratio %.2f (median %.2f)", w / h, Median(f.window) / Median(f.host));
      }
      std::printf("typed bench: %-26s window %.3f s (median %.3f), host %.3f s (median %.3f), %s\n",
                  s.commands[k].name, w, Median(f.window), h, Median(f.host), ratio);
      std::fflush(stdout);
    }
  }
  std::printf("typed bench: after the run, load %s\n", Load().c_str());
  std::error_code ignored;
  fs::remove_all(top, ignored);
  return ok ? 0 : 1;
}
