// A move of the model origin holds the strings, the double-root elements and the superblock boxes
// again as if their lines had been typed with the origin already there: each model below, typed with
// the origin set at O2 (run A) and typed from the provisional origin its first, far element fixes and
// then moved to O2 (run B), holds the same tables and, solved, gives the same heads and discharges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/model/field.hpp"
#include "engine/model/superblock.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace origin_strings_test {

using Cd = std::complex<double>;

// The model's own origin, and the one its first element fixes 50 km east of it.
constexpr Cd kO2(4500000.0, 5700000.0);
constexpr Cd kO1(4550000.0, 5700000.0);

const std::vector<std::string> kPreamble = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.3", "RETU", "GIVE",
                                            "UNIF 1 0", "RETU", "REFE", "4501000 5700000 50", "RETU"};

struct MoveCase {
  const char* name;
  std::vector<std::string> lines;  // after the preamble; the first element lies 50 km east
  std::vector<Cd> probes;          // map coordinates
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

// What the families hold, in the order of their tables: positions, and what is derived from them.
struct Held {
  std::vector<std::complex<float>> singles;
  std::vector<Cd> positions;
  std::vector<Cd> derivedPositions;
  std::vector<double> derived;
  std::vector<double> heads;
  std::vector<Cd> discharges;
  bool formed = false;
};

void TakeTables(Held& h) {
  for (std::int32_t n = 1; n <= DrootData.count; ++n) {
    h.singles.push_back(DrootData.z1(n));
    h.singles.push_back(DrootData.z2(n));
  }
  const StringTableData& t = StringTable;
  for (std::int32_t s = 1; s <= t.numStrings; ++s) {
    const std::int32_t first = t.firstElement(s);
    for (std::int32_t n = first; n < first + t.numEndNodes(s); ++n) h.positions.push_back(t.node(n));
    for (std::int32_t e = first; e < first + t.numElements(s); ++e) {
      h.derivedPositions.push_back(t.anchor(e));
      h.derived.insert(h.derived.end(), {t.bigG(e).real(), t.bigG(e).imag(), t.dymima(e)});
    }
  }
  for (std::int32_t s = 1; s <= CuGetNumStrings(); ++s) {
    const std::int32_t first = CuGetFirstElement(s);
    for (std::int32_t n = first; n < first + CuGetNumNodes(s); ++n) h.positions.push_back(Node(n));
    for (std::int32_t e = first; e < first + CuGetNumElements(s); ++e) {
      Cd anchor;
      CuGetAnchor(anchor, e);
      h.derivedPositions.push_back(anchor);
      h.derived.insert(h.derived.end(), {BigG(e).real(), BigG(e).imag(), CuGetDymima(e), CuGetSlope(e),
                                         CuGetStraightLength(e), CuGetArcLength(e)});
    }
    for (std::int32_t b = CuGetFirstBc(s); b < CuGetFirstBc(s) + CuGetNumBc(s); ++b) {
      Cd z;
      CuGetBcPosition(z, b);
      h.derivedPositions.push_back(z);
      h.derived.push_back(CuGetBcArcLength(b));
    }
    for (std::int32_t c = CuGetFirstCp(s); c < CuGetFirstCp(s) + CuGetNumCp(s); ++c) {
      Cd z;
      CuGetCpPosition(z, c);
      h.derivedPositions.push_back(z);
      h.derived.push_back(CuGetCpArcLength(c));
    }
  }
  const SuperblockDataData& b = SuperblockData;
  for (std::int32_t i = 1; i <= b.nx; ++i) h.derived.push_back(b.columnCentre(i));
  for (std::int32_t j = 1; j <= b.ny; ++j) h.derived.push_back(b.rowCentre(j));
  for (std::int32_t e = 1; e <= b.boxes + 1; ++e) h.derivedPositions.push_back({b.centre(e).real(), b.centre(e).imag()});
  h.formed = b.formed;
}

// Boxes over the model, laid out and formed as the SUPERBLOCK menu does.
void LayBoxes() {
  SuperblockDataData& b = SuperblockData;
  const Cd lower = ToView(kO2 + Cd(-1000.0, -1000.0)), upper = ToView(kO2 + Cd(1000.0, 1000.0));
  b.x1 = static_cast<float>(lower.real());
  b.y1 = static_cast<float>(lower.imag());
  b.x2 = static_cast<float>(upper.real());
  b.y2 = static_cast<float>(upper.imag());
  b.nx = 4;
  std::int32_t failed = 0;
  SbLayout(failed);
  ASSERT_EQ(failed, 0);
  ShowCalculating();
  SbInit();
  EndCalculating();
  ASSERT_TRUE(b.formed);
}

// Types the model (run A with the origin set at O2 first; run B from the origin its first element
// fixes, then moved to O2), keeps its tables, solves it and keeps its field at the probes.
Held TypeAndSolve(const MoveCase& c, bool moved) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  if (!moved) SetModelOrigin(kO2.real(), kO2.imag());
  std::vector<std::string> script = kPreamble;
  script.insert(script.end(), c.lines.begin(), c.lines.end());
  script.push_back("STOP");
  testing_support::RunScript(script);
  LayBoxes();
  Held h;
  if (moved) {
    EXPECT_EQ(Cd(ModelOrigin.x, ModelOrigin.y), kO1);
    MoveModelOrigin(kO2);
    ModelOrigin.settled = true;
  }
  TakeTables(h);
  testing_support::RunScript({"SOLV", "STOP"});
  EXPECT_EQ(Cd(ModelOrigin.x, ModelOrigin.y), kO2);
  for (const Cd& p : c.probes) {
    const Cd z = p - kO2;
    h.heads.push_back(HeadAtD(1, z));
    Cd w;
    DischargeAtD(w, 1, z);
    h.discharges.push_back(w);
  }
  return h;
}

