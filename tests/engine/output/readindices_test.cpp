// Indices a solution file carries (list entries, element, point, string, vertex and side numbers,
// layers) name rows of the tables the read fills. A file with one of them at 0, past its table or
// on a row of another string is refused: the model in memory is put back as it was, byte for byte,
// and it solves on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/sidetable.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arel.hpp"
#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/field/headleak.hpp"
#include "engine/varel/varelinternal.hpp"
#include "host/host.hpp"
#include "tests/support/everyfamily.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace readindices_test {

using testing_support::CountLines;
using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

std::vector<std::string> Session(std::vector<std::string> lines) {
  host::Host().console.clear();
  lines.push_back("STOP");
  return RunScript(lines);
}

std::vector<double> Heads() {
  std::vector<double> h;
  for (std::int32_t layer = 1; layer <= 2; ++layer)
    for (auto z : testing_support::EveryFamilyPlaces()) h.push_back(HeadAtD(layer, z));
  return h;
}

// The first of 1..count for which `pick` holds; 0 when none.
std::int32_t First(std::int32_t count, const std::function<bool(std::int32_t)>& pick) {
  for (std::int32_t i = 1; i <= count; ++i)
    if (pick(i)) return i;
  return 0;
}

std::int32_t CuNodes() {
  const std::int32_t s = CurelStrings.numStrings;
  return s == 0 ? 0 : CurelStrings.firstElement(s) + CurelStrings.numNodes(s) - 1;
}

// An index of a record: the table entry that holds it, the values it must not take, and a value
// the writer takes that marks its place in the file.
struct Index {
  const char* name;
  std::function<std::int32_t&()> entry;
  std::function<std::vector<std::int32_t>()> bad;
  std::int32_t marker = 0x7E5A3C1D;
};

// 0 and one past the table of n rows.
std::function<std::vector<std::int32_t>()> ZeroAndPast(std::function<std::int32_t()> n) {
  return [n] { return std::vector<std::int32_t>{0, n() + 1}; };
}

// The file is written in blocks of 25608 bytes, each a 4-byte marker, 25600 bytes of items and
// the marker again: the byte of an item after the one at `at`.
std::size_t NextByte(std::size_t at) { return (at + 1) % 25608 == 25604 ? at + 9 : at + 1; }

// The bytes of the solution file that hold the entry, low byte first (a word may straddle a block's
// end): the model is saved with the entry as it is and with the marker in it, whose low byte
// differs. The reference points are off meanwhile, so that the save evaluates nothing with the
// marker.
void WordOf(std::int32_t& entry, std::int32_t marker, std::size_t fileSize, std::vector<std::size_t>& bytes) {
  const auto reference = RefPoints.set;
  RefPoints.set.fill(kFalse);
  const std::int32_t kept = entry;
  ASSERT_NE(kept & 0xFF, marker & 0xFF);
  std::remove("a.sol");
  std::remove("b.sol");
  const bool saved = CountLines(Session({"SAVE", "S", "a.sol"}), "SOLUTION FILE HAS BEEN WRITTEN") == 1;
  entry = marker;
  const bool marked = CountLines(Session({"SAVE", "S", "b.sol"}), "SOLUTION FILE HAS BEEN WRITTEN") == 1;
  entry = kept;
  RefPoints.set = reference;
  ASSERT_TRUE(saved && marked);
  const std::string a = ReadFile("a.sol"), b = ReadFile("b.sol");
  ASSERT_EQ(a.size(), fileSize);
  ASSERT_EQ(b.size(), fileSize);
  std::size_t at = 0;
  while (at < a.size() && a[at] == b[at]) ++at;
  bytes.clear();
  std::int32_t inA = 0, inB = 0;
  for (std::size_t k = 0; k < 4; ++k, at = NextByte(at)) {
    ASSERT_LT(at, a.size());
    bytes.push_back(at);
    reinterpret_cast<char*>(&inA)[k] = a[at];
    reinterpret_cast<char*>(&inB)[k] = b[at];
  }
  ASSERT_EQ(inA, kept);
  ASSERT_EQ(inB, marker);
  // Nothing else of the file moved with the entry.
  for (std::size_t k = bytes[3] + 1; k < a.size(); ++k) ASSERT_EQ(a[k], b[k]) << k;
}

