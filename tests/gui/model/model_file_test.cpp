// The model file writer against the real engine, through the window's console protocol: a model
// typed at the console with line sinks, ponds, rain and uniform flow is written, read by a fresh
// engine (another process) with the engine's own command-file reading and written again; the two
// files and the two CHECK transcripts are the same. Also: the 29 report lines, the refusals and
// failures that leave the old file, and lines from the engine while no file is open.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/core/External.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "tests/gui/core/engine_setup.hpp"
#include "tests/gui/model/engine_lists.hpp"
#include "tests/gui/model/objects_fakes.hpp"
#include "tests/gui/support/console_fakes.hpp"
#include "tests/support/fixtures.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TrimRight;

const std::vector<std::string> kModel = {
    "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU",
    "LINE", "HEAD", "500 -100 500 100 28 [river]", "GIVE", "-500 -100 -500 100 0.5",
    "-600 -100 -600 100 0.25 [ditch]", "RETU",
    "GIVE", "RAIN 3e-9 10 20 100 50 30", "UNIF 1 15", "POND", "0 0 10 0.001", "POND", "-50 20 5 0.002", "RETU",
    "REFE", "0 0 30", "RETU",
};

const std::vector<std::string> kCheck = {
    "SOLV", "CHEC", "LINE", "SUMM", "BVAL", "RETU", "GIVE", "SUMM", "RAIN", "UNIF", "POND", "RETU",
    "HEAD 100 0", "HEAD -40 25", "RETU",
};

class ModelFile : public objects_testing::EngineListsTest {
 protected:
  // The console lines that the lines typed now add.
  std::vector<std::string> Transcript(const std::vector<std::string>& lines) {
    const std::size_t from = console.Lines().size();
    Type(lines);
    std::vector<std::string> shown;
    for (std::size_t i = from; i < console.Lines().size(); ++i) shown.push_back(TrimRight(console.Lines()[i]));
    return shown;
  }
  std::vector<std::string> ReportLines(std::size_t from) const {
    std::vector<std::string> lines;
    for (std::size_t i = from; i < console.Lines().size(); ++i) {
      if (console.Lines()[i].rfind("Wrote ", 0) == 0) lines.push_back(console.Lines()[i]);
    }
    return lines;
  }

};

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path);
  for (const auto& l : lines) out << l << '\n';
}

// The second half, in a fresh process: read the file, write it again, keep the CHECK transcript.
TEST_F(ModelFile, RereadByAFreshEngine) {
  const char* in = std::getenv("NURVA_MODEL_IN");
  const char* out = std::getenv("NURVA_MODEL_OUT");
  if (in == nullptr || out == nullptr) GTEST_SKIP() << "run by ModelFile.WritingIsAFixedPoint";
  console.LoadFileIntoNURVA(in);
  EXPECT_EQ(console.ErrorCount(), 0);
  ASSERT_TRUE(lists->WriteModelFile(out));
  WriteLines(std::string(out) + ".check", Transcript(kCheck));
}

TEST_F(ModelFile, WritingIsAFixedPoint) {
  Type(kModel);
  const std::size_t before = console.Lines().size();
  const std::string first = fs::absolute("first.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(first));
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(lists->ModelFile(), nullptr) << "no file is open after the write";
  const std::string written = ReadFile(first);
  EXPECT_EQ(written.rfind("  return\n", 0), 0u);
  EXPECT_NE(written.find("  rain 3e-09 "), std::string::npos) << written;
  EXPECT_NE(written.find("linesink\n"), std::string::npos) << written;
  EXPECT_EQ(written.substr(written.size() - 13), "switch\n  end\n");

  const std::vector<std::string> report = ReportLines(before);
  ASSERT_EQ(report.size(), 29u);
  EXPECT_EQ(report[0], "Wrote 1 global aquifers the file '" + first + "'");
  EXPECT_EQ(report[1], "Wrote 1 reference points the file '" + first + "'");
  EXPECT_EQ(report[23], "Wrote 3 linesinks to the file '" + first + "'");
  EXPECT_EQ(report[28], "Wrote 0 warel sequences to the file '" + first + "'");

  const std::vector<std::string> check = Transcript(kCheck);
  const std::string second = fs::absolute("second.dat").string();
  const std::string command = "NURVA_MODEL_IN='" + first + "' NURVA_MODEL_OUT='" + second + "' '" +
                              fs::read_symlink("/proc/self/exe").string() +
                              "' --gtest_filter=ModelFile.RereadByAFreshEngine > child.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile("child.log");
  EXPECT_EQ(ReadFile(second), written);
  EXPECT_EQ(testing_support::ReadLines(second + ".check"), check);
}

// The clock a transient model is solved at is part of the model: written as the main-menu lines
// that set it, where it differs from a new program's.
TEST_F(ModelFile, TheClockIsWrittenWhereItDiffersFromANewProgramsClock) {
  struct Case {
    std::vector<std::string> lines;
    const char* written;  // the lines between the blocks and "switch"
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{"TIME 2"}, "time 2\n"},
      {{"TIME 1.2345678901234567", "TSTE 0.25", "NSTE 3"}, "time 1.2345678901234567\ntste 0.25\nnste 3\n"},
      {{"NSTE 2"}, "nste 2\n"},
  };
  const std::string target = fs::absolute("clock.dat").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    Type({"RESE", "Y", "TIME 0", "TSTE 0", "NSTE 0", "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU"});
    Type(c.lines);
    ASSERT_TRUE(lists->WriteModelFile(target));
    const std::string text = ReadFile(target);
    const std::size_t end = text.rfind("switch\n");
    ASSERT_NE(end, std::string::npos);
    const std::size_t begin = text.rfind("ret\n", end);
    ASSERT_NE(begin, std::string::npos) << text;
    EXPECT_EQ(text.substr(begin + 4, end - begin - 4), c.written) << text;
  }
  Type({"RESE", "Y", "TIME 0", "TSTE 0", "NSTE 0"});
}

