// Curvilinear strings: the module's tables and accessors, the geometry-string table, room checks
// and rollback, reset, zeroing of the unknowns, the changed flags, drawing and layout records.
//
// Index:
//   [SECTION] Tables and raw setters
//   [SECTION] Series accessors
//   [SECTION] Geometry-string table
//   [SECTION] Room and rollback
//   [SECTION] Reset
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#include "engine/curvilinear/curvilinearinternal.hpp"

#include <algorithm>
#include <string>

#include "engine/model/draw.hpp"
#include "engine/model/records.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"
#include "engine/shell/posform.hpp"

namespace engine {

// The setters and loops here use indexes from 1. Slot 0 of realPtr and complexPtr holds the number
// of table entries in use, and slots 1 and up hold where each string's entries start.
CurelStringsData CurelStrings;
StringTableData StringTable;
SdCheckSelectionData SdCheckSelection;

// [SECTION] Tables and raw setters
void CuAllocationStop() { FatalStop(curvilinear_msg::kAllocation); }
void StrAllocationStop() { FatalStop(curvilinear_msg::kStrAllocation); }

namespace {

// Internal assertion of a raw setter: the index lies in lo..hi.
inline void CuIndex(long i, long lo, long hi) {
  // Both bounds are allowed. A bad index ends in the fatal stop, so a setter never reports it to
  // its caller.
  if (i < lo || i > hi) CuAllocationStop();
}
inline void StrIndex(long i, long hi) {
  if (i < 1 || i > hi) StrAllocationStop();
}

// A superblock value above 32767 ends in the fatal stop with the variable's name.
void SbValue(std::int32_t value, const char* name) {
  if (value > kCuSbMaxValue) FatalStop(std::string(curvilinear_msg::kSbOverflow1) + name + curvilinear_msg::kSbOverflow2);
}

}  // namespace

// Builds a setter for a field with one value per string. The index is checked before the write,
// and the result is kTrue whenever the function returns; the value itself is not checked.
#define NURVA_CU_DEFINE_STRING(Name, field)             \
  Lf CuPut##Name(std::int32_t s, std::int32_t value) { \
    CuIndex(s, 1, kCuMaxStrings);                       \
    CurelStrings.field(s) = value;                      \
    return kTrue;                                       \
  }
// The bound is the node capacity, because elements and nodes are numbered in the same index space.
#define NURVA_CU_DEFINE_ELEMENT(Name, field)            \
  Lf CuPut##Name(std::int32_t n, std::int32_t value) { \
    CuIndex(n, 1, kCuMaxNodes);                         \
    CurelStrings.field(n) = value;                      \
    return kTrue;                                       \
  }
#define NURVA_CU_DEFINE_ELEMENT_REAL(Name, field) \
  Lf CuPut##Name(std::int32_t n, double value) {  \
    CuIndex(n, 1, kCuMaxNodes);                   \
    CurelStrings.field(n) = value;                \
    return kTrue;                                 \
  }
// Takes the order index k before the element index n, the same order as in the storage. Both are
// checked, since a bad k could otherwise reach another element's slot.
#define NURVA_CU_DEFINE_ORDER(Name, field)                              \
  Lf CuPut##Name(std::int32_t k, std::int32_t n, std::int32_t value) { \
    CuIndex(k, 1, kCuMaxOrder);                                         \
    CuIndex(n, 1, kCuMaxNodes);                                         \
    CurelStrings.field(k, n) = value;                                   \
    return kTrue;                                                       \
  }
// Each list macro applies the given definition to every field it names, so a field added to a list
// gets its setter here. Integer and flag fields share a definition, and the totals use the element
// form.
NURVA_CU_STRING_INT(NURVA_CU_DEFINE_STRING)
NURVA_CU_STRING_LF(NURVA_CU_DEFINE_STRING)
NURVA_CU_ELEMENT_INT(NURVA_CU_DEFINE_ELEMENT)
NURVA_CU_ELEMENT_LF(NURVA_CU_DEFINE_ELEMENT)
NURVA_CU_ELEMENT_REAL(NURVA_CU_DEFINE_ELEMENT_REAL)
NURVA_CU_ORDER_INT(NURVA_CU_DEFINE_ORDER)
NURVA_CU_TOTAL_INT(NURVA_CU_DEFINE_ELEMENT)
#undef NURVA_CU_DEFINE_STRING
#undef NURVA_CU_DEFINE_ELEMENT
#undef NURVA_CU_DEFINE_ELEMENT_REAL
#undef NURVA_CU_DEFINE_ORDER

