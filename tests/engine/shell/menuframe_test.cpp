// The module-menu frame: what each empty-line rule does with an exit request, a line an action
// read and left for matching, a line handed back to the caller, and the flags at entry.
#include "engine/shell/menuframe.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"

namespace engine {
namespace {

enum Keyword : std::int32_t { kGo = 1, kNext, kRetu };

class MenuFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::int32_t units[] = {45, 46, 46, 46, -1};
    SETLU(units);
    ClearFlags(FlagReset::kWithEmpty);
    host::HostState& h = host::Host();
    h.exitRequested = false;
    h.prompts.clear();
    h.errorLines.clear();
  }

  // Runs a test menu over the lines: GO does nothing, NEXT reads the next line itself and leaves
  // it for matching, RETU leaves. Records the keyword of every action and counts the banners.
  bool Run(MenuSetup setup, const std::vector<std::string>& lines) {
    host::Host().queued.assign(lines.begin(), lines.end());
    setup.prompt = "test#";
    setup.illegalParameters = "E-PAR";
    setup.illegalCommand = "E-CMD";
    setup.keywords = "GO NEXT RETU $";
    setup.banner = [this] { ++banners; };
    return RunMenuFrame(setup, [this](std::int32_t index) {
      actions.push_back(index);
      if (index == kRetu) return MenuNext::kLeave;
      if (index != kNext) return MenuNext::kPass;
      TermIo(1, 1);
      ParseLine();
      return MenuNext::kMatchLine;
    });
  }

  std::vector<std::int32_t> actions;
  int banners = 0;
};

TEST_F(MenuFrameTest, EmptyLineRulesUnderAnExitRequest) {
  host::HostState& h = host::Host();
  {
    SCOPED_TRACE("kLeaveOnExit: a comment line leaves");
    h.exitRequested = true;
    actions.clear();
    Run(MenuSetup{}, {"* note", "RETU"});
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(h.queued.size(), 1u);
  }
  {
    SCOPED_TRACE("kSkipComment: a comment line is passed over, an empty line leaves");
    h.exitRequested = true;
    actions.clear();
    Run(MenuSetup{.emptyLine = EmptyLine::kSkipComment}, {"* note", "GO", "", "RETU"});
    EXPECT_EQ(actions, std::vector<std::int32_t>{kGo});
    EXPECT_EQ(h.queued.size(), 1u);
  }
  {
    SCOPED_TRACE("kNextPass: neither leaves");
    h.exitRequested = true;
    actions.clear();
    Run(MenuSetup{.emptyLine = EmptyLine::kNextPass}, {"* note", "", "RETU"});
    EXPECT_EQ(actions, std::vector<std::int32_t>{kRetu});
    EXPECT_TRUE(h.queued.empty());
  }
  h.exitRequested = false;
}

TEST_F(MenuFrameTest, ALineLeftByAnActionIsMatchedWithoutANewPass) {
  EXPECT_FALSE(Run(MenuSetup{}, {"NEXT", "GO", "NEXT", "FOO", "RETU"}));
  // NEXT took GO and FOO: FOO, unmatched, is reported at the pass that reads RETU.
  EXPECT_EQ(actions, (std::vector<std::int32_t>{kNext, kGo, kNext, kRetu}));
  EXPECT_EQ(banners, 3);
  EXPECT_EQ(host::Host().prompts, (std::vector<std::string>{"test#", "test#", "test#"}));
  EXPECT_EQ(host::Host().errorLines, std::vector<std::string>{"E-CMD"});
}

TEST_F(MenuFrameTest, DataLinesAndAHandedBackCommand) {
  int dataLines = 0;
  const bool handedBack =
      Run(MenuSetup{.handBackUnmatched = true, .dataLine = [&dataLines] { ++dataLines; }}, {"1 2 3", "GO", "FOO"});
  EXPECT_TRUE(handedBack);
  EXPECT_EQ(dataLines, 1);
  EXPECT_EQ(actions, std::vector<std::int32_t>{kGo});
  EXPECT_FALSE(Failed());
  EXPECT_EQ(std::string(CommandLine.line.sub(1, 3)), "FOO");
}

TEST_F(MenuFrameTest, FlagsAtEntryAreClearedUnlessKept) {
  ParserState.missing = kTrue;
  ParserState.illegal = kTrue;
  Run(MenuSetup{}, {"RETU"});
  EXPECT_TRUE(host::Host().errorLines.empty());
  ParserState.missing = kTrue;
  ParserState.illegal = kTrue;
  Run(MenuSetup{.keepEntryFlags = true}, {"RETU"});
  EXPECT_EQ(host::Host().errorLines, std::vector<std::string>{"E-PAR"});
}

TEST(ClearFlags, LeavesEmptyUnlessAsked) {
  ParserState.missing = kTrue;
  ParserState.illegal = kTrue;
  ParserState.empty = kTrue;
  ClearFlags();
  EXPECT_FALSE(Failed());
  EXPECT_TRUE(IsTrue(ParserState.empty));
  ClearFlags(FlagReset::kWithEmpty);
  EXPECT_FALSE(IsTrue(ParserState.empty));
}

}  // namespace
}  // namespace engine