TEST(ReadIndices, AnIndexOutsideItsTableIsRefusedAndTheModelKept) {
  Session(testing_support::EveryFamilyModel());
  CurelStringsData& cu = CurelStrings;
  ASSERT_GE(cu.numStrings, 2);
  // A string whose total discharge is solved for, one without, and a type list that holds a string.
  const std::int32_t sinkString = First(cu.numStrings, [&](std::int32_t s) { return IsTrue(cu.qFlag(s)); });
  ASSERT_GT(sinkString, 0);
  const std::int32_t plainString = First(cu.numStrings, [&](std::int32_t s) {
    return !IsTrue(cu.qFlag(s)) && !IsTrue(cu.strengthType(2, s)) && cu.qElement(s) != 0;
  });
  ASSERT_GT(plainString, 0);
  std::int32_t typeLayer = 0, type = 0;
  for (std::int32_t t = 1; t <= kCuTypes && type == 0; ++t)
    for (std::int32_t L = 1; L <= 2 && type == 0; ++L)
      if (cu.typeCount(L, t) > 0) typeLayer = L, type = t;
  ASSERT_GT(type, 0);
  // The first element of the last string lies on another string than string 1's points.
  const std::int32_t otherElement = cu.firstElement(cu.numStrings);
  ASSERT_GT(cu.numCp(1), 0);
  ASSERT_GT(cu.numBc(1), 0);
  // Lists of the other families that hold an entry.
  std::int32_t kindList = 0, kindLayer = 0;
  for (std::int32_t k = 1; k <= kPropertyKinds && kindList == 0; ++k)
    for (std::int32_t L = 1; L <= 2 && kindList == 0; ++L)
      if (LayerTable.kindLayerCount(k, L) > 0) kindList = k, kindLayer = L;
  ASSERT_GT(kindList, 0);
  const std::int32_t atList = First(kAtLists, [](std::int32_t l) { return AquitardPoints.listLength(l) > 0; });
  ASSERT_GT(atList, 0);
  std::int32_t arLayer = 0, arSide = 0;
  for (std::int32_t L = 1; L <= 2 && arLayer == 0; ++L)
    for (std::int32_t s = 1; s <= 2 && arLayer == 0; ++s)
      if (ArelData.narg(L, s) > 0) arLayer = L, arSide = s;
  ASSERT_GT(arLayer, 0);
  long mlColumn = 0;
  for (std::int32_t L = 1; L <= 2 && mlColumn == 0; ++L)
    for (std::int32_t s = 1; s <= 2 && mlColumn == 0; ++s)
      if (VarelTables.numGivenAt(L, s) > 0) mlColumn = MlLayerSide(L, s);
  ASSERT_GT(mlColumn, 0);
  ASSERT_GT(WellArrays.wlGivenCount(1), 0);
  ASSERT_GT(LinesinkArrays.lsKindCount(kLsGiven, 1), 0);
  ASSERT_GT(DoubletData.dbCount, 0);
  ASSERT_GT(LayerTable.zoneCount, 0);
  ASSERT_GT(BnSideTable.sideGroupCount, 0);

  const auto layers = [] { return kMaxLayers; };
  const Index indices[] = {
      // Curvilinear strings: their points name elements of their own string.
      {"element of a control point", [&]() -> std::int32_t& { return cu.cpElement(cu.firstCp(1)); },
       [&] { return std::vector<std::int32_t>{0, CuNodes() + 1, otherElement}; }},
      {"element of a data point", [&]() -> std::int32_t& { return cu.bcElement(cu.firstBc(1)); },
       [&] { return std::vector<std::int32_t>{0, CuNodes() + 1, otherElement}; }},
      {"geometry string of a curvilinear string", [&]() -> std::int32_t& { return cu.geomString(1); },
       ZeroAndPast([] { return StringTable.numStrings; })},
      {"element of a string's total discharge", [&]() -> std::int32_t& { return cu.qElement(sinkString); },
       [&] { return std::vector<std::int32_t>{0, CuNodes() + 1, cu.firstElement(sinkString == 1 ? 2 : 1)}; }},
      {"element of the total of a string that solves none", [&]() -> std::int32_t& { return cu.qElement(plainString); },
       [&] { return std::vector<std::int32_t>{CuNodes() + 1, cu.firstElement(plainString == 1 ? 2 : 1)}; }},
      {"curvilinear string of a type list", [&]() -> std::int32_t& { return cu.typeString(1)(typeLayer, type); },
       ZeroAndPast([&] { return cu.numStrings; })},
      {"layer of a curvilinear string", [&]() -> std::int32_t& { return cu.layer(1); }, ZeroAndPast(layers)},
      // The other families.
      {"property point of a kind list", [&]() -> std::int32_t& { return PropertyZones.aqKindList(kindList, kindLayer)(1); },
       ZeroAndPast([] { return LayerTable.pointCount; })},
      {"layer of a zone", []() -> std::int32_t& { return PropertyZones.aqZoneLayer(1); }, ZeroAndPast(layers)},
      {"aquitard point of a list", [&]() -> std::int32_t& { return AquitardPoints.lists(atList)(1); },
       ZeroAndPast([] { return AquitardPoints.pointCount; })},
      // The writer refuses a vertex outside the pool: the marker is another vertex.
      {"vertex of a polygon", []() -> std::int32_t& { return PolygonStore.vertexIndex(1, 1); },
       ZeroAndPast([] { return PolygonStore.poolCount; }), PolygonStore.vertexIndex(2, 1)},
      {"side of the side table", []() -> std::int32_t& { return BnSideTable.sideNumber(1, 1); },
       ZeroAndPast([] { return BnSideTable.sideTotal; })},
      {"well of a layer list", []() -> std::int32_t& { return WellArrays.wlGivenList(1)(1); },
       ZeroAndPast([] { return WellArrays.wlCount; })},
      {"layer of a well", []() -> std::int32_t& { return WellArrays.wlLayer(1); }, ZeroAndPast(layers)},
      {"line sink of a kind list", []() -> std::int32_t& { return LinesinkArrays.lsKindList(kLsGiven, 1)(1); },
       ZeroAndPast([] { return LinesinkArrays.lsCount; })},
      {"area element of a list", [&]() -> std::int32_t& { return ArelData.jarptrg(arLayer, arSide)(1); },
       ZeroAndPast([] { return ArelData.narel; })},
      {"layer of a doublet", []() -> std::int32_t& { return DoubletData.dbLayer(1); }, ZeroAndPast(layers)},
      {"varel of a list", [&]() -> std::int32_t& { return VarelTables.jmlptrs(1, mlColumn); },
       ZeroAndPast([] { return VarelTables.count; })},
  };

  const std::vector<double> heads = Heads();
  ASSERT_EQ(CountLines(Session({"SAVE", "S", "good.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"), 1);
  const std::string good = ReadFile("good.sol");
  for (const Index& index : indices) {
    std::vector<std::size_t> word;
    ASSERT_NO_FATAL_FAILURE(WordOf(index.entry(), index.marker, good.size(), word)) << index.name;
    for (const std::int32_t value : index.bad()) {
      SCOPED_TRACE(std::string(index.name) + " " + std::to_string(value));
      ASSERT_NE(index.entry(), value);
      std::string bytes = good;
      for (std::size_t k = 0; k < 4; ++k) bytes[word[k]] = reinterpret_cast<const char*>(&value)[k];
      WriteFile("bad.sol", bytes);
      const std::vector<std::string> out = Session({"READ", "S", "bad.sol", "RETURN"});
      EXPECT_EQ(CountLines(out, "SOLUTION FILE HAS BEEN READ"), 0);
      EXPECT_EQ(CountLines(out, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"), 1);
      const bool restored = CountLines(out, "THE MODEL IN MEMORY BEFORE THE READ HAS BEEN RESTORED") == 1;
      EXPECT_TRUE(restored);
      if (!restored) {
        // Taken: the next case starts from the model of the good file.
        ASSERT_EQ(CountLines(Session({"READ", "S", "good.sol"}), "SOLUTION FILE HAS BEEN READ"), 1);
        continue;
      }
      EXPECT_EQ(Heads(), heads);
      std::remove("after.sol");
      ASSERT_EQ(CountLines(Session({"SAVE", "S", "after.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"), 1);
      EXPECT_TRUE(ReadFile("after.sol") == good);
    }
  }
  // The model kept solves on as the model read from its file does.
  Session({"SOLV"});
  const std::vector<double> solvedOn = Heads();
  ASSERT_EQ(CountLines(Session({"READ", "S", "good.sol"}), "SOLUTION FILE HAS BEEN READ"), 1);
  Session({"SOLV"});
  EXPECT_EQ(Heads(), solvedOn);
}

}  // namespace readindices_test
}  // namespace engine