std::int32_t CuGetNumStrings() { return CurelStrings.numStrings; }
// The getters from here on read without an index check, unlike the setters. Callers must keep s
// within the strings in use.
std::int32_t CuGetGeomString(std::int32_t s) { return CurelStrings.geomString(s); }
std::int32_t CuGetNumElements(std::int32_t s) { return CurelStrings.numElements(s); }
std::int32_t CuGetLayer(std::int32_t s) { return CurelStrings.layer(s); }
std::int32_t CuGetType(std::int32_t s) { return CurelStrings.type(s); }
std::int32_t CuGetFirstElement(std::int32_t s) { return CurelStrings.firstElement(s); }
std::int32_t CuGetFirstCp(std::int32_t s) { return CurelStrings.firstCp(s); }
Lf CuGetOpen(std::int32_t s) { return CurelStrings.open(s); }
Lf CuGetStraight(std::int32_t n) { return CurelStrings.straight(n); }

// Zero is valid and means no strings. Only the count changes; the slots above it keep their
// contents.
Lf CuPutNumStrings(std::int32_t count) {
  CuIndex(count, 0, kCuMaxStrings);
  CurelStrings.numStrings = count;
  return kTrue;
}

Lf CuPutNumReal(std::int32_t count) {
  CuIndex(count, 0, kCuMaxReal);
  // The total is kept in slot 0 of the pointer array, so the room needed for new entries can be
  // worked out from it.
  CurelStrings.realPtr(0) = count;
  return kTrue;
}

Lf CuPutNumComplex(std::int32_t count) {
  CuIndex(count, 0, kCuMaxComplex);
  CurelStrings.complexPtr(0) = count;
  return kTrue;
}

Lf CuPutFirstReal(std::int32_t s, std::int32_t value) {
  // Starting at 1 keeps this setter away from slot 0, which CuPutNumReal owns.
  CuIndex(s, 1, kCuMaxStrings);
  CurelStrings.realPtr(s) = value;
  return kTrue;
}

Lf CuPutFirstComplex(std::int32_t s, std::int32_t value) {
  // Slot 0 is excluded here too, as it holds the total written by CuPutNumComplex.
  CuIndex(s, 1, kCuMaxStrings);
  CurelStrings.complexPtr(s) = value;
  return kTrue;
}

// Sets how many strings of one type a layer holds. The list behind it is written separately by
// CuPutTypeString, so a caller adding a string must update both.
Lf CuPutTypeCount(std::int32_t layer, std::int32_t type, std::int32_t count) {
  CuIndex(layer, 1, kMaxLayers);
  CuIndex(type, 1, kCuTypes);
  CurelStrings.typeCount(layer, type) = count;
  return kTrue;
}

// Here i is the position in the list of that layer and type, and s is the string stored there. The
// position, layer and type are checked, but s is not.
Lf CuPutTypeString(std::int32_t i, std::int32_t layer, std::int32_t type, std::int32_t s) {
  CuIndex(i, 1, kCuMaxStrings);
  CuIndex(layer, 1, kMaxLayers);
  CuIndex(type, 1, kCuTypes);
  CurelStrings.typeString(i)(layer, type) = s;
  return kTrue;
}

// Takes the string first and k second, while the storage is indexed the other way round.
// CuPutStrengthFlag below takes k first; both arguments are integers, so the compiler will not
// catch a swap.
Lf CuPutStrengthType(std::int32_t s, std::int32_t k, Lf flag) {
  CuIndex(s, 1, kCuMaxStrings);
  CuIndex(k, 1, 2);
  CurelStrings.strengthType(k, s) = flag;
  return kTrue;
}

Lf CuPutStrengthFlag(std::int32_t k, std::int32_t n, Lf flag) {
  CuIndex(k, 1, 2);
  CuIndex(n, 1, kCuMaxNodes);
  CurelStrings.strengthFlag(k, n) = flag;
  return kTrue;
}

