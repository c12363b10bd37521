// Superblocks: the boxes of the solver's far-field series and the tests that put an element into a
// box's series. Families call these while they build their box sums, so this header includes no
// family and not the solver driver; the routines are defined in engine/superblock (the check
// report in engine/check/superblockcheck.cpp).
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Tables
//   [SECTION] Reset and switch
//   [SECTION] Layout and menu
//   [SECTION] Series
//   [SECTION] Distance tests
//   [SECTION] Check report
//   [SECTION] Draw
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"
#include "engine/shell/origin.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kSbMaxBoxes = 100;                   // boxes of a layout (nx x ny)
inline constexpr std::int32_t kSbMaxExpansions = kSbMaxBoxes + 1;  // boxes and the outer expansion
inline constexpr std::int32_t kSbMaxTerms = 50;                    // series terms
inline constexpr std::int32_t kSbMaxLayers = 6;                    // layers with series (the aquifer layers)
inline constexpr std::int32_t kSbMaxLines = kSbMaxBoxes;           // column and row centres (every layout <= 100 boxes)
inline constexpr float kSbDefaultTolerance = 1e-5f;
inline constexpr std::int32_t kSbDefaultTerms = 20;
// The outer series serves a point only where the first inverse power it leaves out is below this
// fraction of the leading term: (reach / distance)^(terms - 1) <= kSbOuterAccuracy.
inline constexpr double kSbOuterAccuracy = 1e-6;

namespace superblock_msg {
inline constexpr const char* kInitializing = "--INITIALIZING SUPERBLOCK DATA--";
// kLayer + layer (I4) + kFor + expansions (I4) + kBoxes
inline constexpr const char* kLayer = "  LAYER";
inline constexpr const char* kFor = " FOR";
inline constexpr const char* kBoxes = " BOXES";
// After a box list overflowed: the series are incomplete, so field evaluation goes direct.
inline constexpr const char* kSwitchedOff = "+++SUPERBLOCKS SWITCHED OFF; FIELD EVALUATED DIRECTLY+++";

inline constexpr const char* kKeywords = "BWIN XBOX HELP DRAW TOL TERM SOLV ON OFF RETU $";
inline constexpr const char* kWindowKeywords = "WIND $";
inline constexpr const char* kIllegalParameters = "+++ ILLEGAL OR MISSING PARAMETERS IN SUPERBLOCK +++";
inline constexpr const char* kIllegalCommand = "+++ ILLEGAL COMMAND IN SUPERBLOCK +++";
inline constexpr const char* kBanner1 = "\\\\\\  Module=SUPERBLOCK;             Level=1          Routine=INPUT  ///";
inline constexpr const char* kBanner2 = "<HELP><BWINDOW>[(X1,Y1,X2,Y2)/<WINDOW>]<XBOXES>(NX)<ON><OFF>";
inline constexpr const char* kBanner3 = "<DRAW>(<ON>/<OFF>)<SOLVE><TERMS>(N)<TOL>(TOLERANCE)<RETURN>";
inline constexpr const char* kHelpFile = "MlSbIn.hlp";
inline constexpr const char* kCurrentWindow = "CURRENT BOX WINDOW: ";
inline constexpr const char* kX1Y1 = "X1,Y1= ";
inline constexpr const char* kX2Y2 = "X2,Y2= ";
inline constexpr const char* kNegativeArea = "+++THE WINDOW DEFINES A NEGATIVE AREA TO BE BOXED; PLEASE RE-ENTER+++";
// kTerms1 + 51 (I4) + ";" / kTerms2 + 50 (I4) + " +++"
inline constexpr const char* kTerms1 = "+++THE NUMBER OF TERMS MUST BE LESS THAN";
inline constexpr const char* kTerms2 = "   IT HAS BEEN SET TO";
inline constexpr const char* kNotPositive = "+++THE NUMBER OF BOXES MUST BE POSITIVE+++";
// kTooMany1 + boxes (I6) + kTooMany2 + 100 (I6)
inline constexpr const char* kTooMany1 = "+++THE TOTAL NUMBER OF BOXES ";
inline constexpr const char* kTooMany2 = " EXCEEDS THE MAXIMUM OF ";
inline constexpr const char* kUpperRight1 = "THE COORDINATES OF THE UPPER RIGHT CORNER OF THE BOX WINDOW";
inline constexpr const char* kUpperRight2 = "ARE ";
}  // namespace superblock_msg

