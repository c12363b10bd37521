// The dialogs' command texts and tables, without the engine's runs: the solve command, grid types
// with their engine codes, identities and file names, the plot's level arguments and the console
// report.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gui/dialogs/GridData.hpp"
#include "gui/dialogs/GridDialog.hpp"
#include "gui/dialogs/PlotDialog.hpp"
#include "gui/dialogs/SolveDialog.hpp"

namespace {

using aem::GridData;
using aem::GridType;

TEST(SolveCommand, AccuracyInShortestSixDigitFormAndMaximum) {
  struct Case {
    float accuracy;
    std::int32_t maximum;
    bool reset;
    const char* expected;
  };
  // The accuracy reads like printf's %g: six significant digits, no trailing zeros, and an
  // exponent below 0.0001 or from a million up. So 0.0001 stays decimal, 0.00001 becomes 1e-05 and
  // 1234567 is rounded to 1.23457e+06. The reset flag changes nothing but the command word, from
  // iterate to zsolve.
  const Case cases[] = {
      {0.05f, 3, false, "iterate 0.05 3"},  {0.0001f, 10, false, "iterate 0.0001 10"},
      {0.00001f, 1, true, "zsolve 1e-05 1"}, {0.123456789f, 3, false, "iterate 0.123457 3"},
      {100.0f, 250, true, "zsolve 100 250"}, {1234567.0f, 2, false, "iterate 1.23457e+06 2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(aem::SolveCommand(c.accuracy, c.maximum, c.reset), c.expected) << c.expected;
  }
}

TEST(GridCommand, SizeInDecimal) {
  EXPECT_EQ(aem::GridCommand(100), "grid 100");
  EXPECT_EQ(aem::GridCommand(7), "grid 7");
}

// Every quantity: its engine code, the file name of its grid of layer 2 on boundary 3 and what
// tells its grids apart.
TEST(GridTypes, EngineCodesFileNamesAndIdentities) {
  struct Case {
    GridType type;
    std::int32_t code;
    const char* file;
    const char* label;
    aem::GridIdentity identity;
  };
  using I = aem::GridIdentity;
  // The codes do not rise with the rows: 15 to 17 stand before 13 and 14, so a code cannot be had
  // by counting rows. Together the rows use 1 to 19 once each.
  const Case cases[] = {
      {GridType::Head, 1, "C1L2B3.grd", "Hydraulic Head (fi)", I::Layer},
      {GridType::Potential, 2, "C2L2B3.grd", "Potential (Phi)", I::Layer},
      {GridType::StreamFunction, 3, "C3L2B3.grd", "Stream Function (Psi)", I::Layer},
      {GridType::PhreaticSurface, 4, "C4L2B3.grd", "Phreatic Surface", I::Layer},
      {GridType::BaseElevation, 5, "C5L2B3.grd", "Base Elevation", I::Layer},
      {GridType::Leakage, 6, "C6L2B3.grd", "Leakage", I::Boundary},
      {GridType::SurfaceResistance, 7, "C7L2B3.grd", "Resistance for Surface Leakage (R-Resistance)",
       I::LayerAndBoundary},
      {GridType::LayerResistance, 8, "C8L2B3.grd", "Resistance between Layers (L-Resistance)", I::Boundary},
      {GridType::SurfaceHead, 9, "C9L2B3.grd", "Specified Head for Surface Leakage (fistar)", I::LayerAndBoundary},
      {GridType::LeakageError, 10, "C10L2B3.grd", "Error in Leakage", I::Boundary},
      {GridType::MeasuredHead, 11, "C11L2B3.grd", "Measured Hydraulic Head", I::Layer},
      {GridType::HeadError, 12, "C12L2B3.grd", "Error In Hydraulic Head", I::Layer},
      {GridType::DischargeX, 15, "C15L2B3.grd", "Specific discharge in x-direction (qx)", I::Layer},
      {GridType::DischargeY, 16, "C16L2B3.grd", "Specific discharge in y-direction (qy)", I::Layer},
      {GridType::DischargeZ, 17, "C17L2B3.grd", "Specific discharge in z-direction (qz)", I::Layer},
      {GridType::WaterDensity, 13, "C13L2B3.grd", "Water Density", I::Layer},
      {GridType::FreshwaterHead, 14, "C14L2B3.grd", "Freshwater Head", I::Layer},
      {GridType::MultiResistance, 18, "C18L2B3.grd", "Multi-Resistance", I::LayerAndBoundary},
      {GridType::MultiHead, 19, "C19L2B3.grd", "Multi-Head", I::LayerAndBoundary},
  };
  // Ties the table to the number of quantities: a quantity added without a row here stops the test
  // before the loop.
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(aem::kGridTypeCount));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(aem::GetICode(c.type), c.code);
    EXPECT_EQ(aem::GridTypeFromCode(c.code), c.type);
    EXPECT_STREQ(aem::GridTypeData(c.type).label, c.label);
    EXPECT_EQ(aem::GridTypeData(c.type).identity, c.identity);
    // A quantity identified by layer and boundary together does not count as one for the aquifer;
    // the layer alone must identify it.
    EXPECT_EQ(aem::IsGridTypeForAquifer(c.type), c.identity == I::Layer);
    GridData d;
    d.m_type = c.type;
    d.m_layer = 2;
    d.m_boundary = 3;
    // The file name carries layer and boundary whatever the identity is: a head grid, told apart
    // by its layer alone, still gets B3 in its name.
    EXPECT_EQ(aem::GridFileIdentifier(d), c.file);
  }
  // The codes just outside 1 to 19 give an empty result instead of some default quantity.
  EXPECT_FALSE(aem::GridTypeFromCode(0).has_value());
  EXPECT_FALSE(aem::GridTypeFromCode(20).has_value());
}

