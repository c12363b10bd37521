#include "tests/gui/support/pipe_watch.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/gui/support/workdir.hpp"

namespace {

// An open that waits for the other end is let go and said; a thread that works on, however long,
// is never let go.
TEST(PipeWatch, LetsGoAnOpenThatWaitsAndNothingElse) {
  gui_test::WorkDir dir(std::nullopt, "");
  for (const int mode : {O_RDONLY, O_WRONLY}) {
    gui_test::PipeWatch watch(dir.file("p.dat"));
    ASSERT_TRUE(watch.ok());
    const int fd = ::open(dir.file("p.dat").c_str(), mode);  // waits until the watch lets it go
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
    EXPECT_TRUE(watch.Stop());
    std::filesystem::remove(dir.file("p.dat"));
  }
  gui_test::PipeWatch watch(dir.file("q.dat"));
  ASSERT_TRUE(watch.ok());
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < until) {
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_FALSE(watch.Stop());
}

}  // namespace
