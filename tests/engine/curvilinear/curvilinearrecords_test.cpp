// The curvilinear strings in the solution file: a model with strings of two types saved and read
// back whole, and the record alone with counts and orders beyond their tables refused.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/field/headleak.hpp"
#include "engine/main/dispatch.hpp"
#include "engine/model/blocked.hpp"
#include "engine/shell/fileunits.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace curvilinearrecords_test {

using testing_support::CountLines;
using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

std::vector<std::string> Session(std::vector<std::string> lines) {
  lines.push_back("STOP");
  return RunScript(lines);
}
bool Has(const std::vector<std::string>& out, const std::string& line) { return CountLines(out, line) > 0; }

// Open strings (the STRING menu keeps OPEN/CLOS through the model reset).
// A curved and tipped geometry string carrying a given-discharge string, and a straight one
// carrying a head-specified string (its strengths are those of the solve, zero until then).
void BuildModel() {
  ClearModel();
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "1000 0 30", "RETU", "STRING", "OPEN",
           "INPU WALL", "CU", "0 0", "5 1.5", "10 0", "TIP", "20 0", "CU", "25 -2", "30 0", "RETURN", "INPU LINE", "CU",
           "0 50", "10 50", "20 50", "RETURN", "RETU", "CURE", "STRI WALL", "GIVE", "BOUN", "5 0 1 1", "25 -2 0.5 1",
           "RET", "STRI LINE", "HEAD", "BOUN", "5 50 29 1", "15 50 28 1", "RET", "RETU", "SOLV"});
  ASSERT_EQ(CuGetNumStrings(), 2);
}

const std::complex<double> kPoints[] = {{3, 4}, {12, -3}, {28, 2}, {-40, 10}, {100, -50}};

std::vector<double> Heads() {
  std::vector<double> h;
  for (auto z : kPoints) h.push_back(HeadAtD(1, z));
  return h;
}

