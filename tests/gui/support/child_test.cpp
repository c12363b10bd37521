/*
 * Runs real child processes through RunChild, mostly short shell scripts with a known outcome, and
 * checks the ChildResult that comes back. The scripts differ in how they end: by themselves, by a
 * signal, at a limit or with a descendant left over. Upper bounds on elapsed time lie well below
 * the 120 s sleeps, so a slow machine does not look like a missed kill.
 */
#include "tests/gui/support/child.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include "tests/gui/support/workdir.hpp"

namespace {

using namespace std::chrono_literals;

// The braces fill ChildOptions in field order, so a field inserted there would shift these values.
// cpuLimit is left out and stays zero: only the wall clock limits these scripts.
gui_test::ChildResult Shell(const std::string& script, std::chrono::milliseconds limit = 10s,
                            const std::filesystem::path& dir = {}) {
  return gui_test::RunChild({{"/bin/sh", "-c", script}, dir, limit, {{"NURVA_CHILD_TEST", "yes"}}});
}

TEST(RunChild, CapturesExitCodeOutputAndErrorInTheWorkingDirectoryGiven) {
  gui_test::WorkDir dir(std::nullopt, "solv\n");
  const auto r = Shell("cat Initaem.dat; echo $NURVA_CHILD_TEST; echo problem >&2; read x; echo \"[$x]\"; exit 3",
                       10s, dir.path());
  EXPECT_TRUE(r.exitedWith(3)) << r.describe();
  EXPECT_EQ(r.out, "solv\nyes\n[]\n");  // standard input is empty
  EXPECT_EQ(r.err, "problem\n");
  EXPECT_FALSE(r.timedOut);
}

// However slowly a loaded machine starts the shell: killed at the limit, long before the sleep
// would have ended, and never further than the sleep.
TEST(RunChild, KillsAChildBeyondTheTimeLimitAndSaysSo) {
  const auto r = Shell("echo begun; sleep 120; echo never", 300ms);
  EXPECT_TRUE(r.timedOut);
  EXPECT_FALSE(r.exitedWith(0));
  EXPECT_EQ(r.signal, SIGKILL);
  EXPECT_TRUE(r.out.empty() || r.out == "begun\n") << r.out;
  EXPECT_LT(r.elapsed, 60s);
  EXPECT_NE(r.describe().find("time limit"), std::string::npos) << r.describe();
}

// The processor time limit counts work, not waiting: a busy program is stopped at it long before
// the wall-clock limit, a program that sleeps past it is not.
TEST(RunChild, TheProcessorTimeLimitStopsWorkNotWaiting) {
  struct Row {
    const char* script;
    bool stopped;
  };
  // The sleeping row lasts 1 s, beyond the 300 ms processor limit, but uses hardly any processor
  // time.
  for (const Row& row : {Row{"echo begun; while :; do :; done", true}, Row{"echo begun; sleep 1", false}}) {
    gui_test::ChildOptions options{{"/bin/sh", "-c", row.script}, {}, 60s, {}, 300ms};
    const auto r = gui_test::RunChild(options);
    EXPECT_EQ(r.out, "begun\n") << row.script;
    EXPECT_EQ(r.timedOut, row.stopped) << row.script << ": " << r.describe();
    EXPECT_EQ(r.overCpuLimit, row.stopped) << row.script;
    if (row.stopped) {
      EXPECT_EQ(r.signal, SIGKILL);
      EXPECT_GE(r.cpuTime, 300ms);
      EXPECT_NE(r.describe().find("processor time limit"), std::string::npos) << r.describe();
    } else {
      EXPECT_TRUE(r.exitedWith(0)) << r.describe();
      EXPECT_GE(r.elapsed, 1s);
    }
  }
}

TEST(RunChild, ReturnsWhenALeftoverDescendantHoldsTheOutput) {
  // The shell exits after its echo while the background sleep keeps the inherited output open.
  // With a 600 s limit, a return within 60 s cannot be the timeout's doing.
  const auto r = Shell("sleep 120 & echo started", 600s);
  EXPECT_TRUE(r.exitedWith(0)) << r.describe();
  EXPECT_EQ(r.out, "started\n");
  EXPECT_LT(r.elapsed, 60s);  // not the descendant's 120 s
}

TEST(RunChild, ReportsSignalsAndProgramsThatCannotStart) {
  const auto killed = Shell("kill -SEGV $$");
  EXPECT_EQ(killed.signal, SIGSEGV);
  EXPECT_FALSE(killed.timedOut);
  EXPECT_NE(killed.describe().find("signal"), std::string::npos);

  // Run without a shell, which would itself start and report the missing program as exit code 127.
  const auto missing = gui_test::RunChild({{"/nonexistent/nurva"}, {}, 5s, {}});
  EXPECT_FALSE(missing.started);
  EXPECT_NE(missing.startError.find("exec"), std::string::npos) << missing.startError;
  EXPECT_FALSE(missing.exitedWith(127));
}

TEST(RunChild, TakesLargeOutputOnBothStreamsWithoutBlocking) {
  // Each stream gets 2000 lines of 50 bytes, 100000 in all, more than a Linux pipe holds by
  // default (65536). Reading one stream to its end before the other would leave the child blocked.
  const auto r = Shell("i=0; while [ $i -lt 2000 ]; do echo 0123456789012345678901234567890123456789012345678; "
                       "echo abcdefghijabcdefghijabcdefghijabcdefghijabcdefghi >&2; i=$((i+1)); done");
  EXPECT_TRUE(r.exitedWith(0)) << r.describe();
  EXPECT_EQ(r.out.size(), 2000u * 50);
  EXPECT_EQ(r.err.size(), 2000u * 50);
}

}  // namespace
