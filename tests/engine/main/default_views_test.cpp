// Views nobody typed (the grid's window without WIND, the section line without SECT) lie about the
// model as it stands when they are used, whichever views were typed before or after the model, at
// map coordinates.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "engine/model/draw.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapmarks.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace default_views_test {

using Lines = std::vector<std::string>;

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Wells and a river about the place the model's origin settles at, the reference point 2 km west.
const Lines kModel = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU", "GIVE", "UNIF 0.5 0", "RETU",
                      "WELL", "GIVE", "@0 0 400 0.3", "@0 -200 250 0.3", "HEAD", "@-300 100 27 0.3",
                      "@150 250 28 0.3", "RETU", "LINE", "HEAD", "@400 -500 @400 500 29", "RETU", "REFE",
                      "@-2000 0 32", "RETU"};
// A section line and a window whose free origins lie 1 km from the model's.
const Lines kSection = {"SEC", "SECT @-800 37.5 @900 -62.5", "RETU"};
const Lines kWindow = {"WIND @-900 -700 @1100 900"};
// The untyped grid (GRID's WIND shows its window) and the untyped section (SECT shows its line).
const Lines kGrid = {"GRID", "HEAD", "GRID 10", "GRID", "WIND", "RETU"};
const Lines kSectionOut = {"SEC", "SECT", "COMP 60", "HEAD", "RETU"};

struct Outcome {
  Lines shown;  // the window, section line and section extremes as the program says them
  std::vector<double> grid;  // the grid's window at map coordinates, its smallest and largest value
  Lines refusals;
};

Outcome Session(const Lines& lines, double sx, double sy) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  host::Host().console.clear();
  Lines script;
  for (const std::string& l : lines) script.push_back(testing_support::ShiftMarks(l, sx, sy));
  script.push_back("STOP");
  Outcome r;
  for (const std::string& l : testing_support::RunScript(script)) {
    if (l.rfind("WINDOW X1", 0) == 0 || l.rfind("RX1S", 0) == 0 || l.rfind("MIN VAL", 0) == 0) r.shown.push_back(l);
    if (l.find("+++") != std::string::npos) r.refusals.push_back(l);
  }
  const GridSpecData& g = GridSpec;
  r.grid = {FromModelX(g.GridX1), FromModelY(g.GridY1), FromModelX(g.GridX2), FromModelY(g.GridY2),
            PlotWindow.GridMin, PlotWindow.GridMax};
  return r;
}

struct Orders {
  const char* name;
  std::vector<Lines> sessions;  // the same lines in other orders: each must give the first's views
};

TEST(UntypedViews, LieAboutTheModelWhicheverOrderTheOtherViewsWereTypedIn) {
  const std::vector<Orders> cases = {
      {"grid_window_with_a_section_line",
       {Join({kModel, {"SOLV"}, kSection, kGrid, kSectionOut}), Join({kSection, kModel, {"SOLV"}, kGrid, kSectionOut}),
        Join({kModel, kSection, {"SOLV"}, kGrid, kSectionOut})}},
      {"grid_window_alone",
       {Join({kModel, {"SOLV"}, kGrid}), Join({kSection, kModel, {"SOLV"}, kGrid})}},
      {"section_line_with_a_window",
       {Join({kModel, {"SOLV"}, kWindow, kSectionOut}), Join({kWindow, kModel, {"SOLV"}, kSectionOut})}},
      {"section_line_alone",
       {Join({kModel, {"SOLV"}, kSectionOut}), Join({kWindow, kModel, {"SOLV"}, kSectionOut}),
        Join({kModel, kWindow, {"SOLV"}, kSectionOut})}},
  };
  for (const auto& [sx, sy] : {std::pair{4.5e5, 5.7e6}, std::pair{4.5e6, 5.7e6}}) {
    for (const Orders& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(sx));
      const Outcome first = Session(c.sessions.front(), sx, sy);
      EXPECT_EQ(first.refusals, Lines{});
      ASSERT_FALSE(first.shown.empty());
      for (std::size_t k = 1; k < c.sessions.size(); ++k) {
        SCOPED_TRACE(k);
        const Outcome other = Session(c.sessions[k], sx, sy);
        EXPECT_EQ(other.refusals, first.refusals);
        EXPECT_EQ(other.shown, first.shown);
        EXPECT_EQ(other.grid, first.grid);
      }
    }
  }
}

// A typed view keeps its place whatever the order (the untyped ones aside).
TEST(TypedViews, KeepTheirPlacesWhicheverOrderTheyWereTypedIn) {
  const Lines typedGrid = {"GRID", "HEAD", "GRID 10", "GRID", "RETU"};
  const Outcome last = Session(Join({kModel, {"SOLV"}, kWindow, kSection, typedGrid, kSectionOut}), 4.5e5, 5.7e6);
  const Outcome first = Session(Join({kWindow, kSection, kModel, {"SOLV"}, typedGrid, kSectionOut}), 4.5e5, 5.7e6);
  EXPECT_EQ(first.shown, last.shown);
  EXPECT_EQ(first.grid, last.grid);
  EXPECT_DOUBLE_EQ(last.grid[0], 4.5e5 - 900);
  EXPECT_DOUBLE_EQ(last.grid[3], 5.7e6 + 900);
}

}  // namespace default_views_test
}  // namespace engine
