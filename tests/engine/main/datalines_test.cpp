// Data lines as other tools write them, over every routine that reads an element's numbers: a line
// with an empty field between commas (a blank spreadsheet cell) or with a number after those its
// routine takes (a table's index column, a stray value) is refused naming the slip, and stores
// nothing; the same values written as the routine takes them are stored.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/given.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/mhead.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arel.hpp"
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/model/superblock.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/units.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/varel/varelinternal.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace datalines_test {

// A data routine: the lines that reach it from the main menu, its line as it takes it, the same
// line with an empty field and with a surplus number (the word that is one too many), the lines
// that complete the element, what the model holds of the routine's elements, and how many of them
// a refused line drops besides its own (a string whose input a bad line ends); whether the line is a
// whole element (not a further point or step of one under entry, which a bad line voids).
struct DataLine {
  const char* name;
  std::vector<std::string> before;
  const char* good;
  const char* emptyField;
  const char* surplus;
  std::int32_t surplusWord;
  std::vector<std::string> after;
  std::function<std::int64_t()> held;
  std::int64_t dropped = 0;
  bool whole = true;
};

void PrintTo(const DataLine& d, std::ostream* os) { *os << d.name; }

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<std::string> kLayer = {"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU"};
const std::vector<std::string> kZone = {"POLY", "INPUT ZQ", "300 300", "400 300", "400 400", "300 400", "RETU"};
const std::vector<std::string> kZoneAquifer = With(kZone, {"AQUI", "PERM 10", "THIC 10", "POLY ZQ"});
const std::vector<std::string> kWarelModel = {
    "AQUI", "PERM 8", "THIC 10", "BASE 0", "LAYE 2", "PERM 20", "THIC 10", "BASE -20", "RETU", "POLY",
    "INPUT BIG", "-50000 -50000", "50000 -50000", "50000 50000", "-50000 50000", "INPUT SMALL", "-300 -200",
    "400 -250", "350 300", "-250 350", "RETU", "WARE", "POLY BIG", "LAYE 2", "WELL"};
const std::vector<std::string> kBesselBoundary = With(kLayer, {"WARE", "MANU", "LAMB 200", "BOUN", "0 0"});
const std::vector<std::string> kVarelGiven = With(kZone, {"VARE", "POLY ZQ", "GIVE", "320 320 0.001"});
const std::vector<std::string> kCurelDrain =
    With(kLayer, {"STRING", "OPEN", "INPU DRAIN", "CU", "-40 -10", "-40 0", "-40 10", "R", "RETU", "SD",
                  "STRI DRAIN", "DRAI", "BOUN"});

const DataLine kDataLines[] = {
    {"well", {"WELL", "GIVE"}, "100 200 400 0.3", "100,,400,0.3", "0,100,200,400,0.3", 5, {},
     [] { return WellArrays.wlCount; }},
    {"head_well", {"WELL", "HEAD"}, "100 200 25 0.3 [h]", "100,200,,0.3", "100 200 25 0.3 1 [h]", 5, {},
     [] { return WellArrays.wlCount; }},
    {"line_sink", {"LINE", "HEAD"}, "0 0 100 0 25", "0,0,100,,25", "0,0,0,100,0,25", 6, {},
     [] { return LinesinkArrays.lsCount; }},
    {"reference_point", {"REFE"}, "0 1000 50", "0,,1000,50", "0,0,1000,50", 4, {},
     [] { return IsTrue(RefPoints.set(1)) ? 1 : 0; }},
    {"pond", {"GIVE", "POND"}, "0 0 50 0.001", "0,,50,0.001", "0,0,0,50,0.001", 5, {}, [] { return GvPondCount(); }},
    {"uniform_flow", {"GIVE"}, "UNIF 1 30", "UNIF 1,,30", "UNIF 1 30 5", 4, {},
     [] { return GivenData.gvUniformQ0(1) != 0.0f ? 1 : 0; }},
    {"rain", {"GIVE"}, "RAIN 0.001 0 0 100 100 0", "RAIN 0.001,,0,0,100,100", "RAIN 0.001 0 0 100 100 0 5", 8, {},
     [] { return GivenData.gvRainN != 0.0f ? 1 : 0; }},
    {"zone_value", kZoneAquifer, "PERM 350 350 2", "PERM 350,,350,2", "PERM 350 350 2 9", 5, {},
     [] { return LayerTable.pointCount; }},
    {"measured_head", With(kZoneAquifer, {"MHEA"}), "350 350 12", "350,,350,12", "0,350,350,12", 4, {},
     [] { return MheadData.mhCount; }},
    {"doublet", {"DOUB", "ELEM", "0 0"}, "100 0", "100,,0", "0,100,0", 3, {}, [] { return DbCount(); }, 0, false},
    {"area_element", {"AREL", "GIVE"}, "0 0 10 0 10 10 0 10 -0.001", "0,0,10,,10,10,0,10,-0.001",
     "0,0,0,10,0,10,10,0,10,-0.001", 10, {}, [] { return ArelData.narel; }},
    {"area_element_corner", {"AREL", "GIVE", "0 0"}, "10 0", "10,,0", "0,10,0", 3, {"10 10", "0 10", "-0.001"},
     [] { return ArelData.narel; }, 0, false},
    {"aquitard_point", With(kZone, With(kLayer, {"ATAR", "POLY ZQ", "RRES"})), "350 350 100", "350,,350,100",
     "0,350,350,100", 4, {}, [] { return AquitardPoints.pointCount; }},
    {"double_root", {"DROO", "CANA"}, "0 10 10 10 12.5 3 [c]", "0,10,,10,10,12.5", "0 10 10 10 12.5 3 4 [c]", 7, {},
     [] { return DrootData.count; }},
    {"aquitard_row", With(kZone, With(kLayer, {"ATAR", "POLY ZQ", "MRES", "350 350"})), "4000 10", "4000,,10",
     "4000 10 7", 3, {}, [] { return AquitardPoints.nextRow(1); }},
    {"string_point", {"STRI", "INPU S1", "TIP", "0 0"}, "10 0", "10,,0", "0,10,0", 3, {"RET"},
     [] { return StrGetNumStrings(); }, 0, false},
    {"curvilinear_condition", kCurelDrain, "-40 -10 1", "-40,,-10,1", "-40 -10 1 5", 4, {"RETU"},
     [] { return CuGetNumStrings(); }, 0, false},
    {"curvilinear_element", std::vector<std::string>(kCurelDrain.begin(), kCurelDrain.end() - 1), "ELEM 1 4 1.5",
     "ELEM 1,,4,1.5", "ELEM 1 4 1.5 6", 5, {"BOUN", "-40 -10 1", "RETU"},
     [] { return CuGetNumStrings() < 1 ? 0 : CuGetOrder(CuGetFirstElement(1)) == 4 ? 2 : 1; }, 1},
    {"density_point", With(kLayer, {"VDEN", "INPU"}), "0 0 10 1010", "0,,0,10,1010", "0 0 10 1010 5", 5, {},
     [] { return VdCount(); }},
    {"density_manual", With(kLayer, {"VDEN"}), "MANU 1000 0 0 10 5", "MANU 1000,,0,0,10,5", "MANU 1000 0 0 10 5 6", 7,
     {}, [] { return DensityData.n; }},
    {"bessel_well", With(kBesselBoundary, {"100 0", "GIVE"}), "1 2 3", "1,,2,3", "1 2 3 0.5 7", 5, {},
     [] { return BesselWellData.count; }},
    {"bessel_well_corner", kBesselBoundary, "100 0", "100,,0", "0,100,0", 3, {},
     [] { return BesselWellData.boundaryCount; }},
    {"well_area_element", kWarelModel, "20 10 1000 0.3", "20,,10,1000,0.3", "20 10 1000 0.3 5", 5,
     {"POLY SMALL", "RESI 1000", "BOUN 2", "RETU"}, [] { return WaCount(); }},
    {"varel", kVarelGiven, "330 330 0.002", "330,,330,0.002", "330 330 0.002 7", 4, {}, [] { return MlCount(); }},
    {"varel_time_step", With(kZone, {"NSTE 2", "VARE", "POLY ZQ", "STOR", "350 350", "0.1 1", "0.2 2"}), "0.3 3",
     "0.3,,3", "0.3 3 5", 3, {}, [] { return MlCount(); }, 0, false},
    {"superblock_window", {"SUPE"}, "BWIN 0 0 100 100", "BWIN 0,,0,100,100", "BWIN 0 0 100 100 5", 6, {},
     [] { return SuperblockData.x2 == 100.0f ? 1 : 0; }},
};

struct Session {
  std::vector<std::string> errors;
  std::int64_t held = 0;
};

// The session from the reset state with line (none when empty) after the routine's lines.
Session RunSession(const DataLine& d, const std::string& line) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  std::vector<std::string> lines = d.before;
  if (!line.empty()) lines.push_back(line);
  lines.insert(lines.end(), d.after.begin(), d.after.end());
  lines.insert(lines.end(), {"RETU", "RETU", "RETU", "RETU", "RETU", "STOP"});
  testing_support::RunScript(lines);
  return {host::Host().errorLines, d.held()};
}

