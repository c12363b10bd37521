// Aquifer property zones: zones (polygons of a layer) and the property points that give them
// conductivity, thickness, base or porosity; their nesting and full property sets; the property
// lookup at a point of a layer by the smallest-zone rule; the layer that holds an elevation; and
// the zone constants that are added to the potential inside the zones.
//
// The layer count, the layer-wide values, the zone and point counts, each property point's zone and
// label live in LayerTable and AquiferZones (engine/aquifer/layers.hpp); the rest of the zone data
// lives here, in PropertyZones.
//
// Index:
//   [SECTION] Limits
//   [SECTION] PropertyZones
//   [SECTION] Property lookup
//   [SECTION] Zone maintenance
//   [SECTION] Zone constants
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/mhead.hpp"  // MheadSurfaceAt, asked together with the lookups
#include "engine/shell/core.hpp"
#include "engine/shell/origin.hpp"

namespace engine {

// [SECTION] Limits
// kMaxZones (300), kMaxPropertyPoints (4000) and kPropertyKinds (4) are in layers.hpp.
inline constexpr std::int32_t kKindConductivity = 1;
inline constexpr std::int32_t kKindThickness = 2;
inline constexpr std::int32_t kKindBase = 3;
inline constexpr std::int32_t kKindPorosity = 4;

namespace zones_msg {
// Overlapping zones, refused at the solve (error channel, four lines): kOverlap1 + I3 (layer) +
// kOverlap2 + the first polygon's name; kOverlap3 + the second's; kOverlapBy + how far a side of one
// runs inside the other at the deepest + " AT x,y" there; kOverlap4.
inline constexpr const char* kOverlap1 = "+++ZONES OVERLAP IN LAYER";
inline constexpr const char* kOverlap2 = ": POLYGON ";
inline constexpr const char* kOverlap3 = "   AND POLYGON ";
inline constexpr const char* kOverlapBy = "   ONE RUNS INSIDE THE OTHER BY ";
inline constexpr const char* kOverlap4 = "   ZONES MAY LIE SIDE BY SIDE OR ONE INSIDE ANOTHER; NOT SOLVED+++";
// Sides of two zones too close for their doublets, refused at the solve (wrapped): kClose1 + the
// first polygon's name + kClose2 + the second's + kClose3 + layer + kClose4 + the widest distance
// between the two along their common stretch + kClose5 + what is taken as one side + kClose6 + the
// least distance the doublets tell apart + kClose7 + " AT x,y" where they are nearest + kClose8.
inline constexpr const char* kClose1 = "+++A SIDE OF ZONE POLYGON ";
inline constexpr const char* kClose2 = " AND A SIDE OF ZONE POLYGON ";
inline constexpr const char* kClose3 = " OF LAYER ";
inline constexpr const char* kClose4 = " RUN ";
inline constexpr const char* kClose5 = " APART: TOO FAR TO BE TAKEN AS ONE SIDE (UP TO ";
inline constexpr const char* kClose6 = ") AND TOO CLOSE FOR THEIR DOUBLETS (";
inline constexpr const char* kClose7 = " OR MORE)";
inline constexpr const char* kClose8 = "; DRAW THEM AS ONE SIDE OR FARTHER APART; NOT SOLVED+++";
// A corner of one zone cutting another's side too near a corner of that side, refused at the solve
// (wrapped): kCorners1 + the polygon of the side + kCorners5 + the other + kClose3 + layer + kCorners2 +
// the distance of the corners + kCorners3 + what is taken as one corner + kClose6 + the least the
// doublets take + kClose7 + " AT x,y" + kCorners4.
inline constexpr const char* kCorners1 = "+++A CORNER OF ZONE POLYGON ";
inline constexpr const char* kCorners2 = " LIE ";
inline constexpr const char* kCorners3 = " APART: TOO FAR TO BE TAKEN AS ONE CORNER (UP TO ";
inline constexpr const char* kCorners4 = "; DRAW THEM AS ONE CORNER OR FARTHER APART; NOT SOLVED+++";
inline constexpr const char* kCorners5 = " AND A CORNER OF ZONE POLYGON ";
// Corners or sides of two zones taken as one when their doublets are made, said once for a layout
// (wrapped): kTaken1 + the first polygon's name + kTaken2 + the second's + kTaken3 + layer + kTaken4 +
// the widest distance taken + kTaken5.
inline constexpr const char* kTaken1 = "+++ZONE POLYGONS ";
inline constexpr const char* kTaken2 = " AND ";
inline constexpr const char* kTaken3 = " OF LAYER ";
inline constexpr const char* kTaken4 = ": CORNERS OR SIDES UP TO ";
inline constexpr const char* kTaken5 = " APART, WITHIN THE ZONE TOLERANCE, TAKEN AS ONE SHARED CORNER OR SIDE+++";
// Two zones on one outline, refused at the solve (wrapped): kSame1 + the first polygon's name +
// kSame2 + the second's + kSame3 + layer + kSame4 + " AT x,y" (a corner of it) + kSame5.
inline constexpr const char* kSame1 = "+++ZONE POLYGON ";
inline constexpr const char* kSame2 = " AND ZONE POLYGON ";
inline constexpr const char* kSame3 = " OF LAYER ";
inline constexpr const char* kSame4 = " LIE ON ONE OUTLINE";
inline constexpr const char* kSame5 =
    ": ONE PLACE CANNOT HOLD TWO ZONES; TAKE ONE OUT OR DRAW ONE INSIDE THE OTHER; NOT SOLVED+++";
// A zone whose own outline its doublets cannot take, refused at the solve (wrapped): kOwn1 + the
// polygon's name + kOwn2 + layer + one of: kOwnShort1 + the side's length + kOwnShort2 + the least
// taken + kOwnShort3 + " AT x,y" (the side's middle) + kOwnShort4; kOwnCrosses + " AT x,y" +
// kOwnCrosses2; kOwnNarrow1 + the distance + kOwnNarrow2 + the least taken + kOwnNarrow3 +
// " AT x,y" + kOwnNarrow4.
inline constexpr const char* kOwn1 = "+++ZONE POLYGON ";
inline constexpr const char* kOwn2 = " OF LAYER ";
inline constexpr const char* kOwnShort1 = ": A SIDE ";
inline constexpr const char* kOwnShort2 = " LONG IS TOO SHORT FOR ITS DOUBLETS (";
inline constexpr const char* kOwnShort3 = " OR MORE)";
inline constexpr const char* kOwnShort4 = "; LEAVE ONE OF ITS CORNERS OUT; NOT SOLVED+++";
inline constexpr const char* kOwnCrosses = ": ITS OUTLINE CROSSES OR TOUCHES ITSELF";
inline constexpr const char* kOwnCrosses2 = "; DRAW IT AS ONE LOOP; NOT SOLVED+++";
inline constexpr const char* kOwnNarrow1 = ": ITS OUTLINE COMES WITHIN ";
inline constexpr const char* kOwnNarrow2 = " OF ITSELF, TOO NARROW FOR ITS DOUBLETS (";
inline constexpr const char* kOwnNarrow3 = " OR MORE)";
inline constexpr const char* kOwnNarrow4 = "; DRAW IT WIDER THERE OR LEAVE THE NARROW PART OUT; NOT SOLVED+++";
// Zone sides cut near elements beyond a table (wrapped): kCutLimit1 + polygon name + kCutLimit2 +
// layer + kCutLimit3 + x,y + kCutLimit4 + what the cut asks + kCutLimitDoublets or
// kCutLimitEquations + the table's size + kCutLimit5.
inline constexpr const char* kCutLimit1 = "+++ZONE POLYGON ";
inline constexpr const char* kCutLimit2 = " OF LAYER ";
inline constexpr const char* kCutLimit3 = ": ITS SIDES CUT AS FINE AS THE ELEMENTS NEAR THEM ASK (NEAR ";
inline constexpr const char* kCutLimit4 = ") WOULD TAKE ";
inline constexpr const char* kCutLimitDoublets = " DOUBLETS, BEYOND THE TABLE'S ";
inline constexpr const char* kCutLimitEquations = " EQUATIONS, BEYOND THE SOLVER'S ";
inline constexpr const char* kCutLimit5 =
    "; CUT ONLY AS FAR AS THE TABLES HOLD: MOVE THE ELEMENTS FARTHER FROM THE SIDE OR TAKE ZONES OUT+++";
}  // namespace zones_msg

// [SECTION] PropertyZones
struct PropertyZonesData {
  // Zones Z = 1 .. LayerTable.zoneCount, as entered.
  Table1<std::int32_t, kMaxZones> aqZonePolygon{};  // polygon in the polygon store (0: the whole plane)
  Table1<std::int32_t, kMaxZones> aqZoneLayer{};
  // Derived by AqBuildZones.
  Table1<std::int32_t, kMaxZones> zoneParent{};  // smallest containing zone of the layer; 0 none; -1 crossing
  Table1<std::int32_t, kMaxZones> zoneDepth{};   // 1 outermost, 1 + number of containing zones
  Table1<double, kMaxZones> zoneK{};             // full property set: conductivity,
  Table1<double, kMaxZones> zoneH{};             // thickness,
  Table1<double, kMaxZones> zoneB{};             // base,
  Table1<double, kMaxZones> zoneN{};             // porosity
  Table1<std::complex<double>, kMaxZones> zonePosition{};  // last property point applied to the zone
  std::int32_t greatestDepth = 1;
  // Points of each zone in point order: zonePointList(zonePointStart(Z) + 1 .. + zonePointCount(Z)).
  Table1<std::int32_t, kMaxZones> zonePointStart{};
  Table1<std::int32_t, kMaxZones> zonePointCount{};
  Table1<std::int32_t, kMaxPropertyPoints> zonePointList{};
  // Zone constants (double) and their switch (AQUIFER SOLV ON/OFF).
  Table1<double, kMaxZones> zoneConstant{};
  Lf aqZoneConstantsOn = kTrue;
  // Per layer, the farthest a corner of the zones' doublets lies from the zone side it was made
  // along (corners and sides within the zone tolerance of another zone's are taken as that zone's).
  Table1<double, kMaxLayers> zoneSideReach{};
  // Per layer, how far off a zone's corner the zones' inside tests still hold a point (the zone
  // tolerance times half the longest side).
  Table1<double, kMaxLayers> zoneCornerReach{};
  // Per layer, the reach above when the zones taken as one were last said (said once a layout).
  Table1<double, kMaxLayers> zoneTakenSaid{};