bool Close(double a, double b, double relative) { return std::fabs(a - b) <= relative * std::max(1.0, std::fabs(a)); }

class OriginMoveOfStrings : public testing::TestWithParam<MoveCase> {};

TEST_P(OriginMoveOfStrings, HoldsWhatTypingAtTheNewOriginHolds) {
  const MoveCase& c = GetParam();
  const Held a = TypeAndSolve(c, false);
  const Held b = TypeAndSolve(c, true);
  ASSERT_FALSE(a.singles.empty() && a.positions.empty());
  EXPECT_EQ(b.singles, a.singles);
  EXPECT_EQ(b.positions, a.positions);
  ASSERT_EQ(b.derivedPositions.size(), a.derivedPositions.size());
  for (std::size_t i = 0; i < a.derivedPositions.size(); ++i) {
    EXPECT_TRUE(Close(b.derivedPositions[i].real(), a.derivedPositions[i].real(), 1e-9) &&
                Close(b.derivedPositions[i].imag(), a.derivedPositions[i].imag(), 1e-9))
        << i << ": " << b.derivedPositions[i] << " against " << a.derivedPositions[i];
  }
  ASSERT_EQ(b.derived.size(), a.derived.size());
  for (std::size_t i = 0; i < a.derived.size(); ++i)
    EXPECT_TRUE(Close(b.derived[i], a.derived[i], 1e-9)) << i << ": " << b.derived[i] << " against " << a.derived[i];
  // Series formed about the old centres are not used after the move.
  EXPECT_TRUE(a.formed);
  EXPECT_FALSE(b.formed);
  ASSERT_EQ(b.heads.size(), c.probes.size());
  for (std::size_t i = 0; i < c.probes.size(); ++i) {
    EXPECT_NEAR(b.heads[i], a.heads[i], 1e-9) << c.probes[i];
    EXPECT_LE(std::abs(b.discharges[i] - a.discharges[i]), 1e-9 * std::max(1e-9, std::abs(a.discharges[i])))
        << c.probes[i] << ": " << b.discharges[i] << " against " << a.discharges[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Families, OriginMoveOfStrings,
    testing::Values(
        MoveCase{"double_root_elements",
                 {"DROO", "CONT 3", "IMPE", "4550000 5700000 4550020 5700010", "CRAC",
                  "4500000.3 5699700.6 4500020.2 5699700.1 500 0.5 0.25", "CANA", "4500050.7 5699690 4500050 5699710.3 43",
                  "LEAK", "4500100 5699690.9 4500100.4 5699710 50 0.4 0.35", "RETU"},
                 {{4500010.0, 5699705.0}, {4500075.0, 5699700.0}, {4500100.0, 5699702.0}, {4500500.0, 5700000.0}}},
        MoveCase{"strings",
                 {"STRING",
                  "INPU FAR", "CU", "4550000 5700000", "4550010 5700002", "4550020 5700000", "RETURN",
                  "INPU LINE", "CU", "4500000.3 5700300.7", "4500010.1 5700300.2", "4500020.9 5700300.4", "RETURN",
                  "INPU WALL", "CU", "4500200.25 5700150.5", "4500205 5700152", "4500210.75 5700150.25", "CU",
                  "4500220 5700150", "4500230.6 5700150", "RETURN",
                  "RETU", "CURE",
                  "STRI LINE", "HEAD", "BOUN", "4500005 5700300.5 49 1", "4500015 5700300.3 48.5 1", "RET",
                  "STRI WALL", "IMPE", "BOUN", "4500200.3 5700150.5 1", "RET", "RETU"},
                 {{4500010.0, 5700310.0}, {4500215.0, 5700160.0}, {4500225.0, 5700145.0}, {4500500.0, 5700000.0}}}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// Strings at map coordinates settle the origin where they lie: their segments count as held, not
// as shown.
TEST(OriginSettleOfStrings, TakesTheStringsWhereTheyLie) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  std::vector<std::string> script = kPreamble;
  script.insert(script.end(), {"STRING", "INPU LINE", "CU", "4500000 5700300", "4500010 5700300", "4500020 5700300",
                               "CU", "4500025 5700305", "4500030 5700300", "RETURN", "RETU", "CURE",
                               "STRI LINE", "HEAD", "BOUN", "4500005 5700300 49 1", "RET", "RETU", "SOLV", "STOP"});
  const std::vector<std::string> out = testing_support::RunScript(script);
  EXPECT_EQ(Cd(ModelOrigin.x, ModelOrigin.y), kO2);
  for (const std::string& line : out) EXPECT_EQ(line.find(kFarFromOrigin1), std::string::npos) << line;
}

}  // namespace origin_strings_test
}  // namespace engine
