// The POLYGON module of the command language: polygons entered by key and vertices, selected,
// measured and drawn, and the store's tolerances set.
//
// Arguments of PolygonMenu(level, ignored, noPolygon, selected, maxSides):
//   level      1 from the main menu, 2 from the element menus (shown in the banner)
//   ignored    not read
//   noPolygon  out: kTrue unless the visit's last INPUT stored a polygon or a SELECT chose one
//   selected   in/out: the polygon chosen (the new one after a successful last INPUT)
//   maxSides   limit on the vertices of one polygon besides the store's 100; 0 for none
//
// A polygon entered with the key "$BOUNDING" (any case) becomes the model's bounding polygon: it is
// handed to the front end and not kept in the store. The store refuses keys that begin with "$",
// so the marker can never clash with a stored key.
#pragma once

#include <cstdint>

namespace engine {

namespace polygonmenu_msg {
inline constexpr const char* kPrompt = "poly#";
inline constexpr const char* kKeywords = "INPU SELE HELP DRAW COMM AREA XYAV RETU RESE TNOD TSID TOL $";
inline constexpr const char* kHelpFile = "MlBnIn.hlp";
inline constexpr const char* kIllegalOrMissing = "+++ILLEGAL OR MISSING PARAMETERS IN POLYGON+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN POLYGON+++";
inline constexpr const char* kBanner1 = "\\\\\\  Module=POLYGON           Level=";  // + I4 (level)
inline constexpr const char* kBanner1Tail = "          Routine:INPUT             ///";
inline constexpr const char* kBanner2 = "<INPUT>(KEY)<SELECT>[+/-NR]<DRAW>(<ON>/<OFF>)<AREA>(POLYG.NR.)";
inline constexpr const char* kBanner3 = "<XYAVERAGE>(POLYG.NR)<HELP><COMMAND><RETURN><TNODE>(R)<TSIDE>(R)<TOL>(R)";
inline constexpr const char* kNodePrompt = "(X,Y)[[LABEL]]<COMMAND>";
// AREA and XYAV (output channel).
inline constexpr const char* kOutOfRange1 = "+++POLYGON NUMBER OUT OF RANGE; THERE ARE ONLY ";  // + I4 (count)
inline constexpr const char* kOutOfRange2 = " POLYGONS+++";
inline constexpr const char* kArea1 = " POLYGON NUMBER ";  // + I4 (n)
inline constexpr const char* kArea2 = " AREA= ";           // + 1PE13.5 (area, single)
inline constexpr const char* kInside = "POINT INSIDE POLYGON NR ";    // + I4 (n)
inline constexpr const char* kOutside = "POINT OUTSIDE POLYGON NR ";  // + I4 (n)
inline constexpr const char* kAverage = " X Y AVERAGE ";              // + 2 x 1PE13.5 (single)
// TNOD, TSID, TOL without a value (output channel) + 1PD13.5.
inline constexpr const char* kNodeTolerance = "TOLERANCES FOR NODES AS FRAC OF L OF SIDE:";
inline constexpr const char* kSideTolerance = "TOLERANCES FOR SIDES AS FRAC OF L OF SIDE:";
inline constexpr const char* kTolerance = "TOLERANCES AS FRAC OF L OF SIDE:";
// INPUT refusals (error channel).
inline constexpr const char* kKeyTruncated1 = "+++MAXIMUM LENGTH OF KEY IS ";  // + I5 (32)
inline constexpr const char* kKeyTruncated2 = " CHARACTERS; ENTRY TRUNCATED+++";
// A key that begins as a number does: named with its line (SayLineRefusal) + the key + kKeyNumeric2.
inline constexpr const char* kKeyNumeric1 = " CANNOT TAKE WORD 2 AS A KEY (";
inline constexpr const char* kKeyNumeric2 = "): ITS FIRST CHARACTER IS A NUMBER; NOT TAKEN+++";
inline constexpr const char* kKeyArel = "+++THE POLYGON KEY \"AREL\" IS RESERVED FOR AREA-SINKS, PLEASE RE-ENTER+++";
inline constexpr const char* kDuplicate1 = "+++THE KEY ";  // + key (trimmed)
inline constexpr const char* kDuplicate2 = " IS A DUPLICATE; ";
inline constexpr const char* kDuplicate3 = "IT MATCHES WITH POLYGON NR ";  // + I8 (polygon)
inline constexpr const char* kDuplicate4 = "+++";
inline constexpr const char* kTooManyPolygons1 = "+++YOU WILL EXCEEED THE MAXIMUM NUMBER, = ";  // + I4 (2500)
inline constexpr const char* kTooManyPolygons2 = " OF POLYGONS STORED;";
inline constexpr const char* kTooManyPolygons3 = "THE FINAL ENTRY IS VOID+++";
inline constexpr const char* kPoolFull1 = "+++YOU ARE ABOUT TO EXCEED THE MAXIMUM ALLOWABLE TOTAL NUMBER OF SIDES";
inline constexpr const char* kPoolFull2 = "IN POLYGON; THE LAST ENTRY IS VOID+++";
// Node loop (error channel).
inline constexpr const char* kTooManySides1 = "+++THE NUMBER OF SIDES SPECIFIED EXCEEDS THE MAXIMUM OF ";  // + I4
inline constexpr const char* kTooManySides2 = "THE POLYGON WILL NOT BE STORED+++";
inline constexpr const char* kCoincides1 = "+++LAST NODE ENTERED, AT ";  // + 2 x 1PD13.5 (x, y)
inline constexpr const char* kCoincides2 = " COINCIDES ";
inline constexpr const char* kCoincides3 = "   WITH NODE NUMBER ";  // + I6 (node)
inline constexpr const char* kCoincides4 = "; PLEASE RE-ENTER+++";
inline constexpr const char* kTooFewNodes = "+++NUMBER OF NODES IS <3; THE POLYGON WILL NOT BE STORED+++";
// SELECT (error channel).
inline constexpr const char* kNothingToSelect =
    "+++THERE IS NO POLYGON TO CHOOSE FROM; YOU NEED TO ENTER ONE 'FIRST+++";
inline constexpr const char* kSelectTooHigh1 = "+++YOU HAVE SELECTED A POLYGON THAT DOES NOT EXIST; THE NUMBER OF POLYGONS";
inline constexpr const char* kSelectTooHigh2 = "SELECTED SO FAR IS ";  // + I6 (count)
inline constexpr const char* kSelectTooHigh3 = "; YOUR SELECTION IS SET TO THISNUMBER+++";
inline constexpr const char* kSelectTooLow1 = "+++YOU ARE ENTERING A BOUNDARY THAT DOES NOT EXIST; THERE ARE ";  // + I4
inline constexpr const char* kSelectTooLow2 = " BOUNDARIES IN TOTAL. YOUR ENTRY IS SET TO 1+++";
// RESE: refused while an element of another family is built on a polygon (error channel,
// kInUse1 + polygon (BnName) + kInUse2 + the element + kInUse3, or kContourInUse), nothing
// removed; otherwise the zones and measured-head sets on the polygons go with them, said on the
// banner channel: kDropped1 + I4 (zones) + kDropped2 + I4 (points) + kDropped3 + I4 (sets) + kDropped4.
inline constexpr const char* kInUse1 = "+++POLYGON ";
inline constexpr const char* kInUse2 = " CARRIES ";
inline constexpr const char* kInUse3 = "; NOTHING REMOVED+++";
inline constexpr const char* kContourInUse = "+++THE POLYGONS CARRY A VARIABLE AREA ELEMENT CONTOUR; NOTHING REMOVED+++";
inline constexpr const char* kDropped1 = "REMOVED WITH THE POLYGONS:";
inline constexpr const char* kDropped2 = " ZONES (";
inline constexpr const char* kDropped3 = " POINTS),";
inline constexpr const char* kDropped4 = " MEASURED-HEAD SETS";
// The key that marks the bounding polygon of the model.
inline constexpr const char* kBoundingKey = "$BOUNDING";
}  // namespace polygonmenu_msg

// Keyword tables start at 1 in this order.
enum PolygonKeywordIndex : std::int32_t {
  kPolyInput = 1,
  kPolySelect,
  kPolyHelp,
  kPolyDraw,
  kPolyComment,
  kPolyArea,
  kPolyXyAverage,
  kPolyReturn,
  kPolyReset,
  kPolyTnode,
  kPolyTside,
  kPolyTol,
};

// The POLYGON module; the main menu calls it as (1, 0, two work integers, 0). Returns at RETU.
void PolygonMenu(std::int32_t mode, std::int32_t flag, std::int32_t& work1, std::int32_t& work2, std::int32_t last);
// Clears the parser's illegal, missing and empty flags and matches word 1 against the POLYGON
// keywords; the index (see MatchKeyword for the flags it leaves).
std::int32_t PolygonKeyword();

}  // namespace engine