// [SECTION] Tables
struct SuperblockDataData {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;  // box window; x2, y2 moved to the last edges
  // The corners BWIN took last, at map coordinates as typed (lower left, upper right).
  std::complex<double> typed[2]{};
  // The window the boxes were laid out over, at map coordinates (a corner as typed where it is the
  // one typed), and whether the box window is still that one: a move of the origin lays the boxes
  // out over it again, as they are laid out over it typed at the new origin.
  std::complex<double> laid[2]{};
  bool laidOut = false;
  std::int32_t nx = 0;                               // columns (XBOX)
  std::int32_t ny = 0;                               // rows, from the window and nx
  std::int32_t boxes = 0;                            // nx x ny, at most kSbMaxBoxes
  float side = 1.0f;                                 // box side
  float halfSide = 0.5f;
  Table1<float, kSbMaxLines> columnCentre{};         // x of column i
  Table1<float, kSbMaxLines> rowCentre{};            // y of row j
  // Expansion e = (j - 1) nx + i is the box of column i, row j; boxes + 1 the window centre.
  Table1<std::complex<float>, kSbMaxExpansions> centre{};
  float scale = 0.0f;        // S: half the box diagonal
  float outerRadius = 0.0f;  // R: half the window diagonal
  float tolerance = kSbDefaultTolerance;  // widening of a box when a point is located; < 0 relative
  std::int32_t terms = kSbDefaultTerms;
  Lf active = kFalse;
  Lf draw = kFalse;
  // The series belong to the current layout: set by a complete SbInit, cleared by a layout and by
  // SbReset. Until then the field is evaluated directly even while the boxes are on.
  bool formed = false;
  // The series and the box lists are those a read kept because they were stale when saved (not
  // formed, not used): set by SbAfterRead, cleared where formed is. The area elements' box entries
  // held with them are written back as read while the area elements stay as formedArels counts.
  bool keptAsRead = false;
  // The numbers of wells and line sinks the series were formed with, and the area elements' change
  // count: an element added or removed since then is not in the series, so the field is evaluated
  // directly until they are formed again.
  std::int32_t formedWells = 0;
  std::int32_t formedLinesinks = 0;
  std::int32_t formedArels = 0;
  // Per layer: the largest distance from the window centre of a point where an element of the outer
  // series is singular (its reach), and the distance from the centre within which the outer series
  // is not used and the elements are evaluated directly. Filled by SbInit, only read afterwards.
  Table1<double, kSbMaxLayers> outerReach{};
  Table1<double, kSbMaxLayers> outerDirectRadius{};
  // The layer count they were formed for: a layer added or taken away leaves them stale too.
  std::int32_t formedLayers = 0;
  // c(k, e, L): term k of expansion e in layer L, terms contiguous.
  std::complex<double> coef[kSbMaxLayers][kSbMaxExpansions][kSbMaxTerms]{};
  // One element's series from the family routines; the outer form needs terms + 1 entries.
  std::complex<double> scratch[kSbMaxTerms + 1]{};

  std::complex<double>* Coefficients(std::int32_t e, std::int32_t layer) { return coef[layer - 1][e - 1]; }
};
// Lives for the process; SbReset (model reset) gives it its load state; the SUPERBLOCK menu lays out
// the boxes and SbInit fills the series.
extern SuperblockDataData SuperblockData;

// [SECTION] Reset and switch
// Switch and reset: SbSet and SbOff change the switch that LfSbOn reports; SbInit builds the boxes
// of the current model, SbReset forgets them.
// SbInit: the series of every expansion of every layer from the solved strengths. When a family's
// box list overflows, the boxes are switched off (the message says so) and the field is evaluated
// directly until the next successful SbInit.
void SbInit();
void SbOff();
void SbSet(Lf on);
Lf LfSbOn();
void SbReset();
// The series are left unformed (formed about centres held from the old origin), so the field is
// evaluated directly until they are formed again; the boxes move with the box window (SbMoveWindow).
void SbMoveOrigin(const OriginMove& move);
// The box window is a view: held again from its place as given, the origin having moved from
// (fromX, fromY), and the boxes with it, laid out again over it as they are laid out over the window
// typed at the new origin (else moved as they are); the series are left unformed.
void SbMoveWindow(double fromX, double fromY);
// The SUPERBLOCK menu as at load: its next entry takes the plot window as the box window, and no
// OFF of the cleared model is remembered (SbReset calls it).
void SbMenuReset();
// TRUE while the boxes are on and their series are formed for the current layout and the current
// elements: the switch the field evaluation takes the box branch by.
bool SbInUse();

// [SECTION] Layout and menu
void SuperblockMenu();
// Lays out the boxes over the box window and switches them on; failed -1 when no layout was made
// (its message written, no boxes left), else 0.
void SbLayout(std::int32_t& failed);

// Number of superblock boxes (at most 100); box SbBoxCount() + 1 is the outer region.
std::int32_t SbBoxCount();
std::int32_t SbExpansionCount();

