// Line sinks: the module data of all line sinks of all layers, the four kinds; the LINESINK menu and
// input; the field functions (unit strength, given and solved group sums, box sums, box lists and
// far-field series); the family's share of the solve with the resistance condition; the check
// report; the drawing, layout records, script text and the tracer's line geometry.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Field
//   [SECTION] Equations
//   [SECTION] Check report
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#pragma once

#include <complex>
#include <cstdint>

#include "engine/aquifer/layers.hpp"
#include "engine/shell/core.hpp"
#include "engine/shell/origin.hpp"
#include "engine/model/protocol.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kLsMax = 1500;         // line sinks over all layers
inline constexpr std::int32_t kLsKinds = 4;          // 1 given, 2 head, 3 resistance, 4 multi-resistance
inline constexpr std::int32_t kLsMaxBoxes = 100;     // superblock boxes; box kLsMaxBoxes + 1 is the outer region
inline constexpr std::int32_t kLsBoxNear = 10;       // near line sinks listed per box, all layers together

inline constexpr std::int32_t kLsGiven = 1;
inline constexpr std::int32_t kLsHead = 2;
inline constexpr std::int32_t kLsResistance = 3;
inline constexpr std::int32_t kLsMultiResistance = 4;

namespace linesink_msg {
// Layout header records, kinds 1 to 4.
inline constexpr const char* kLayoutHeader[kLsKinds] = {
    "\"lin-sink given\" \"\" -2",
    "\"line-sink head\" \"\" -2",
    "\"line-sink resistance\" \"\" -2",
    "\"line-sink multi-resis\"  \"\" -2",
};
// Box-list overflow: kBoxFull1 + box (I4) + kBoxFull2 + kBoxFull3 + maximum (I4) + kBoxFull4.
inline constexpr const char* kBoxFull1 = "+++THE NUMBER OF LINESINKS IN BOX NR ";
inline constexpr const char* kBoxFull2 = " EXCEEDS THE MAXIMUM";
inline constexpr const char* kBoxFull3 = "OF ";
inline constexpr const char* kBoxFull4 = "+++";
}  // namespace linesink_msg

