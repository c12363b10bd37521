// The curvilinear module's own header: its tables and their accessors, the element kernels, the
// pieces of the equations and check reports, and the message catalogs. Included by the files of
// this directory, the module's check reports (engine/check/curvilinearcheck.cpp, stringcheck.cpp)
// and tests; every other caller goes through the face, engine/curvilinear/curvilinear.hpp.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Tables
//   [SECTION] Input and menu
//   [SECTION] Field
//   [SECTION] Equations
//   [SECTION] Check report
#pragma once

#include <complex>
#include <cstdint>

#include "engine/curvilinear/curvilinear.hpp"

namespace engine {

// [SECTION] Limits and messages
// What CuHasRoom and StrHasRoom test.
enum class CuLimit { kStrings, kNodes, kBc, kCp, kReal, kComplex };
enum class StrLimit { kStrings, kNodes };

namespace curvilinear_msg {
// Internal assertions of the raw setters (fatal stop).
inline constexpr const char* kAllocation = "+++ERROR DURING ALLOCATION OF MEMORY FOR 'CURVILINEAR ELEMENTS+++";
inline constexpr const char* kSeriesCapacity = "+++ERROR WHILE USING MEMORY FOR CURVILINEAR ELEMENTS+++";
inline constexpr const char* kStrAllocation = "ERROR DURING ALLOCATION OF MEMORY FOR STRINGS";
// kSbOverflow1 + variable name + kSbOverflow2
inline constexpr const char* kSbOverflow1 = "+++Maximum size for variable \"";
inline constexpr const char* kSbOverflow2 = "\" exceeded+++";
// A full table refuses the string (error channel): kFull1 + what + kFull2 + limit + kFull3, then
// the abort line of the curvilinear or of the geometry strings.
inline constexpr const char* kFull1 = "+++MAXIMUM NUMBER OF ";
inline constexpr const char* kFull2 = " (";
inline constexpr const char* kFull3 = ") EXCEEDED+++";
inline constexpr const char* kFullStrings = "CURVILINEAR STRINGS";
inline constexpr const char* kFullNodes = "CURVILINEAR NODES";
inline constexpr const char* kFullBc = "CURVILINEAR DATA POINTS";
inline constexpr const char* kFullCp = "CURVILINEAR CONTROL POINTS";
inline constexpr const char* kFullReal = "REAL SERIES COEFFICIENTS";
inline constexpr const char* kFullComplex = "COMPLEX SERIES COEFFICIENTS";
inline constexpr const char* kFullGeomStrings = "GEOMETRY STRINGS";
inline constexpr const char* kFullGeomNodes = "GEOMETRY STRING NODES";
inline constexpr const char* kCuAborted = "INPUT OF THIS CURVILINEAR ELEMENT IS ABORTED";
inline constexpr const char* kStrAborted = "INPUT OF THIS STRING IS ABORTED";
// Entries that were replaced (error channel).
inline constexpr const char* kObsSetString = "LFCUSETSTRING HAS BEEN REPLACED BY LFCUSETSTR";
inline constexpr const char* kObsSendNumString = "CUSENDNUMSTRING HAS BEEN REPLACED BY CUSENDNUMSTR";
inline constexpr const char* kObsSendString = "CUSENDSTRING HAS BEEN REPLACED BY CUSENDSTR";
inline constexpr const char* kObsSetGeom = "LFCUSETGEOM HAS BEEN REPLACED BY LFCUSETELEMENT";
inline constexpr const char* kObsSendGeom = "CUSENDGEOM HAS BEEN REPLACED BY CUSENDELEMENT";
inline constexpr const char* kObsSetStrengthFlags = "CUSETSTRENGTHFLAGS HAS BEEN REPLACED BY LFCUSETSTRENGTHFLAGS";
inline constexpr const char* kObsSetCon = "LFCUSETCON HAS BEEN REPLACED BY LFCUGENERATECON";
// Layout-export records.
inline constexpr const char* kLayoutStraight = "\"curvilinear element\" \"\" -2";
inline constexpr const char* kLayoutCurved = "\"curvilinear element\" \"\"";  // + I8 count
inline constexpr const char* kLayoutControl = "\" curvy control points \"";   // + I8 count
// Element geometry and order tables.
inline constexpr const char* kGammaTooLarge = "+++MODULUS OF GAMMA TO LARGE+++";
inline constexpr const char* kOrderMaximum = "DEGREE OF FREEDOM FOR THIS ELEMENT IS SET TO THE MAXIMUM,";  // + I4
// Routine name + kTipNodeValue: a tip node's value component asked for (fatal stop).
inline constexpr const char* kTipNodeValue = " ERROR:  IMU = 1";
inline constexpr const char* kWidth = "RESISTANCE SPECIFIED CURVILINEAR ELEMENT WIDTH <= ZERO";
}  // namespace curvilinear_msg

// The SD/CUREL menu and the building of curvilinear strings.
namespace curel_msg {
inline constexpr const char* kPrompt = "curel#";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN SD/CUREL+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN SD/CUREL+++";
inline constexpr const char* kKeywords =
    "LAYE DRAW HELP COMM RETU STRI DOF OVER RESE SBFA SBTR LEAK IMPE CRAC DRAI QDRA HEAD GIVE LDIS RESI MRES $";
inline constexpr const char* kHelpFile = "MlCuIn.hlp";
inline constexpr const char* kBanner1 = "\\\\\\  Module=SD/CUREL    Layer=";  // + I4 + kBanner1Tail
inline constexpr const char* kBanner1Tail = "         Level=1, Routine=INPUT        ///";
inline constexpr const char* kBanner2 = "<STRING>(/KEY)<LAYER>(NR)<DRAWNODE>(<ON>/<OFF>)<DOF>(DOF)<OVERSPEC>(FAC)";
inline constexpr const char* kBanner3 = "<LEAKY><IMPERMEABLE><CRACK><DRAIN><QDRAIN>(TOT.DISCH.)<HEAD><GIVEN>";
inline constexpr const char* kBanner4 = "<LDISCHARGE><RESISTANCE><MRESISTANCE><SBFAR>(R)<HELP><RESET><RETURN>";
inline constexpr const char* kDrawOn = "PLOTTING OF NODAL POINTS IN LAYOUT ENABLED";
inline constexpr const char* kDrawOff = "PLOTTING OF NODAL POINTS IN LAYOUT DISABLED";
inline constexpr const char* kDefaultOrder = "DEFAULT DEGREES OF FREEDOM FOR CHEBYSHEV POLYNOMIALS:";  // + I5
inline constexpr const char* kDefaultOverspec = "DEFAULT OVERSPECIFICATION FACTOR:";                     // + E13.5
inline constexpr const char* kKeyTooLong1 = "+++MAXIMUM LENGTH OF KEY IS ";  // + I5 + kKeyTooLong2
inline constexpr const char* kKeyTooLong2 = " CHARACTERS; ENTRY TRUNCATED+++";
inline constexpr const char* kKeyNotFound1 = "+++STRING WITH KEY ";  // + key (A32) + kKeyNotFound2
inline constexpr const char* kKeyNotFound2 = " IS NOT FOUND+++";
inline constexpr const char* kNoString = "+++A STRING MUST BE SPECIFIED PRIOR TO THIS COMMAND+++";
inline constexpr const char* kQdrainDischarge = "+++THE TOTAL DISCHARGE FOR A QDRAIN MUST BE SPECIFIED+++";
inline constexpr const char* kClosedLeft = "+++CLOSED LEFT DISCHARGE SPECIFIED ELEMENTS ARE NOT IMPLEMENTED+++";
// String input: the element phase and the data-point phase.
inline constexpr const char* kElementPrompt =
    "<ELEMENT>(ELEMENT NUMBER,DOF,OVERSPECIFICATION FACTOR)<BOUNDARY CONDITIONS>";
inline constexpr const char* kElementRange =
    "ELEMENT NUMBER OUT OF RANGE; INPUT OF THE CURVILINEAR ELEMENT IS ABORTED";
inline constexpr const char* kBadInput = "+++ERROR IN CURVILINEAR ELEMENT INPUT FILE; INPUT IGNORED+++";
inline constexpr const char* kBcPrompt1 = "ENTER BOUNDARY CONDITION # ";  // + I3 + kBcPrompt2 + name + kBcPrompt3
inline constexpr const char* kBcPrompt2 = " FOR ";
inline constexpr const char* kBcPrompt3 = " STRING";
inline constexpr const char* kAtLeastOne = "+++THERE MUST BE AT LEAST 1' BOUNDARY CONDITION FOR THIS STRING+++";
inline constexpr const char* kBadCondition = "+++ILLEGAL OR MISSING BOUNDARY CONDITIONS IN CURVILINEAR ELEMENT+++";
// A data point not beyond the previous one: kBcIgnored1 + I4 + kBcIgnored2 / kBcIgnored3 / kBcIgnored4.
inline constexpr const char* kBcIgnored1 = "+++CURVILINEAR ELEMENT BOUNDARY CONDITION, ";
inline constexpr const char* kBcIgnored2 = ", IS IGNORED;";
inline constexpr const char* kBcIgnored3 = "   THIS BOUNDARY CONDITION IS CLOSER TO THE START' OF THE STRING";
inline constexpr const char* kBcIgnored4 = "   THAN A PREVIOUS BOUNDARY CONDITION FOR THIS STRING+++";
// Prompt name and syntax line of each type's data points (index type - 1).
inline constexpr const char* kTypeName[kCuTypes] = {
    "LEAKY",     "IMPERMEABLE",    "CRACK",          "DRAIN",      "DISCHARGE DRAIN",
    "HEAD SPECIFIED", "GIVEN DISCHARGE", "LEFT DISCHARGE", "RESISTANCE", "MULTI-RESISTANCE"};
inline constexpr const char* kTypeSyntax[kCuTypes] = {
    "(X,Y)(RESISTANCE(=WIDTH/PERMEABILITY),WIDTH,POROSITY)<RETURN>",
    "(X,Y)(WIDTH)<RETURN>",
    "(X,Y)(TRANSMISIVITY(=WIDTH*PERMEABILITY),WIDTH,POROSITY)<RETURN>",
    "(X,Y)(WIDTH)<RETURN>",
    "(X,Y)(WIDTH)<RETURN>",
    "(X,Y)(HEAD,WIDTH)<RETURN>",
    "(X,Y)(DISCHARGE,WIDTH)<RETURN>",
    "(X,Y)(LEFT NORMAL DISCHARGE,WIDTH)<RETURN>",
    "(X,Y)(RESISTANCE,HEAD,WIDTH)<RETURN>",
    "(X,Y)(RESISTANCE1,RESISTANCE2,SEP.HEAD,HEAD,WIDTH)<RETURN>"};
}  // namespace curel_msg

// The STRING menu and the geometry strings.
namespace string_msg {
inline constexpr const char* kPrompt = "string#";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN STRING+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN STRING+++";
inline constexpr const char* kKeywords = "INPU STOL COMM OPEN CLOS DRAW RESE HELP RETU $";
inline constexpr const char* kHelpFile = "MlStIn.hlp";
inline constexpr const char* kBanner1 = "\\\\\\  Module=STRING     Level=1     Routine=INPUT        ///";
inline constexpr const char* kBanner2 =
    "<INPUT>(/KEY)<OPEN><CLOSED><STOL>[TOL]<DRAW>[<ON>/<OFF>]<HELP><RESET><RETURN>";
inline constexpr const char* kKeyTooLong1 = "+++MAXIMUM LENGTH OF KEY IS ";  // + I5 + kKeyTooLong2
inline constexpr const char* kKeyTooLong2 = " CHARACTERS; ENTRY TRUNCATED+++";
inline constexpr const char* kKeyNumber =
    "+++THE FIRST CHARACTER OF A KEY MUST NOT BE A NUMBER, PLEASE RE-ENTER+++";
inline constexpr const char* kDuplicate1 = "+++THE KEY ";  // + key (A32) + kDuplicate2
inline constexpr const char* kDuplicate2 = " IS A DUPLICATE; ";
inline constexpr const char* kDuplicate3 = "IT MATCHES WITH STRING NR ";  // + I8 + "+++"
inline constexpr const char* kSegmentPrompt = "<TIP><CU><RETURN>";
inline constexpr const char* kPointPrompt = "(X,Y)";
inline constexpr const char* kBadInput = "+++ERROR IN STRING INPUT FILE;  INPUT IGNORED+++";
// A further row of a string dropped, up to its RETURN: after the line's name (SayLineRefusal).
inline constexpr const char* kDroppedRow = " BELONGS TO THE STRING DROPPED; NOT TAKEN+++";
inline constexpr const char* kTolerance = "TOLERANCE FOR STRAIGHT LINE SEGMENTS:";  // + E13.5
inline constexpr const char* kDrawOn = "PLOTTING OF STRINGS IN LAYOUT ENABLED";
inline constexpr const char* kDrawOff = "PLOTTING OF STRINGS IN LAYOUT DISABLED";
// RESE while a curvilinear string is built on a string (error channel), nothing removed:
// kInUse1 + key + kInUse2 + the curvilinear string's number + kInUse3.
inline constexpr const char* kInUse1 = "+++STRING ";
inline constexpr const char* kInUse2 = " CARRIES CURVILINEAR STRING ";
inline constexpr const char* kInUse3 = " (SD); NOTHING REMOVED+++";
}  // namespace string_msg

// [SECTION] Tables
// Per-string, per-element, per-data-point and per-control-point values of the curvilinear strings
// that the engine keeps itself; the rest is in the storage object. Strings own consecutive ranges
// of elements (node n starts element n; a string of e elements has e + 1 nodes), data points and
// control points, in the order they were added.
struct CurelStringsData {
  // Static storage only: the tables start as zero bytes (see Table1).
  std::int32_t numStrings = 0;
  Table2<std::int32_t, kMaxLayers, kCuTypes> typeCount;                     // strings per layer and type
  Table1<Table2<std::int32_t, kMaxLayers, kCuTypes>, kCuMaxStrings> typeString;  // [i](layer, type)
  // Entry 0 the total of coefficients, entries 1..250 each string's first coefficient.
  Table1<std::int32_t, kCuMaxStrings + 1, 0> realPtr;
  Table1<std::int32_t, kCuMaxStrings + 1, 0> complexPtr;
  Lf changed = kFalse;
  std::int32_t changedCount = 0;  // number of strings when the flag was last set
  // Per string.
  Table1<std::int32_t, kCuMaxStrings> geomString;  // geometry string it is laid on
  Table1<std::int32_t, kCuMaxStrings> numNodes;
  Table1<std::int32_t, kCuMaxStrings> numElements;
  Table1<std::int32_t, kCuMaxStrings> layer;
  Table1<std::int32_t, kCuMaxStrings> type;
  Table1<Lf, kCuMaxStrings> open;
  Table2<Lf, 2, kCuMaxStrings> strengthType;  // (1 doublet type / 2 sink type, string)
  Table1<std::int32_t, kCuMaxStrings> firstElement;
  Table1<Lf, kCuMaxStrings> qFlag;                  // total discharge solved for
  Table1<std::int32_t, kCuMaxStrings> qElement;     // IQELT: element carrying the total discharge
  Table1<std::int32_t, kCuMaxStrings> firstBc;
  Table1<std::int32_t, kCuMaxStrings> numBc;
  Table1<std::int32_t, kCuMaxStrings> firstCp;
  Table1<std::int32_t, kCuMaxStrings> numCp;
  Table1<Text<32>, kCuMaxStrings> key;
  // Per node or element.
  Table1<std::int32_t, kCuMaxNodes> order;  // Chebyshev coefficients, 0..12
  Table1<double, kCuMaxNodes> overspec;
  Table1<double, kCuMaxNodes> arcLength;
  Table1<Lf, kCuMaxNodes> tip;
  Table1<Lf, kCuMaxNodes> straight;
  Table1<std::int32_t, kCuMaxNodes> eltPrev;    // ICUELTPREV: element ending at the node
  Table1<std::int32_t, kCuMaxNodes> eltNext;    // ICUELTNEXT: element starting at the node
  Table1<std::int32_t, kCuMaxNodes> eltString;  // ISTRING
  Table2<Lf, 2, kCuMaxNodes> strengthFlag;      // (k, node): component k solved for
  Table2<std::int32_t, kCuMaxOrder, kCuMaxNodes> nearPtr, nearCount, farCorrPtr, farCorrCount,
      farExpPtr, farExpCount;
  Table1<std::int32_t, kCuMaxNodes> nearTotalPtr, nearTotalCount, farCorrTotalPtr, farCorrTotalCount,
      farExpTotalPtr, farExpTotalCount;
  // Per data point and per control point.
  Table1<std::int32_t, kCuMaxBc> bcElement;
  Table1<std::int32_t, kCuMaxCp> cpElement;
  // Superblock pointers: jcusbptr(i, box); mcusb(box, j), column 0 mcusbtot; jcusbptrfar(n).
  Table2<std::int32_t, kCuSbPointers, kCuSbBoxes> sbPointer;
  Table1<Table1<std::int32_t, kCuSbCounts + 1, 0>, kCuSbBoxes> sbCount;
  Table1<std::int32_t, kCuMaxNodes> sbPointerFar;
  // Settings.
  Lf CuDrawNodes = kFalse;          // DRAWNODE: draw and export the control points
  Lf CuHeadsFromSolution = kFalse;  // resistance conditions take their heads from the solution
};
// Tables and settings of curvilinear/curvilinear.cpp; lives for the process; CuReset gives it its
// load state, keeping the node-drawing switch.
extern CurelStringsData CurelStrings;

// Settings of the SD/CUREL menu (the drawing of nodal points is CurelStrings.CuDrawNodes).
struct CurelSettingsData {
  std::int32_t defaultOrder = 2;   // DOF: order of new elements, clamped only when its tables are set up
  double defaultOverspec = 2.0;    // OVER: overspecification factor of new elements, at least 1
  float sbFar = 0.65f;             // SBFA: half the value given; kept for the solution records
  float sbTr = 15.0f;              // SBTR: kept for the solution records
};
// Tables and settings of curvilinear/curvilinearmenu.cpp; lives for the process; no reset touches it.
extern CurelSettingsData CurelSettings;

// Geometry strings: open or closed chains of segments (straight, curved or tip), keyed by 32
// characters. Segment j runs from node j to node j + 1; all strings share one numbering.
struct StringTableData {
  // Static storage only: the tables start as zero bytes (see Table1).
  std::int32_t numStrings = 0;
  Table1<std::int32_t, kStrMaxStrings> firstElement;  // first segment
  Table1<std::int32_t, kStrMaxStrings> numEndNodes;   // nodes entered so far
  Table1<std::int32_t, kStrMaxStrings> numElements;   // segments
  Table1<Lf, kStrMaxStrings> open;
  Table1<Text<32>, kStrMaxStrings> key;
  union { Table1<std::complex<double>, kStrMaxNodes> node; };    // start node of the segment
  union { Table1<std::complex<double>, kStrMaxNodes> anchor; };
  Table1<Lf, kStrMaxNodes> tip;
  Table1<Lf, kStrMaxNodes> straight;
  Table1<double, kStrMaxNodes> dymima;
  union { Table1<std::complex<double>, kStrMaxNodes> bigG; };
  Lf changed = kFalse;
  std::int32_t changedCount = 0;  // number of strings when the flag was last set
  // Settings. The straight tolerance is relative to the chord; negative (no segment is made
  // straight by it) from a reset until the menu, RESE or StrTolAbs takes its magnitude.
  double tolerance = -0.0001;
  Lf draw = kFalse;         // DRAW: strings drawn with the model
  Lf openSetting = kTrue;   // OPEN / CLOS: the next INPU's string
  // STRING-CHECK: range of strings listed and drawn, and whether a RANGE set it.
  std::int32_t checkFirst = 1;
  std::int32_t checkLast = 0;
  Lf checkSet = kFalse;

