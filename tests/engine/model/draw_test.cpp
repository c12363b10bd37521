// The plot device: world-to-device transforms, the window check and its canvas notice, the pens
// and colour map, the primitives as the canvas receives them, and the project title.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/readers.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace {

// Hands out the host's own log by reference, so clearing it here clears what the canvas calls
// append to. Tests compare the whole list, which makes the order and number of calls part of the
// expectation.
std::vector<std::string>& Calls() { return host::Host().calls; }

// Units are opened before the window is set, and both logs are emptied last, so a test sees just
// the canvas calls and error lines that its own steps cause.
void Window(float x1, float y1, float x2, float y2) {
  testing_support::OpenConsoleUnits();
  SetWindow(x1, y1, x2, y2);
  Calls().clear();
  host::Host().errorLines.clear();
}

// One device unit stands for one world unit here. In ViewOffsets the point 0 lies 200 from the
// left edge at -200, and the offset is added: 200 + 16384 = 16584.
struct TransformCase {
  const char* name;
  float x1, y1, x2, y2;  // window
  std::int32_t offsetX, offsetY;
  float x, y;            // world point
  std::int32_t ix, iy;   // device point
};

class WorldToDeviceTest : public testing::TestWithParam<TransformCase> {};

// The way back has to take the view offsets off again. HalfRoundsAway uses up the whole tolerance:
// 2.5 becomes device unit 3, which returns as 3.0.
TEST_P(WorldToDeviceTest, MapsAndMapsBack) {
  const TransformCase& c = GetParam();
  Window(c.x1, c.y1, c.x2, c.y2);
  GridSpec.DeviceOffsetX = c.offsetX;
  GridSpec.DeviceOffsetY = c.offsetY;
  std::int32_t ix = 0, iy = 0;
  WorldToDevice(c.x, c.y, ix, iy);
  EXPECT_EQ(ix, c.ix);
  EXPECT_EQ(iy, c.iy);
  float x = 0.0f, y = 0.0f;
  DeviceToWorld(ix, iy, x, y);
  EXPECT_NEAR(x, c.x, 0.5f);  // exact up to the rounding to whole device units
  EXPECT_NEAR(y, c.y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, WorldToDeviceTest,
    testing::Values(TransformCase{"LowerLeft", -200, -200, 200, 200, 0, 0, -200, -200, 0, 0},
                    TransformCase{"UpperRight", -200, -200, 200, 200, 0, 0, 200, 200, 400, 400},
                    TransformCase{"Centre", -200, -200, 200, 200, 0, 0, 0, 0, 200, 200},
                    TransformCase{"UpperLeft", -200, -200, 200, 200, 0, 0, -200, 200, 0, 400},
                    TransformCase{"NonSquareCorner", 1000, 50, 1600, 150, 0, 0, 1600, 150, 600, 100},
                    TransformCase{"NonSquareCentre", 1000, 50, 1600, 150, 0, 0, 1300, 100, 300, 50},
                    TransformCase{"HalfRoundsAway", 0, 0, 10, 10, 0, 0, 2.5f, -2.5f, 3, -3},
                    TransformCase{"ViewOffsets", -200, -200, 200, 200, 16384, 8192, 0, 0, 16584, 8392}),
    [](const testing::TestParamInfo<TransformCase>& i) { return std::string(i.param.name); });

// A plain C++ cast of 1e30 to a 32-bit integer is undefined, so the routine must limit the value
// itself; the result expected is the largest integer, 2^31 - 1.
TEST(RoundToIntTest, HalvesAwayFromZero) {
  EXPECT_EQ(RoundToInt(2.5f), 3);
  EXPECT_EQ(RoundToInt(-2.5f), -3);
  EXPECT_EQ(RoundToInt(-0.4f), 0);
  EXPECT_EQ(RoundToInt(0.49f), 0);
  EXPECT_EQ(RoundToInt(1e30f), 2147483647);
}

TEST(WindowTest, ValidWindowGoesToTheCanvas) {
  Window(-200, -200, 200, 200);
  SetWindow(-10, 0, 30, 5);
  EXPECT_EQ(Calls(), std::vector<std::string>{"ESETCANVASWINDOW -10 0 30 5"});
  EXPECT_FLOAT_EQ(PlotWindow.Scale, 1.0f);
  EXPECT_TRUE(host::Host().errorLines.empty());
}

TEST(WindowTest, RejectedWindowIsReportedAndTheCanvasKept) {
  // Messages are in the order reported, base before height: for 0 5 0 1 the width is 0 and the
  // height 1 - 5 = -4, giving both.
  struct Case {
    float x1, y1, x2, y2;
    std::vector<std::string> messages;
  };
  // The zero test goes by magnitude and comes before the sign: in the last case the width is
  // -1e-45, yet it is reported as zero, not negative.
  const std::vector<Case> cases = {
      {0, 0, 0, 5, {draw_msg::kZeroBase}},
      {0, 5, 0, 1, {draw_msg::kZeroBase, draw_msg::kNegativeHeight}},
      {10, 0, 0, 10, {draw_msg::kNegativeBase}},
      {0, 0, 10, 0, {draw_msg::kZeroHeight}},
      // Below the smallest normal single a width or height counts as zero.
      {0, 0, 1e-45f, 1e-45f, {draw_msg::kZeroBase, draw_msg::kZeroHeight}},
      {0, 0, 5, 1e-39f, {draw_msg::kZeroHeight}},
      {1e-45f, 0, 0, 5, {draw_msg::kZeroBase}},
  };
  for (const Case& c : cases) {
    // A valid window first, with the logs emptied, ties the messages and the absence of canvas
    // calls to this case alone.
    Window(-200, -200, 200, 200);
    SetWindow(c.x1, c.y1, c.x2, c.y2);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(host::Host().errorLines, c.messages);
    float x1, y1, x2, y2;
    GetWindow(x1, y1, x2, y2);  // the front end's window stays stored
    EXPECT_EQ(x1, c.x1);
    EXPECT_EQ(y2, c.y2);
  }
}

// Sides 30 and 40 give a diagonal of 50, so a tolerance of 0.01 is 0.5 and a length of 5 is the
// fraction 0.1. Points on the border count as inside.
TEST(WindowTest, DiagonalToleranceFractionAndInside) {
  Window(0, 0, 30, 40);
  EXPECT_FLOAT_EQ(WindowDiagonal(), 50.0f);
  EXPECT_FLOAT_EQ(WindowTolerance(0.01f), 0.5f);
  EXPECT_NEAR(WindowFraction(5.0f), 0.1f, 1e-7f);
  EXPECT_TRUE(IsTrue(InWindow({0.0f, 40.0f})));
  EXPECT_TRUE(IsTrue(InWindow({30.0f, 0.0f})));
  EXPECT_FALSE(IsTrue(InWindow({30.001f, 20.0f})));
  EXPECT_FALSE(IsTrue(InWindow({10.0f, -0.001f})));
}

TEST(WindowTest, SaveAndRestoreLeaveTheCanvas) {
  Window(0, 0, 10, 10);
  SaveWindow();
  SetWindow(5, 5, 6, 6);
  // Drops the call made for the window 5 5 6 6, so that the empty log below speaks for
  // RestoreWindow alone: it puts the stored bounds back without telling the canvas.
  Calls().clear();
  RestoreWindow();
  float x1, y1, x2, y2;
  GetWindow(x1, y1, x2, y2);
  EXPECT_EQ(x2, 10.0f);
  EXPECT_TRUE(Calls().empty());
}

TEST(WindowTest, ResetGivesTheStartWindowAndBlankTitle) {
  Window(0, 0, 10, 10);
  SetProjectTitle("SOMETHING");
  PlotWindow.NY = 30;
  ResetPlotWindow();
  // The reset selects the head grid (the grid dialog is told first), then applies the window.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ESETGRIDTYPE 1", "ESETCANVASWINDOW -200 -200 200 200"}));
  // The title has a fixed width of 16, so a blank one is 16 spaces and not an empty string.
  EXPECT_EQ(std::string(ProjectTitle().view()), std::string(16, ' '));
  EXPECT_TRUE(IsTrue(GridUndefined()));
  EXPECT_FLOAT_EQ(PlotWindow.Scale, 1.0f);
}

TEST(TitleTest, PacksFourCharactersAWordFirstInTheLowestByte) {
  SetProjectTitle("ABCDefgh12345678");
  // In ASCII this is 65 + 256 * 66 + 65536 * 67 + 16777216 * 68 = 1145258561, or hexadecimal
  // 44434241. The word index starts at 1.
  EXPECT_EQ(PlotWindow.ProjectTitle(1), 'A' + 256 * 'B' + 65536 * 'C' + 16777216 * 'D');
  Text<16> t;
  GetProjectTitle(t);
  EXPECT_EQ(std::string(t.view()), "ABCDefgh12345678");
  // A shorter title must overwrite all 16 characters: five letters and eleven blanks, with nothing
  // left of the title before it.
  SetProjectTitle("short");
  EXPECT_EQ(std::string(ProjectTitle().view()), "short           ");
}

// Runs one command line of the main menu's window commands.
void Command(const std::string& line, void (*routine)(), const std::vector<std::string>& answers = {}) {
  testing_support::OpenConsoleUnits();
  // Replaces the whole queue, so answers left over from an earlier command cannot reply to a
  // prompt of this one.
  host::Host().queued.assign(answers.begin(), answers.end());
  // The routine takes its arguments from the parsed command line, so the text must be set and
  // parsed before the call.
  CommandLine.line.set(line);
  ParseLine();
  ClearFlags(FlagReset::kWithEmpty);
  Calls().clear();
  host::Host().errorLines.clear();
  routine();
}

TEST(ReadWindowTest, RefusedLinesChangeNothing) {
  // In turn a negative width, a negative height, too few numbers and words that are no numbers.
  // Unlike SetWindow, which stores even a rejected window, ReadWindow leaves the stored one as it
  // was.
  for (const char* line : {"WIND 10 0 0 10", "WIND 0 5 10 1", "WIND 0 0", "WIND a b c d"}) {
    Window(-200, -200, 200, 200);
    Command(line, ReadWindow);
    float x1, y1, x2, y2;
    GetWindow(x1, y1, x2, y2);
    EXPECT_EQ(x1, -200.0f) << line;
    EXPECT_EQ(y2, 200.0f) << line;
    EXPECT_TRUE(Calls().empty()) << line;
  }
}

TEST(ReadWindowTest, ZeroSizeAsksAgainAndIgnoresTheFirstWord) {
  Window(-200, -200, 200, 200);
  // The width 0 - 0 brings a second prompt. The answer's first word is skipped as the command word
  // would be, leaving 1 2 3 4 as the window.
  Command("WIND 0 0 0 5", ReadWindow, {"anything 1 2 3 4"});
  EXPECT_EQ(host::Host().errorLines, std::vector<std::string>{draw_msg::kZeroBase});
  EXPECT_EQ(Calls(), std::vector<std::string>{"ESETCANVASWINDOW 1 2 3 4"});
}

// A width or height below the smallest normal single asks again as a zero one does; the smallest
// normal one is a window.
TEST(ReadWindowTest, SubnormalSizeAsksAgainAsZeroDoes) {
  struct Case {
    const char* line;
    std::vector<std::string> messages;
    const char* canvas;
  };
  // In the third case the width is 1e-40 + 1e-40 = 2e-40, still below the smallest normal single
  // of about 1.18e-38. The long digits of the last case are the stored singles written out in
  // double precision.
  const std::vector<Case> cases = {
      {"WIND 0 0 1e-45 1e-45", {draw_msg::kZeroBase, draw_msg::kZeroHeight}, "ESETCANVASWINDOW 1 2 3 4"},
      {"WIND 0 0 5 1e-40", {draw_msg::kZeroHeight}, "ESETCANVASWINDOW 1 2 3 4"},
      {"WIND -1e-40 0 1e-40 5", {draw_msg::kZeroBase}, "ESETCANVASWINDOW 1 2 3 4"},
      {"WIND 0 0 1.1754944e-38 1e-30", {}, "ESETCANVASWINDOW 0 0 1.1754943508222875e-38 1.0000000031710769e-30"},
  };
  for (const Case& c : cases) {
    Window(-200, -200, 200, 200);
    // The answer is queued for the valid window too; the canvas receiving that line's own numbers
    // shows that it was not asked for.
    Command(c.line, ReadWindow, {"again 1 2 3 4"});
    EXPECT_EQ(host::Host().errorLines, c.messages) << c.line;
    EXPECT_EQ(Calls(), std::vector<std::string>{c.canvas}) << c.line;
  }
}

TEST(ReadViewTest, OffsetsAreFractionsOfTheDeviceExtent) {
  Window(-200, -200, 200, 200);
  // The first number is the figure size, the other two are the offsets: 0.5 gives 16384 and 0.25
  // gives 8192, both of an extent of 32768. The unchanged window is sent to the canvas again.
  Command("VIEW 1.0 0.5 0.25", ReadView);
  EXPECT_EQ(GridSpec.DeviceOffsetX, 16384);
  EXPECT_EQ(GridSpec.DeviceOffsetY, 8192);
  EXPECT_EQ(Calls(), std::vector<std::string>{"ESETCANVASWINDOW -200 -200 200 200"});
  // One word that is no number refuses the whole line: the 3 before it is not taken as the figure
  // size either.
  Command("VIEW 3 x 1", ReadView);
  EXPECT_EQ(GridSpec.DeviceOffsetX, 16384);
  EXPECT_FLOAT_EQ(GridSpec.FigureSize, 1.0f);
}

TEST(PenTest, OnlyTheFirstColourSetsTheDefaultPen) {
  testing_support::OpenConsoleUnits();
  NewPicture();
  SetColor(5);  // EndPage's SetColor(1) came first: the default pen has colour 1
  SetColor(2);
  EXPECT_EQ(PlotSettings.DefaultPen.colour, 1);
  EXPECT_EQ(PlotSettings.CurrentPen.colour, 2);
  SetColor(-3);  // draws in colour 3, pens unchanged
  EXPECT_EQ(PlotSettings.CurrentPen.colour, 2);
  // The line colour holds the entry of the colour map, not the colour code itself.
  EXPECT_EQ(DevicePenState.lineColour, DevicePenState.ColourMap(3));
  // Here 1 selects the default pen, with colour 1, and -1 the current pen, with colour 2. The
  // earlier SetColor(-3) has no effect on either.
  SetPen(1);
  EXPECT_EQ(DevicePenState.lineColour, DevicePenState.ColourMap(1));
  SetPen(-1);
  EXPECT_EQ(DevicePenState.lineColour, DevicePenState.ColourMap(2));
}

TEST(PenTest, FirstColourAfterStartUpIsTheDefault) {
  // Without a fresh record a default colour set by an earlier test in the same process would
  // stand, and 5 would not be the first colour.
  PlotSettings = PlotSettingsData{};  // as at start-up: the model reset keeps the pens
  SetColor(5);
  SetColor(2);
  EXPECT_EQ(PlotSettings.DefaultPen.colour, 5);
  EXPECT_EQ(PlotSettings.CurrentPen.colour, 2);
}

TEST(PenTest, BlackAndWhiteIgnoresColourButNotSetPen) {
  testing_support::OpenConsoleUnits();
  DRAWIN();
  // The mode is not put back at the end, so a test that depends on colours should start from a
  // fresh PlotSettings.
  PlotSettings.ColourMode = kFalse;
  const std::int32_t before = DevicePenState.lineColour;
  SetColor(3);
  EXPECT_EQ(DevicePenState.lineColour, before);
  // Set in the record directly; SetPen(12) then takes the default pen and still goes through the
  // colour map with colours off.
  PlotSettings.DefaultPen.colour = 2;
  SetPen(12);
  EXPECT_EQ(DevicePenState.lineColour, DevicePenState.ColourMap(2));
}

TEST(PenTest, CodesOutsideTheTablesAreIgnored) {
  testing_support::OpenConsoleUnits();
  NewPicture();
  const DevicePenStateData before = DevicePenState;
  // Both signs are tried because a negative colour code can be valid: -3 draws in colour 3,
  // whereas -11 must change nothing.
  for (std::int32_t code : {0, 11, -11, 100}) {
    SetColor(code);
    SetLineType(code);
    SetMarker(code);
    SetTextSize(code);
  }
  EXPECT_EQ(DevicePenState.lineColour, before.lineColour);
  EXPECT_EQ(DevicePenState.markerType, before.markerType);
  EXPECT_EQ(DevicePenState.symbolSize, before.symbolSize);
}

TEST(ColourTest, PaletteLevelsGiveFrontEndColours) {
  struct Case {
    std::int32_t r, g, b, colour;
  };
  // The levels 334 and 333 lie on either side of a limit: with green at 1000, red and blue at 334
  // give colour 10, at 333 colour 1.
  for (const Case& c : std::vector<Case>{{600, 600, 600, 8}, {600, 0, 600, 5}, {0, 600, 600, 3},
                                         {1000, 1000, 1000, 15}, {334, 1000, 334, 10}, {333, 1000, 333, 1},
                                         {751, 400, 400, 4}, {0, 0, 0, 1}}) {
    ClassifyColour(1, c.r, c.g, c.b);
    EXPECT_EQ(DevicePenState.ColourMap(1), c.colour) << c.r << " " << c.g << " " << c.b;
  }
}

TEST(PrimitiveTest, NewPictureThenAMarkerALineAndACircle) {
  PlotSettings = PlotSettingsData{};  // colours on, as at start-up: the model reset keeps the pens
  testing_support::OpenConsoleUnits();
  Window(-200, -200, 200, 200);
  NewPicture();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ESETPENCOLOR 1", "ESAVEPLOTWINDOW",
                                               "ESETCANVASWINDOW -200 -200 200 200", "ERESTOREPLOTWINDOW"}));
  Calls().clear();
  // The second argument picks the action: -1 draws a marker, 0 moves, 1 draws a line, and 7 does
  // nothing. Marker and line each send the pen colour first, the move and the circle do not, which
  // makes six calls.
  PlotPen({1.5f, -2.0f}, -1);
  PlotPen({0.0f, 0.0f}, 0);
  PlotPen({10.0f, 5.0f}, 1);
  PlotPen({10.0f, 5.0f}, 7);
  DrawCircleAt({3.0f, 4.0f}, 2.5f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ESETPENCOLOR 8", "EDRAWSYMBOL 1.5 -2 12 o", "EMOVETO 0 0",
                                               "ESETPENCOLOR 8", "EDRAWTO 10 5", "EDRAWCIRCLE 3 4 2.5"}));
}