TEST(GridTypes, EveryQuantityHasOneButtonOnTheTabOfItsRange) {
  // A multiset keeps duplicates, so a quantity with buttons on two tabs shows up as a count of 2;
  // a plain set would hide it.
  std::multiset<GridType> seen;
  for (const aem::GridTab& tab : aem::kGridTabs) {
    for (int b = 0; b < tab.buttonCount; ++b) {
      const GridType t = tab.buttons[b];
      seen.insert(t);
      // The range check compares enum values, so the order of the enumerators matters: one moved
      // out of its tab's stretch between first and last fails here.
      EXPECT_GE(t, tab.first) << tab.name;
      EXPECT_LE(t, tab.last) << tab.name;
      EXPECT_STREQ(aem::GridTypeData(t).tab, tab.name);
    }
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(aem::kGridTypeCount));
  for (int t = 0; t < aem::kGridTypeCount; ++t) EXPECT_EQ(seen.count(static_cast<GridType>(t)), 1u) << t;
}

TEST(GridData, FileNameWithAndWithoutPrefix) {
  GridData d;
  d.m_type = GridType::MultiResistance;
  d.m_layer = 1;
  d.m_boundary = 2;
  // Filled in last because it is built from the type, layer and boundary set above: code 18, layer
  // 1 and boundary 2 give C18L1B2.grd.
  d.m_fileIdentifier = aem::GridFileIdentifier(d);
  EXPECT_EQ(aem::GetFileName(d, ""), "C18L1B2.grd");
  EXPECT_EQ(aem::GetFileName(d, "run"), "run_C18L1B2.grd");
}