  StringTableData() {}
};
// Tables and settings of curvilinear/curvilinear.cpp; lives for the process; StringReset and
// StringClear set the count to 0 and leave the entries.
extern StringTableData StringTable;

[[noreturn]] void StrAllocationStop();
// Forgets what the last solution file read gave the string records beyond the tables (StringReset).
void StringRecordsForget();

// Engine values of the curvilinear strings: getters check nothing (the caller keeps within the
// counts); setters store and return TRUE, and end in the fatal stop when an index passes its table.
// X(Name, field) for per-string integers and truth values, per-element integers, reals and truth
// values.
#define NURVA_CU_STRING_INT(X)                                                                              \
  X(GeomString, geomString) X(NumNodes, numNodes) X(NumElements, numElements) X(Layer, layer) X(Type, type) \
  X(FirstElement, firstElement) X(QElement, qElement) X(FirstBc, firstBc) X(NumBc, numBc)                   \
  X(FirstCp, firstCp) X(NumCp, numCp)
#define NURVA_CU_STRING_LF(X) X(Open, open) X(QFlag, qFlag)
#define NURVA_CU_ELEMENT_INT(X) X(Order, order) X(EltPrev, eltPrev) X(EltNext, eltNext) X(EltString, eltString)
#define NURVA_CU_ELEMENT_REAL(X) X(Overspec, overspec) X(ArcLength, arcLength)
#define NURVA_CU_ELEMENT_LF(X) X(Tip, tip) X(Straight, straight)
// Per order k and element: pointers into the coefficient tables and their counts.
#define NURVA_CU_ORDER_INT(X)                                                                                \
  X(NearPtr, nearPtr) X(NearCount, nearCount) X(FarCorrPtr, farCorrPtr) X(FarCorrCount, farCorrCount)      \
  X(FarExpPtr, farExpPtr) X(FarExpCount, farExpCount)
// Per element: the same for the element's solved strengths.
#define NURVA_CU_TOTAL_INT(X)                                                                                \
  X(NearTotalPtr, nearTotalPtr) X(NearTotalCount, nearTotalCount) X(FarCorrTotalPtr, farCorrTotalPtr)      \
  X(FarCorrTotalCount, farCorrTotalCount) X(FarExpTotalPtr, farExpTotalPtr)                                 \
  X(FarExpTotalCount, farExpTotalCount)

// The getters the face declares (engine/curvilinear/curvilinear.hpp, Tables) are defined out of line;
// these lists hold the rest of the per-string and per-element ones.
#define NURVA_CU_STRING_INT_OWN(X) \
  X(NumNodes, numNodes) X(QElement, qElement) X(FirstBc, firstBc) X(NumBc, numBc) X(NumCp, numCp)
#define NURVA_CU_STRING_LF_OWN(X) X(QFlag, qFlag)
#define NURVA_CU_ELEMENT_LF_OWN(X) X(Tip, tip)

#define NURVA_CU_GET_STRING(Name, field) \
  inline std::int32_t CuGet##Name(std::int32_t s) { return CurelStrings.field(s); }
#define NURVA_CU_GET_ELEMENT(Name, field) \
  inline std::int32_t CuGet##Name(std::int32_t n) { return CurelStrings.field(n); }
#define NURVA_CU_GET_ELEMENT_REAL(Name, field) \
  inline double CuGet##Name(std::int32_t n) { return CurelStrings.field(n); }
#define NURVA_CU_GET_ORDER(Name, field) \
  inline std::int32_t CuGet##Name(std::int32_t k, std::int32_t n) { return CurelStrings.field(k, n); }
#define NURVA_CU_PUT_INDEX(Name, field) Lf CuPut##Name(std::int32_t i, std::int32_t value);
#define NURVA_CU_PUT_REAL(Name, field) Lf CuPut##Name(std::int32_t n, double value);
#define NURVA_CU_PUT_ORDER(Name, field) Lf CuPut##Name(std::int32_t k, std::int32_t n, std::int32_t value);
NURVA_CU_STRING_INT_OWN(NURVA_CU_GET_STRING)
NURVA_CU_STRING_LF_OWN(NURVA_CU_GET_STRING)
NURVA_CU_ELEMENT_INT(NURVA_CU_GET_ELEMENT)
NURVA_CU_ELEMENT_LF_OWN(NURVA_CU_GET_ELEMENT)
NURVA_CU_ELEMENT_REAL(NURVA_CU_GET_ELEMENT_REAL)
NURVA_CU_ORDER_INT(NURVA_CU_GET_ORDER)
NURVA_CU_TOTAL_INT(NURVA_CU_GET_ELEMENT)
NURVA_CU_STRING_INT(NURVA_CU_PUT_INDEX)
NURVA_CU_STRING_LF(NURVA_CU_PUT_INDEX)
NURVA_CU_ELEMENT_INT(NURVA_CU_PUT_INDEX)
NURVA_CU_ELEMENT_LF(NURVA_CU_PUT_INDEX)
NURVA_CU_ELEMENT_REAL(NURVA_CU_PUT_REAL)
NURVA_CU_ORDER_INT(NURVA_CU_PUT_ORDER)
NURVA_CU_TOTAL_INT(NURVA_CU_PUT_INDEX)
#undef NURVA_CU_GET_STRING
#undef NURVA_CU_GET_ELEMENT
#undef NURVA_CU_GET_ELEMENT_REAL
#undef NURVA_CU_GET_ORDER
#undef NURVA_CU_PUT_INDEX
#undef NURVA_CU_PUT_REAL
#undef NURVA_CU_PUT_ORDER

// Module-wide counts. CuPutNumStrings, CuPutNumReal and CuPutNumComplex store a count up to their
// limit (250, 500000, 1000000) and end in the fatal stop above it.
Lf CuPutNumStrings(std::int32_t count);
inline std::int32_t CuGetNumReal() { return CurelStrings.realPtr(0); }
Lf CuPutNumReal(std::int32_t count);
inline std::int32_t CuGetNumComplex() { return CurelStrings.complexPtr(0); }
Lf CuPutNumComplex(std::int32_t count);
inline std::int32_t CuGetFirstReal(std::int32_t s) { return CurelStrings.realPtr(s); }
Lf CuPutFirstReal(std::int32_t s, std::int32_t value);
inline std::int32_t CuGetFirstComplex(std::int32_t s) { return CurelStrings.complexPtr(s); }
Lf CuPutFirstComplex(std::int32_t s, std::int32_t value);
inline std::int32_t CuGetTypeCount(std::int32_t layer, std::int32_t type) {
  return CurelStrings.typeCount(layer, type);
}
Lf CuPutTypeCount(std::int32_t layer, std::int32_t type, std::int32_t count);
// The i-th string of a layer and type.
inline std::int32_t CuGetTypeString(std::int32_t i, std::int32_t layer, std::int32_t type) {
  return CurelStrings.typeString(i)(layer, type);
}
Lf CuPutTypeString(std::int32_t i, std::int32_t layer, std::int32_t type, std::int32_t s);
// Strength-type flag k of a string: 1 doublet type (types 1, 2), 2 sink type (types 5..10).
inline Lf CuGetStrengthType(std::int32_t s, std::int32_t k) { return CurelStrings.strengthType(k, s); }
Lf CuPutStrengthType(std::int32_t s, std::int32_t k, Lf flag);
// Component k of node n is solved for (1 the strength, 2 its rate of change along the string).
inline Lf CuGetStrengthFlag(std::int32_t k, std::int32_t n) { return CurelStrings.strengthFlag(k, n); }
Lf CuPutStrengthFlag(std::int32_t k, std::int32_t n, Lf flag);
void CuGetKey(std::int32_t s, Text<32>& key);
Lf CuPutKey(std::int32_t s, const Text<32>& key);
inline std::int32_t CuGetBcElement(std::int32_t b) { return CurelStrings.bcElement(b); }
Lf CuPutBcElement(std::int32_t b, std::int32_t e);
inline std::int32_t CuGetCpElement(std::int32_t c) { return CurelStrings.cpElement(c); }
Lf CuPutCpElement(std::int32_t c, std::int32_t e);

// Superblock pointers, written and read by the solution records: jcusbptr(i, box), mcusbtot(box)
// (= mcusb(box, 0)), mcusb(box, j) and jcusbptrfar(n). A value above 32767 ends in the fatal stop
// with the variable's name.
inline std::int32_t CuGetSbPointer(std::int32_t i, std::int32_t box) { return CurelStrings.sbPointer(i, box); }
inline std::int32_t CuGetSbTotal(std::int32_t box) { return CurelStrings.sbCount(box)(0); }
inline std::int32_t CuGetSbCount(std::int32_t box, std::int32_t j) { return CurelStrings.sbCount(box)(j); }
inline std::int32_t CuGetSbPointerFar(std::int32_t n) { return CurelStrings.sbPointerFar(n); }
Lf CuPutSbPointer(std::int32_t i, std::int32_t box, std::int32_t value);
Lf CuPutSbTotal(std::int32_t box, std::int32_t value);
Lf CuPutSbCount(std::int32_t box, std::int32_t j, std::int32_t value);
Lf CuPutSbPointerFar(std::int32_t n, std::int32_t value);

// Runs of terms in one call. The readers copy terms 1..m (entries p..p + m - 1) into
// array(1..m) and end in the fatal stop when m exceeds the capacity; m = 0 copies nothing. The
// stores take terms in increasing order. The table readers are also called CuGetRealSeries and
// CuGetComplexSeries.
void CuGetGeomReal1Series(std::int32_t m, std::int32_t set, std::int32_t e, Ref1<double> array, std::int32_t capacity);
void CuGetGeomReal2Series(std::int32_t m, std::int32_t set, std::int32_t e, Ref1<double> array, std::int32_t capacity);
void CuGetGeomComplex1Series(std::int32_t m, std::int32_t set, std::int32_t e, Ref1<std::complex<double>> array,
                             std::int32_t capacity);
void CuGetGeomComplex2Series(std::int32_t m, std::int32_t set, std::int32_t e, Ref1<std::complex<double>> array,
                             std::int32_t capacity);
void CuGetGeomComplex3Series(std::int32_t m, std::int32_t set, std::int32_t e, Ref1<std::complex<double>> array,
                             std::int32_t capacity);
void CuGetGeomComplex4Series(std::int32_t m, std::int32_t set, std::int32_t e, Ref1<std::complex<double>> array,
                             std::int32_t capacity);
void CuGetRealTableSeries(std::int32_t m, std::int32_t p, Ref1<double> array, std::int32_t capacity);
void CuGetComplexTableSeries(std::int32_t m, std::int32_t p, Ref1<std::complex<double>> array,
                             std::int32_t capacity);
void CuPutGeomReal1Series(std::int32_t m, std::int32_t set, std::int32_t e, Ref1<const double> array);
void CuPutGeomReal2Series(std::int32_t m, std::int32_t set, std::int32_t e, Ref1<const double> array);
void CuPutGeomComplex1Series(std::int32_t m, std::int32_t set, std::int32_t e,
                             Ref1<const std::complex<double>> array);
void CuPutGeomComplex2Series(std::int32_t m, std::int32_t set, std::int32_t e,
                             Ref1<const std::complex<double>> array);
void CuPutGeomComplex3Series(std::int32_t m, std::int32_t set, std::int32_t e,
                             Ref1<const std::complex<double>> array);
void CuPutGeomComplex4Series(std::int32_t m, std::int32_t set, std::int32_t e,
                             Ref1<const std::complex<double>> array);
void CuPutRealTableSeries(std::int32_t m, std::int32_t p, Ref1<const double> array);
void CuPutComplexTableSeries(std::int32_t m, std::int32_t p, Ref1<const std::complex<double>> array);

// Geometry strings. Getters check nothing; setters store and return TRUE for an index 1..250
// (strings) or 1..2500 (segments) and end in the fatal stop otherwise. StrPutNumStrings stores
// any count.
inline std::int32_t StrGetNumStrings() { return StringTable.numStrings; }
Lf StrPutNumStrings(std::int32_t count);
inline std::int32_t StrGetFirstElement(std::int32_t s) { return StringTable.firstElement(s); }
inline std::int32_t StrGetNumEndNodes(std::int32_t s) { return StringTable.numEndNodes(s); }
inline std::int32_t StrGetNumElements(std::int32_t s) { return StringTable.numElements(s); }
inline Lf StrGetOpen(std::int32_t s) { return StringTable.open(s); }
void StrGetKey(std::int32_t s, Text<32>& key);
inline void StrGetNode(std::complex<double>& z, std::int32_t n) { z = StringTable.node(n); }
inline void StrGetAnchor(std::complex<double>& z, std::int32_t n) { z = StringTable.anchor(n); }
inline Lf StrGetTip(std::int32_t n) { return StringTable.tip(n); }
inline Lf StrGetStraight(std::int32_t n) { return StringTable.straight(n); }
inline double StrGetDymima(std::int32_t n) { return StringTable.dymima(n); }
inline void StrGetBigG(std::complex<double>& G, std::int32_t n) { G = StringTable.bigG(n); }
Lf StrPutFirstElement(std::int32_t s, std::int32_t value);
Lf StrPutNumEndNodes(std::int32_t s, std::int32_t value);
Lf StrPutNumElements(std::int32_t s, std::int32_t value);
Lf StrPutOpen(std::int32_t s, Lf flag);
Lf StrPutKey(std::int32_t s, const Text<32>& key);
Lf StrPutNode(std::int32_t n, const std::complex<double>& z);
Lf StrPutAnchor(std::int32_t n, const std::complex<double>& z);
Lf StrPutTip(std::int32_t n, Lf flag);
Lf StrPutStraight(std::int32_t n, Lf flag);
Lf StrPutDymima(std::int32_t n, double value);
Lf StrPutBigG(std::int32_t n, const std::complex<double>& G);

// Room before appending: TRUE when entry `last` (a string, node, data point, control point or
// coefficient total) fits its table. Otherwise the error channel gets the limit met and the abort
// line of the curvilinear (CuHasRoom) or geometry strings (StrHasRoom), and the answer is FALSE;
// the caller then stores nothing more and, when it already counted the string, rolls it back.
Lf CuHasRoom(CuLimit what, std::int64_t last);
Lf StrHasRoom(StrLimit what, std::int64_t last);
// Drops the last string: the coefficient totals go back to what they were before it, its layer and
// type lose one string and the count drops by one; nothing happens but a count of 0 when there is
// no string. Its entries in the other tables stay, to be overwritten by the next string.
void CuRemoveLastString();

// [SECTION] Input and menu
// Enters one string on geometry string geomString from the command input: the element lines, then
// the data points of its type; a bad line abandons the string (CuRemoveLastString) with its message.
void CurelBcInput(std::int32_t geomString, std::int32_t type, std::int32_t layer, double totalDischarge,
                  std::int32_t defaultOrder, double defaultOverspec);

// The first string whose key equals key in all 32 characters: TRUE with s set; FALSE, s unchanged.
Lf StrFindKey(const Text<32>& key, std::int32_t& s);

// [SECTION] Field
// Element geometry. Local coordinate Z = (2z - z1 - z2)/(z2 - z1); a curved element is the curve
// from Z = -1 to 1 on which its parameter zeta(Z) = Z + G (Z^2 - 1) is real (G is BIG G, |G| <= 1/2)
// and its end tangents meet at the anchor. DYMIMA is the curve's signed greatest local deviation
// from the chord.
//
// The angles at z1 and z2 between the chord and the lines to the anchor Za = X + iY (local):
// alpha = atan(Y / (X + 1)), beta = atan(-Y / (X - 1)).
void CuAnchorAngles(const std::complex<double>& Za, double& alpha, double& beta);
// BIG G from the anchor angles: with a = tan alpha, b = tan beta, (a - b)/(2 (a + b)) + i a b/(a + b)
// (which is (-X + iY)/2); 0 when both angles are 0.
std::complex<double> CuBigGFromAngles(double alpha, double beta);
// DYMIMA of a curve, defined for 0 < |G| <= 1/2: with M = 1/(2|G|), (Im G/|G|)(M - sqrt(M^2 - 1)).
double CuDymimaFromBigG(const std::complex<double>& G);
// The curve-point rule: the local point Z of a curved element (G != 0) for the real parameter t:
// the root -1/(2G) + w/2 of Z^2 + Z/G - (t/G + 1) = 0, w = sqrt((4t + 1/G)/G + 4), or the other root
// when the first passes DYMIMA by more than 1e-4 on the side of the bulge. G = 0 gives Z = t.
std::complex<double> CuCurveLocal(double t, const std::complex<double>& G, double dymima);
// Geometry of straight or curved element n (nodes n, n + 1, the straight flag, the anchor): tip flag
// FALSE, chord length, slope, BIG G, DYMIMA and the nodal geometry series. The nodal shape functions
// are the cubics in zeta with value or arc-length slope 1 at one node (set 1 value, set 2 slope;
// first real series node z1, second node z2); for each, the near-field polynomial (6 terms, first
// or third complex series) of the integral over -1..1 of (Q(t) - Q(Z))/(t - Z) and the far-field
// expansion (30 terms in 1/Z, second or fourth complex series) of the integral of Q(t)/(t - Z),
// Q(Z) the shape function of zeta(Z). An anchor on the chord's line gives the straight shape.
// FALSE, with the message and without DYMIMA or series, when |G| > 1/2 (the element cannot be built).
Lf CuElementGeometry(std::int32_t n);
// Geometry of tip element n: tip flag TRUE, chord length and slope, BIG G and DYMIMA 0.
void CuTipGeometry(std::int32_t n);
// Geometry of a curved tip n (the curved end segment of an open wall or crack string): that of a
// curved element (CuElementGeometry, with its refusal), then the tip flag TRUE.
Lf CuCurvedTipGeometry(std::int32_t n);
// The kinds of element: no tip; a straight tip; a curved tip (a tip not flagged straight, with
// BIG G); a double tip (a tip that is the one element of an open leaky, impermeable or crack string,
// free at both ends, straight or curved).
enum class CuTipKind { kNone, kStraight, kCurved, kDouble };
CuTipKind CuGetTipKind(std::int32_t e);
// Order of straight or curved element n (in and out: clamped to 0..12, above 12 with a message), its
// degree blocks and total blocks appended to the coefficient tables and the degree blocks filled.
// Degree k is the strength function (1 - t^2)^2 T(k-1)(t) in the parameter: its power coefficients
// (near block, real, k + 4), the polynomial of the integral of (Q(t) - Q(Z))/(t - Z) (correction,
// complex, 2k + 6) and the expansion in 1/Z of the integral of Q(t)/(t - Z) (complex, 30), Q the
// function of zeta(Z). The totals: real order + 4, complex 2 order + 6 and 30. FALSE, with nothing
// appended, when a table has no room (its message).
Lf CuSetOrder(std::int32_t n, std::int32_t& order);
// The same for tip element n (a curved or double tip: CuSetOrderEnd, engine/curvilinear/curvilinearends.hpp):
// degree k is x^2 (1 - x)^2 T(k-1)(2x - 1), with R(x) = x N(x) the correction
// polynomial of the integral over s in -1..1 of (R(s^2) - R(W))/(s^2 - W) (k + 4 terms) and the
// expansion of the integral of R(s^2)/(s^2 - W) (30 terms), all in the real table; totals order + 4,
// order + 4 and 30 (12 for order 0).
Lf CuSetOrderTip(std::int32_t n, std::int32_t& order);

// The point of element e at the local parameter t (complex, in and out): when |Re t| > 1 + 1e-4 or
// |Im t| > 1e-4, t becomes Re t clamped to [-1, 1], in the caller's variable. A straight element
// gives the chord point; a curved one solves t = Z + G (Z^2 - 1) for the chord coordinate Z, taking
// the other root when the principal one passes DYMIMA by more than 1e-4.
void CuPointAt(std::complex<double>& point, std::complex<double>& t, std::int32_t e);
// Element kernels (complex double). Z is the local coordinate of element e; a tip's coordinate is
// chi = (z - free end)/(joined node - free end). The logarithmic kernels keep a one-entry memo each
// per thread (same element, bit-equal argument and model generation); CuClearCaches empties this
// thread's, and reset, element geometry and order set-up call it, so a reshaped element never meets
// an old value.
void CuClearCaches();
// Unit tangent (cos a, sin a) at z: the chord's slope, less arg(1 + 2 G Z) on a curved element
// (Z clamped onto the chord beyond |Z| = 1 + 1e-4).
void CuTangent(std::complex<double>& t, const std::complex<double>& z, std::int32_t e);
// lambda = Z + G (Z^2 - 1): real on the curved element, -1 and 1 at its nodes.
void CuLambda(std::complex<double>& lambda, const std::complex<double>& Z, std::int32_t e);
void CuChi(std::complex<double>& chi, const std::complex<double>& z, std::int32_t e);
// The root of chi: principal on the tip's line (|Im chi| <= 1e-4, Re chi > -1e-4), else the one with
// positive imaginary part (cut along the tip and beyond its joined node).
void CuChiRoot(std::complex<double>& root, const std::complex<double>& chi, std::int32_t e);
// ln((r - 1)/(r + 1)), r the root of chi; -(ln(4 L) + i theta)/2 within 1e-4 of the joined node
// (flag B TRUE). Flag A is always FALSE.
void CuLnChi(std::complex<double>& value, const std::complex<double>& chi, std::int32_t e, Lf& flagA, Lf& flagB);
// Its derivative 1/(r (chi - 1)); -1/4 at the joined node (flag B), 1/(sqrt(T) (1 - T)) within
// T = 1e-4 of the free end.
void CuDLnChi(std::complex<double>& value, const std::complex<double>& chi, std::int32_t e, Lf& flagA, Lf& flagB);
// 2/(Z^2 - 1), the derivative of ln((Z - 1)/(Z + 1)); -1/2 within 1e-4 of a node (-1/2 - 1/(4 L_tip)
// when a tip joins there), with the node's flag.
void CuDLn(std::complex<double>& value, std::int32_t e, const std::complex<double>& Z, Lf& atStart, Lf& atEnd);
// ln((Z - 1)/(Z + 1)) with its cut moved from the chord onto the curved element (DYMIMA); at a node
// the value without the singular ln(z - node): ln L + i (theta +- pi) at the start, -(ln L + i theta)
// at the end, with the corrections of a tip that joins there.
void CuLnTerm(std::complex<double>& value, std::int32_t e, const std::complex<double>& lambda,
              const std::complex<double>& Z, Lf& atStart, Lf& atEnd);

// Influence functions: Omega (PF...) and W = Qx - i Qy (PW...) of a unit strength component k
// (1 value, 2 slope along the string) at the start (F) or end (G) node of straight or curved
// element e, or of tip e at its tip node (F, component 2 only; component 1 ends in the fatal stop)
// or joined node (G). A double tip's F is its start node's and its G its end node's component 2
// (component 1 of G gives 0). Curved and double tips: engine/curvilinear/curvilinearends.hpp.
void PFCUBF(std::complex<double>& omega, const std::complex<double>& z, std::int32_t e, std::int32_t k);
void PFCUBG(std::complex<double>& omega, const std::complex<double>& z, std::int32_t e, std::int32_t k);
void PFTPBF(std::complex<double>& omega, const std::complex<double>& z, std::int32_t e, std::int32_t k);
void PFTPBG(std::complex<double>& omega, const std::complex<double>& z, std::int32_t e, std::int32_t k);
void PWCUBF(std::complex<double>& w, const std::complex<double>& z, std::int32_t e, std::int32_t k);
void PWCUBG(std::complex<double>& w, const std::complex<double>& z, std::int32_t e, std::int32_t k);
void PWTPBF(std::complex<double>& w, const std::complex<double>& z, std::int32_t e, std::int32_t k);
void PWTPBG(std::complex<double>& w, const std::complex<double>& z, std::int32_t e, std::int32_t k);
// Unit component k at node p (both elements there), or with totalFlag TRUE the unit total
// discharge of the string whose discharge element is p: a point sink at node p, its cut laid back
// along the string, plus p's start-node value function; within 1e-4 (L(p) + L(previous)) of the node
// the sink is left out (and the discharge is 0).
void CuNodePotential(std::complex<double>& omega, const std::complex<double>& z, std::int32_t p, std::int32_t k,
                     Lf totalFlag);
void CuNodeDischarge(std::complex<double>& w, const std::complex<double>& z, std::int32_t p, std::int32_t k,
                     Lf totalFlag);
// Discharge of the unit total discharge at element a (set 1 in the sums).
void CuQDischarge(std::complex<double>& w, const std::complex<double>& z, std::int32_t a, std::int32_t set);
// Unit Chebyshev coefficient k of element e. The discharge of a tip takes a point at its free end
// at chi = 1e-4.
void CuCoefPotential(std::complex<double>& omega, const std::complex<double>& z, std::int32_t e, std::int32_t k);
void CuCoefDischarge(std::complex<double>& w, const std::complex<double>& z, std::int32_t e, std::int32_t k);
// One element from its solved totals (straight or curved element; tip).
void CuElementPotential(std::complex<double>& omega, const std::complex<double>& z, std::int32_t e);
void CuTipPotential(std::complex<double>& omega, const std::complex<double>& z, std::int32_t e);
void CuElementDischarge(std::complex<double>& w, const std::complex<double>& z, std::int32_t e);
void CuTipDischarge(std::complex<double>& w, const std::complex<double>& z, std::int32_t e);
// Rebuilds the solved totals of every element of string s from its node strengths and coefficients.
void CuFarField(std::int32_t s);
// Strength functions at z on element e (the element the point lies on; a point off the element is
// projected onto it): J of a unit parameter of node j (set 1 value, 2 slope) and its rate dJ/ds
// along the string (CuInfluence), J of unit Chebyshev coefficient k of element ec and its rate
// (CuCoefDensity). A node off e, or a coefficient of another element, gives 0. On a straight or
// curved element the node rate takes |1 + 2 G Z|, the coefficient rate Re(1 + 2 G Z).
double CuNodeShape(const std::complex<double>& z, std::int32_t e, std::int32_t j, std::int32_t set);
double CuInfluence(const std::complex<double>& z, std::int32_t e, std::int32_t j, std::int32_t set);
double CuCoefShape(const std::complex<double>& z, std::int32_t e, std::int32_t ec, std::int32_t k);
double CuCoefDensity(const std::complex<double>& z, std::int32_t e, std::int32_t ec, std::int32_t k);
// Leakage per unit area out of the aquifer through the strip of control point cp (at z on element
// e) from the solved strengths of the layer's resistance and multi-resistance strings: their sink
// density divided by the control point's width. A width of 0 or less ends in the fatal stop.
double CuLeakage(const std::complex<double>& z, std::int32_t e, std::int32_t layer, std::int32_t cp);
// Left-side normal discharge at a control point z on element e: the limit from the string's left
// of Im(t W), t the tangent there, for a unit parameter of node j (set 1 value, 2 slope), the unit
// total discharge of discharge element iq, or unit coefficient k of element ec. applied is TRUE
// when the point lies on (or, for a node, within 1e-4 chord lengths of node j on) an element of the
// column and the left-side branch was taken; otherwise the value is the ordinary influence (node)
// or 0 (total discharge, coefficient) and applied is FALSE.
double CuNodeLeftDischarge(const std::complex<double>& z, std::int32_t e, std::int32_t j, std::int32_t set,
                           Lf& applied);
double CuQLeftDischarge(const std::complex<double>& z, std::int32_t e, std::int32_t iq, std::int32_t set, Lf& applied);
double CuCoefLeftDischarge(const std::complex<double>& z, std::int32_t e, std::int32_t ec, std::int32_t k,
                           Lf& applied);

// The curvilinear share of the superblock set-up: the strings have no box series; does nothing.
void CuBoxInit(std::int32_t layer, std::int32_t box, std::complex<float> zc, float rb, float ro, std::int32_t terms,
               std::complex<double>* work, std::complex<double>* series, Lf& failed);

// [SECTION] Equations
// Terms of the resistance conditions at control point cp on element e (z its position): the rate
// dJ/ds of a unit parameter (node j, component set; the total discharge of discharge element iq,
// 0 off e; coefficient k of element ec) over minus the control point's width. A width of 0 or less
// ends in the fatal stop (a pass never gets here with one: its known values refuse it first).
double CuNodeLeakTerm(const std::complex<double>& z, std::int32_t e, std::int32_t j, std::int32_t set,
                      std::int32_t cp);
double CuQLeakTerm(const std::complex<double>& z, std::int32_t e, std::int32_t iq, std::int32_t set, std::int32_t cp);
double CuCoefLeakTerm(const std::complex<double>& z, std::int32_t e, std::int32_t ec, std::int32_t k,
                      std::int32_t cp);
// Unknowns carried by element n (1-based within string s): the solved components of its start
// node (and of its end node when it ends an open string), its order, 1 on the first element when
// the total discharge is solved for, and 1 on the first element of a drain or discharge drain.
std::int32_t CuElementUnknowns(std::int32_t s, std::int32_t n);
// Coefficient of the resistance condition at control point c (mode 1 known values and reports,
// 2 row assembly): the resistance (types 9 and 10; 0 for the others) times the transmissivity at
// the head used, which is stored as the control point's effective head.
double CuCpValue(std::complex<double> z, std::int32_t layer, std::int32_t type, std::int32_t c, std::int32_t mode);

// [SECTION] Check report
// SUMMARY of STRING-CHECK: the number of strings.
void StringSummary();
// Selection of the curvilinear check: string type, first and last string, layer.
struct SdCheckSelectionData {
  std::int32_t type = 1;
  std::int32_t firstString = 1;
  std::int32_t lastString = 0;
  std::int32_t layer = 1;
};
// Menu state of curvilinear/curvilinear.cpp; lives for the process; CuReset puts it back to its
// start.
extern SdCheckSelectionData SdCheckSelection;

namespace curvilinearcheck_msg {
inline constexpr const char* kPrompt = "check#curel#";
inline constexpr const char* kHelpFile = "MlCuChck.hlp";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN SD/CUREL-CHECK++";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN SD/CUREL-CHECK+++";
inline constexpr const char* kKeywords = "SUMM CONT NODE BVAL RANG LAYO PAGE HELP LAYE STRE FUNC LAMB COEF RETU $";
inline constexpr const char* kTypes = "LEAK IMPE CRAC DRAI QDRA HEAD GIVE LDIS RESI MRES $";
inline constexpr const char* kStrengthCommands = "ENTE QENT TCOE $";
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK; Layer=";  // + I4 + kBanner1Tail
inline constexpr const char* kBanner1Tail = "     Level=2  Routine=SD/CUREL-CHECK   ///";
inline constexpr const char* kBanner2 = "<SUMMARY><LAYER>(NR)<LAYOUT><PAGE><HELP><RETURN>";
inline constexpr const char* kBanner3 = "<RANGE>{<LEAKY>/<IMPERM>/<CRACK>/<DRAIN>/<QDRAIN>/<HEAD>/<GIVEN>/<LDISCH>/";
inline constexpr const char* kBanner4 = "        <RESISTANCE>/<MRESISTANCE>}STRING1[STRING2]";
inline constexpr const char* kBanner5 = "<CONTROL><STRENGTH><NODES><BVAL>";
// RANG: check_msg::kStartAddress / kEndAddress + I6 + kRangeEnding; kOrder1 + I4 + kOrder2 + I4 + "+++".
inline constexpr const char* kRangeEnding = " SUCH STRINGS+++";
inline constexpr const char* kOrder1 = "+++START ADDRESS ";
inline constexpr const char* kOrder2 = " MUST BE LESS OR EQUAL TO END ADDRESS ";
// Summary: kTotal + I3; per layer kLayer + I4, then kTypeCount[T - 1] + I3.
inline constexpr const char* kTotal = "TOTAL NUMBER OF CURVILINEAR ELEMENT STRINGS   : ";
inline constexpr const char* kLayer = "CURVILINEAR ELEMENT SUMMARY - AQUIFER NR ";
inline constexpr const char* kTypeCount[kCuTypes] = {
    "   TYPE LEAKY                                 : ", "   TYPE IMPERMEABLE                           : ",
    "   TYPE CRACK                                 : ", "   TYPE DRAIN                                 : ",
    "   TYPE DISCHARGE SPECIFIED DRAIN             : ", "   TYPE HEAD SPECIFIED SINK                   : ",
    "   TYPE GIVEN DISCHARGE SINK                  : ", "   TYPE LEFT DISCHARGE SPECIFIED SINK         : ",
    "   TYPE RESISTANCE SINK                       : ", "   TYPE MULTI-RESISTANCE SINK                 : "};
// Control report: the type's title, "LAYER" I3 kControlString I4 kKey A32, the type's columns.
inline constexpr const char* kControlTitle[kCuTypes] = {
    "CONTROL: CURVILINEAR LEAKY WALL",
    "CONTROL: CURVILINEAR IMPERMEABLE WALL",
    "CONTROL: CURVILINEAR CRACK",
    "CONTROL: CURVILINEAR DRAIN",
    "CONTROL: CURVILINEAR DISCHARGE SPECIFIED DRAIN",
    "CONTROL: CURVILINEAR HEAD SPECIFIED SINK",
    "CONTROL: CURVILINEAR GIVEN DISCHARGE SINK",
    "CONTROL: CURVILINEAR LEFT DISCHARGE SPECIFIED SINK",
    "CONTROL: CURVILINEAR RESISTANCE SPECIFIED SINK",
    "CONTROL: CURVILINEAR MULTI-RESISTANCE SPECIFIED SINK"};
inline constexpr const char* kControlColumns[kCuTypes] = {
    "EL.NR.   XCONTROL     YCONTROL       DELTA PHI   -FAC*QN (FAC=PERM*RESISTANCE)",
    "EL.NR.   XCONTROL     YCONTROL    NORMAL DISCHARGE",
    "EL.NR.   XCONTROL     YCONTROL       DELTA PSI    -FAC*QS (FAC=TRANSMIS./PERM)",
    "EL.NR.   XCONTROL     YCONTROL     CONTROL HEAD  COMPUTED HEAD",
    "EL.NR.   XCONTROL     YCONTROL     CONTROL HEAD  COMPUTED HEAD",
    "EL.NR.   XCONTROL     YCONTROL   SPECIFIED HEAD  COMPUTED HEAD",
    "EL.NR.   XCONTROL     YCONTROL    SPECIFIED,COMPUTED DISCHARGE",
    "EL.NR.   XCONTROL     YCONTROL    SPECIFIED,COMPUTED DISCHARGE",
    "EL.NR.   XCONTROL   YCONTROL   DPHI/RHO-DFI/C (FI-FIO)/C  LEAKAGE",
    "EL.NR.   XCONTROL   YCONTROL   DPHI/RHO-DFI/C (FI-FIO)/C  LEAKAGE"};
inline constexpr const char* kLayerWord = "LAYER";
inline constexpr const char* kStringNumber = " STRING #";
inline constexpr const char* kKey = " KEY ";
// Listings: the string header is kLayerWord I3 " " kTypeName[T - 1] kStringNumber I4 kKey A32.
inline constexpr const char* kTypeName[kCuTypes] = {
    "LEAKY           ", "IMPERMEABLE     ", "CRACK           ", "DRAIN           ", "DISCHARGE DRAIN ",
    "HEAD SINK       ", "GIVEN DISCHARGE ", "LEFT DISCHARGE  ", "RESISTANCE      ", "MULTI-RESISTANCE"};
// NODE.
inline constexpr const char* kNodeColumns = "                            X               Y";
inline constexpr const char* kStartNode = "START  NODE  ";  // + 7X + 2E16.8
inline constexpr const char* kNode = "NODE         ";         // + I4 + 3X + 2E16.8
inline constexpr const char* kAnchor = "ANCHOR POINT ";       // + I4 + 3X + 2E16.8
inline constexpr const char* kEndNode = "END    NODE  ";     // + 7X + 2E16.8
// BVAL: the point header (type 3: its variant) and the type's columns; type 10 a second line.
inline constexpr const char* kBcHeader = "EL.NR. XBOUNDARY   YBOUNDARY    ARCLENGTH   ";
inline constexpr const char* kBcHeaderCrack = "EL.NR. XBOUNDARY   YBOUNDARY    ARCLENGTH ";
inline constexpr const char* kCpHeader = "EL.NR.  XCONTROL    YCONTROL    ARCLENGTH   ";
inline constexpr const char* kCpHeaderCrack = "EL.NR.  XCONTROL    YCONTROL    ARCLENGTH ";
inline constexpr const char* kBvalColumns[kCuTypes] = {
    "RESISTANCE  THICKNESS    POROSITY", "THICKNESS", "TRANSMISSIVITY THICKNESS   POROSITY", "THICKNESS",
    "THICKNESS", "   HEAD     THICKNESS", "DISCHARGE   THICKNESS", "DISCHARGE     THICKNESS",
    "RESISTANCE     HEAD     THICKNESS", "RESISTANCE1 RESISTANCE2  SEP.HEAD"};
inline constexpr const char* kBvalColumns10 = "   HEAD     THICKNESS";  // after 44 blanks
// STRE.
inline constexpr const char* kStrengthColumns = "             NODE      STRENGTH 1      STRENGTH 2";
inline constexpr const char* kStrengthStart = "START  NODE ";  // + 7X + 2E16.8 (a tip: 7X 16X E16.8)
inline constexpr const char* kStrengthNode = "NODE        ";   // + I4 + 3X + 2E16.8
inline constexpr const char* kStrengthEnd = "END    NODE ";    // as the start node
inline constexpr const char* kTotalDischarge = "TOTAL DISCHARGE OF STRING:";  // + E16.8
inline constexpr const char* kChebyshev1 = "CHEBYSHEV POLYNOMIAL";
inline constexpr const char* kChebyshev2 = "  ELEMENT  ORDER      COEFFICIENT";
// COEF.
inline constexpr const char* kFirstPointers = "POINTER TO FIRST REAL,COMPLEX:";  // + 2I6
inline constexpr const char* kElementOrder = "IEL,ORDER: ";                      // + 2I6
inline constexpr const char* kNearOrder = "  ORDER,NEAR-FIELD POINTER,          COUNT:";  // + 3I6
inline constexpr const char* kCorrOrder = "  ORDER,FAR-FIELD CORRECTION POINTER,COUNT:";
inline constexpr const char* kFarOrder = "  ORDER,FAR-FIELD EXPANSION POINTER, COUNT:";
inline constexpr const char* kNearTotal = "NEAR-FIELD TOTAL POINTER,           COUNT:";  // + 2I6
inline constexpr const char* kCorrTotal = "FAR-FIELD CORRECTION TOTAL POINTER, COUNT:";
inline constexpr const char* kFarTotal = "FAR-FIELD EXPANSION TOTAL POINTER,  COUNT:";
inline constexpr const char* kCoefTotals = "TOTAL NUMBER REAL, COMPLEX:   ";  // + 2I6
// LAMB.
inline constexpr const char* kOpen = "STRING OPEN TYPE:             ";  // + L4
inline constexpr const char* kDoubletType = "STRING DOUBLET TYPE:          ";
inline constexpr const char* kSinkType = "STRING SINK TYPE:             ";
inline constexpr const char* kNumbers = "ISTRING,IEL,ELEMENT NUMBER:   ";  // + 3I4
inline constexpr const char* kFlags = "TIP,STRAIGHT,ISTRING,IQELT:   ";   // + 2L4 2I4
inline constexpr const char* kLinks = "ICUELTPREV,ICUELTNEXT:        ";   // + 4I4
inline constexpr const char* kSlope = "SLOPE OF ELEMENT:             ";   // + E14.6 plain
inline constexpr const char* kBigG = "BIG G:                        ";    // + 2E14.6 plain
inline constexpr const char* kDymima = "DYMIMA:                       ";  // + E14.6 plain
inline constexpr const char* kLengths = "STRAIGHT LENGTH,ARC LENGTH:   ";  // + 2E14.6
inline constexpr const char* kOverspec = "OVERSPECIFICATION FACTOR:     ";  // + E14.6
// FUNC: every value two plain E13.5 fields.
inline constexpr const char* kProbe1 = "COMPUTED VALUES FOR STRING # ";  // + I4 [+ kProbeElement + I4]
inline constexpr const char* kProbeElement = " ELEMENT # ";
inline constexpr const char* kChi = "CHI:  ";
inline constexpr const char* kAtZ = " AT Z = ";
inline constexpr const char* kTipLines[9] = {
    "CHI^.5                     = ", "LN(CHI^.5-1)/(CHI^.5+1)    = ", "DERIVATIVE OF LN           = ",
    "PFTPBF (IMU=2)             = ", "PFTPBG (IMU=1)             = ", "PFTPBG (IMU=2)             = ",
    "PWTPBF (IMU=2)             = ", "PWTPBG (IMU=1)             = ", "PWTPBG (IMU=2)             = "};
inline constexpr const char* kBigGProbe = "PFPBIGG          = ";
inline constexpr const char* kLambda = "LAMBDA:  ";
inline constexpr const char* kAtBigZ = " AT BIGZ = ";
inline constexpr const char* kElementLines[10] = {
    "LN(Z-1)/(Z+1)    = ", "DERIVATIVE OF LN = ", "PFCUBF (IMU=1)   = ", "PFCUBF (IMU=2)   = ",
    "PFCUBG (IMU=1)   = ", "PFCUBG (IMU=2)   = ", "PWCUBF (IMU=1)   = ", "PWCUBF (IMU=2)   = ",
    "PWCUBG (IMU=1)   = ", "PWCUBG (IMU=2)   = "};
inline constexpr const char* kPotential = "COMPLEX POTENTIAL = ";
inline constexpr const char* kDischarge = "COMPLEX DISCHARGE = ";
}  // namespace curvilinearcheck_msg

namespace stringcheck_msg {
inline constexpr const char* kPrompt = "check#string#";
inline constexpr const char* kKeywords = "SUMM RANG NODE LAYO PAGE HELP MISC RETU $";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN STRING-CHECK+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN STRING-CHECK++";
inline constexpr const char* kHelpFile = "MlStChck.hlp";
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK;  Level=2  Routine=STRING-CHECK   ///";
inline constexpr const char* kBanner2 = "<SUMMARY><RANGE>STRING1[STRING2]<NODES><LAYOUT><PAGE><HELP><RETURN>";
inline constexpr const char* kSummary = "NUMBER OF STRINGS ENTERED: ";  // + I4
// Range messages: check_msg::kStartAddress / kEndAddress + I4 + kStrings; kOrder1 + I4 + kOrder2 + I4 + "+++".
inline constexpr const char* kStrings = " STRINGS+++";
inline constexpr const char* kOrder1 = "+++START ADDRESS ";
inline constexpr const char* kOrder2 = " MUST BE LESS OR EQUAL TO END ADDRESS ";
// NODE listing.
inline constexpr const char* kStringNumber = "STRING NUMBER:";  // + I4 + kKey + A32
inline constexpr const char* kKey = "  KEY:";
inline constexpr const char* kColumns = "                            X               Y";
inline constexpr const char* kStartNode = "START  NODE         ";  // + 2E16.8
inline constexpr const char* kNode = "NODE         ";            // + I4 + 3X + 2E16.8
inline constexpr const char* kAnchor = "ANCHOR POINT ";           // + I4 + 3X + 2E16.8
inline constexpr const char* kEndNode = "END    NODE         ";    // + 2E16.8
// MISC listing: label + numbers.
inline constexpr const char* kFirst = "POINTER TO FIRST ELEMENT:";
inline constexpr const char* kEndNodes = "NUMBER OF END NODES:     ";
inline constexpr const char* kElements = "NUMBER OF ELEMENTS:      ";
inline constexpr const char* kOpen = "OPEN ELEMENT:            ";
inline constexpr const char* kTip = "TIP ELEMENT:             ";
inline constexpr const char* kStraight = "STRAIGHT ELEMENT:        ";
inline constexpr const char* kBigG = "BIG G:                   ";
inline constexpr const char* kDymima = "DYMIMA:                  ";
}  // namespace stringcheck_msg

// Node n and BIG G of element e, by value.
inline std::complex<double> Node(std::int32_t n) {
  std::complex<double> z;
  CuGetNode(z, n);
  return z;
}
inline std::complex<double> BigG(std::int32_t e) {
  std::complex<double> G;
  CuGetBigG(G, e);
  return G;
}

}  // namespace engine