TEST_F(ModelFile, AFailedWriteKeepsTheOldFileAndReportsNothing) {
  Type(kModel);
  fs::create_directories("sub");
  const std::string target = fs::absolute("sub/model.dat").string();
  {
    std::ofstream(target) << "old model\n";
  }
  struct Case {
    const char* what;
    std::string path;
    std::string message;
  };
  const std::string missing = fs::absolute("no-such-directory/model.dat").string();
  const Case cases[] = {
      {"the directory does not exist", missing, "Could not open the file " + missing + " \nNo such file or directory."},
      {"the disk is full", target, "Could not write the file " + target + "\nFile too large."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.messages.clear();
    const std::size_t before = console.Lines().size();
    rlimit old{};
    const bool full = c.path == target;
    if (full) {
      // Files cannot grow past a few bytes: the write fails part-way.
      ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit small = old;
      small.rlim_cur = 16;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    EXPECT_FALSE(lists->WriteModelFile(c.path));
    if (full) {
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    }
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "Error");
    EXPECT_EQ(messages.messages[0].text, c.message);
    EXPECT_TRUE(ReportLines(before).empty());
    EXPECT_EQ(lists->ModelFile(), nullptr);
  }
  EXPECT_EQ(ReadFile(target), "old model\n");
  EXPECT_EQ(std::distance(fs::directory_iterator("sub"), fs::directory_iterator()), 1) << "no file left behind";
}

// Kinds the window's lists cannot write (wells without their kind yet; double-root elements and
// measured heads, which only the console enters): a save would drop them, so it is refused.
TEST_F(ModelFile, KindsThatCannotBeWrittenStopTheSave) {
  struct Case {
    std::vector<std::string> lines;
    const char* kinds;
    std::vector<std::string> elements;
  };
  const std::vector<Case> cases = {
      {{"WELL", "GIVE", "0 0 200 0.5", "RETU"}, "wells", {}},
      {{"DROO", "IMPE", "0 -10 0 10 [wall]", "RETU"},
       "double-root elements",
       {"Double-Root Impermeable Wall [wall] from (0.00, -10.00) to (0.00, 10.00), layer 1"}},
      // Measured heads belong to a polygon's zone.
      {{"AQUI", "POLY", "INPUT BIG", "-100 -100", "100 -100", "100 100", "-100 100", "RETU", "MHEA",
        "10 10 12 [MH1]", "RETU", "RETU"},
       "polygons, measured heads",
       {"Measured Head [MH1] at (10.00, 10.00), layer 1"}},
  };
  const std::string target = fs::absolute("model.dat").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kinds);
    Type({"RESE", "Y", "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU"});
    Type(c.lines);
    ExpectSaveRefused(target, c.kinds, c.elements);
  }
  Type({"RESE", "Y"});  // the engine lives on in the tests that follow
}

TEST_F(ModelFile, EngineLinesOutsideAWriteGoNowhere) {
  Type({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "LINE", "GIVE", "0 0 10 0 1", "RETU"});
  ASSERT_EQ(lists->ModelFile(), nullptr);
  aem::ENGwritelinesinkscript();  // no file open: the lines are dropped
  const std::string target = fs::absolute("model.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(target));
  aem::ENGwritelinesinkscript();  // after the close: dropped as well
  const std::string text = ReadFile(target);
  EXPECT_EQ(text.find("linesink\n"), text.rfind("linesink\n")) << "the line sinks are written once";
}

// A push from the window's frame (the engine idle) leaves TRACE first.
TEST_F(ModelFile, APushWhileIdleInTraceLeavesTrace) {
  Type({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "0 0 30", "RETU"});
  console.EnterTrace();
  ASSERT_TRUE(console.InTrace());
  values.MarkChanged(aem::kChangeAquifers);
  testing::internal::CaptureStdout();
  lists->ToNURVA();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "# T1 arrays->ToNURVA()\n");
  EXPECT_FALSE(console.InTrace());
  EXPECT_FALSE(values.AnyChanged());
}

TEST_F(ModelFile, AModelWithoutLayersWritesOnlyTheFrame) {
  const std::string target = fs::absolute("empty.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(target));
  EXPECT_EQ(ReadFile(target).substr(0, 9), "  return\n");
  EXPECT_EQ(ReadFile(target).find("given"), std::string::npos) << ReadFile(target);
}

}  // namespace
