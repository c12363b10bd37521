// The DRAWSET menu: edits of the code tables and settings as later drawing sees them, the messages
// of each command, and lines refused without a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/output/output.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace drawset_test {

using testing_support::RunMenu;

// The result is a copy of the host's error list, so a later run in the same test cannot alter what
// an earlier call returned.
std::vector<std::string> Errors(const std::vector<std::string>& lines) {
  RunMenu(lines, DRAWSET);
  return host::Host().errorLines;
}

// Copies the ten entries into a vector, so that a test compares and prints a table as a whole.
// Position 0 of the vector is code 1.
std::vector<std::int32_t> Entries(const PlotCodeTable& t) { return {t.entry.begin(), t.entry.end()}; }

const std::string kOnly4 = "+++ONLY    4 CODES SUPPORTED+++";
const std::string kOnly2 = "+++ONLY    2 CODES SUPPORTED+++";

// The plot settings are the user's: the model reset keeps them. Each test puts back what it changed.
class DrawsetTest : public testing::Test {
 protected:
  // Both globals are put back whole, and gtest runs this even after a failed assertion, so a test
  // may leave the menu's changes behind.
  void TearDown() override {
    PlotSettings = settings_;
    DeviceRecord = devices_;
  }

 private:
  // These copies are taken while the fixture is constructed, which happens anew for each test and
  // before its body runs.
  const PlotSettingsData settings_ = PlotSettings;
  const DeviceRecordData devices_ = DeviceRecord;
};

