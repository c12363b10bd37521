// The WAREL menu: settings refused out of range with the old values kept, the far-field clamp,
// wells entered with their boundaries (and the wells refused), and the check's report of a well.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/shell/readers.hpp"
#include "engine/warel/warelinternal.hpp"
#include "host/host.hpp"
#include "tests/engine/aquifer/polygon_support.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace warelmenu_test {

using Cd = std::complex<double>;
using polytest_support::Store;

std::vector<std::string> Texts(const std::vector<host::ConsoleLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

// Settings and stored wells live in the global WarelData, so what one script sets is still there
// for the next call and for the checks after it.
std::vector<std::string> Menu(std::vector<std::string> lines, const std::function<void()>& menu) {
  return Texts(testing_support::RunMenu(lines, menu));
}

// The menu gets w as a bare pointer plus length, so length must stay equal to the size of w. Both
// buffers are new and zeroed on each call, so nothing passes from one script to the next through
// them.
void Warel() {
  std::vector<double> m(1251L * 1251L + 2L), w(17503);
  std::int32_t n = 2500, length = 17503;
  WarelMenu(m.data(), n, w.data(), length);
}

// Neither layer is given a resistance towards the other; the RESI AUTO case below depends on that.
void TwoLayers() {
  testing_support::OpenConsoleUnits();
  testing_support::SetLayer(1, 8.0, 10.0, 0.0);
  testing_support::SetLayer(2, 20.0, 10.0, -20.0);
}

struct Settings {
  double r0, far, over;
  std::int32_t m, n, order, farTerms;
};
// Returns a copy, so a snapshot taken before a script is not changed by it. The list must follow
// the field order of Settings: two swapped values of the same type would still compile.
Settings Now() {
  const WarelDataData& d = WarelData;
  return {d.bessel.r0, d.farRadius, d.overspecification, d.bessel.m, d.bessel.n, d.order, d.farTerms};
}
// Doubles are compared exactly on purpose, because a refused line must leave the old value
// untouched, not merely close.
bool operator==(const Settings& a, const Settings& b) {
  return a.r0 == b.r0 && a.far == b.far && a.over == b.over && a.m == b.m && a.n == b.n && a.order == b.order &&
         a.farTerms == b.farTerms;
}

TEST(WarelMenuTest, OutOfRangeSettingsAreRefusedAndKept) {
  TwoLayers();
  // The lines cover values outside the range, equal powers, a word in place of a number (r0 x) and
  // a missing second number (powe 4). 27 terms is one more than the 26 accepted further down.
  for (const char* line : {"r0 0", "r0 -2", "powe 3 3", "powe 0 5", "powe 6 7", "term 0", "term 27", "fter 0",
                           "far 1", "far -3", "over 0.5", "r0 x", "powe 4"}) {
    SCOPED_TRACE(line);
    const Settings before = Now();
    const auto out = Menu({line, "retu"}, Warel);
    // Either message will do, but the sum must be 1: a line refused silently gives 0 and one
    // reported twice gives 2.
    EXPECT_EQ(testing_support::CountLines(out, warel_msg::kIllegalParameters) +
                  testing_support::CountLines(out, warel_msg::kIllegalCommand),
              1);
    EXPECT_TRUE(Now() == before);
  }
  Menu({"term 26", "fter 20", "powe 4 2", "r0 3.5", "far 3", "over 2", "retu"}, Warel);
  const Settings after = Now();
  // The order is one less than the number of terms typed: 26 terms give 25.
  EXPECT_EQ(after.order, 25);
  EXPECT_EQ(after.farTerms, 20);
  EXPECT_EQ(after.m, 4);
  EXPECT_EQ(after.n, 2);
  EXPECT_EQ(after.r0, 3.5);
  EXPECT_EQ(after.far, 3.0);
  EXPECT_EQ(after.over, 2.0);
  // The lower end departs from that rule: one term gives order 1, not 0.
  Menu({"term 1", "retu"}, Warel);
  EXPECT_EQ(WarelData.order, 1);
}

TEST(WarelMenuTest, FarTermsAboveFiftyAreClamped) {
  TwoLayers();
  const auto out = Menu({"fter 60", "retu"}, Warel);
  EXPECT_EQ(testing_support::CountLines(out, "THE MAXIMUM :   50 +++"), 1);
  EXPECT_EQ(testing_support::CountLines(
                out, "+++YOU ATTEMPTED TO SET THE NUMBER OF TERMS FOR THE FAR-FIELD TO   60"),
            1);
  // Unlike fter 0, which is refused and keeps the old value, 60 is replaced by the maximum and
  // stored.
  EXPECT_EQ(WarelData.farTerms, 50);
}

TEST(WarelMenuTest, WellsAndTheirBoundaries) {
  TwoLayers();
  // A square of side 1e5 around the origin, so the wells at (0, 0) and (10, 20) lie far inside.
  // Storing it does not select it; that takes POLY.
  Store({Cd(-5e4, -5e4), Cd(5e4, -5e4), Cd(5e4, 5e4), Cd(-5e4, 5e4)}, "big");
  // Before POLY: no well line is taken.
  auto out = Menu({"well", "0 0 1000", "retu"}, Warel);
  EXPECT_EQ(testing_support::CountLines(out, warel_msg::kNoPolygon), 1);
  struct Case {
    // Typed straight after the well line. The retu in each list ends the boundary input, and the
    // loop adds one more to leave the menu.
    std::vector<std::string> lines;
    std::int32_t stored;
    const char* message;
  } cases[] = {
      // Semi-confined one-layer system of layer 2 (leaky top, c = 1000): one warel.
      {{"resi 1000", "boun 2", "retu"}, 1, nullptr},
      {{"retu"}, 0, warel_msg::kNoBoundary},
      {{"boun 7", "retu"}, 0, warel_msg::kBoundaryRange},
      {{"resi 1000", "boun 2", "boun 4", "retu"}, 1, warel_msg::kAscending1},
      // Given resistance 0 on the first boundary: a closed top and no resistance below it.
      {{"resi 0", "boun 2", "retu"}, 0, "+++THE WELL [w1]: BOUNDARY 2 LIES BETWEEN LAYERS 1 AND 2 AND ITS TYPED"},
      // RESI AUTO without an LRES there: dropped, naming the well, the boundary and what is missing.
      {{"resi auto", "boun 2", "retu"}, 0, "+++THE WELL [w1]: BOUNDARY 2 LIES BETWEEN LAYERS 1 AND 2 AND HOLDS NO"},
      {{"resi 1000", "boun 1", "retu"}, 0, warel_msg::kLayerOutside},
      {{"poly nokey", "resi 1000", "boun 2", "retu"}, 1, "+++POLYGON WITH KEY nokey"},
  };
  for (const Case& c : cases) {
    // Every case starts from zero wells, so count is the result of that case alone. The stored
    // polygon must survive this call, since each script selects it again by key.
    WaClear();
    std::vector<std::string> lines = {"poly big", "laye 2", "well", "0 0 1000 0.3 [w1]"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.insert(lines.end(), {"retu"});
    // Index 4 is the first line of the case itself, after the four common ones. Several cases
    // begin with resi 1000 and so share a trace.
    SCOPED_TRACE(lines[4]);
    out = Menu(lines, Warel);
    // Count and message are checked apart, because a complaint need not cost the well: boun 4
    // after boun 2 is reported, yet one warel is stored.
    EXPECT_EQ(WarelData.count, c.stored);
    if (c.message) {
      bool seen = false;
      // Matches the start of a line only, so the table can hold shortened messages.
      for (const auto& l : out) seen = seen || l.rfind(c.message, 0) == 0;
      EXPECT_TRUE(seen);
    }
  }
  // The label and the radius of the well line.
  WaClear();
  Menu({"poly big", "laye 2", "well", "10 20 5 [W1]", "resi 1000", "boun 2", "retu", "retu"}, Warel);
  ASSERT_EQ(WarelData.count, 1);
  EXPECT_EQ(WarelData.position(1), Cd(10, 20));
  EXPECT_EQ(WarelData.rate(1), 5.0);
  // The well line gives no radius, and 0.3 is still expected.
  EXPECT_EQ(WarelData.radius(1), 0.3);
  EXPECT_TRUE(IsTrue(WarelData.topLeaky(1)));
  Label label;
  UnpackLabelAt(1, label, WarelData.label.data);
  EXPECT_EQ(std::string(label.view()).substr(0, 4), "[W1]");
  // A word that is neither a radius nor a label makes the well void.
  WaClear();
  Menu({"poly big", "laye 2", "well", "10 20 5 abc", "retu"}, Warel);
  EXPECT_EQ(WarelData.count, 0);
  // The model reset empties the polygon store: the menu asks for a polygon again.
  WaReset();
  // The same script as at the start of the test, now after a polygon had been selected.
  out = Menu({"well", "0 0 1000", "retu"}, Warel);
  EXPECT_EQ(testing_support::CountLines(out, warel_msg::kNoPolygon), 1);
  EXPECT_EQ(WarelData.count, 0);
}

TEST(WarelCheckTest, ReportOfAWell) {
  TwoLayers();
  Store({Cd(-5e4, -5e4), Cd(5e4, -5e4), Cd(5e4, 5e4), Cd(-5e4, 5e4)}, "big");
  Menu({"poly big", "laye 2", "well", "10 20 1000 0.3", "resi 1000", "boun 2", "retu", "retu"}, Warel);
  ASSERT_EQ(WarelData.count, 1);
  // The same well is asked for twice, first in the layer current on entry and then in layer 1. One
  // query must find the warel and the other must not, which is why each message is expected once.
  const auto out = Menu({"well 10 20", "laye 1", "well 10 20", "summ", "retu"}, WarelCheck);
  EXPECT_EQ(testing_support::CountLines(out, "The following warels were generated by the well of discharge"), 1);
  EXPECT_EQ(testing_support::CountLines(out, "  1.00000E+03 located at   1.00000E+01  2.00000E+01"), 1);
  EXPECT_EQ(testing_support::CountLines(out, "no WARELS found for this well, reset tolerance"), 1);
  EXPECT_EQ(testing_support::CountLines(out, "THE TOTAL NUMBER OF WELL-AREA ELEMENTS IS:      1"), 1);
  EXPECT_EQ(testing_support::CountLines(out, "MAXIMUM ORDER OF APPROXIMATING POLYNOMIAL   =     25"), 1);
  bool boundary = false;
  // Only the text up to omega= is compared; the number after it is left unchecked.
  for (const auto& l : out) boundary = boundary || l.rfind("boundary nr    2 omega= ", 0) == 0;
  EXPECT_TRUE(boundary);
}

}  // namespace warelmenu_test
}  // namespace engine