// LINESINK menu.
namespace lsmenu_msg {
inline constexpr const char* kPrompt = "linesink#";
inline constexpr const char* kKeywords = "GIVE HEAD RESI MRES HELP FCHA COMM RETU RESE LAYE SBFA $";
inline constexpr const char* kHelpFile = "MlLsIn.hlp";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN LINESINK+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN LINESINK+++";
inline constexpr const char* kTooMany1 = "+++MAXIMUM NUMBER OF LINE-SINKS, ";  // + I4 + kTooMany2
inline constexpr const char* kTooMany2 = " EXCEEDED+++";
inline constexpr const char* kHeadOutOfRange = "+++HEAD SPECIFIED LINE-SINK NUMBER OUT OF RANGE+++";
// Refusals of values that the solve would divide by or that give no line.
inline constexpr const char* kNotPositive = "+++LINE-SINK RESISTANCE AND WIDTH MUST BE POSITIVE; ENTRY VOID+++";
inline constexpr const char* kZeroLength = "+++LINE-SINK OF ZERO LENGTH; ENTRY VOID+++";
// A piece too short beside a line sink it meets, or for single precision where it lies (wrapped):
// kShort1 [+ " " + number] [+ " " + label] + kShort2 + x,y + kShort3 + its length + kShort4 + the
// least length taken + either kShortBeside + the line sink beside it + kShortBesideEnd, or
// kShortHeld; then kMerged + where its neighbours meet [+ kRenumbered] + kShortEnd, or kVoid.
inline constexpr const char* kShort1 = "+++LINE-SINK";
inline constexpr const char* kShort2 = " AT ";
inline constexpr const char* kShort3 = " IS ";
inline constexpr const char* kShort4 = " LONG, SHORTER THAN ";
inline constexpr const char* kShortBeside = " (1/1000 OF LINE-SINK ";
inline constexpr const char* kShortBesideEnd = " BESIDE IT)";
inline constexpr const char* kShortHeld = " (WHAT SINGLE PRECISION HOLDS THERE)";
inline constexpr const char* kMerged = ": MERGED WITH ITS NEIGHBOURS, WHICH MEET AT ";
inline constexpr const char* kRenumbered = "; THE LINE-SINKS AFTER IT ARE NUMBERED ONE LOWER";
inline constexpr const char* kShortEnd = "+++";
inline constexpr const char* kVoid = "; ENTRY VOID+++";
// Before a solve (wrapped): kUntakable1 + number + kUntakable2 + layer + kUntakable3 + x,y + kUntakable4.
inline constexpr const char* kUntakable1 = "+++LINE-SINK ";
inline constexpr const char* kUntakable2 = " OF LAYER ";
inline constexpr const char* kUntakable3 = " AT ";
inline constexpr const char* kUntakable4 = " HAS ENDS THAT COINCIDE IN SINGLE PRECISION; NOT SOLVED+++";
// Menu banner: kBanner1 + layer (I4) + kBanner1Tail; kBanner2; kBanner3.
inline constexpr const char* kBanner1 = "\\\\\\  Module=LINE-SINK; Layer=";
inline constexpr const char* kBanner1Tail = "        Level=1    Routine=INPUT        ///";
inline constexpr const char* kBanner2 = "<GIVEN><HEAD><RESISTANCE><MRESISTANCE><FCHANGE>(EL.NR.)";
inline constexpr const char* kBanner3 = "<LAYER>(NR)<HELP><RESET><RETURN><SBFAR>(R)";
// A command at a further line ends the line sink (cmdline_msg::kUnfinished1..3).
inline constexpr const char* kUnfinished = "LINE SINK";
inline constexpr const char* kUnfinishedEnd = "ITS FIRST END";
inline constexpr const char* kUnfinishedEnds = "ITS ENDS";
inline constexpr const char* kUnfinishedValues = "ITS ENDS AND VALUES";
// Element banners, kinds 1 to 4: kBanner1 + layer (I4) + kKindLevel + kKindTail; kKindLine.
inline constexpr const char* kKindLevel = "        Level=1  Routine=";
inline constexpr const char* kKindTail[kLsKinds] = {"LINE-SINK GIVEN///", "LINE-SINK HEAD ///", "LS RESISTANCE ///",
                                                    "LS MULTI-RESIST. ///"};
inline constexpr const char* kKindLine[kLsKinds] = {
    "(X1,Y1, X2,Y2, EXTRACTION RATE)[[LABEL]]<COMMAND>",
    "(X1,Y1, X2,Y2, HEAD)[[LABEL]]<COMMAND>",
    "(X1,Y1, X2,Y2, RESISTANCE,HEAD,WIDTH)[[LABEL]]<COMMAND>",
    "(X1,Y1, X2,Y2, RES1,RES2,SEP HEAD,HEAD,WIDTH)[[LABEL]]<COMMAND>",
};
// Script text: the keyword line of each kind.
inline constexpr const char* kScriptKind[kLsKinds] = {"  given", "  head", "  resistance", "  mresistance"};
}  // namespace lsmenu_msg

// [SECTION] Tables
// Where a piece too short for a string was merged: later ends typed at `from` in the layer are
// drawn to `to` (relative positions, as typed).
struct LsJoint {
  std::int32_t layer = 0;
  std::complex<double> from, to;
};
inline constexpr std::int32_t kLsJoints = 64;  // the latest merges kept, oldest replaced first

// All values single precision; points are complexes of two singles.
struct LinesinkArraysData {
  // Static storage only: the tables start as zero bytes (see Table1).
  std::int32_t lsCount = 0;  // line sinks in all layers, 0..kLsMax, numbered in order of entry
  // Numbers of the line sinks of each kind and layer, in order of entry, and the list lengths.
  Table2<Table1<std::int32_t, kLsMax>, kLsKinds, kMaxLayers> lsKindList;
  Table2<std::int32_t, kLsKinds, kMaxLayers> lsKindCount;
  // Per line sink.
  union { Table1<std::complex<float>, kLsMax> lsStart; };         // z1
  union { Table1<std::complex<float>, kLsMax> lsEnd; };           // z2
  union { Table1<std::complex<float>, kLsMax> lsControlPoint; };  // (z1 + z2)/2
  Table1<float, kLsMax> lsStrength;        // discharge per unit length, positive extracts
  Table1<float, kLsMax> lsResistance;      // c (kind 3) or c1 (kind 4)
  Table1<float, kLsMax> lsResistance2;     // c2 (kind 4)
  Table1<float, kLsMax> lsSeparationHead;  // hs (kind 4)
  Table1<float, kLsMax> lsHead;            // h* (kinds 2 to 4)
  Table1<float, kLsMax> lsControlHead;     // head at the control point from the latest matrix pass
  Table1<float, kLsMax> lsWidth;           // w (kinds 3 and 4)
  Table1<Text<16>, kLsMax> lsLabel;        // "[name]" blank-padded, or blank
  Table1<std::int32_t, kLsMax> lsLayer;    // 1 in every slot at start and after LsReset
  Table1<float, kLsMax> lsLength;          // |z2 - z1|
  // TRUE: the resistance conditions use the head computed at the control point.
  Lf lsComputedHeadMode = kFalse;
  // Factor on a line sink's length in the superblock distance test: 1.0 at start, 1.5 after LsReset.
  float lsBoxFactor = 1.0f;
  // Box lists (filled by LsBoxes): near line sinks of boxes 1..100 and of the outer region, all
  // layers, layer after layer; entries per layer and box, and per box over all layers.
  Table2<std::int32_t, kLsBoxNear, kLsMaxBoxes> lsBoxList;
  Table1<std::int32_t, kLsMax> lsOuterList;
  Table2<std::int32_t, kMaxLayers, kLsMaxBoxes + 1> lsBoxEntries;
  Table1<std::int32_t, kLsMaxBoxes + 1> lsBoxTotal;

