// The curvilinear module's tables: accessor round trips generated from the accessor tables, the
// limits of every table, room checks with rollback, series copies, the geometry-string table,
// reset and the changed flags.
#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/curvilinear/support.hpp"

namespace curvilinear_test {

using namespace engine;
using cu_testing::AppendString;
using cu_testing::StringShape;
using Cd = std::complex<double>;

// Adds nothing to the shared fixture; it gives the tests below their suite name. They count on
// empty tables at the start: the rollback test, for one, expects its third string to get number 3.
class CuTables : public cu_testing::CurvilinearTest {};

// The macros below are handed to the accessor tables, which expand them once per entry, so an
// accessor added to a table is tested without a change here. The value goes up by one after each
// accessor; a getter that reads another accessor's field would find a different number.
TEST_F(CuTables, EngineAccessorsRoundTripAtTheirLastEntry) {
  std::int32_t value = 11;
// EXPECT_EQ evaluates its arguments once, so the increment in the second line is made once per
// accessor: the first one stores and reads 11, the next 12. The field argument is unused but must
// be taken, because the tables pass it.
#define ROUND_STRING(Name, field)                            \
  EXPECT_EQ(CuPut##Name(kCuMaxStrings, value), kTrue) << #Name; \
  EXPECT_EQ(CuGet##Name(kCuMaxStrings), value++) << #Name;
#define ROUND_ELEMENT(Name, field)                         \
  EXPECT_EQ(CuPut##Name(kCuMaxNodes, value), kTrue) << #Name; \
  EXPECT_EQ(CuGet##Name(kCuMaxNodes), value++) << #Name;
// The added 0.25 would be lost if the value passed through an integer on its way, and it is exact
// in binary, so comparing with equality is sound.
#define ROUND_ELEMENT_REAL(Name, field)                          \
  EXPECT_EQ(CuPut##Name(kCuMaxNodes, value + 0.25), kTrue) << #Name; \
  EXPECT_EQ(CuGet##Name(kCuMaxNodes), value++ + 0.25) << #Name;
// These accessors take two indices. After a store at the last order, the entry one order lower
// must still read 0, which shows that neighbouring orders do not share a slot. This needs that
// entry to be untouched beforehand.
#define ROUND_ORDER(Name, field)                                       \
  EXPECT_EQ(CuPut##Name(kCuMaxOrder, kCuMaxNodes, value), kTrue) << #Name; \
  EXPECT_EQ(CuGet##Name(kCuMaxOrder, kCuMaxNodes), value++) << #Name;   \
  EXPECT_EQ(CuGet##Name(kCuMaxOrder - 1, kCuMaxNodes), 0) << #Name;
  NURVA_CU_STRING_INT(ROUND_STRING)
  NURVA_CU_STRING_LF(ROUND_STRING)
  NURVA_CU_ELEMENT_INT(ROUND_ELEMENT)
  NURVA_CU_ELEMENT_LF(ROUND_ELEMENT)
  NURVA_CU_ELEMENT_REAL(ROUND_ELEMENT_REAL)
  NURVA_CU_ORDER_INT(ROUND_ORDER)
  NURVA_CU_TOTAL_INT(ROUND_ELEMENT)

  CuPutTypeString(kCuMaxStrings, kMaxLayers, kCuTypes, 17);
  // Stored after the 17 and one layer lower: if the two layers shared a slot, the read below would
  // give 18.
  CuPutTypeString(kCuMaxStrings, kMaxLayers - 1, kCuTypes, 18);
  EXPECT_EQ(CuGetTypeString(kCuMaxStrings, kMaxLayers, kCuTypes), 17);
  // Checks the second index: setting (3, 2) must leave (3, 1) false. The strength flags below do
  // the same for the first index, with (2, 9) against (1, 9).
  CuPutStrengthType(3, 2, kTrue);
  EXPECT_EQ(CuGetStrengthType(3, 2), kTrue);
  EXPECT_EQ(CuGetStrengthType(3, 1), kFalse);
  CuPutStrengthFlag(2, 9, kTrue);
  EXPECT_EQ(CuGetStrengthFlag(2, 9), kTrue);
  EXPECT_EQ(CuGetStrengthFlag(1, 9), kFalse);
  CuPutBcElement(kCuMaxBc, 4);
  EXPECT_EQ(CuGetBcElement(kCuMaxBc), 4);
  CuPutCpElement(kCuMaxCp, 5);
  EXPECT_EQ(CuGetCpElement(kCuMaxCp), 5);
  const Text<32> key("RIVER");
  CuPutKey(kCuMaxStrings, key);
  Text<32> back;
  CuGetKey(kCuMaxStrings, back);
  EXPECT_EQ(back.trimmed(), "RIVER");
  // The index order differs between these setters: the pointer takes its own number first and the
  // box second, while the count takes the box first and the column second.
  CuPutSbPointer(kCuSbPointers, kCuSbBoxes, kCuSbMaxValue);
  CuPutSbTotal(kCuSbBoxes, 3);
  // Written after the total of the same box, so the reads below also show that the last count
  // column leaves column 0 alone.
  CuPutSbCount(kCuSbBoxes, kCuSbCounts, 4);
  CuPutSbPointerFar(kCuMaxNodes, 5);
  EXPECT_EQ(CuGetSbPointer(kCuSbPointers, kCuSbBoxes), kCuSbMaxValue);
  EXPECT_EQ(CuGetSbCount(kCuSbBoxes, 0), 3);  // the total is column 0
  EXPECT_EQ(CuGetSbTotal(kCuSbBoxes), 3);
  EXPECT_EQ(CuGetSbCount(kCuSbBoxes, kCuSbCounts), 4);
  EXPECT_EQ(CuGetSbPointerFar(kCuMaxNodes), 5);
}

// Every forwarder is tested at the same indices, 9 and 2, with a seed that rises by one per
// accessor, so a getter wired to another accessor's storage returns the wrong number. The macros
// take four arguments because the tables pass four; only the name is used.
TEST_F(CuTables, StorageForwardersRoundTrip) {
  const std::int32_t i = 9, k = 2;
  double seed = 1.0;
#define FWD_REAL(m, N, Name, l)           \
  CuPut##Name(i, seed);                   \
  EXPECT_EQ(CuGet##Name(i), seed++) << #Name;
// The braces give each expansion its own z, as several expansions follow one another in one
// function. The complex getters return their value through the first argument.
#define FWD_COMPLEX(m, N, Name, l)  \
  {                                 \
    Cd z;                           \
    CuPut##Name(i, Cd(seed, 1));    \
    CuGet##Name(z, i);              \
    EXPECT_EQ(z, Cd(seed++, 1)) << #Name; \
  }
// This group and the next differ only in the place of the small index k: first here, second there.
// The tables are kept apart because one call form does not fit both.
#define FWD_K_FIRST(m, N, Name, l) \
  CuPut##Name(k, i, seed);         \
  EXPECT_EQ(CuGet##Name(k, i), seed++) << #Name;
#define FWD_K_SECOND(m, N, Name, l) \
  CuPut##Name(i, k, seed);          \
  EXPECT_EQ(CuGet##Name(i, k), seed++) << #Name;
#define FWD_NESTED(m, N, Name, l) \
  CuPut##Name(k, i, seed);        \
  EXPECT_EQ(CuGet##Name(k, i), seed++) << #Name;
// The nested pairs take a further index between k and i: 1 for the real ones and 2 for the complex
// ones, whose seed is put in the imaginary part.
#define FWD_NESTED_PAIR_REAL(m, N, Name, l) \
  CuPut##Name(k, 1, i, seed);               \
  EXPECT_EQ(CuGet##Name(k, 1, i), seed++) << #Name;
#define FWD_NESTED_PAIR_COMPLEX(m, N, Name, l) \
  {                                            \
    Cd z;                                      \
    CuPut##Name(k, 2, i, Cd(0, seed));         \
    CuGet##Name(z, k, 2, i);                   \
    EXPECT_EQ(z, Cd(0, seed++)) << #Name;      \
  }
  NURVA_CU_FLAT_REAL(FWD_REAL)
  NURVA_CU_FLAT_COMPLEX(FWD_COMPLEX)
  NURVA_CU_PAIR_K_FIRST(FWD_K_FIRST)
  NURVA_CU_PAIR_K_SECOND(FWD_K_SECOND)
  NURVA_CU_NESTED(FWD_NESTED)
  NURVA_CU_NESTED_PAIR_REAL(FWD_NESTED_PAIR_REAL)
  NURVA_CU_NESTED_PAIR_COMPLEX(FWD_NESTED_PAIR_COMPLEX)
  EXPECT_EQ(seed, 38.0);
  // A data point never stored reads the storage's default.
  Cd z(5, 5);
  // z starts at (5, 5), so a getter that left its target untouched would fail here; the default
  // has to be written out.
  CuGetBcPosition(z, 4000);
  EXPECT_EQ(z, Cd(0, 0));
}

// Every limit: the last entry is accepted, the next one ends in the fatal stop.
TEST_F(CuTables, RawSettersStopBeyondTheirTables) {
  // The accepted calls come first and fill the last entry of each table; the refused ones then go
  // one further. The string count set here is read again at the end.
  const Cd z(1, 1);
  EXPECT_EQ(CuPutNumStrings(kCuMaxStrings), kTrue);
  EXPECT_EQ(CuPutNumReal(kCuMaxReal), kTrue);
  EXPECT_EQ(CuPutNumComplex(kCuMaxComplex), kTrue);
  EXPECT_EQ(CuPutKey(kCuMaxStrings, Text<32>("K")), kTrue);
  EXPECT_EQ(CuPutNode(kCuMaxNodes, z), 1);
  EXPECT_EQ(CuPutBcPosition(kCuMaxBc, z), 1);
  EXPECT_EQ(CuPutCpPosition(kCuMaxCp, z), 1);
  // The expected text is matched as a regular expression, so the plus signs of the message are
  // escaped.
  const char* alloc = "ERROR DURING ALLOCATION OF MEMORY FOR 'CURVILINEAR ELEMENTS\\+\\+\\+";
  EXPECT_FATAL_STOP(CuPutNumStrings(kCuMaxStrings + 1), alloc);
  EXPECT_FATAL_STOP(CuPutNumReal(kCuMaxReal + 1), alloc);
  EXPECT_FATAL_STOP(CuPutNumComplex(kCuMaxComplex + 1), alloc);
  EXPECT_FATAL_STOP(CuPutKey(kCuMaxStrings + 1, Text<32>("K")), alloc);
  EXPECT_FATAL_STOP(CuPutNode(kCuMaxNodes + 1, z), alloc);
  EXPECT_FATAL_STOP(CuPutBcPosition(kCuMaxBc + 1, z), alloc);
  EXPECT_FATAL_STOP(CuPutCpPosition(kCuMaxCp + 1, z), alloc);
  // Entries are numbered from 1, so index 0 is refused just like an index past the end.
  EXPECT_FATAL_STOP(CuPutLayer(0, 1), alloc);
  EXPECT_FATAL_STOP(CuPutOrder(kCuMaxNodes + 1, 3), alloc);
  // For these four setters the stored value is out of range, not the index, and each message names
  // the variable concerned.
  EXPECT_FATAL_STOP(CuPutSbPointer(1, 1, kCuSbMaxValue + 1), "Maximum size for variable \"jcusbptr\" exceeded");
  EXPECT_FATAL_STOP(CuPutSbTotal(1, kCuSbMaxValue + 1), "variable \"mcusbtot\" exceeded");
  EXPECT_FATAL_STOP(CuPutSbCount(1, 2, kCuSbMaxValue + 1), "variable \"mcusb\" exceeded");
  EXPECT_FATAL_STOP(CuPutSbPointerFar(1, kCuSbMaxValue + 1), "variable \"jcusbptrfar\" exceeded");
  // Nothing was stored by the refused calls above (each ran in its own process).
  EXPECT_EQ(CuGetNumStrings(), kCuMaxStrings);
}

// A series call takes the number of terms first, then the position in the table, then the caller's
// array; the getters also take the capacity of that array.
TEST_F(CuTables, SeriesCopiesKeepTheirOrderAndCheckTheCapacity) {
  const double terms[] = {1.0, 2.0, 3.0, 4.0};
  CuPutGeomReal2Series(4, 2, 6, Ref1<const double>{terms, 4});
  double out[4] = {};
  CuGetGeomReal2Series(4, 2, 6, Ref1<double>{out, 4}, 4);
  EXPECT_EQ(std::vector<double>(out, out + 4), std::vector<double>(terms, terms + 4));
  // Terms are numbered from 1, so term 3 is the third value of the array. The same term at the
  // neighbouring index 1 must still be 0.
  EXPECT_EQ(CuGetGeomReal2(3, 2, 6), 3.0);
  EXPECT_EQ(CuGetGeomReal2(3, 1, 6), 0.0);

  const Cd table[] = {{1, 1}, {2, 2}, {3, 3}};
  // Three terms from entry 100 fill 100 to 102. Reading two from 101 therefore gives the second
  // and third, which shows that the start is an entry number and not an offset.
  CuPutComplexTableSeries(3, 100, Ref1<const Cd>{table, 3});
  Cd back[3];
  CuGetComplexTableSeries(2, 101, Ref1<Cd>{back, 3}, 3);
  EXPECT_EQ(back[0], Cd(2, 2));
  EXPECT_EQ(back[1], Cd(3, 3));
  CuGetRealTableSeries(0, 1, Ref1<double>{nullptr, 0}, 0);  // no terms: nothing copied, no stop
  // One term more than the capacity, 31 against 30, must stop before anything is copied; the
  // target here is null. The next call asks for 5 terms with room for 4.
  EXPECT_FATAL_STOP(CuGetGeomComplex4Series(31, 1, 1, Ref1<Cd>{nullptr, 0}, 30),
                    "ERROR WHILE USING MEMORY FOR CURVILINEAR ELEMENTS");
  EXPECT_FATAL_STOP(CuGetRealTableSeries(5, 1, Ref1<double>{out, 4}, 4),
                    "ERROR WHILE USING MEMORY FOR CURVILINEAR ELEMENTS");
}

TEST_F(CuTables, AFullTableRefusesTheStringWithItsMessage) {
  struct Case {
    CuLimit what;
    // The highest entry number that still fits. It is 64 bits wide, as the argument of the room
    // check is.
    std::int64_t fits;
    const char* message;
  };
  const Case cases[] = {
      {CuLimit::kStrings, 250, "+++MAXIMUM NUMBER OF CURVILINEAR STRINGS (250) EXCEEDED+++"},
      {CuLimit::kNodes, 2500, "+++MAXIMUM NUMBER OF CURVILINEAR NODES (2500) EXCEEDED+++"},
      {CuLimit::kBc, 5000, "+++MAXIMUM NUMBER OF CURVILINEAR DATA POINTS (5000) EXCEEDED+++"},
      {CuLimit::kCp, 110000, "+++MAXIMUM NUMBER OF CURVILINEAR CONTROL POINTS (110000) EXCEEDED+++"},
      {CuLimit::kReal, 500000, "+++MAXIMUM NUMBER OF REAL SERIES COEFFICIENTS (500000) EXCEEDED+++"},
      {CuLimit::kComplex, 1000000, "+++MAXIMUM NUMBER OF COMPLEX SERIES COEFFICIENTS (1000000) EXCEEDED+++"},
  };
  auto& errors = host::Host().errorLines;
  for (const auto& c : cases) {
    // Each refusal adds two lines and the comparison below covers the whole list, so the lines of
    // the previous case must go first.
    errors.clear();
    EXPECT_EQ(CuHasRoom(c.what, c.fits), kTrue) << c.message;
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(CuHasRoom(c.what, c.fits + 1), kFalse) << c.message;
    EXPECT_EQ(errors, (std::vector<std::string>{c.message, "INPUT OF THIS CURVILINEAR ELEMENT IS ABORTED"}));
  }
  // From here the list is not cleared between calls: the accepted call adds nothing, and the two
  // refusals leave four lines in call order, nodes before strings.
  errors.clear();
  EXPECT_EQ(StrHasRoom(StrLimit::kStrings, 250), kTrue);
  EXPECT_EQ(StrHasRoom(StrLimit::kNodes, 2501), kFalse);
  EXPECT_EQ(StrHasRoom(StrLimit::kStrings, 251), kFalse);
  EXPECT_EQ(errors, (std::vector<std::string>{"+++MAXIMUM NUMBER OF GEOMETRY STRING NODES (2500) EXCEEDED+++",
                                              "INPUT OF THIS STRING IS ABORTED",
                                              "+++MAXIMUM NUMBER OF GEOMETRY STRINGS (250) EXCEEDED+++",
                                              "INPUT OF THIS STRING IS ABORTED"}));
}

TEST_F(CuTables, RollbackLeavesTheTablesAsBeforeTheString) {
  AppendString({.layer = 2, .type = kCuHead, .nodes = 4, .real = 30, .complex = 60});
  AppendString({.layer = 2, .type = kCuLeaky, .nodes = 3});
  // A full copy of the table taken before the third string is added; everything after the rollback
  // is compared with it.
  const auto saved = std::make_unique<CurelStringsData>(CurelStrings);
  const CurelStringsData& before = *saved;
  // A third string of 2494 nodes does not fit behind the 7 nodes present: refused and rolled back.
  const std::int32_t s = AppendString({.layer = 2, .type = kCuHead, .nodes = 2494, .real = 5, .complex = 7});
  EXPECT_EQ(CuGetFirstElement(2), CuGetFirstElement(1) + CuGetNumNodes(1));  // behind the nodes, not elements
  // The argument is the number of the last node needed, not the number of nodes to add: the third
  // string starts at 8, and 8 + 2494 - 1 = 2501, one over the limit. The check only reports;
  // dropping the string is left to the caller, as the next line does.
  ASSERT_EQ(CuHasRoom(CuLimit::kNodes, std::int64_t{CuGetFirstElement(s)} + CuGetNumNodes(s) - 1), kFalse);
  CuRemoveLastString();
  EXPECT_EQ(CuGetNumStrings(), before.numStrings);
  // Entry 0 of the pointer arrays holds the number of coefficients in use, so it can be compared
  // with the count directly.
  EXPECT_EQ(CuGetNumReal(), before.realPtr(0));
  EXPECT_EQ(CuGetNumComplex(), before.complexPtr(0));
  // The dropped string had raised one count, that of its own layer and type. Going through all
  // pairs shows that this one is lowered again and no other is changed.
  for (std::int32_t layer = 1; layer <= kMaxLayers; ++layer) {
    for (std::int32_t type = 1; type <= kCuTypes; ++type) {
      EXPECT_EQ(CuGetTypeCount(layer, type), before.typeCount(layer, type)) << layer << " " << type;
    }
  }
  // The next string takes the place of the dropped one.
  const std::int32_t again = AppendString({.nodes = 2});
  EXPECT_EQ(again, 3);
  // The new string's coefficients start right behind those of the two kept strings, so the 5 real
  // ones of the dropped string have been given back.
  EXPECT_EQ(CuGetFirstReal(again), before.realPtr(0) + 1);

  // With no strings only the count is touched.
  CuReset();
  // Removing from an empty table must leave the count at 0, not take it to -1.
  CuRemoveLastString();
  EXPECT_EQ(CuGetNumStrings(), 0);
}

TEST_F(CuTables, GeometryStringTableLimitsAndChangedFlag) {
  const Cd z(3, 4);
  EXPECT_EQ(StrPutNode(kStrMaxNodes, z), kTrue);
  EXPECT_EQ(StrPutBigG(kStrMaxNodes, Cd(0.1, 0.2)), kTrue);
  EXPECT_EQ(StrPutDymima(kStrMaxNodes, 0.5), kTrue);
  EXPECT_EQ(StrPutTip(kStrMaxNodes, kTrue), kTrue);
  EXPECT_EQ(StrPutKey(kStrMaxStrings, Text<32>("ROAD")), kTrue);
  EXPECT_EQ(StrPutNumStrings(kStrMaxStrings + 1), kTrue);  // the count itself is not checked
  Cd back;
  StrGetNode(back, kStrMaxNodes);
  EXPECT_EQ(back, z);
  StrGetBigG(back, kStrMaxNodes);
  EXPECT_EQ(back, Cd(0.1, 0.2));
  EXPECT_EQ(StrGetDymima(kStrMaxNodes), 0.5);
  EXPECT_EQ(StrGetTip(kStrMaxNodes), kTrue);
  // This flag was not stored for the last node, so it reads false although the tip flag of the
  // same node is true.
  EXPECT_EQ(StrGetStraight(kStrMaxNodes), kFalse);
  Text<32> key;
  StrGetKey(kStrMaxStrings, key);
  EXPECT_EQ(key.trimmed(), "ROAD");
  const char* alloc = "^ERROR DURING ALLOCATION OF MEMORY FOR STRINGS";
  EXPECT_FATAL_STOP(StrPutNode(kStrMaxNodes + 1, z), alloc);
  EXPECT_FATAL_STOP(StrPutAnchor(kStrMaxNodes + 1, z), alloc);
  EXPECT_FATAL_STOP(StrPutKey(kStrMaxStrings + 1, Text<32>("X")), alloc);
  EXPECT_FATAL_STOP(StrPutOpen(0, kTrue), alloc);

  // Puts the count back within the table after the store above had left it one past the limit.
  // Setting the changed flag also records the number of strings at that moment, here 3.
  StrPutNumStrings(3);
  StrSetChanged(kTrue);
  EXPECT_EQ(StrChanged(), kTrue);
  EXPECT_EQ(StringTable.changedCount, 3);
  EXPECT_EQ(StrMaxStrings(), 250);
  EXPECT_EQ(StrMaxNodes(), 2500);
}

TEST_F(CuTables, ResetEmptiesTheTablesAndTheStorageAndKeepsTheDrawingSwitch) {
  // Strings, nodes, heads, orders and switches are first given values that differ from the reset
  // state, so that each check after the reset can tell the two apart.
  const std::int32_t s = AppendString({.layer = 3, .type = kCuResistance});
  CuPutNode(CuGetFirstElement(s), Cd(7, 8));
  CuPutCpHead(40, 31.5);
  CuPutOrder(CuGetFirstElement(s), 4);
  CurelStrings.CuHeadsFromSolution = kTrue;
  CurelStrings.CuDrawNodes = kTrue;
  // None of these four numbers is 0 or 1, the values the reset gives, so a member left alone would
  // show. First string 1 with last string 0 is an empty range.
  SdCheckSelection = {4, 2, 9, 3};
  // The flag is cleared so that the true read after the reset can only come from the reset itself.
  // The call also records the count of strings, which is 1 here.
  CuSetChanged(kFalse);
  EXPECT_EQ(CurelStrings.changedCount, 1);
  CuReset();
  EXPECT_EQ(CuGetNumStrings(), 0);
  EXPECT_EQ(CuGetNumReal(), 0);
  EXPECT_EQ(CuGetNumComplex(), 0);
  EXPECT_EQ(CuGetTypeCount(3, kCuResistance), 0);
  EXPECT_EQ(CurelStrings.CuHeadsFromSolution, kFalse);
  EXPECT_EQ(SdCheckSelection.type, 1);
  EXPECT_EQ(SdCheckSelection.firstString, 1);
  EXPECT_EQ(SdCheckSelection.lastString, 0);
  EXPECT_EQ(SdCheckSelection.layer, 1);
  EXPECT_EQ(CuChanged(), kTrue);
  EXPECT_EQ(CurelStrings.changedCount, 1);  // the count beside the flag is left
  // Nothing of the earlier model is left for a slot the next one does not set.
  Cd z;
  CuGetNode(z, 1);
  EXPECT_EQ(z, Cd(0, 0));
  EXPECT_EQ(CuGetCpHead(40), 0.0);
  EXPECT_EQ(CuGetOrder(1), 0);
  EXPECT_EQ(CurelStrings.CuDrawNodes, kTrue);  // a setting: the reset keeps it, so the test puts it back
  CurelStrings.CuDrawNodes = kFalse;
  EXPECT_EQ(CuMaxStrings(), 250);
  EXPECT_EQ(CuMaxNodes(), 2500);
  EXPECT_EQ(CuMaxBc(), 5000);
}

// The old names can still be called: each only adds a line naming its successor, and those that
// return a result return false, so a caller sees that nothing was set.
TEST_F(CuTables, ReplacedEntriesSayWhatReplacedThem) {
  EXPECT_EQ(LFCUSETSTRING(), kFalse);
  CUSENDNUMSTRING();
  CUSENDSTRING();
  EXPECT_EQ(LFCUSETGEOM(), kFalse);
  CUSENDGEOM();
  CUSETSTRENGTHFLAGS();
  EXPECT_EQ(LFCUSETCON(), kFalse);
  // Compares the whole list, so the seven calls must give exactly one line each, in call order,
  // and the list must be empty when the test starts.
  EXPECT_EQ(host::Host().errorLines,
            (std::vector<std::string>{"LFCUSETSTRING HAS BEEN REPLACED BY LFCUSETSTR",
                                      "CUSENDNUMSTRING HAS BEEN REPLACED BY CUSENDNUMSTR",
                                      "CUSENDSTRING HAS BEEN REPLACED BY CUSENDSTR",
                                      "LFCUSETGEOM HAS BEEN REPLACED BY LFCUSETELEMENT",
                                      "CUSENDGEOM HAS BEEN REPLACED BY CUSENDELEMENT",
                                      "CUSETSTRENGTHFLAGS HAS BEEN REPLACED BY LFCUSETSTRENGTHFLAGS",
                                      "LFCUSETCON HAS BEEN REPLACED BY LFCUGENERATECON"}));
}

#undef ROUND_STRING
#undef ROUND_ELEMENT
#undef ROUND_ELEMENT_REAL
#undef ROUND_ORDER
#undef FWD_REAL
#undef FWD_COMPLEX
#undef FWD_K_FIRST
#undef FWD_K_SECOND
#undef FWD_NESTED
#undef FWD_NESTED_PAIR_REAL
#undef FWD_NESTED_PAIR_COMPLEX

}  // namespace curvilinear_test
