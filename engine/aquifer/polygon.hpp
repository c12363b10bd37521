// The polygon store shared by every polygonal feature of the model: vertices, keys, set-up (sides,
// angles, orientation, area, box, tolerances), queries, clearing, drawing and records, hand-over
// to and from the front end.
//
// Polygon numbers are 1-based; 0 stands for the infinite aquifer and -1 for a key that names no
// polygon. Stored polygons always run counter-clockwise. A number outside 1..polygonCount reads as a
// polygon without vertices.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Keys
//   [SECTION] Queries
//   [SECTION] Check report
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#pragma once

#include <complex>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/shell/core.hpp"
#include "engine/shell/origin.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kMaxPolygons = 2500;          // polygons in the store
inline constexpr std::int32_t kMaxPolygonVertices = 100;    // vertices of one polygon (closing one not repeated)
inline constexpr std::int32_t kVertexPoolSize = 250000;     // vertices of all polygons together
inline constexpr std::int32_t kMaxKeyLength = 32;           // characters of one key
inline constexpr std::int32_t kKeyTextCapacity = 82500;     // 2500 keys of 32 characters plus a separator
inline constexpr std::int32_t kVertexLabelLength = 16;      // characters of a vertex label

namespace polygon_msg {
// Refusals of BnStorePolygon and BnAppendKey (error channel, one line; nothing is stored).
inline constexpr const char* kTooManyPolygons1 = "+++MAXIMUM NUMBER OF POLYGONS, ";  // + I4 (2500)
inline constexpr const char* kTooManyPolygons2 = " EXCEEDED; POLYGON NOT STORED+++";
inline constexpr const char* kVertexCount1 = "+++NUMBER OF VERTICES ";  // + I6 (the count given)
inline constexpr const char* kVertexCount2 = " NOT IN 1 TO ";             // + I4 (100)
inline constexpr const char* kVertexCount3 = "; POLYGON NOT STORED+++";
inline constexpr const char* kPoolFull1 = "+++MAXIMUM TOTAL NUMBER OF VERTICES, ";  // + I6 (250000)
inline constexpr const char* kPoolFull2 = " EXCEEDED; POLYGON NOT STORED+++";
inline constexpr const char* kKeyTooLong1 = "+++MAXIMUM LENGTH OF KEY IS ";  // + I5 (32)
inline constexpr const char* kKeyTooLong2 = " CHARACTERS; POLYGON NOT STORED+++";
inline constexpr const char* kKeyUnusable = "+++A KEY MUST NOT HOLD A BLANK OR BEGIN WITH $; POLYGON NOT STORED+++";
inline constexpr const char* kKeyTextFull = "+++KEY TEXT FULL; POLYGON NOT STORED+++";
}  // namespace polygon_msg

// Contours keyed to a stored polygon, as the aquitard and varel menus enter them (error channel).
namespace contour_msg {
inline constexpr const char* kContours1 = "+++MAXIMUM NUMBER OF CONTOURS ";  // + I4 + kContours2
inline constexpr const char* kContours2 = " EXCEEDED+++";
inline constexpr const char* kKeyNotFound1 = "+++POLYGON WITH KEY ";  // + the key (32 columns) + kKeyNotFound2
inline constexpr const char* kKeyNotFound2 = " NOT FOUND+++";
inline constexpr const char* kSides1 = "+++THE MAXIMUM NUMBER OF SIDES, ";  // + I4 + kSides2
inline constexpr const char* kSides2 = " HAS BEEN EXCEEDED; THE ENTRY IS VOID+++";
}  // namespace contour_msg

// Word kept in the key text for a polygon stored without a key, so that key word n stays polygon
// n. "(" is a word separator of the command line, so no command word can ever match it.
inline constexpr char kNoKeyWord = '(';

// [SECTION] Tables
// The vertex and side factors as the program starts (BnResetFactors gives them back).
inline constexpr double kBnNodeFactorAtStart = 1e-7;
inline constexpr double kBnSideFactorAtStart = 0.0;