void CuGetKey(std::int32_t s, Text<32>& key) { key = CurelStrings.key(s); }

Lf CuPutKey(std::int32_t s, const Text<32>& key) {
  CuIndex(s, 1, kCuMaxStrings);
  CurelStrings.key(s) = key;
  return kTrue;
}

// Links boundary condition b to its element. Only b is checked; e is stored as given.
Lf CuPutBcElement(std::int32_t b, std::int32_t e) {
  CuIndex(b, 1, kCuMaxBc);
  CurelStrings.bcElement(b) = e;
  return kTrue;
}

Lf CuPutCpElement(std::int32_t c, std::int32_t e) {
  CuIndex(c, 1, kCuMaxCp);
  CurelStrings.cpElement(c) = e;
  return kTrue;
}

Lf CuPutSbPointer(std::int32_t i, std::int32_t box, std::int32_t value) {
  // The value is tested before the indexes, so an overflow is reported under the variable's name
  // even when an index is bad as well.
  SbValue(value, "jcusbptr");
  CuIndex(i, 1, kCuSbPointers);
  CuIndex(box, 1, kCuSbBoxes);
  CurelStrings.sbPointer(i, box) = value;
  return kTrue;
}

Lf CuPutSbTotal(std::int32_t box, std::int32_t value) {
  SbValue(value, "mcusbtot");
  CuIndex(box, 1, kCuSbBoxes);
  // The total shares the row of counts, in position 0. CuPutSbCount with j = 0 writes the same
  // slot.
  CurelStrings.sbCount(box)(0) = value;
  return kTrue;
}

Lf CuPutSbCount(std::int32_t box, std::int32_t j, std::int32_t value) {
  SbValue(value, "mcusb");
  CuIndex(box, 1, kCuSbBoxes);
  // Unlike most indexes here, j may be 0, which addresses the box's total.
  CuIndex(j, 0, kCuSbCounts);
  CurelStrings.sbCount(box)(j) = value;
  return kTrue;
}

Lf CuPutSbPointerFar(std::int32_t n, std::int32_t value) {
  SbValue(value, "jcusbptrfar");
  CuIndex(n, 1, kCuMaxNodes);
  CurelStrings.sbPointerFar(n) = value;
  return kTrue;
}

// [SECTION] Series accessors
namespace {

// Stops before the first write when the caller's array is too short. A count equal to the capacity
// fits.
void SeriesCapacity(std::int32_t m, std::int32_t capacity) {
  if (m > capacity) FatalStop(curvilinear_msg::kSeriesCapacity);
}

}  // namespace

// Builds a pair of functions that copy coefficients 1 to count between a plain array and the
// nested storage, one value at a time through the single-value accessors. Only the getter writes
// to the caller's array, so only it takes a capacity. A count of 0 copies nothing.
#define NURVA_CU_DEFINE_SERIES_REAL(m, N, Name, limit)                                                   \
  void CuGet##Name##Series(std::int32_t count, std::int32_t set, std::int32_t e, Ref1<double> array,    \
                           std::int32_t capacity) {                                                       \
    SeriesCapacity(count, capacity);                                                                      \
    for (std::int32_t k = 1; k <= count; ++k) array(k) = CuGet##Name(k, set, e);                          \
  }                                                                                                       \
  void CuPut##Name##Series(std::int32_t count, std::int32_t set, std::int32_t e, Ref1<const double> array) { \
    for (std::int32_t k = 1; k <= count; ++k) CuPut##Name(k, set, e, array(k));                           \
  }
// Same pair for complex values. The single-value getter hands its result back through its first
// argument, so it writes straight into the array slot.
#define NURVA_CU_DEFINE_SERIES_COMPLEX(m, N, Name, limit)                                                 \
  void CuGet##Name##Series(std::int32_t count, std::int32_t set, std::int32_t e,                         \
                           Ref1<std::complex<double>> array, std::int32_t capacity) {                    \
    SeriesCapacity(count, capacity);                                                                      \
    for (std::int32_t k = 1; k <= count; ++k) CuGet##Name(array(k), k, set, e);                           \
  }                                                                                                       \
  void CuPut##Name##Series(std::int32_t count, std::int32_t set, std::int32_t e,                         \
                           Ref1<const std::complex<double>> array) {                                     \
    for (std::int32_t k = 1; k <= count; ++k) CuPut##Name(k, set, e, array(k));                           \
  }
