// The background map: typed curves and point series, the map file read back, files that are not
// whole map files refused with the map kept, the table limits and the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/output/output.hpp"
#include "engine/shell/files.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace map_test {

using testing_support::ReadFile;
using testing_support::RunMenu;
using testing_support::WriteFile;

// A curve of three points and a series of two.
void TypeMap() {
  testing_support::OpenConsoleUnits();
  // The map takes its window from the one set here, which is why the round trip test later expects
  // -20 as its second window value.
  SetWindow(-10.0f, -20.0f, 110.0f, 120.0f);
  // Points typed after CURV or POIN go to that item until the next command, so the coordinates run
  // 0 0 10 0 10 10 for the curve and then 5 5 6 6 for the series.
  RunMenu({"curv", "0 0", "10 0", "10 10", "poin", "5 5", "6 6", "plot on", "retu"}, MapMenu);
}

// Compares only the entries in use, as counted in the first map. The drawing switch is left out,
// so callers check it themselves.
void ExpectSameMap(const BackgroundMapData& a, const BackgroundMapData& b) {
  EXPECT_EQ(a.MapCoordCount, b.MapCoordCount);
  EXPECT_EQ(a.MapCurveCount, b.MapCurveCount);
  EXPECT_EQ(a.MapSeriesCount, b.MapSeriesCount);
  EXPECT_EQ(a.MapItemCount, b.MapItemCount);
  for (std::int32_t k = 1; k <= 4; ++k) EXPECT_EQ(a.MapWindow(k), b.MapWindow(k));
  for (std::int32_t k = 1; k <= a.MapCoordCount; ++k) EXPECT_EQ(a.MapCoords(k), b.MapCoords(k));
  for (std::int32_t k = 1; k <= a.MapItemCount; ++k) EXPECT_EQ(a.MapItems(k), b.MapItems(k));
}

// A blocked file of one record holding the words.
std::string BlockedFile(const std::vector<std::int32_t>& words) {
  // The record is padded with zeros to 25600 bytes and has its length in four bytes before and
  // after it, 25608 in all. The words must number at most 6400 to fit.
  const std::int32_t length = 25600;
  std::string data(length, '\0');
  std::memcpy(data.data(), words.data(), 4 * words.size());
  std::string framing(4, '\0');
  std::memcpy(framing.data(), &length, 4);
  return framing + data + framing;
}

// Copies the bit pattern, not the value, so that a float can stand in a list of integer words.
std::int32_t Bits(float v) {
  std::int32_t w = 0;
  std::memcpy(&w, &v, 4);
  return w;
}

TEST(MapTest, TypedItemsAreStoredAndRoundTripThroughTheMapFile) {
  TypeMap();
  const BackgroundMapData& m = BackgroundMap;
  // Two coordinates a point: 3 points of the curve and 2 of the series make 10.
  EXPECT_EQ(m.MapCoordCount, 10);
  EXPECT_EQ(m.MapCurveCount, 1);
  EXPECT_EQ(m.MapSeriesCount, 1);
  EXPECT_EQ(m.MapItemCount, 2);
  // An item holds its number of points, and the sign tells the kind: positive for a curve,
  // negative for a series.
  EXPECT_EQ(m.MapItems(1), 3);
  EXPECT_EQ(m.MapItems(2), -2);
  EXPECT_EQ(m.MapCoords(5), 10.0f);
  EXPECT_EQ(m.MapCoords(6), 10.0f);
  EXPECT_EQ(m.MapWindow(2), -20.0f);
  EXPECT_TRUE(IsTrue(m.MapPlotOn));

  RunMenu({"save", "map.bin", "retu"}, MapMenu);
  const std::string bytes = ReadFile("map.bin");
  ASSERT_EQ(bytes.size(), 25608u);  // one record: 4 + 4 + 10 + 2 values
  std::int32_t counts[4];
  // Skips the 4 bytes of the leading length and the 16 of the window's four values. The size
  // assertion above keeps this read inside the data.
  std::memcpy(counts, bytes.data() + 4 + 16, 16);
  EXPECT_EQ(counts[0], 10);
  EXPECT_EQ(counts[3], 2);

  // A copy, since m refers to the live map that RESE and READ change.
  const BackgroundMapData saved = BackgroundMap;
  SetWindow(0.0f, 0.0f, 1.0f, 1.0f);
  RunMenu({"rese", "read", "map.bin", "retu"}, MapMenu);
  EXPECT_TRUE(host::Host().errorLines.empty());
  ExpectSameMap(BackgroundMap, saved);  // the window of the file, not the one at entry
  EXPECT_FALSE(IsTrue(BackgroundMap.MapPlotOn));  // RESE switched the drawing off; READ leaves it
}