struct PolygonStoreData {
  // Static storage only: the tables start as zero bytes (see Table1).
  std::int32_t polygonCount = 0;
  Table1<std::int32_t, kMaxPolygons> vertexCount;
  // Vertices of all polygons in storing order, and the pool entries in use.
  union { Table1<std::complex<double>, kVertexPoolSize> vertexPool; };
  std::int32_t poolCount = 0;
  // Pool number of vertex i of polygon n is vertexIndex(i, n) (one column per polygon).
  Table2<std::int32_t, kMaxPolygonVertices, kMaxPolygons> vertexIndex;
  // Per pool entry: length of the side starting there, interior angle there (radians), label.
  Table1<double, kVertexPoolSize> sideLength;
  Table1<double, kVertexPoolSize> vertexAngle;
  union { Table1<Text<kVertexLabelLength>, kVertexPoolSize> vertexLabel; };
  // Labels 1..labelsSet have been written (blank or given); those above are still zero bytes and
  // are blanked when the pool first reaches them. Never lowered.
  std::int32_t labelsSet = 0;
  // Per polygon.
  Table1<double, kMaxPolygons> perimeter;
  Table1<double, kMaxPolygons> area;
  Table1<double, kMaxPolygons> boxXMin;
  Table1<double, kMaxPolygons> boxYMin;
  Table1<double, kMaxPolygons> boxXMax;
  Table1<double, kMaxPolygons> boxYMax;
  Table1<double, kMaxPolygons> longestSide;  // bounds the vertex tolerance of the inside test
  Table1<double, kMaxPolygons> nodeTolerance;
  Table1<double, kMaxPolygons> sideTolerance;
  // Factors of the mean side length (POLYGON TNODE, TSIDE) and the list-test tolerances (TOL).
  double nodeFactor = kBnNodeFactorAtStart;
  double sideFactor = kBnSideFactorAtStart;
  double tolDouble = 1e-8;
  float tolSingle = 0.001f;
  // Keys: word n of keyText is polygon n's key.
  Text<kKeyTextCapacity> keyText;
  std::int32_t keyTextLength = 0;
  std::int32_t lastKeyStart = 0;
  std::int32_t keyTextCapacity = kKeyTextCapacity;
  // The polygon being set up (entry m + 1 closes it) and the copy used to reverse it.
  Table1<std::complex<double>, kMaxPolygonVertices + 1> workList;
  Table1<std::complex<double>, kMaxPolygonVertices + 1> reverseList;
  Text<kMaxKeyLength> keyBuffer;
  // POLYGON changed flag with the count beside it; the DRAW switch; the menu's count at RETURN.
  Lf changed = kFalse;
  std::int32_t changedCount = 0;
  Lf drawPolygons = kFalse;
  std::int32_t menuCount = 0;

  PolygonStoreData() {}
};
// Tables and settings of aquifer/polygon.cpp; lives for the process; emptied by BnReset (model reset,
// POLYGON RESE) and BnClear (front end).
extern PolygonStoreData PolygonStore;

// [SECTION] Reset
// POLYGON RESE and the model reset: every slot of the store and of the side table back to its start;
// keeps the DRAW switch, the vertex and side factors and the menu's count at RETURN.
void BnReset();
// The model reset's further step: the vertex and side factors (TNOD, TSID) as in a new program.
void BnResetFactors();
// Holds the vertex pool, the side table and the traced intersection again through a move of the
// origin, and sets every polygon up again in its vertex order.
void BnMoveOrigin(const OriginMove& move);

// [SECTION] Input and menu
// Storing and set-up.
// Appends a key (trailing blanks dropped; empty: the no-key word) and its separator to keyText and
// sets lastKeyStart. FALSE, with the message and nothing appended, for a key of more than 32
// characters, one holding a blank or beginning with "$" (either would hide later keys), or a full
// key text. BnStorePolygon uses it; so should any other writer of keys.
Lf BnAppendKey(std::string_view key);
// Sets up polygon n from workList: side lengths, orientation (counter-clockwise, vertex 1 kept),
// perimeter, vertex angles, area, bounding box and the node and side tolerances.
void BnSetup(std::int32_t n);
// Removes the last polygon with its key and gives back its pool entries.
void BnDropLast();

// [SECTION] Keys
// n = the polygon whose key is word wordNumber of the command line; 0 for the infinite aquifer
// (the word "inf", or a word whose characters 2 to 4 are "inf"); -1 for no polygon.
// illegal stays set when no key matched.
void BnFindKey(std::int32_t wordNumber, std::int32_t& n);
// Blank-fills key[0..min(maxLength,32)-1] and copies polygon n's key into it; keyLength 0 when the
// polygon has no key.
void BnKey(std::int32_t maxLength, std::int32_t& keyLength, char* key, std::int32_t n);
// Polygon n for a message: its number, and its key when it has one ("3 (SQ)"); "INF" for 0.
std::string BnName(std::int32_t n);

// [SECTION] Queries
std::int32_t BnVertexCount(std::int32_t n);
// Vertex i of polygon n; i = m+1 is vertex 1 and i = 0 vertex m (one wrap either way).
void BnVertexD(std::complex<double>& z, std::int32_t i, std::int32_t n);
// Vertex i in single precision; i above the count gives vertex 1.
void BnVertex(std::complex<float>& z, std::int32_t i, std::int32_t n);
void BnVertexLabel(Text<kVertexLabelLength>& label, std::int32_t i, std::int32_t n);
double BnSideLength(std::int32_t i, std::int32_t n);
double BnVertexAngle(std::int32_t i, std::int32_t n);
double BnPerimeter(std::int32_t n);
double BnArea(std::int32_t n);
double BnSignedArea(std::int32_t n);
void BnCentroid(std::complex<double>& z, std::int32_t n);
// The point at distance d from vertex i along the bisector of its two sides.
void BnBisectorPoint(std::complex<double>& z, std::int32_t i, std::int32_t n, double d);
std::int32_t BnWrapIndex(std::int32_t i, std::int32_t n);
std::int32_t BnLastMenuCount();
// Wraps i once into 1..m (m > 0): i > m gives i - m, i < 1 gives i + m.
inline std::int32_t BnWrap(std::int32_t i, std::int32_t m) { return i > m ? i - m : (i < 1 ? i + m : i); }