// The boxes and their series as solution-file records (mode 'I' reads, ')' writes). SbAfterRead
// forms the series again from the solved model once every family is read; series read that differ
// from them (formed before the last change of the model saved) are kept as read but not used, so the
// field is evaluated directly, as it was in the program that saved them, until the next SOLV or BOXS.
void SuperblockRecords(char& mode, std::int32_t& unit, std::int32_t& status);
void SbAfterRead();

// [SECTION] Series
// Threads: may be evaluated on several threads; the series read their tables only.
// The box of a point (SbBoxCount() + 1 outside every box) and the superblock series' terms for a
// point in box `box`, which the superposition adds in place of the far elements.
std::int32_t SbBoxOfPoint(std::complex<float> z);
void SbPotential(std::complex<float>& omega, std::int32_t box, std::int32_t layer, std::complex<float> z);
void SbDischarge(std::complex<float>& w, std::int32_t box, std::int32_t layer, std::complex<float> z);
// TRUE when the series of `box` may stand for its elements at z in the layer: always in a box; for
// the outer expansion only beyond the distance at which its truncated terms come within
// kSbOuterAccuracy (the series diverges nearer than its reach). FALSE asks for direct evaluation.
bool SbSeriesHolds(std::int32_t box, std::int32_t layer, std::complex<float> z);
// A family's box routine names every point where an element it adds to the outer series is
// singular (a well's centre, a line's ends, an area element's corners): the outer series of the
// layer converges only beyond the farthest of them.
void SbOuterSource(std::int32_t layer, std::complex<float> z);

// [SECTION] Distance tests
// TRUE when the line element z1..z2 (margin factor x length) may be represented by the series of box.
Lf LfSbFarLine(std::int32_t box, std::complex<float> z1, std::complex<float> z2, float factor, float length);
// TRUE when a point element at z (margin factor x radius) lies far enough from expansion `box` to
// enter its series.
Lf LfSbFarPoint(std::int32_t box, std::complex<float> z, float factor, float radius);
// A polygonal element (n vertices, reference point z, radius r) against expansion e: TRUE when its
// sides cross the square of e; otherwise inside / encloses tell whether it lies in the square or the
// square in it. For the outer expansion the square is the box window, and inside tells that points
// outside the window may lie in the element (it lies beyond the window or encloses it).
// Also called SbBoxPolygonRelation.
Lf SbPolygonClass(std::int32_t e, std::int32_t n, const std::complex<float>* vertices, std::complex<float> z,
                  float r, float margin, Lf& inside, Lf& encloses);

// [SECTION] Check report (engine/check/superblockcheck.cpp)
// SUPERBLOCK-CHECK (returns at RETU) and its summary: the box layout, the centres of a range of
// boxes and the box of a point.
void SuperblockCheck();
void SuperblockSummary();

namespace superblockcheck_msg {
inline constexpr const char* kKeywords = "SUMM RANG CENT BOX AQUI LAYE RETU $";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN SUPERBLOCK-CHECK+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN SUPERBLOCK-CHECK++";
// kBanner1 + layer (I4) + kBanner1Tail
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK; Layer=";
inline constexpr const char* kBanner1Tail = " Level=2 Routine=SUPERBLOCK-CHECK       ///";
inline constexpr const char* kBanner2 = "<SUMMARY><RANGE>(START BOX NR)[END BOX NR]<CENTERS><BOX>(X,Y)<LAYER>(N)";
inline constexpr const char* kBanner3 = "<AQUIFER><RETURN>";
inline constexpr const char* kSummary[9] = {
    "BOX COORDINATES; LOWER LEFT CORNER : ",
    "X= ",
    "UPPER RIGHT CORNER :",
    "X= ",
    "NUMBER OF BOXES IN X-DIRECTION                = ",
    "NUMBER OF BOXES IN Y-DIRECTION                = ",
    "TOTAL NUMBER OF BOXES (INCLUDING INFINITY BOX)= ",
    "BOX WIDTH                                     = ",
    "TOLERANCE                                     = ",
};
inline constexpr const char* kY = " Y= ";
// kStartOutOfRange / kEndOutOfRange + boxes and the infinity box (I6) + kBlocks
inline constexpr const char* kStartOutOfRange = "+++START ADDRESS OUT OF RANGE, THERE ARE ";
inline constexpr const char* kEndOutOfRange = "+++END ADDRESS OUT OF RANGE, THERE ARE ";
inline constexpr const char* kBlocks = " BLOCKS";
inline constexpr const char* kBoxNumber = "BOX NUMBER: ";
inline constexpr const char* kCenter = " CENTER COORDINATES: ";
inline constexpr const char* kPointBox = " BOX NUMBER= ";
}  // namespace superblockcheck_msg

// [SECTION] Draw
// The box grid and centres, when the draw flag is set.
void DrawBoxes();

}  // namespace engine