TEST(MapTest, FilesThatAreNotWholeMapFilesAreRefusedAndTheMapKept) {
  TypeMap();
  RunMenu({"save", "map.bin", "retu"}, MapMenu);
  const std::string good = ReadFile("map.bin");
  const std::int32_t w = Bits(1.0f);
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  // The words are four window values, four counts (coordinates first, items last), then
  // coordinates and items. One point too many is 2 * kMapPoints + 2 coordinates; 3 coordinates
  // make no whole points; 1 + 1 items are not 1; and 4 coordinates are 2 points where the item
  // claims 5.
  const Case cases[] = {
      {"truncated", good.substr(0, 100), map_msg::kReadError},
      {"empty", "", map_msg::kReadError},
      {"text", "curv\n0 0\n10 0\n", map_msg::kReadError},
      {"too many points", BlockedFile({w, w, w, w, 2 * kMapPoints + 2, 1, 0, 1}), map_msg::kNotAMap},
      {"odd coordinates", BlockedFile({w, w, w, w, 3, 1, 0, 1}), map_msg::kNotAMap},
      {"counts disagree", BlockedFile({w, w, w, w, 4, 1, 1, 1}), map_msg::kNotAMap},
      {"sizes disagree", BlockedFile({w, w, w, w, 4, 1, 0, 1, w, w, w, w, 5}), map_msg::kNotAMap},
      {"a grid file's words", BlockedFile({0x20202020, 0x20202020, 0x20202020, 0x20202020, Bits(-200.0f),
                                           Bits(-200.0f), Bits(200.0f), Bits(200.0f)}),
       map_msg::kNotAMap},
  };
  const BackgroundMapData before = BackgroundMap;
  for (const Case& c : cases) {
    WriteFile("bad.bin", c.bytes);
    RunMenu({"read", "bad.bin", "retu"}, MapMenu);
    // The whole list is compared, so a refusal must give exactly these two lines.
    EXPECT_EQ(host::Host().errorLines,
              (std::vector<std::string>{c.message, std::string(files_msg::kNothingTaken1) + "bad.bin" +
                                                       files_msg::kNothingTaken2}))
        << c.name;
    ExpectSameMap(BackgroundMap, before);
    EXPECT_TRUE(IsTrue(BackgroundMap.MapPlotOn)) << c.name;
  }
}

TEST(MapTest, FullTablesEndTheInputAndKeepTheCountsConsistent) {
  testing_support::OpenConsoleUnits();
  ClearMap();
  BackgroundMapData& m = BackgroundMap;
  // Fills the point table by its counts alone: one curve that owns every point, so that items and
  // coordinates agree.
  m.MapItemCount = 1;
  m.MapCurveCount = 1;
  m.MapItems(1) = kMapPoints;
  m.MapCoordCount = 2 * kMapPoints;
  RunMenu({"curv", "1 1", "retu"}, MapMenu);
  EXPECT_EQ(host::Host().errorLines,
            (std::vector<std::string>{map_msg::kPointsExceeded1, " 10000+++"}));
  EXPECT_EQ(m.MapCoordCount, 2 * kMapPoints);
  // CURV opened its item before the point was refused, so an empty curve of 0 points stays behind.
  EXPECT_EQ(m.MapItemCount, 2);
  EXPECT_EQ(m.MapItems(2), 0);

  // Now the item table is full, so POIN is refused before it opens an item and neither count
  // moves.
  m.MapItemCount = kMapItems;
  m.MapCurveCount = kMapItems;
  RunMenu({"poin", "1 1", "retu"}, MapMenu);
  EXPECT_EQ(host::Host().errorLines.front(), map_msg::kItemsExceeded1);
  EXPECT_EQ(host::Host().errorLines.at(1), "THE MAXIMUM IS   5000+++");
  EXPECT_EQ(m.MapItemCount, kMapItems);
  EXPECT_EQ(m.MapSeriesCount, 0);
}

TEST(MapTest, DrawsCurvesAsLinesAndSeriesAsMarkersWhenSwitchedOn) {
  TypeMap();
  host::Host().calls.clear();
  DrawMap();
  const std::vector<std::string>& calls = host::Host().calls;
  auto count = [&](const char* head) {
    // Matches only calls that begin with the given text.
    return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(head, 0) == 0; });
  };
  // A curve of three points is one move to the first and two lines.
  EXPECT_EQ(count("EMOVETO 0 0"), 1);
  EXPECT_EQ(count("EDRAWTO "), 2);
  EXPECT_EQ(count("EDRAWSYMBOL 5 5"), 1);
  EXPECT_EQ(count("EDRAWSYMBOL 6 6"), 1);

  RunMenu({"plot off", "retu"}, MapMenu);
  host::Host().calls.clear();
  DrawMap();
  EXPECT_TRUE(host::Host().calls.empty());

  // Set directly, so that only the zero scale can stop the drawing.
  BackgroundMap.MapPlotOn = kTrue;
  PlotWindow.Scale = 0.0f;
  host::Host().errorLines.clear();
  DrawMap();
  EXPECT_EQ(host::Host().errorLines, std::vector<std::string>{map_msg::kMissingWindow});
}

}  // namespace map_test
}  // namespace engine