TEST_F(DrawsetTest, TypeTablesWithTheirMessages) {
  // A message here does not mean that the line was refused: "lcty 6 9" is told that 4 codes are
  // supported, yet entry 6 of the colour table becomes 9.
  const auto errors = Errors({"lcty 6 9", "ldty 2 5", "pmty 3 7", "pmhi 3 1", "pmhi 1 2", "pmhi 2 6", "retu"});
  EXPECT_EQ(errors, (std::vector<std::string>{kOnly4, drawset_msg::kMaxLineTypes, kOnly2, drawset_msg::kMaxMarkerTypes,
                                              kOnly2, drawset_msg::kOnlySizes}));
  const PlotSettingsData& s = PlotSettings;
  EXPECT_EQ(Entries(s.ColourTable), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 9, 7, 8, 9, 10}));
  EXPECT_EQ(Entries(s.LineTypeTable), (std::vector<std::int32_t>{1, 5, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(Entries(s.MarkerTable), (std::vector<std::int32_t>{1, 2, 7, 4, 5, 6, 7, 1, 1, 1}));
  // The one line that names code 1 is "pmhi 1 2", yet entry 1 holds 1480: the table does not keep
  // the size as typed.
  EXPECT_EQ(Entries(s.SizeTable), (std::vector<std::int32_t>{1480, 2, 1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(DrawsetTest, EditedTablesReachTheCanvas) {
  Errors({"pmty 1 3", "pmhi 1 2", "lcty 1 3", "retu"});
  NewPicture();
  // Drops the calls made by NewPicture, so the list below holds just those of the two pen moves.
  host::Host().calls.clear();
  // The last argument picks the action: -1 draws a marker at (1, 2), and 1 draws a line to (3, 4).
  PlotPen({1.0f, 2.0f}, -1);
  PlotPen({3.0f, 4.0f}, 1);
  // Colour code 1 is colour index 3 (palette 3: front-end colour 3); marker x; every height gives 14.
  EXPECT_EQ(host::Host().calls,
            (std::vector<std::string>{"ESETPENCOLOR 3", "EDRAWSYMBOL 1 2 14 x", "ESETPENCOLOR 3", "EDRAWTO 3 4"}));
}

TEST_F(DrawsetTest, RefusedLinesChangeNothing) {
  // This must be a copy. A reference would follow the menu's edits and make the comparisons below
  // hold for any change.
  const PlotSettingsData before = PlotSettings;
  // Each of the 17 lines before "retu" gives one message, in the same order. A missing number or
  // one below 1 gives illegal parameters ("pale", "pale 0"); a word that does not fit gives an
  // illegal command ("pale x").
  const auto errors = Errors({"pmty 11 3", "pmty 0 1", "ldty 1 -2", "lcty 2 11", "pmhi 1 0", "pmhi x 1", "pale 0",
                              "pale", "pale x", "text on 0", "text on x", "text maybe", "page", "long x", "manc",
                              "auto", "mous", "retu"});
  const std::string params = drawset_msg::kIllegalParameters;
  const std::string command = drawset_msg::kIllegalCommand;
  EXPECT_EQ(errors, (std::vector<std::string>{kOnly2, params, params, drawset_msg::kMaxLineTypes, params, command,
                                              params, params, command, params, command, command, params, command,
                                              params, params, params}));
  const PlotSettingsData& s = PlotSettings;
  EXPECT_EQ(Entries(s.ColourTable), Entries(before.ColourTable));
  EXPECT_EQ(Entries(s.LineTypeTable), Entries(before.LineTypeTable));
  EXPECT_EQ(Entries(s.MarkerTable), Entries(before.MarkerTable));
  EXPECT_EQ(Entries(s.SizeTable), Entries(before.SizeTable));
  // Compared with a fixed 0, so this depends on TearDown: SettingsRoundTrip leaves palette 4 until
  // its settings are put back.
  EXPECT_EQ(s.PaletteNumber, 0);
  EXPECT_EQ(s.TextOff, before.TextOff);
  EXPECT_EQ(s.TextLines, before.TextLines);
  EXPECT_EQ(s.PageMode, before.PageMode);
  EXPECT_EQ(s.AutoClear, before.AutoClear);
}

TEST_F(DrawsetTest, SettingsRoundTrip) {
  // Two numbers are too large here. "pale 9" ends as palette 4 without a word, while "text on 9"
  // is cut to 7 lines and gives the one message.
  const auto errors = Errors({"pale 9", "text on 9", "page off", "long off", "auto off", "bw", "prin", "retu"});
  EXPECT_EQ(errors, (std::vector<std::string>{"+++MAX NUMBER OF LINES (=  7) EXCEEDED; RESET TO MAX+++"}));
  const PlotSettingsData& s = PlotSettings;
  EXPECT_EQ(s.PaletteNumber, 4);
  EXPECT_EQ(s.Palette(4), 1000);
  EXPECT_EQ(s.Palette(5), 400);
  EXPECT_FALSE(IsTrue(s.TextOff));
  EXPECT_EQ(s.TextLines, 7);
  EXPECT_FALSE(IsTrue(s.PageMode));
  EXPECT_FALSE(IsTrue(AutoClearPlot()));
  EXPECT_FALSE(IsTrue(s.ColourMode));
  // The name is compared at its full eight characters, so the trailing blank counts.
  EXPECT_EQ(std::string(DeviceRecord(1).name.view()), "DISPLAY ");
  EXPECT_EQ(DeviceRecord(1).orientation, 3);
  EXPECT_EQ(std::string(DeviceRecord(2).name.view()), "DISPLAY2");

  // Now the numbers are left out: "text on" keeps the 7 lines and "pale" keeps palette 4. The
  // reference s shows the settings after this second run.
  Errors({"text on", "page on", "long on", "auto on", "colo", "pale", "retu"});
  EXPECT_EQ(s.TextLines, 7);
  EXPECT_TRUE(IsTrue(s.PageMode));
  EXPECT_TRUE(IsTrue(AutoClearPlot()));
  EXPECT_TRUE(IsTrue(s.ColourMode));
  EXPECT_EQ(s.PaletteNumber, 4);
  EXPECT_EQ(std::string(DeviceRecord(1).name.view()), "DISPLAY2");
  EXPECT_EQ(DeviceRecord(1).orientation, 1);
}

TEST_F(DrawsetTest, BannerUnknownWordsAndTheSecondTable) {
  const auto& out = RunMenu({"foo", "auto off", "retu"}, DRAWSET);
  ASSERT_GE(out.size(), 6u);
  EXPECT_EQ(out[0].text.substr(0, 26), "\\\\\\  ROUTINE SET PLOT MODE");
  // The 36 characters between the two compared parts of the banner, 26 to 61, are left open.
  EXPECT_EQ(out[0].text.substr(62), "       ///");
  EXPECT_EQ(host::Host().errorLines, std::vector<std::string>{drawset_msg::kIllegalCommand});
  // The unknown word did not end the menu, since the line after it took effect.
  EXPECT_FALSE(IsTrue(AutoClearPlot()));
}

TEST_F(DrawsetTest, ManualColourAsksOncePerChange) {
  Errors({"manc on", "retu"});
  NewPicture();  // colour 1: already the pen last asked for
  host::Host().console.clear();
  // One empty answer for each of the three SetColor calls. Two are expected to ask, as the second
  // call names the pen already in place.
  host::Host().queued.assign({"", "", ""});
  SetColor(2);
  SetColor(2);
  SetColor(1);
  std::vector<std::string> asked;
  for (const auto& l : host::Host().console) {
    if (l.text.rfind("CHANGE", 0) == 0) asked.push_back(l.text);  // the answer lines are echoed too
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"CHANGE PEN (COLOR TYPE=  2), THEN PRESS ENTER",
                                             "CHANGE PEN (COLOR TYPE=  1), THEN PRESS ENTER"}));
}

}  // namespace drawset_test
}  // namespace engine