  // Merges of the menu's input (kLsJoints at most, lsJointNext the slot written next, 0-based).
  Table1<LsJoint, kLsJoints> lsJoints;
  std::int32_t lsJointNext = 0;

  LinesinkArraysData() { lsLayer.fill(1); }
};
// 1/(2 pi) as the single-precision constant of every line-sink kernel.
inline constexpr float kLsInvTwoPi = 0.15915494f;
// Tables and settings of aquifer/linesink.cpp; lives for the process; emptied by LsReset (model
// reset, LINESINK RESE); box lists rebuilt by LsBoxes.
extern LinesinkArraysData LinesinkArrays;

// [SECTION] Reset
// Empties the module: every slot of the tables and of the record's unused words back to its start
// (count, lists, geometry, values, labels, layers 1, the computed-head mode); box factor 1.5; then
// invalidates the solution, the next solve starting from the reference-point solve.
void LsReset();
// The per-line-sink words of the solution record that no routine uses, back to their start.
void LsResetRecordWords();
// Holds every line sink's end points again through a move of the origin, with its length and
// control point.
void LsMoveOrigin(const OriginMove& move);

// [SECTION] Input and menu
// The LINESINK module; returns at RETU.
void LinesinkMenu();
// Reads one line sink of a kind (1..4) from the current command line (one-line form: three words
// or more) or from it and the following lines (line-by-line form) and appends it in the layer.
// A comment line stores nothing; a bad, refused or surplus entry writes its message on channel 3
// and stores nothing (the parser's flags are cleared after the message). True when a command of
// the menu at a further line ended the line sink (said, nothing stored): the line waits for the
// menu to match it.
bool LinesinkStore(std::int32_t layer, std::int32_t kind);
// Appends one line sink of a kind (1..4) in a layer with the values of its kind (given: rate;
// head: head; resistance: c, head, width; multi-resistance: c1, c2, hs, head, width; unused
// values are ignored) and a label (blank for none). Unused fields of the slot become 0; the
// previous head starts at the line sink's own head. Marks the coincidence check as due.
// Returns the new number, or 0 when kLsMax line sinks are held or the kind or layer is out of range
// (nothing stored; the caller reports).
std::int32_t LsAppend(std::int32_t layer, std::int32_t kind, std::complex<float> z1, std::complex<float> z2,
                      const float* values, const Text<16>& label);

// Takes line sink n out: the line sinks after it are numbered one lower (lists, slots and the places
// their ends were typed at follow); the next solve starts from the reference-point solve.
void LsRemove(std::int32_t n);
// The kind (1..4) of line sink n; 0 for a number not held.
std::int32_t LsKindOf(std::int32_t n);
// Moves the start (or the end) of line sink n to a position (relative, as typed), with its length
// and control point.
void LsMoveEnd(std::int32_t n, bool start, std::complex<double> relative);
// Before a solve: a line sink the field cannot take (ends that coincide in single precision, or not
// finite) said naming it, its layer and where; its number, or 0 when every line sink can be taken.
std::int32_t LsReportUntakable();

// [SECTION] Field
// Threads: may be evaluated on several threads; the real-part terms it keeps are thread_local.
// Omega = Phi + i Psi, W = Qx - i Qy = -dOmega/dz, single precision. The discharge routines move a
// point lying closer than 1e-5 to a line sink's start point by 1e-5 in x (at most twice) and hand the
// moved point back; the moved point is used for the rest of a sum.
void LsInfluence(std::complex<float>& omega, std::complex<float> z, std::complex<float> z1,
                 std::complex<float> z2);
void LsInfluenceDis(std::complex<float>& w, std::complex<float>& z, std::complex<float> z1,
                    std::complex<float> z2);