TEST(CurvilinearRecords, StringsRoundTripThroughTheSolutionFile) {
  BuildModel();
  const std::vector<double> heads = Heads();
  std::complex<double> omega;
  CuPotentialGiven(omega, 1, {3, 4});
  ASSERT_NE(omega, std::complex<double>(0.0, 0.0));  // the given string acts
  ASSERT_TRUE(Has(Session({"SAVE", "S", "a.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));

  ClearModel();
  ASSERT_EQ(CuGetNumStrings(), 0);
  ASSERT_TRUE(Has(Session({"READ", "S", "a.sol"}), "SOLUTION FILE HAS BEEN READ"));
  ASSERT_EQ(CuGetNumStrings(), 2);
  EXPECT_EQ(Heads(), heads);  // bit for bit
  std::complex<double> again;
  CuPotentialGiven(again, 1, {3, 4});
  EXPECT_EQ(again, omega);
  ASSERT_TRUE(Has(Session({"SAVE", "S", "b.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));
  EXPECT_TRUE(ReadFile("a.sol") == ReadFile("b.sol"));
}

// A model entered after a larger one was cleared: its file carries nothing of the cleared model
// (the end node of a string is a slot its set-up leaves as the reset left it) and reads back.
TEST(CurvilinearRecords, ModelEnteredAfterALargerOneReadsBack) {
  ClearModel();
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "1000 0 30", "RETU", "STRING", "OPEN",
           "INPU LONG", "CU", "-50 80", "-45 81", "-40 80", "CU", "-35 79", "-30 80", "CU", "-25 81", "-20 80", "CU",
           "-15 79", "-10 80", "CU", "-5 81", "0 80", "CU", "5 79", "10 80", "CU", "15 81", "20 80", "RETURN", "RETU",
           "CURE", "DOF 5", "STRI LONG", "HEAD", "BOUN", "-50 80 29 1", "20 80 28 1", "RET", "RETU", "SOLV"});
  ASSERT_EQ(CuGetNumStrings(), 1);
  BuildModel();
  ASSERT_TRUE(Has(Session({"SAVE", "S", "a.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));
  ClearModel();
  EXPECT_TRUE(Has(Session({"READ", "S", "a.sol"}), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_EQ(CuGetNumStrings(), 2);
}

// Walls with curved tips and a double tip: the file carries their tables; the series of their node
// functions, which it does not carry, are rebuilt when it is read (here over a storage object whose
// geometry series were cleared in between).
TEST(CurvilinearRecords, CurvedAndDoubleTipsRoundTripThroughTheSolutionFile) {
  ClearModel();
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 30", "RETU", "REFE", "1000 0 30", "RETU",
           "STRING", "OPEN", "INPU WALL", "CU", "0 0", "5 1.5", "10 0", "CU", "15 0", "20 0", "CU", "25 -2", "30 0",
           "RETURN", "INPU ONE", "CU", "0 -20", "10 -17", "20 -20", "RETURN", "RETU", "CURE", "DOF 4", "STRI WALL",
           "IMPE", "BOUN", "0 0 1", "RET", "STRI ONE", "LEAK", "BOUN", "0 -20 5 1 0.2", "RET", "RETU", "SOLV"});
  ASSERT_EQ(CuGetNumStrings(), 2);
  ASSERT_EQ(CuGetTipKind(1), CuTipKind::kCurved);
  ASSERT_EQ(CuGetTipKind(3), CuTipKind::kCurved);
  ASSERT_EQ(CuGetTipKind(CuGetFirstElement(2)), CuTipKind::kDouble);
  const std::complex<double> points[] = {{-0.3, 0.2}, {30.4, 0.1}, {5, 1}, {-0.5, -20}, {10, -16.5}, {21, -20.2}};
  std::vector<double> heads;
  for (auto z : points) heads.push_back(HeadAtD(1, z));
  ASSERT_TRUE(Has(Session({"SAVE", "S", "a.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));

  ClearModel();
  const std::vector<std::complex<double>> zeros(kCuSeriesCapacity);
  for (std::int32_t e = 1; e <= 8; ++e) {
    for (std::int32_t set = 1; set <= 2; ++set) {
      const Ref1<const std::complex<double>> z{zeros.data(), kCuSeriesCapacity};
      CuPutGeomComplex1Series(kCuSeriesCapacity, set, e, z);
      CuPutGeomComplex2Series(kCuSeriesCapacity, set, e, z);
      CuPutGeomComplex3Series(kCuSeriesCapacity, set, e, z);
      CuPutGeomComplex4Series(kCuSeriesCapacity, set, e, z);
    }
  }
  ASSERT_TRUE(Has(Session({"READ", "S", "a.sol"}), "SOLUTION FILE HAS BEEN READ"));
  ASSERT_EQ(CuGetNumStrings(), 2);
  for (std::size_t i = 0; i < heads.size(); ++i) EXPECT_EQ(HeadAtD(1, points[i]), heads[i]) << points[i];
  ASSERT_TRUE(Has(Session({"SAVE", "S", "b.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));
  EXPECT_TRUE(ReadFile("a.sol") == ReadFile("b.sol"));
}

// The curvilinear record alone in a file of its own.
void WriteRecord(const char* name) {
  constexpr std::int32_t kUnit = 30;
  ASSERT_EQ(OpenUnit(kUnit, name, FileStatus::kUnknown, FileForm::kUnformatted), 0);
  char mode = kWriteMode;
  std::int32_t unit = kUnit, status = 0;
  BlkFill(mode, unit, status);
  CuRecords(mode, unit, status);
  BlkFlush(mode, unit, status);
  ASSERT_EQ(status, 0);
  CloseUnit(kUnit);
}

std::int32_t ReadRecord(const char* name) {
  constexpr std::int32_t kUnit = 30;
  EXPECT_EQ(OpenUnit(kUnit, name, FileStatus::kOld, FileForm::kUnformatted), 0);
  char mode = kReadMode;
  std::int32_t unit = kUnit, status = 0;
  BlkFill(mode, unit, status);
  if (status == 0) CuRecords(mode, unit, status);
  BlkFlush(mode, unit, status);
  CloseUnit(kUnit);
  return status;
}

// Byte offsets in the record of one layer, nC strings and nN nodes: the string count follows the
// record marker; the first element's order follows 10 type counts, the per-string and per-node
// items before it and the two sets of geometry series of every element.
constexpr std::size_t kCountAt = 4;
std::size_t OrderAt(std::size_t nC, std::size_t nN) { return 8 + 40 + 56 * nC + 2564 * nN; }

TEST(CurvilinearRecords, CountsAndOrdersBeyondTheirTablesEmptyTheModule) {
  BuildModel();
  const std::size_t nN = static_cast<std::size_t>(CuGetNumNodes(1) + CuGetNumNodes(2));
  WriteRecord("cu.rec");
  const std::string good = ReadFile("cu.rec");
  std::int32_t word = 0;
  std::memcpy(&word, &good[kCountAt], 4);
  ASSERT_EQ(word, 2);
  std::memcpy(&word, &good[OrderAt(2, nN)], 4);
  ASSERT_EQ(word, CuGetOrder(1));

  // The record read back as it is.
  ClearModel();
  ASSERT_EQ(ReadRecord("cu.rec"), 0);
  EXPECT_EQ(CuGetNumStrings(), 2);

  struct Patch {
    std::size_t at;
    std::int32_t value;
    const char* line;
  };
  const Patch patches[] = {
      {kCountAt, 251, "I/O OF CURVILINEAR ELEMENTS IS ABORTED"},
      {kCountAt, -1, "I/O OF CURVILINEAR ELEMENTS IS ABORTED"},
      {kCountAt + 4, 300, "I/O OF CURVILINEAR ELEMENTS IS ABORTED"},  // strings of type 1 on layer 1
      {kCountAt + 44, 2600, "I/O OF CURVILINEAR ELEMENTS IS ABORTED"},  // nodes of string 1
      {OrderAt(2, nN), 13,
       "+++CURVILINEAR ELEMENT POLYNOMIAL DEGREE OF FREEDOM IN RESTART FILE IS    13"},
  };
  for (const Patch& p : patches) {
    std::string bytes = good;
    std::memcpy(&bytes[p.at], &p.value, 4);
    WriteFile("bad.rec", bytes);
    host::Host().errorLines.clear();
    EXPECT_EQ(ReadRecord("bad.rec"), -2) << p.line;
    EXPECT_EQ(CountLines(host::Host().errorLines, p.line), 1) << p.line;
    EXPECT_EQ(CuGetNumStrings(), 0) << p.line;
  }
}

// An element that names another string (or none), and a head string whose total discharge lies on
// no element of its own (a node beyond its last element, as a string of one tip had it): the field
// would read the string tables at such an index, so the read is refused.
TEST(CurvilinearRecords, ElementsOutsideTheirStringEmptyTheModule) {
  BuildModel();
  const std::int32_t first = CuGetFirstElement(2), last = first + CuGetNumElements(2) - 1;
  ASSERT_EQ(CuGetType(2), kCuHead);
  ASSERT_EQ(CuGetQElement(2), first);
  struct Change {
    const char* name;
    std::function<void()> apply, undo;
  };
  const Change changes[] = {
      {"an element of no string", [&] { CuPutEltString(last, 0); }, [&] { CuPutEltString(last, 2); }},
      {"an element of the other string", [&] { CuPutEltString(first, 1); }, [&] { CuPutEltString(first, 2); }},
      {"the discharge beyond the last element", [&] { CuPutQElement(2, last + 1); }, [&] { CuPutQElement(2, first); }},
  };
  for (const Change& c : changes) {
    c.apply();
    WriteRecord("bad.rec");
    c.undo();
    WriteRecord("good.rec");
    host::Host().errorLines.clear();
    EXPECT_EQ(ReadRecord("bad.rec"), -2) << c.name;
    EXPECT_EQ(CountLines(host::Host().errorLines, "I/O OF CURVILINEAR ELEMENTS IS ABORTED"), 1) << c.name;
    EXPECT_EQ(CuGetNumStrings(), 0) << c.name;
    ASSERT_EQ(ReadRecord("good.rec"), 0) << c.name;
    ASSERT_EQ(CuGetNumStrings(), 2) << c.name;
  }
}

}  // namespace curvilinearrecords_test
}  // namespace engine