// The column of the comma that closes the line's first empty field.
std::int32_t EmptyFieldColumn(const std::string& line) { return static_cast<std::int32_t>(line.find(",,")) + 2; }

std::string Slip(const char* what, std::int32_t where) {
  return std::string(cmdline_msg::kSlipThisLine) + what + std::to_string(where) + cmdline_msg::kSlipEnd;
}

bool SaysSlip(const std::vector<std::string>& errors) {
  for (const std::string& e : errors)
    if (e.find(cmdline_msg::kSlipEnd) != std::string::npos) return true;
  return false;
}

class DataLines : public testing::TestWithParam<DataLine> {};

TEST_P(DataLines, ASlipIsRefusedNamingItAndTheLineAsTakenIsStored) {
  const DataLine& d = GetParam();
  const Session without = RunSession(d, "");
  const Session good = RunSession(d, d.good);
  EXPECT_FALSE(SaysSlip(good.errors));
  EXPECT_GT(good.held, without.held);

  const Session empty = RunSession(d, d.emptyField);
  EXPECT_EQ(testing_support::CountLines(empty.errors, Slip(cmdline_msg::kEmptyField1, EmptyFieldColumn(d.emptyField))), 1)
      << testing::PrintToString(empty.errors);
  EXPECT_EQ(empty.held, without.held - d.dropped);

  const Session surplus = RunSession(d, d.surplus);
  // A setting's own line (UNIF, RAIN) is refused by its command's count of words.
  const std::string name = d.name;
  const char* slip = name == "uniform_flow" || name == "rain" ? cmdline_msg::kSurplusWord : cmdline_msg::kSurplus1;
  EXPECT_EQ(testing_support::CountLines(surplus.errors, Slip(slip, d.surplusWord)), 1)
      << testing::PrintToString(surplus.errors);
  EXPECT_EQ(surplus.held, without.held - d.dropped);
}

