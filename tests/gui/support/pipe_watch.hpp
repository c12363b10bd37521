// A named pipe for the window's file actions, watched: a file action that opens the pipe and waits
// for the other end (the window would stop for good) is let go after a while, and the watch says so.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace gui_test {

class PipeWatch {
 public:
  // Makes the pipe at path (ok() false when it cannot be made) and starts watching it.
  explicit PipeWatch(std::filesystem::path path, std::chrono::seconds patience = std::chrono::seconds(10))
      : m_path(std::move(path)) {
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
  void Watch(std::chrono::seconds patience) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_wake.wait_for(lock, patience, [this] { return m_stop; })) return;
    // Both ends opened without waiting: whichever end the file action waits on is met.
    const int writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
    const int reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    if (reader >= 0) ::close(reader);
    m_letGo = true;
  }

  std::filesystem::path m_path;
  bool m_made = false;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  std::atomic<bool> m_letGo{false};
  std::thread m_thread;
};

}  // namespace gui_test