TEST(GridData, MatchesByLayerBoundaryOrBoth) {
  struct Case {
    GridType type;
    std::int32_t layer, boundary;  // asked for; the entry is layer 2, boundary 2
    bool expected;
  };
  // Head looks at the layer alone, so (2, 3) matches the entry and (1, 2) does not; leakage looks
  // at the boundary alone, so the results turn round. The type None matches whatever is asked for,
  // even (5, 6).
  const Case cases[] = {
      {GridType::Head, 2, 3, true},               {GridType::Head, 1, 2, false},
      {GridType::Leakage, 1, 2, true},            {GridType::Leakage, 2, 3, false},
      {GridType::SurfaceResistance, 2, 2, true},  {GridType::SurfaceResistance, 2, 3, false},
      {GridType::MultiHead, 3, 2, false},         {GridType::None, 5, 6, true},
  };
  for (const Case& c : cases) {
    GridData d;
    d.m_type = c.type;
    d.m_layer = 2;
    d.m_boundary = 2;
    EXPECT_EQ(d.Matches(c.layer, c.boundary), c.expected)
        << static_cast<int>(c.type) << " " << c.layer << " " << c.boundary;
  }
}

TEST(GridData, TypeInformationNamesLayerOrBoundary) {
  struct Case {
    GridType type;
    std::int32_t layer, boundary;
    const char* expected;
  };
  // Boundary n is the top of layer n and the bottom of layer n - 1. A separating bed has the
  // number of its boundary less one, so boundary 3 is bed 2. Boundary 1 has no bed above it, hence
  // the text for an invalid leakage boundary.
  const Case cases[] = {
      {GridType::Head, 2, 2, "(layer 2)"},
      {GridType::Leakage, 2, 3, "(separating bed 2)"},
      {GridType::LeakageError, 1, 1, "(invalid leakage boundary)"},
      {GridType::SurfaceHead, 1, 1, "(layer 1, top)"},
      {GridType::MultiResistance, 1, 2, "(layer 1, bottom)"},
  };
  for (const Case& c : cases) {
    GridData d;
    d.m_type = c.type;
    d.m_layer = c.layer;
    d.m_boundary = c.boundary;
    EXPECT_EQ(aem::TypeInformation(d), c.expected);
  }
}

TEST(PlotArguments, LevelModesGiveTheEnginesArguments) {
  struct Case {
    const char* name;
    aem::PlotData plot;
    aem::PlotArguments expected;
  };
  auto plot = [](std::int32_t mode, std::int32_t n, float start, bool inc, float step, bool end, float last) {
    aem::PlotData p;
    p.m_levelMode = mode;
    p.m_numContours = n;
    p.m_start = start;
    p.m_hasIncrement = inc;
    p.m_increment = step;
    p.m_hasEnd = end;
    p.m_end = last;
    return p;
  };
  // Mode 0 sets the first argument to 1 and the last to 0, even with increment and end ticked. In
  // mode 1 the last argument says how many of start, increment and end count: 1, 2 or 3. An end
  // without an increment leaves it at 1, though its value 9 is still passed on.
  const Case cases[] = {
      {"default levels", plot(0, 50, 1, true, 2, true, 3), {1, 50, 1.0, 2.0, 3.0, 0, 0}},
      {"start only", plot(1, 50, 12.5f, false, 0, false, 0), {0, 50, 12.5, 0.0, 0.0, 0, 1}},
      {"start and increment", plot(1, 10, 1, true, 0.5f, false, 9), {0, 10, 1.0, 0.5, 9.0, 0, 2}},
      {"start, increment and end", plot(1, 10, 1, true, 0.5f, true, 9), {0, 10, 1.0, 0.5, 9.0, 0, 3}},
      {"end without increment is ignored", plot(1, 10, 1, false, 0, true, 9), {0, 10, 1.0, 0.0, 9.0, 0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(aem::MakePlotArguments(c.plot), c.expected) << c.name;
}

TEST(PlotReport, ThreeConsoleLines) {
  // The values are the count, the lowest and the highest level, in that order. Here the lowest,
  // 12.345, lies above the highest, -0.5: the report prints what it is given, with five decimals
  // and an exponent, and does not sort.
  const auto lines = aem::PlotReportLines({17, 12.345, -0.5});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Lowest level plotted was 1.23450e+01");
  EXPECT_EQ(lines[1], "Highest level plotted was -5.00000e-01");
  EXPECT_EQ(lines[2], "Number of contours plotted was 17");
}

}  // namespace