// [SECTION] Check report (engine/check/polygoncheck.cpp)
// POLYGON-CHECK: the polygon store's counts and a listing of polygons by number; level is the menu
// level its banner shows. Returns at RETU.
void PolygonCheck(std::int32_t level);
// Its SUMMARY: the counts of polygons and sides beside the store's limits.
void PolygonSummary();

namespace polygoncheck_msg {
inline constexpr const char* kPrompt = "check#poly#";
inline constexpr const char* kHelpFile = "MlBnChck.hlp";
inline constexpr const char* kKeywords = "SUMM POLY HELP RETU $";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN POLYGON-CHECK++";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN POLYGON-CHECK+++";
// Banner: kBanner1 + layer (I4) + kBanner1Level + level (I4) + kBanner1Tail; then kBanner2. The
// routine name is written with its G doubled.
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK; Layer=";
inline constexpr const char* kBanner1Level = "  Level= ";
inline constexpr const char* kBanner1Tail = " Routine=POLYG" "GON CHECK   ///";
inline constexpr const char* kBanner2 = "<SUMMARY><POLYGON>(NR1)[NR2]<HELP><RETURN>";
inline constexpr const char* kSummary[5] = {
    "NUMBER OF POLYGONS ENTERED             : ",
    "TOTAL NUMBER OF SIDES ENTERED          : ",
    "MAXIMUM NUMBER OF POLYGONS SUPPORTED   : ",
    "MAXIMUM NUMBER OF SIDES SUPPORTED      : ",
    "MAXIMUM NUMBER OF SIDES PER POLYGON    : ",
};
// Refusals of POLYGON: two lines, the second "   " + I6 + kPolygonsTail; or one line.
inline constexpr const char* kStartOutOfRange = "+++START NUMBER OUT OF RANGE; THERE ARE ONLY ";
inline constexpr const char* kEndOutOfRange = "+++END NUMBER OUT OF RANGE, THERE ARE ONLY ";
inline constexpr const char* kPolygonsHead = "   ";
inline constexpr const char* kPolygonsTail = " POLYGONS+++";
inline constexpr const char* kNegativeRange = "+++NEGATIVE RANGE; THE SECOND NUMBER MUST BE LARGER THAN THE FIRST+++";
// Listing: kPolygon + I6 + kWith + I6 + kNodesKey + 32 key characters; per vertex kNode + I6 +
// kX + E13.5 + kY + E13.5 + 2X + label, then kNode + I6 + kAlpha + E13.5 + kDegrees + E13.5.
inline constexpr const char* kPolygon = "POLYGON NUMBER: ";
inline constexpr const char* kWith = " WITH ";
inline constexpr const char* kNodesKey = " NODES, KEY ";
inline constexpr const char* kNode = "NODE ";
inline constexpr const char* kX = " X= ";
inline constexpr const char* kY = " Y= ";
inline constexpr const char* kAlpha = " ALPHA ";
inline constexpr const char* kDegrees = " IN DEGREES ";
}  // namespace polygoncheck_msg

// [SECTION] Draw and records
void DrawPolygons();
void DrawPolygon(std::int32_t n);
void DrawPolygonOpen(std::int32_t n);
void DrawVertexList(std::int32_t count, const std::complex<float>* vertices);
// Layout record of polygon n to the text file on the logical unit; none for a polygon without
// vertices.
void WritePolygonLayout(std::int32_t n, std::int32_t unit);

// The solution-file records of the polygon store, the well-area-element side table and the front
// end's bounding polygon (mode 'I' reads, ')' writes); counts beyond their tables: status -2.
void PolygonRecords(char& mode, std::int32_t& unit, std::int32_t& status);

// [SECTION] Front-end accessors
// Polygon n's vertices (map coordinates), count, key codes and key length into the caller's arrays (0-based).
void BnFetchPolygon(std::complex<double>* vertices, std::int32_t& count, std::int32_t* keyChars,
                    std::int32_t& keyLength, std::int32_t n);
// Hands polygon n to the front end as its bounding polygon.
void BnSendBoundingPolygon(std::int32_t n, std::int32_t& passThrough);
void BnClear();
// Appends a polygon of count vertices (vertices[0..count-1]) with the key of keyLength character
// codes (low byte of each). A polygon beyond a limit, or with a key holding a blank, is refused
// with a framed message on the error channel and nothing is stored. Trailing blanks of the key are
// dropped; an empty key is kept as the no-key word.
void BnStorePolygon(const std::complex<double>* vertices, std::int32_t count, const std::int32_t* keyChars,
                    std::int32_t keyLength);
// BnStorePolygon for the front end: the vertices in map coordinates.
void BnStoreMapPolygon(const std::complex<double>* vertices, std::int32_t count, const std::int32_t* keyChars,
                       std::int32_t keyLength);
// Area and bounding box of every polygon (BnSetup already keeps them current).
void BnUpdateAreas();
std::int32_t BnPolygonCount();
std::int32_t BnMaxPolygons();
std::int32_t BnMaxVertices();
Lf BnChanged();
void BnSetChanged(Lf flag);

}  // namespace engine