// A line whose first word is no number (numpy's nan for a missing x) is refused naming it, and the
// routine reads on: its line as taken after it is stored (where the line is a whole element; else
// the element under entry goes, as for any bad line). A line that begins with its keyword is a
// command.
TEST_P(DataLines, AFirstWordThatIsNoNumberIsRefusedAndTheLinesAfterItAreRead) {
  const DataLine& d = GetParam();
  const std::string good = d.good;
  if (!(good[0] == '-' || (good[0] >= '0' && good[0] <= '9'))) GTEST_SKIP() << "a command line";
  const Session taken = RunSession(d, d.good);
  const std::string nan = "nan" + good.substr(good.find(' '));
  DataLine twice = d;
  twice.after.insert(twice.after.begin(), d.good);
  const Session session = RunSession(twice, nan);
  const std::string said = std::string(cmdline_msg::kSlipThisLine) + cmdline_msg::kNoNumber1 + "1" +
                           cmdline_msg::kNoNumber2 + "nan" + cmdline_msg::kSlipEnd;
  EXPECT_EQ(testing_support::CountLines(session.errors, said), 1) << testing::PrintToString(session.errors);
  if (d.whole) {
    EXPECT_EQ(session.held, taken.held);
  }
}

INSTANTIATE_TEST_SUITE_P(Routines, DataLines, testing::ValuesIn(kDataLines),
                         [](const testing::TestParamInfo<DataLine>& info) { return std::string(info.param.name); });

}  // namespace datalines_test
}  // namespace engine
