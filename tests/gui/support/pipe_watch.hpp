// A named pipe for the window's file actions, watched: a file action that opens the pipe and waits
// for the other end (the window would stop for good) is let go, and the watch says so. What counts is
// the state of the thread that made the watch (blocked in open for half a second), not how long its
// frames take: a loaded machine stretches them without letting anything go.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace gui_test {

class PipeWatch {
 public:
  // Makes the pipe at path (ok() false when it cannot be made) and starts watching the calling
  // thread. Where the thread's state cannot be read, the watch lets go after the patience instead.
  explicit PipeWatch(std::filesystem::path path, std::chrono::seconds patience = std::chrono::seconds(300))
      : m_path(std::move(path)), m_syscallFile("/proc/self/task/" + std::to_string(::syscall(SYS_gettid)) + "/syscall") {
    m_made = ::mkfifo(m_path.c_str(), 0600) == 0;
    if (m_made) m_thread = std::thread([this, patience] { Watch(patience); });
  }
  ~PipeWatch() { Stop(); }
  PipeWatch(const PipeWatch&) = delete;
  PipeWatch& operator=(const PipeWatch&) = delete;

  bool ok() const { return m_made; }
  // Ends the watch; true when its patience ran out first (something waited on the pipe and was let
  // go).
  bool Stop() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
    return m_letGo;
  }

 private:
  // The watched thread's system call while it is blocked: 1 in open, 0 in another or running, -1
  // when its state cannot be read.
  int BlockedInOpen() const {
    std::ifstream in(m_syscallFile);
    std::string first;
    if (!(in >> first)) return -1;
    if (first == "running") return 0;
    char* end = nullptr;
    const long number = std::strtol(first.c_str(), &end, 10);
    if (end == first.c_str() || *end != '\0') return -1;
#ifdef SYS_open
    if (number == SYS_open) return 1;
#endif
    return number == SYS_openat ? 1 : 0;
  }

  void Watch(std::chrono::seconds patience) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kPoll = std::chrono::milliseconds(50);
    constexpr int kBlockedPolls = 10;  // blocked in open at this many polls in a row: waiting for the other end
    const auto start = Clock::now();
    int blocked = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      if (m_wake.wait_for(lock, kPoll, [this] { return m_stop; })) return;
      const int state = BlockedInOpen();
      blocked = state == 1 ? blocked + 1 : 0;
      if (blocked >= kBlockedPolls || (state < 0 && Clock::now() - start >= patience)) break;
    }
    // Both ends opened without waiting: whichever end the file action waits on is met.
    const int writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
    const int reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    if (reader >= 0) ::close(reader);
    m_letGo = true;
  }

  std::filesystem::path m_path;
  std::string m_syscallFile;  // the system call of the thread that made the watch
  bool m_made = false;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  std::atomic<bool> m_letGo{false};
  std::thread m_thread;
};

}  // namespace gui_test
