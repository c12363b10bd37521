// The aquifer check: global properties, zone counts, the zone listing by key and TEST.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "tests/engine/aquifer/polygon_support.hpp"
#include "tests/engine/check/support.hpp"

namespace engine {
namespace aquifercheck_test {

using check_testing::Transcript;
using polytest_support::Store;

// Three layers; BIG (0..100 square) holds INNER (40..60 square); FAR lies apart; CROSS overlaps
// the east side of BIG; BARE has no zone. Zones: BIG in layer 1 with a conductivity and a porosity,
// INNER in layer 1 with a thickness.
void NestedModel() {
  // The arguments run layer, base, conductivity, thickness, porosity, so layer 1 has conductivity
  // 10 and thickness 20. The summary prints thickness before conductivity, which makes a swap of
  // the two easy to miss here.
  AqPutLayer(1, 0.0, 10.0, 20.0, 0.25, kTrue);
  AqPutLayer(2, -30.0, 5.0, 15.0, 0.3, kTrue);
  AqPutLayer(3, -60.0, 2.5, 10.0, 0.35, kTrue);
  // Storage order sets the polygon numbers that the zones below and the expected texts rely on:
  // BIG is 1, INNER 2, FAR 3, CROSS 4, BARE 5. A polygon inserted earlier would shift them all.
  Store({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, "BIG");
  Store({{40, 40}, {60, 40}, {60, 60}, {40, 60}}, "INNER");
  Store({{200, 0}, {240, 0}, {200, 30}}, "FAR");
  Store({{90, 40}, {150, 40}, {150, 60}, {90, 60}}, "CROSS");
  Store({{300, 300}, {310, 300}, {310, 310}}, "BARE");
  // The layer comes first, then the polygon number; the returned zone index is what ties each
  // property to its zone.
  const std::int32_t big = AqAddZone(1, 1);
  AqAddProperty(kKindConductivity, 1, big, 4.0, {50, 50});
  const std::int32_t inner = AqAddZone(1, 2);
  AqAddProperty(kKindThickness, 1, inner, 30.0, {50, 50});
  // Added after INNER's thickness, so BIG's two properties are not entered in succession, yet POLY
  // BIG must still list them together.
  AqAddProperty(kKindPorosity, 1, big, 0.2, {10, 10});
}

TEST(AquiferCheck, SummaryGlobalAndLayer) {
  NestedModel();
  // This test takes the raw console lines because the banner with the current layer is part of
  // what it checks; the expectations of the Transcript tests hold no banner.
  const auto& lines =
      testing_support::RunMenu({"SUMM", "GLOB", "LAYE 1", "GLOB", "LAYE 9", "RETU"}, [] { AquiferCheck(); });
  std::vector<std::string> out;
  for (const host::ConsoleLine& l : lines) {
    // Trailing blanks are cut so that padding does not matter; a line of blanks only stays in the
    // list as an empty string.
    std::string t = l.text;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (t.rfind("<", 0) == 0) continue;
    // The prefix makes the line kind part of the comparison: the right text printed as an ordinary
    // line would still fail.
    out.push_back(l.kind == host::LineKind::kError ? "E:" + t : t);
  }
  const std::string banner = "\\\\\\  MODULE=CHECK; LAYER=";
  const std::string tail = "   LEVEL=2    ROUTINE=AQUIFER CHECK     ///";
  // Five polygons are stored but the expected total is 2, the number with a zone. BIG counts once
  // there, though it adds to both the conductivity and the porosity count. After the refused LAYE
  // 9 the banner must still show layer 1.
  const std::vector<std::string> expected = {
      banner + "   3" + tail,
      "SUMM",
      "AQUIFER SUMMARY:",
      "GLOBAL PROPERTIES:",
      "LAYER BASE ELEV.   THICKNESS    HYDR. COND.  POROSITY",
      "   1  0.00000E+00  2.00000E+01  1.00000E+01  2.50000E-01",
      "   2 -3.00000E+01  1.50000E+01  5.00000E+00  3.00000E-01",
      "   3 -6.00000E+01  1.00000E+01  2.50000E+00  3.50000E-01",
      "TOTAL NUMBER OF POLYGONS:      2",
      "NR OF DOMAINS WITH HYDRAULIC CONDUCTIVITY DEFINED:      1",
      "NR OF DOMAINS WITH THICKNESS DEFINED:                   1",
      "NR OF DOMAINS WITH BASE ELEVATION DEFINED:              0",
      "NR OF DOMAINS WITH POROSITY DEFINED:                    1",
      banner + "   3" + tail,
      "GLOB",
      "GLOBAL PROPERTIES FOR LAYER    3",
      "  HYDR.COND    THICKNESS   BASE ELEVATION  POROSITY",
      "  2.50000E+00  1.00000E+01 -6.00000E+01  3.50000E-01",
      banner + "   3" + tail,
      "LAYE 1",
      banner + "   1" + tail,
      "GLOB",
      "GLOBAL PROPERTIES FOR LAYER    1",
      "  HYDR.COND    THICKNESS   BASE ELEVATION  POROSITY",
      "  1.00000E+01  2.00000E+01  0.00000E+00  2.50000E-01",
      banner + "   1" + tail,
      "LAYE 9",
      "E:+++LAYER 9 NOT TAKEN: THE MODEL HAS 3 LAYER(S)+++",
      banner + "   1" + tail,
      "RETU",
  };
  EXPECT_EQ(out, expected);
  // A layer the model lacks is refused and adds none.
  EXPECT_EQ(LayerCount(), 3);
}

// A polygon with a zone gives one line per property, even while the current layer is 3 and the
// zone is in layer 1. Without a zone, the global values of the current layer are printed instead,
// so FAR after LAYE 2 shows layer 2.
TEST(AquiferCheck, PolygonListsTheZoneProperties) {
  NestedModel();
  const std::string big = "BIG";
  // Here inf is no polygon key: it selects the global values, as a polygon without zones does.
  const auto out = Transcript({"POLY BIG", "POLY INNER", "POLY inf", "POLY BARE", "LAYE 2", "POLY FAR", "RETU"},
                              [] { AquiferCheck(); });
  const std::vector<std::string> expected = {
      "POLY BIG",
      "POLY NR    1 HYDR. COND.   4.00000E+00 BIG",
      "POLY NR    1 POROSITY      2.00000E-01 BIG",
      "POLY INNER",
      "POLY NR    2 THICKNESS     3.00000E+01 INNER",
      "POLY inf",
      "GLOBAL PROPERTIES FOR LAYER    3",
      "  HYDR.COND    THICKNESS   BASE ELEVATION  POROSITY",
      "  2.50000E+00  1.00000E+01 -6.00000E+01  3.50000E-01",
      "POLY BARE",
      "GLOBAL PROPERTIES FOR LAYER    3",
      "  HYDR.COND    THICKNESS   BASE ELEVATION  POROSITY",
      "  2.50000E+00  1.00000E+01 -6.00000E+01  3.50000E-01",
      "LAYE 2",
      "POLY FAR",
      "GLOBAL PROPERTIES FOR LAYER    2",
      "  HYDR.COND    THICKNESS   BASE ELEVATION  POROSITY",
      "  5.00000E+00  1.50000E+01 -3.00000E+01  3.00000E-01",
      "RETU",
  };
  EXPECT_EQ(out, expected);
}

TEST(AquiferCheck, UnknownKeysAndMissingWords) {
  NestedModel();
  const std::string notFound = "E:+++POLYGON WITH KEY ";
  // The message pads the key to 32 characters, so NONE is followed by 28 blanks.
  const std::string pad = std::string(32 - 4, ' ');
  // An unknown key gives two errors, the key message and then the parameter one, while a missing
  // key gives only the second. The extra word in GLOB 1 is ignored: layer 3, the current one, is
  // printed and not layer 1.
  const auto out = Transcript({"POLY NONE", "POLY", "GLOB 1", "XYZ", "RETU"}, [] { AquiferCheck(); });
  const std::vector<std::string> expected = {
      "POLY NONE",
      notFound + "NONE" + pad + " NOT FOUND+++",
      "E:" + std::string(aquifercheck_msg::kIllegalParameters),
      "POLY",
      "E:" + std::string(aquifercheck_msg::kIllegalParameters),
      "GLOB 1",
      "GLOBAL PROPERTIES FOR LAYER    3",
      "  HYDR.COND    THICKNESS   BASE ELEVATION  POROSITY",
      "  2.50000E+00  1.00000E+01 -6.00000E+01  3.50000E-01",
      "XYZ",
      "E:" + std::string(aquifercheck_msg::kIllegalCommand),
      "RETU",
  };
  EXPECT_EQ(out, expected);
}

TEST(AquiferCheck, TestTellsHowTwoPolygonsLie) {
  NestedModel();
  struct Case {
    std::string command;
    std::vector<std::string> expected;
  };
  const std::string pad = std::string(32, ' ');
  // The order of the keys matters: only the first polygon lying inside the second is reported as
  // inside. With BIG first and INNER second, the answer has the same wording as for FAR and BIG,
  // which lie apart. Unlike POLY, TEST looks inf up as a key and does not find it.
  const std::vector<Case> cases = {
      {"TEST INNER BIG", {"polygon      2 inside polygon      1"}},
      {"TEST BIG INNER", {"polygons      1 and      2 have no common points"}},
      {"TEST CROSS BIG", {"polygon      4 intersects with polygon      1"}},
      {"TEST BIG CROSS", {"polygon      1 intersects with polygon      4"}},
      {"TEST FAR BIG", {"polygons      3 and      1 have no common points"}},
      {"TEST NONE BIG",
       {"E:+++POLYGON WITH KEY NONE" + pad.substr(4) + " NOT FOUND+++", "E:" + std::string(aquifercheck_msg::kIllegalCommand)}},
      {"TEST BIG inf",
       {"E:+++POLYGON WITH KEY inf" + pad.substr(3) + " NOT FOUND+++", "E:" + std::string(aquifercheck_msg::kIllegalCommand)}},
      {"TEST BIG", {"E:" + std::string(aquifercheck_msg::kIllegalParameters)}},
  };
  // All cases run on the one model built above, each entering the menu anew, so a TEST command
  // that changed the polygons would upset the cases after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const auto out = Transcript({c.command, "RETU"}, [] { AquiferCheck(); });
    // The transcript echoes each command before its answer, hence the command in front and RETU at
    // the end.
    std::vector<std::string> expected = {c.command};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    expected.push_back("RETU");
    EXPECT_EQ(out, expected);
  }
}

}  // namespace aquifercheck_test
}  // namespace engine