// Constants of the unit potential of line sink z1..z2, for rows that need only its real part.
struct LsUnitTerms {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;  // end points
  double dx = 0.0, dy = 0.0, d2 = 1.0;               // z2 - z1 widened, and its squared modulus
  float f = 0.0f;                                    // (1/(2 pi)) |z2 - z1| / 2, rounded to single
  float g2 = 0.0f;                                   // 2 Re log((z2 - z1)/2)
};
LsUnitTerms LsUnitTermsOf(std::complex<float> z1, std::complex<float> z2);
// The real part of LsInfluence at z, bit for bit, without the complex logarithms.
float LsInfluenceReal(const LsUnitTerms& t, std::complex<float> z);
void LsPotentialGiven(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void LsPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void LsPotentialBox(std::complex<float>& omega, std::int32_t box, std::int32_t layer, std::complex<float> z);
// The real parts of LsPotentialGiven and LsPotential, bit for bit: from flat per-layer, per-kind
// arrays of the line sinks' constants (end points, the divisor of the local coordinate, strength
// times length / (4 pi), 2 Re log((z2 - z1)/2)), rebuilt when the model generation or the line-sink
// count has changed since they were filled; each end term takes ln r without forming the complex
// logarithm.
float LsPotentialGivenReal(std::int32_t layer, std::complex<float> z);
float LsPotentialReal(std::int32_t layer, std::complex<float> z);
void LsDischargeGiven(std::complex<float>& w, std::int32_t layer, std::complex<float>& z);
void LsDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float>& z);
void LsDischargeBox(std::complex<float>& w, std::int32_t box, std::int32_t layer, std::complex<float>& z);

// Layer L, box b (1..SbBoxCount() + 1, the last the outer region), centre zc, Taylor scale rb,
// Laurent scale ro, n coefficients. work holds n scratch coefficients; series(1..n) (lowest
// power first; series[k] is coefficient k) is added to. failed becomes TRUE when box b's list
// would exceed kLsBoxNear entries; the counts then describe the entries actually listed.
// Box b <= SbBoxCount():  Omega = sum_k a_k ((z - zc)/rb)^k
// outer region:           Omega = a_0 log(z - zc) + sum_{k>=1} a_k (ro/(z - zc))^(k-1)
void LsBoxes(std::int32_t layer, std::int32_t box, std::complex<float> zc, float rb, float ro, std::int32_t n,
             std::complex<double>* work, std::complex<double>* series, Lf& failed);

// Unit-strength series coefficients w_0..w_(n-1) of a line sink z1..z2 about zc, in double precision;
// outer selects the Laurent form with scale ro, otherwise the Taylor form with scale rb.
void LsSeriesCoefficients(std::complex<float> z1, std::complex<float> z2, std::complex<float> zc, float rb,
                          float ro, bool outer, std::int32_t n, std::complex<double>* w);

// [SECTION] Equations
// One unknown per head-specified, resistance and multi-resistance line sink; the phases follow the
// protocol of engine/model/protocol.hpp.
// Threads: the rows (phase 3) may be built on several threads while no line sink has a resistance
// (that row evaluates the field and advances the previous head); they read the tables and the
// constants phase 1 keeps, and write only their own row and their point's slots.
// Number of line-sink equations: kinds 2, 3, 4 of layers 1..LayerCount.
std::int32_t LsNumEquations();
// Before a solution from zero (ZSOL): the unknown strengths, previous heads and computed-head mode
// back to those of line sinks just entered.
void LsZeroStrengths();
void LsSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                      std::int32_t& blockTop);
void LsKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter, const ControlPointArrays& cp);
void LsMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row);
void LsStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter);
void LsCheckAccuracy(Lf& converged, double accuracy);
// Factor c T linking the strength of line sink i (kind k 3 or 4; any other kind gives 0) to the
// potential difference across its bed; mode 2 advances the previous head in the iterative form.
float LsCpCondition(std::int32_t layer, std::int32_t i, std::int32_t kind, std::int32_t mode);

// [SECTION] Check report (engine/check/linesinkcheck.cpp)
// The CHECK LINESINK sub-menu (returns at its RETURN), the summary and the control report. Control
// report mode: 0 every line sink of every layer, 2 the selection the sub-menu stored, other values
// the last choice.
void LinesinkCheck();
void LinesinkSummary();
void LinesinkControl(std::int32_t mode);