// Expands the two definitions for every nested table in the lists; the helper macros are then
// removed so that they cannot be used further down.
NURVA_CU_NESTED_PAIR_REAL(NURVA_CU_DEFINE_SERIES_REAL)
NURVA_CU_NESTED_PAIR_COMPLEX(NURVA_CU_DEFINE_SERIES_COMPLEX)
#undef NURVA_CU_DEFINE_SERIES_REAL
#undef NURVA_CU_DEFINE_SERIES_COMPLEX

void CuGetRealTableSeries(std::int32_t m, std::int32_t p, Ref1<double> array, std::int32_t capacity) {
  SeriesCapacity(m, capacity);
  // Position p is the first entry read: with p = 10 and m = 3, entries 10, 11 and 12 go to array
  // slots 1, 2 and 3.
  for (std::int32_t k = 1; k <= m; ++k) array(k) = CuGetRealTable(p + k - 1);
}

void CuGetComplexTableSeries(std::int32_t m, std::int32_t p, Ref1<std::complex<double>> array,
                             std::int32_t capacity) {
  SeriesCapacity(m, capacity);
  for (std::int32_t k = 1; k <= m; ++k) CuGetComplexTable(array(k), p + k - 1);
}

void CuPutRealTableSeries(std::int32_t m, std::int32_t p, Ref1<const double> array) {
  // The caller must supply at least m values; there is no capacity argument to check this against.
  for (std::int32_t k = 1; k <= m; ++k) CuPutRealTable(p + k - 1, array(k));
}

void CuPutComplexTableSeries(std::int32_t m, std::int32_t p, Ref1<const std::complex<double>> array) {
  for (std::int32_t k = 1; k <= m; ++k) CuPutComplexTable(p + k - 1, array(k));
}

// [SECTION] Geometry-string table
Lf StrPutNumStrings(std::int32_t count) {
  StringTable.numStrings = count;
  return kTrue;
}

void StrGetKey(std::int32_t s, Text<32>& key) { key = StringTable.key(s); }

// Builds a setter for the geometry-string table. The limit is passed for each field, since some
// fields have one value per string and others one per node.
#define NURVA_STR_DEFINE(Name, field, Type, limit) \
  Lf StrPut##Name(std::int32_t i, Type value) {    \
    StrIndex(i, limit);                            \
    StringTable.field(i) = value;                  \
    return kTrue;                                  \
  }
NURVA_STR_DEFINE(FirstElement, firstElement, std::int32_t, kStrMaxStrings)
NURVA_STR_DEFINE(NumEndNodes, numEndNodes, std::int32_t, kStrMaxStrings)
NURVA_STR_DEFINE(NumElements, numElements, std::int32_t, kStrMaxStrings)
NURVA_STR_DEFINE(Open, open, Lf, kStrMaxStrings)
NURVA_STR_DEFINE(Key, key, const Text<32>&, kStrMaxStrings)
NURVA_STR_DEFINE(Node, node, const std::complex<double>&, kStrMaxNodes)
NURVA_STR_DEFINE(Anchor, anchor, const std::complex<double>&, kStrMaxNodes)
NURVA_STR_DEFINE(Tip, tip, Lf, kStrMaxNodes)
NURVA_STR_DEFINE(Straight, straight, Lf, kStrMaxNodes)
NURVA_STR_DEFINE(Dymima, dymima, double, kStrMaxNodes)
NURVA_STR_DEFINE(BigG, bigG, const std::complex<double>&, kStrMaxNodes)
#undef NURVA_STR_DEFINE

// [SECTION] Room and rollback
namespace {

// Prints which table is full and its limit, then what was aborted. It returns kFalse so that the
// room checks can pass the result straight on.
Lf Refuse(const char* what, std::int32_t limit, const char* aborted) {
  Say(3, std::string(curvilinear_msg::kFull1) + what + curvilinear_msg::kFull2 + std::to_string(limit) +
             curvilinear_msg::kFull3);
  Say(3, aborted);
  return kFalse;
}

}  // namespace