  // Property points p = 1 .. LayerTable.pointCount (zone and label: AquiferZones).
  Table1<std::int32_t, kMaxPropertyPoints> aqPointKind{};  // 1 k, 2 H, 3 base, 4 porosity
  Table1<std::int32_t, kMaxPropertyPoints> aqPointLayer{};
  Table1<double, kMaxPropertyPoints> aqPointValue{};
  Table1<std::complex<double>, kMaxPropertyPoints> aqPointPosition{};
  // Per kind and layer, the points in entry order: aqKindList(kind, layer)(1 .. kindLayerCount).
  Table2<Table1<std::int32_t, kMaxPropertyPoints>, kPropertyKinds, kMaxLayers> aqKindList{};
};
// Lives for the process. AqReset puts every slot back to its start; AqClearZones resets the counts
// that gate it; the derived fields are rebuilt by AqBuildZones, the constants by
// ZoneConstReset/ComputeZoneConstants.
// Tables and settings of aquifer/zones.cpp.
extern PropertyZonesData PropertyZones;

// [SECTION] Property lookup
// The zone of layer L that decides the properties at z by the smallest-zone rule (the earlier on
// equal areas); 0 outside every zone of the layer and for a layer outside 1..6.
std::int32_t ZoneAt(std::int32_t layer, std::complex<double> z);
// Smallest-zone rule: of the zones of layer L holding z the one of smallest area decides (the
// earlier on equal areas); outside every zone the layer-wide values hold. The lookups read a layer
// outside 1..6 as all zeros.
void ZonePropsAt(std::int32_t layer, std::complex<double> z, double& k, double& H, double& b, double& n);
// Per-kind lookups: of the property points of the kind in layer L whose zone holds z, the one of
// the smallest zone (the earlier on equal areas); else the layer-wide value.
double CondAtD(std::int32_t layer, std::complex<double> z);
float CondAt(std::int32_t layer, std::complex<float> z);
double ThicknessAtD(std::int32_t layer, std::complex<double> z);
// m >= 1: thickness of layer m; m = -j: the separating layer between layers j - 1 and j (1.0 for
// j = 1, where there is none, and for j beyond the last possible layer).
float ThicknessAt(std::int32_t m, std::complex<float> z);
double ThicknessAnyAtD(std::int32_t m, std::complex<double> z);
double BaseAtD(std::int32_t layer, std::complex<double> z);
float BaseAt(std::int32_t layer, std::complex<float> z);
float BaseAt2(std::int32_t layer, std::complex<float> z);
double PorosityAtD(std::int32_t layer, std::complex<double> z);
// m >= 1: porosity of layer m; m <= 0: of the separating layer under layer -m (leaky area
// elements, variable-strength area elements, well area elements, else the default 0.3).
float PorosityAt(std::int32_t m, std::complex<float> z);
// 1..n: the layer holding elevation e at (x, y); -k: the separating layer under layer k; 0: above
// the top or below the lowest base. Single-precision comparisons; a boundary belongs to the layer.
std::int32_t LayerAtElevation(float x, float y, float e);

// [SECTION] Zone maintenance
// Whether a value of a property kind may be taken, layer-wide (inZone false) or at a property point:
// every value is finite; conductivity and thickness are not below 0 layer-wide (a layer of 0 has no
// heads, which the solve reports) and above 0 at a point (a zone without heads would end the
// program at its first head); the porosity lies above 0 and at most 1; the base is free.
bool PropertyValueFits(std::int32_t kind, double value, bool inZone);
// Per-zone point lists, nesting (parent, depth) and full property sets of every zone.
void AqBuildZones();
// Holds the property points and the zones' positions again through a move of the origin (the
// zones' polygons move with the polygon store).
void AqMoveOrigin(const OriginMove& move);
// The first of layers 1..lastLayer where the polygons of two zones overlap (BnPolygonsOverlap, over
// more than the zone tolerance), two zones lie on one outline, a zone's outline has a side too
// short for its doublets, crosses or touches itself or comes closer to itself than its doublets
// tell apart, two zones apart come closer than that, or sides of two zones run closer than that
// without being taken as one side, with its message naming the polygons on the error channel; 0,
// and nothing written, when none do. The doublets along overlapping zones would join properties
// that no side holds; doublets a hair apart solve to heads of neither layout.
std::int32_t ReportOverlappingZones(std::int32_t lastLayer);
// Regenerates the doublets along every zone polygon of every layer, one per piece of a side (a side
// is cut where a corner of another zone of its layer lies on it, so that a stretch two zones share
// carries one doublet; a corner within the zone tolerance of an earlier zone's corner or side is
// taken as lying there, ZoneSnapRadius); the doublets typed by hand stay, after them, but for one that runs along a
// doublet of its layer, which is left out and said (AqSayDoubletAlong). The DOUBLET menu's settings
// (tolerance, far field) stay once typed there.
void AqZoneDoublets(std::int32_t order, std::int32_t overspec);
// At a solve, the zones' doublets cut where a well, a line sink, another zone or a place the side
// check asked for (AqAskZoneCuts) lies nearer a side than the spacing of its control points, so
// that the pieces near it are no longer than half the distance to it; made anew only when the cut
// differs from the doublets held. The places asked are forgotten when the layout or the elements
// change. No piece is cut shorter than `leastPiece`. False, after its message naming the zone, when
// the cut would pass the doublet table or `mostUnknowns` (then cut only as far as they hold).
bool AqCutZoneDoublets(std::int32_t mostUnknowns, double leastPiece);
struct ZoneCutAsked {
  std::int32_t layer = 0;
  std::complex<double> at;
  double size = 0.0;  // the pieces about `at` are cut down to half this
};
// Adds places where the zone sides are to be cut finer; true when one was new.
bool AqAskZoneCuts(const std::vector<ZoneCutAsked>& places);
// Forgets the places asked (the zones' doublets made anew).
void AqForgetZoneCuts();
// Marks as made along the zones the doublets lying on a piece of a side of a zone polygon of their
// layer, as AqZoneDoublets cuts them (the solution file does not carry the mark).
void AqMarkZoneDoublets();
// The zone polygon doublet n was made along (as AqSayDoubletAlong names it); 0 for a typed one.
std::int32_t AqDoubletZonePolygon(std::int32_t n);
// The zone polygons doublet n was made along: the first in `first`, a second zone sharing that
// stretch in `second` (0 for none; both 0 for a typed doublet).
void AqDoubletZonePolygons(std::int32_t n, std::int32_t& first, std::int32_t& second);
// Says on the error channel that a doublet of the layer typed now (refused) or before (typedBefore:
// left out) runs along doublet `along`, naming the zone polygon that doublet was made along.
void AqSayDoubletAlong(bool typedBefore, std::int32_t layer, std::int32_t along);
// How near two corners, or a corner and a side, of zones of a layer lie to be taken as one, for
// smallest features f1 and f2 there (the shorter side at a corner, a strip's width, a notch's gap):
// the zone tolerance times the smaller, so that no corner moves by more than a small part of the
// feature it belongs to.
double ZoneSnapRadius(double f1, double f2);
// The least distance at which two zone sides of lengths l1 and l2 are told apart by their doublets
// (ten times the zone tolerance times the longer: the doublets' sides are taken five tolerances off
// them); a zone narrower than that, or two zones apart by less, are refused at the solve.
double ZoneResolvedDistance(double l1, double l2);
// How many pairs of corners and sides (found near one another through a grid of cells) the layout
// checks weighed since the count was reset: the checks' work, for their tests and benches.
std::int64_t ZoneCheckPairs();
void ZoneCheckPairsReset();
// The zone of layer L holding z by the smallest-zone rule, without the tolerance of the inside
// tests (a point a hair outside a corner lies outside); 0 outside every zone.
std::int32_t ZoneAtStrict(std::int32_t layer, std::complex<double> z);
// First zone whose polygon is n; 0 for none.
std::int32_t AqZoneOfPolygon(std::int32_t n);
// TRUE while the AQUIFER menu has entered no zone contour.
Lf AqNoContours();
// The first zone of layer L on polygon n (0: the whole plane); 0 for none.
std::int32_t AqZoneOn(std::int32_t polygon, std::int32_t layer);
// What AqDropPolygonZones removed.
struct ZonesDropped {
  std::int32_t zones = 0;
  std::int32_t points = 0;
  std::int32_t mheadSets = 0;
};
// The polygon store is emptied: the zones on its polygons (every zone but those of the whole plane)
// go with their property points, and the measured-head sets on its polygons with their points; the
// zones left are built again and, with automatic doublets, the zone doublets made again (none
// without zones). Nothing changes when nothing is on a polygon.
ZonesDropped AqDropPolygonZones();

// [SECTION] Zone constants
void ZoneConstReset();
// Constant of each zone: the potential of the layer's reference head with the zone's properties
// minus that with the reference set (ZoneReferenceProps), by increasing nesting depth; the head is
// taken no higher than the higher top of the two sets.
void ComputeZoneConstants();
// The reference property set of zone Z in ComputeZoneConstants: its parent's full set, or the
// layer-wide values for a zone without a parent (outermost or crossing). With it the constants of
// nested zones add up to the potential with the innermost zone's properties minus that with the
// layer's.
void ZoneReferenceProps(std::int32_t zone, double& k, double& H, double& b);
Lf ZoneConstantsOn();
// (sum of the constants of the zones of layer L holding z, 0) while the switch is on, else 0.
void ZonePotential(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
// Properties on both sides of the zone-boundary segment z1-z2 of layer L: none TRUE when the segment
// runs along no zone side (nothing else is set then); kL, HL, bL on the left and kR, HR, bR on the
// right; cLeft the constant sum beside the midpoint on the left, jump that sum minus the right one.
void ZoneSidesOfSegment(std::int32_t layer, std::complex<double> z1, std::complex<double> z2, Lf& none, double& kL,
                        double& HL, double& bL, double& kR, double& HR, double& bR, double& cLeft, double& jump);

}  // namespace engine