TEST(PrimitiveTest, DrawinAloneUsesTheDeviceRecordColour) {
  testing_support::OpenConsoleUnits();
  DRAWIN();
  Calls().clear();
  PlotPen({0.0f, 0.0f}, -1);
  // Without NewPicture the marker comes out in colour 1, where the test above gets 8 for the same
  // pen code.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ESETPENCOLOR 1", "EDRAWSYMBOL 0 0 12 o"}));
  EXPECT_EQ(GridSpec.DeviceWidth, kDeviceExtent);
  EXPECT_EQ(GridSpec.DeviceHeight, kDeviceExtent);
}

TEST(PrimitiveTest, MarkerTypesAndSizes) {
  testing_support::OpenConsoleUnits();
  NewPicture();
  // Position m holds the symbol of marker m + 1: marker 1 draws "o", and markers 9 and 10 share
  // "?".
  const std::string symbols = "o+x#*DTQ??";
  for (std::int32_t m = 0; m < 10; ++m) {
    SetDeviceMarker(m + 1);
    Calls().clear();
    PlotPen({0.0f, 0.0f}, -1);
    // Colour first, then symbol. The count is asserted, not just expected, since the next line
    // reads the second call, whose last character is the symbol.
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[1].back(), symbols[static_cast<std::size_t>(m)]);
  }
  // Sizes do not grow with the code: 2 gives 17 but 3 gives 10, and 4 and 5 both give 14.
  const std::vector<std::int32_t> sizes = {12, 17, 10, 14, 14};
  for (std::int32_t v = 1; v <= 5; ++v) {
    SetDeviceSize(v);
    EXPECT_EQ(DevicePenState.symbolSize, sizes[static_cast<std::size_t>(v - 1)]);
  }
}

}  // namespace
}  // namespace engine