// The argument is the last slot that would be used, not the number to be added: a value equal to
// the limit still fits. It is 64 bits wide, so a large sum formed in that width can be compared
// without overflow.
Lf CuHasRoom(CuLimit what, std::int64_t last) {
  namespace msg = curvilinear_msg;
  const char* name = msg::kFullStrings;
  std::int32_t limit = kCuMaxStrings;
  switch (what) {
    case CuLimit::kStrings: break;
    case CuLimit::kNodes: name = msg::kFullNodes, limit = kCuMaxNodes; break;
    case CuLimit::kBc: name = msg::kFullBc, limit = kCuMaxBc; break;
    case CuLimit::kCp: name = msg::kFullCp, limit = kCuMaxCp; break;
    case CuLimit::kReal: name = msg::kFullReal, limit = kCuMaxReal; break;
    case CuLimit::kComplex: name = msg::kFullComplex, limit = kCuMaxComplex; break;
  }
  if (last <= limit) return kTrue;
  return Refuse(name, limit, msg::kCuAborted);
}

Lf StrHasRoom(StrLimit what, std::int64_t last) {
  namespace msg = curvilinear_msg;
  // Any request other than strings is measured against the node limit.
  const bool strings = what == StrLimit::kStrings;
  const std::int32_t limit = strings ? kStrMaxStrings : kStrMaxNodes;
  if (last <= limit) return kTrue;
  return Refuse(strings ? msg::kFullGeomStrings : msg::kFullGeomNodes, limit, msg::kStrAborted);
}

// Undoes the newest string by lowering the totals and its type count. The slots it filled are not
// cleared. The pointers, layer and type must be read before the string count drops, which is why
// that comes last.
void CuRemoveLastString() {
  const std::int32_t s = CuGetNumStrings();
  if (s <= 0) {
    CuPutNumStrings(0);
    return;
  }
  // A string dropped before its pointers were set leaves totals of 0, not -1.
  CuPutNumReal(std::max(CuGetFirstReal(s) - 1, 0));
  // If the string's complex entries start at 41, the total goes back to 40, the last entry of the
  // strings before it.
  CuPutNumComplex(std::max(CuGetFirstComplex(s) - 1, 0));
  const std::int32_t layer = CuGetLayer(s), type = CuGetType(s);
  // A string given up early may have no valid layer or type yet. Without this test CuPutTypeCount
  // would end in the fatal stop during the rollback.
  if (layer >= 1 && layer <= kMaxLayers && type >= 1 && type <= kCuTypes) {
    CuPutTypeCount(layer, type, CuGetTypeCount(layer, type) - 1);
  }
  CuPutNumStrings(s - 1);
}

// [SECTION] Reset
void CuReset() {
  CuClearCaches();
  // Every table goes back to its load state and the storage object is emptied, so that no slot a
  // solution file writes keeps a value of the cleared strings (a slot the new strings leave unset
  // reads 0). The drawing switch is a setting and stays; the count beside the changed flag too.
  ResetToLoadedKeeping(CurelStrings, &CurelStringsData::CuDrawNodes, &CurelStringsData::changedCount);
  aem::ClearCuStorage();
  // Drops the check selection, which could otherwise still refer to a string that has been
  // cleared.
  SdCheckSelection = SdCheckSelectionData{};
  // This has to follow the reset of the tables: the changed flag is not among the members kept
  // there, so an earlier value would be overwritten.
  CurelStrings.changed = kTrue;
  SolInvalidate();
}