namespace linesinkcheck_msg {
inline constexpr const char* kPrompt = "check#linesink#";
inline constexpr const char* kHelpFile = "MlLsChck.hlp";
inline constexpr const char* kKeywords = "SUMM CONT DISC ENDS BVAL RANG LAYO PAGE HELP LAYE RETU $";
inline constexpr const char* kKinds = "GIVE HEAD RESI MRES $";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN LINESINK-CHECK++";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN LINESINK-CHECK+++";
inline constexpr const char* kRangeEnding = " SUCH LINESINKS+++";
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK; Layer=";  // + I4 + kBanner1Tail
inline constexpr const char* kBanner1Tail = "        Level=2  Routine=LINE-SINK CHECK///";
inline constexpr const char* kBanner2 = "<SUMMARY><RANGE>(TYPE,NR1)[NR2] TYPE=<GIVEN>/<HEAD>/<RESISTANCE>/<MRESISTANCE>";
inline constexpr const char* kBanner3 = "<LAYER>(NR)<CONTROL><ENDS><BVAL><DISCHARGE><LAYOUT><PAGE><HELP><RETURN>";
inline constexpr const char* kBvalGiven = "LAYER,NR,STRENGTH [L^2/T] ";
inline constexpr const char* kBvalHead = "LAYER,NR,HEAD ";
inline constexpr const char* kBvalResistance = "LAYER,I,RESIST,HEAD ";
inline constexpr const char* kBvalWidth = "  WIDTH             ";
inline constexpr const char* kBvalMulti = "LAYER,I,RESIST1,RES2  ";
inline constexpr const char* kBvalMulti2 = "  SEP HEAD,HEAD,WIDTH ";
inline constexpr const char* kEndsHeader = "LAYER,EL.NR,     XS            YS           XE           YE       LABEL";
inline constexpr const char* kDisc = "LAYER,NR,LEN,STR,Q";
inline constexpr const char* kSummary[5] = {
    "LINE-SINK SUMMARY - TOTAL NUMBER OF LINE-SINKS IN AQUIFER NR ",
    "  WITH GIVEN STRENGTH                : ",
    "  WITH HEAD SPECIFIED                : ",
    "  WITH RESISTANCE SPECIFIED          : ",
    "  WITH MULTI-RESISTANCE SPECIFIED    : ",
};
inline constexpr const char* kMaxLinesinks = "MAXIMUM NUMBER OF LINE-SINKS         : ";
inline constexpr const char* kControlHead = "CONTROL: LINE-SINK WITH SPECIFIED HEAD IN LAYER ";
inline constexpr const char* kControlHeadColumns = "NR    XCONTROL   YCONTROL  COMPUTED RFI SPECIFIED RFI   |ERROR|";
inline constexpr const char* kControlResistance = "CONTROL: LINE-SINK RESISTANCE ELEMENTS IN LAYER ";
inline constexpr const char* kControlMulti = "CONTROL: LINE-SINK MULTI-RESISTANCE ELEMENTS IN LAYER ";
inline constexpr const char* kControlResistanceColumns =
    "NR    XCONTROL   YCONTROL  DPHI/RHO-DFI/C (FI-FIO)/C  LEAKAGE";
}  // namespace linesinkcheck_msg

// [SECTION] Draw and records
// Three layout records per line sink of the layer (header, z1, z2 in 1PE13.5) to a logical unit.
void WriteLinesinkLayout(std::int32_t layer, std::int32_t unit);
// Appends one row per line sink (layers 1..6, kinds 1..4, list order) to the tracer's line tables:
// row count (count advanced first) gets x1, y1, x2, y2, the top at the control point, kind 1, the
// layer, length, angle atan2 (radians), width and 0, and in quiet whether its strength is zero. The
// arrays are passed at their first row.
void LsTraceGeometry(std::int32_t& count, float* x1, float* y1, float* x2, float* y2, float* top,
                     std::int32_t* elementKind, std::int32_t* layer, float* length, float* angle, float* width,
                     float* zero, bool* quiet);

// The solution-file records of the line sinks with their box tables (mode 'I' reads, ')'
// writes); more line sinks than the table holds, or a list beyond its row: status -2.
void LsRecords(char& mode, std::int32_t& unit, std::int32_t& status);
// Layout file: the line sinks of the active layer, kind by kind, each a move and a draw.
void LsLayout(std::int32_t unit, std::int32_t& status, std::int32_t activeLayer);

// [SECTION] Front-end accessors
// Number of line sinks in all layers.
std::int32_t LsCount();
// One stroke per line sink of the layer, kinds 1 to 4 in list order.
void DrawLinesinks(std::int32_t layer);
// Every line sink as LINESINK command text, one WriteSaveLine per line; nothing without line sinks.
void WriteLinesinkScript();

}  // namespace engine
