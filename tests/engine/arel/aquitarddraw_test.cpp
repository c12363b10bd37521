// Aquitard layout records and the front end's accessors of the store.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arel.hpp"
#include "engine/shell/fileunits.hpp"
#include "tests/engine/aquifer/polygon_support.hpp"

namespace engine {
namespace aquitarddraw_test {

using Cd = std::complex<double>;

std::vector<std::int32_t> Codes(const std::string& text) { return std::vector<std::int32_t>(text.begin(), text.end()); }

// Both tests call this first, since the element store, the polygon store and the draw switches are
// shared state that outlives a test. The two squares become stored polygons 1 and 2, the numbers
// later given to AtAddPolygon. Layer bases lie at 0, -20 and -40 with thickness 10, which leaves a
// gap of 10 between neighbouring layers.
void Fresh() {
  testing_support::OpenConsoleUnits();
  BnReset();
  AtReset();
  AquitardMenuState.draw.fill(kFalse);
  for (std::int32_t l = 1; l <= 3; ++l)
    testing_support::SetLayer(l, 5.0, 10.0, -20.0 * (l - 1), testing_support::LayerMark::kCounted);
  polytest_support::Store({Cd(0, 0), Cd(10, 0), Cd(10, 10), Cd(0, 10)});
  polytest_support::Store({Cd(20, 0), Cd(30, 0), Cd(30, 10), Cd(20, 10)});
}

// The element goes to the polygon added last, because the current polygon count is passed as its
// index; AtAddPolygon must therefore come first.
void Add(std::int32_t kind, std::int32_t layer, std::int32_t side, std::int32_t bed, Cd z, double value,
         const std::string& label = std::string(16, ' '), std::vector<double> c1 = {}, std::vector<double> c2 = {}) {
  const double position[2] = {z.real(), z.imag()};
  // The padding guarantees at least 16 codes even for an empty label; "[wet]" gives 21, of which
  // the first 16 are read back.
  const auto codes = Codes(label + std::string(16, ' '));
  // The row count is taken from c1 alone, so c2 must be at least as long.
  AtAddElement(kind, layer, side, bed, AquitardPoints.polygonCount, position, 0.25, value, c1.data(), c2.data(),
               static_cast<std::int32_t>(c1.size()), codes.data());
}

TEST(AquitardAccessors, PushAndReadBack) {
  Fresh();
  EXPECT_EQ(AtPolygonCount(), 0);
  AtAddPolygon(2, 1);
  EXPECT_EQ(AtPolygonCount(), 1);
  Add(kAtResistance, 2, 2, 0, Cd(1, 2), 80.0, "[wet]");
  Add(kAtMultiHead, 2, 1, 0, Cd(3, 4), 0.0, "", {1.0, 2.0, 3.0}, {10.0, 20.0, 30.0});
  AtAddPolygon(2, 2);
  EXPECT_EQ(AtPolygonCount(), 2);
  Add(kAtLeakage, 3, 0, 3, Cd(25, 5), 44.0);
  EXPECT_EQ(LayerCount(), 4);  // a leakage point below the lowest layer adds one
  EXPECT_EQ(AtCountRes(), 1);
  EXPECT_EQ(AtCountMHead(), 1);
  EXPECT_EQ(AtCountLeak(), 1);
  EXPECT_EQ(AtMHeadCount(1), 3);

  // The starting values differ from the expected ones, top = -1 for instance, so that an output
  // left unwritten fails the check.
  std::int32_t layer = 0, top = -1, n = 1, rows = 0, store = 0, labelLength = 0;
  double position[2] = {}, delta = 0, value = 0, c1[5] = {}, c2[5] = {};
  std::int32_t label[16] = {};
  AtGetElement(kAtResistance, layer, top, n, position, delta, value, c1, c2, rows, store, label, labelLength);
  EXPECT_EQ(layer, 2);
  // Side 2 reads back as top 0, while the multi-head element on side 1 reads back as 1.
  EXPECT_EQ(top, 0);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(value, 80.0);
  EXPECT_EQ(delta, 0.25);
  EXPECT_EQ(store, 1);
  EXPECT_EQ(labelLength, 16);
  EXPECT_EQ(std::vector<std::int32_t>(label, label + 16), Codes("[wet]           "));

  n = 1;
  // Numbering restarts for each kind: this is element 1 of its kind although it was the second one
  // added.
  AtGetElement(kAtMultiHead, layer, top, n, position, delta, value, c1, c2, rows, store, label, labelLength);
  EXPECT_EQ(top, 1);
  ASSERT_EQ(rows, 3);
  EXPECT_EQ(std::vector<double>(c1, c1 + 3), (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_EQ(std::vector<double>(c2, c2 + 3), (std::vector<double>{10.0, 20.0, 30.0}));

  n = 1;
  AtGetElement(kAtLeakage, layer, top, n, position, delta, value, c1, c2, rows, store, label, labelLength);
  EXPECT_EQ(layer, 3);
  // For a leakage element this output holds the separating layer, here 3, instead of a top flag.
  EXPECT_EQ(top, 3);
  EXPECT_EQ(store, 2);
  // Beyond the count nothing is written.
  n = 2;
  layer = -7;
  AtGetElement(kAtLeakage, layer, top, n, position, delta, value, c1, c2, rows, store, label, labelLength);
  EXPECT_EQ(layer, -7);
  EXPECT_EQ(n, 2);

  // The fit after a push.
  AtFit(1);
  // A resistance on the bottom of layer 2 acts between layers 2 and 3. With one point in the
  // polygon the fit is the constant 80, also at (5, 5), away from the point at (1, 2).
  EXPECT_NEAR(AtResistanceD(2, 3, Cd(5, 5)), 80.0, 1e-12);
}

TEST(AquitardLayout, SelectedListsOnly) {
  Fresh();
  AtAddPolygon(1, 1);
  Add(kAtResistance, 1, 1, 0, Cd(1, 2), 80.0);
  Add(kAtResistance, 1, 1, 0, Cd(3, 2), 90.0);
  AtAddPolygon(1, 2);
  Add(kAtResistance, 1, 1, 0, Cd(25, 5), 70.0);
  Add(kAtLeakage, 3, 0, 3, Cd(22, 2), 44.0);
  int calls = 0;
  // Each call writes a new file, and the unit is closed before the file is read back.
  auto layout = [&calls](std::int32_t layer) {
    const std::string name = "atlayout" + std::to_string(++calls) + ".txt";
    EXPECT_EQ(OpenUnit(31, name, FileStatus::kUnknown), 0);
    AtWriteLayout(layer, 31);
    CloseUnit(31);
    return testing_support::ReadLines(name);
  };
  EXPECT_TRUE(layout(1).empty());  // every switch off

  AquitardMenuState.draw(kAtResistance, 1) = kTrue;
  auto lines = layout(1);
  // Polygon 1 (closed: 6 lines), its two points, polygon 2, its point.
  ASSERT_EQ(lines.size(), 6u + 4u + 6u + 2u);
  // The count is 5 because the first of the four corners is repeated to close the polygon.
  EXPECT_EQ(lines[0], "\"polygon\" \"\"        5");
  EXPECT_EQ(lines[6], "\"aquitard point\" \"resistance\" 1");
  EXPECT_EQ(lines[7], "  1.000000000000000D+00  2.000000000000000D+00");
  EXPECT_EQ(lines[9], "  3.000000000000000D+00  2.000000000000000D+00");
  // Polygon 2 starts at index 10, after 6 polygon lines and two points of 2 lines each.
  EXPECT_EQ(lines[10], lines[0]);
  EXPECT_EQ(lines[17], "  2.500000000000000D+01  5.000000000000000D+00");

  // LRES: the top switch of layer 1 has no separating layer above; the bottom switch of layer 3
  // writes separating layer 3.
  AquitardMenuState.draw.fill(kFalse);
  AquitardMenuState.draw(kAtLeakage, 1) = kTrue;
  AquitardMenuState.draw(kAtLeakage, 2) = kTrue;
  EXPECT_TRUE(layout(1).empty());
  lines = layout(3);
  // Only polygon 2 holds a leakage point, so 6 polygon lines and 2 point lines are written.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[6], "\"aquitard point\" \"leakage\" 1");
  AquitardMenuState.draw.fill(kFalse);
}

}  // namespace aquitarddraw_test
}  // namespace engine