// Moves nodes, anchors, boundary-condition points and control points of every string to the new
// origin. Each position is read, converted in double precision and written back through its
// setter. A new kind of stored position must be added here, or it would stay at the old origin.
void CuMoveOrigin(const OriginMove& move) {
  // Applies the move to count consecutive slots from first. A count of 0 changes nothing.
  const auto shift = [&move](std::int32_t first, std::int32_t count, auto get, auto put) {
    for (std::int32_t i = first; i < first + count; ++i) {
      std::complex<double> z;
      get(z, i);
      put(i, move.Double(z));
    }
  };
  for (std::int32_t s = 1; s <= CuGetNumStrings(); ++s) {
    const std::int32_t first = CuGetFirstElement(s);
    // Nodes and anchors start at the same index but have their own counts, so each needs its own
    // pass.
    shift(first, CuGetNumNodes(s), [](auto& z, std::int32_t i) { CuGetNode(z, i); },
          [](std::int32_t i, const auto& z) { CuPutNode(i, z); });
    shift(first, CuGetNumElements(s), [](auto& z, std::int32_t i) { CuGetAnchor(z, i); },
          [](std::int32_t i, const auto& z) { CuPutAnchor(i, z); });
    shift(CuGetFirstBc(s), CuGetNumBc(s), [](auto& z, std::int32_t i) { CuGetBcPosition(z, i); },
          [](std::int32_t i, const auto& z) { CuPutBcPosition(i, z); });
    shift(CuGetFirstCp(s), CuGetNumCp(s), [](auto& z, std::int32_t i) { CuGetCpPosition(z, i); },
          [](std::int32_t i, const auto& z) { CuPutCpPosition(i, z); });
  }
  // Done after the last position is written, so that nothing cached from the old coordinates is
  // used afterwards.
  CuClearCaches();
}

// Sets strengths, flagged total discharges and coefficients to zero for a new solution. Strings of
// the given type are skipped whole, because their strengths are input and not unknowns.
void CuZeroUnknowns() {
  CurelStrings.CuHeadsFromSolution = kFalse;
  const std::int32_t strings = CuGetNumStrings();
  for (std::int32_t s = 1; s <= strings; ++s) {
    if (CuGetType(s) == kCuGiven) continue;
    const std::int32_t first = CuGetFirstElement(s);
    // Strengths belong to nodes, so this loop uses the node count, while the coefficients below
    // belong to elements.
    for (std::int32_t n = first; n < first + CuGetNumNodes(s); ++n) {
      CuPutStrength(1, n, 0.0);
      CuPutStrength(2, n, 0.0);
    }
    if (IsTrue(CuGetQFlag(s))) CuPutTotalDischarge(s, 0.0);
    for (std::int32_t e = first; e < first + CuGetNumElements(s); ++e) {
      // Only coefficients up to the element's current order are cleared; entries above it are left
      // alone.
      for (std::int32_t k = 1; k <= CuGetOrder(e); ++k) CuPutCoef(k, e, 0.0);
    }
  }
}

void CuSetChanged(Lf changed) {
  CurelStrings.changed = changed;
  // Records the number of strings along with the flag, whichever value the flag is given.
  CurelStrings.changedCount = CuGetNumStrings();
}

void StrSetChanged(Lf changed) {
  StringTable.changed = changed;
  StringTable.changedCount = StrGetNumStrings();
}

// [SECTION] Draw and records
namespace {

// The points of element e along its parameter: 2 for a straight element, 201 for a curved one.
template <class Visit>
void ElementPoints(std::int32_t e, Visit visit) {
  // The visitor also receives the point's number. It is 0 at the start of every element, which the
  // drawing callers use to begin a new line instead of joining it to the previous element.
  if (IsTrue(CuGetStraight(e))) {
    std::complex<double> z1, z2;
    CuGetNode(z1, e);
    // Element e runs from node e to node e + 1, so both nodes must be set.
    CuGetNode(z2, e + 1);
    visit(z1, 0);
    visit(z2, 1);
    return;
  }
  for (std::int32_t i = 0; i < kCuCurvePoints; ++i) {
    // The parameter runs from -1 to 1: i = 0 gives -1, 100 gives 0 and 200 gives 1. Computing it
    // from i avoids the rounding that repeated adding would build up.
    std::complex<double> t(-1.0 + 0.01 * i, 0.0), z;
    CuPointAt(z, t, e);
    visit(z, i);
  }
}

std::string PointLine(const std::complex<double>& z) {
  return LayoutPositionXY(z);
}

}  // namespace

// Draws the elements of all strings in one layer and, if the switch is on, their control points.
// Coordinates are narrowed to single precision only at the plot call.
void CuDraw(std::int32_t layer) {
  SetMarker(kCuControlMarker);
  const std::int32_t strings = CuGetNumStrings();
  for (std::int32_t s = 1; s <= strings; ++s) {
    if (CuGetLayer(s) != layer) continue;
    const std::int32_t first = CuGetFirstElement(s);
    for (std::int32_t e = first; e < first + CuGetNumElements(s); ++e) {
      ElementPoints(e, [](const std::complex<double>& z, std::int32_t i) {
        PlotPen(std::complex<float>(static_cast<float>(z.real()), static_cast<float>(z.imag())), i == 0 ? 0 : 1);
      });
    }
    // Despite its name, the switch governs the control points here; no separate marks are drawn
    // for nodes.
    if (!IsTrue(CurelStrings.CuDrawNodes)) continue;
    for (std::int32_t c = CuGetFirstCp(s); c < CuGetFirstCp(s) + CuGetNumCp(s); ++c) {
      std::complex<double> z;
      CuGetCpPosition(z, c);
      PlotPen(std::complex<float>(static_cast<float>(z.real()), static_cast<float>(z.imag())), -1);
    }
  }
}

// Writes the same elements and points as CuDraw to a file unit. Each element has a header record
// followed by one record per point.
void CuWriteLayout(std::int32_t layer, std::int32_t unit) {
  namespace msg = curvilinear_msg;
  const std::int32_t strings = CuGetNumStrings();
  for (std::int32_t s = 1; s <= strings; ++s) {
    if (CuGetLayer(s) != layer) continue;
    const std::int32_t first = CuGetFirstElement(s);
    for (std::int32_t e = first; e < first + CuGetNumElements(s); ++e) {
      // A straight element has a fixed header and two points. A curved one carries its point count
      // as a negative number, -201, so the count must stay equal to the number of points
      // ElementPoints visits.
      WriteUnitRecord(unit, IsTrue(CuGetStraight(e)) ? std::string(msg::kLayoutStraight)
                                                     : msg::kLayoutCurved + FmtI(-kCuCurvePoints, 8));
      ElementPoints(e, [unit](const std::complex<double>& z, std::int32_t) { WriteUnitRecord(unit, PointLine(z)); });
    }
    if (!IsTrue(CurelStrings.CuDrawNodes)) continue;
    // The control points form one block whose header holds their negated count: 12 points give
    // -12. The header is written even for a string without control points.
    WriteUnitRecord(unit, msg::kLayoutControl + FmtI(-CuGetNumCp(s), 8));
    for (std::int32_t c = CuGetFirstCp(s); c < CuGetFirstCp(s) + CuGetNumCp(s); ++c) {
      std::complex<double> z;
      CuGetCpPosition(z, c);
      WriteUnitRecord(unit, PointLine(z));
    }
  }
}

// [SECTION] Front-end accessors
Lf CuChanged() { return CurelStrings.changed; }
Lf StrChanged() { return StringTable.changed; }

// This entry and those after it, up to CuLayout, only print a message and touch no data. The ones
// with a result return kFalse, so a caller sees that nothing was set.
Lf LFCUSETSTRING() {
  Say(3, curvilinear_msg::kObsSetString);
  return kFalse;
}
void CUSENDNUMSTRING() { Say(3, curvilinear_msg::kObsSendNumString); }
void CUSENDSTRING() { Say(3, curvilinear_msg::kObsSendString); }
Lf LFCUSETGEOM() {
  Say(3, curvilinear_msg::kObsSetGeom);
  return kFalse;
}
void CUSENDGEOM() { Say(3, curvilinear_msg::kObsSendGeom); }
void CUSETSTRENGTHFLAGS() { Say(3, curvilinear_msg::kObsSetStrengthFlags); }
Lf LFCUSETCON() {
  Say(3, curvilinear_msg::kObsSetCon);
  return kFalse;
}

// Sends the elements of the active layer as pen records, with 0 for the first point of an element
// and 1 for the others. Control points are not included, whatever the switch says. The status is
// handed to every record call, and the loop does not stop on it.
void CuLayout(std::int32_t unit, std::int32_t& status, std::int32_t activeLayer) {
  const std::int32_t strings = CuGetNumStrings();
  for (std::int32_t s = 1; s <= strings; ++s) {
    if (CuGetLayer(s) != activeLayer) continue;
    const std::int32_t first = CuGetFirstElement(s);
    for (std::int32_t e = first; e < first + CuGetNumElements(s); ++e)
      ElementPoints(e, [&](const std::complex<double>& z, std::int32_t i) { RecPenPoint(i == 0 ? 0 : 1, z, unit, status); });
  }
}

}  // namespace engine
