// The message catalogs of the multi-aquifer wells (the WAREL menu and WAREL-CHECK). Included by
// the files of this directory, the module's check report (engine/check/warelcheck.cpp) and tests;
// every other caller goes through the face, engine/warel/warel.hpp.
#pragma once

#include "engine/warel/warel.hpp"

namespace engine {

namespace warel_msg {
// Allocation of the side coefficient arrays failed (error channel, two lines).
inline constexpr const char* kNoStorage1 = "+++ERROR: REQUIRED STORAGE COULD NOT BE ALLOCATED";
inline constexpr const char* kNoStorage2 = "INSUFFICIENT MEMORY+++";
// The arrays are not allocated for an order or a far-field count beyond the current element's room.
inline constexpr const char* kArraySizes = "+++WAREL ORDER ABOVE 25 OR FAR-FIELD TERMS ABOVE 50; NO ARRAYS+++";

// The WAREL menu.
inline constexpr const char* kPrompt = "warel#";
inline constexpr const char* kKeywords = "WELL R0 POWE POLY TERM FAR FTER LAYE COMM DRAW RETU RESE APPR EXAC MANU HELP CIRC OVER $";
inline constexpr const char* kLevel2Keywords = "BOUN POLY RESI HELP RETU $";
inline constexpr const char* kAutoKeyword = "AUTO $";
inline constexpr const char* kDrawKeywords = "TOP BOTT ON OFF $";
inline constexpr const char* kHelpFile = "MlWaIn.hlp";
inline constexpr const char* kLevel2HelpFile = "MlWaInBn.hlp";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN WAREL+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN WAREL+++";
inline constexpr const char* kBannerHead = "\\\\\\MODULE=WELL-AREL       LAYER= ";  // + I4 (layer)
inline constexpr const char* kBannerInput = " LEVEL=1, ROUTINE=INPUT         ///";
inline constexpr const char* kBannerWell = " LEVEL=1, ROUTINE=WELL INPUT    ///";
inline constexpr const char* kBannerLevel2 = " LEVEL=2, ROUTINE=INPUT         ///";
inline constexpr const char* kBanner2 = "<POLYGON>(/KEY)<LAYER><WELL><TERMS>(N)<FAR>(R)<FTERMS>(N)<APPROXIMATE>";
inline constexpr const char* kBanner3 = "<EXACT><CIRCLEDRAW>(<ON>/<OFF>)<DRAW>[<TOP>/<BOTTOM>](<ON>/<OFF>)";
inline constexpr const char* kBanner4 = "<OVERFAC>(F)<HELP><MANUAL><R0>(R0)<POWERHALF>(m,n)<RESET><RETURN>";
inline constexpr const char* kWellBanner2 = "(X,Y,Q)[RADIUS][LABEL]<COMMAND><RETURN>";
inline constexpr const char* kLevel2Banner2 = "<BOUNDARY>(N)<POLYGON>(/KEY)<RESISTANCE>(C/<AUTO>)<RETURN><HELP>";
inline constexpr const char* kKeyNotFound1 = "+++POLYGON WITH KEY ";  // + A32 (word 2)
inline constexpr const char* kKeyNotFound2 = " NOT FOUND+++";
inline constexpr const char* kTooManySides1 = "+++THE MAXIMUM NUMBER OF SIDES, ";  // + I4 (2000)
inline constexpr const char* kTooManySides2 = " HAS BEEN EXCEEDED; THE ENTRY IS VOID+++";
inline constexpr const char* kFarTerms1 = "+++YOU ATTEMPTED TO SET THE NUMBER OF TERMS FOR THE FAR-FIELD TO ";  // + I4
inline constexpr const char* kFarTerms2 = "WHICH IS GREATER THAN THE MAXIMUM OF ";  // + I4 (50)
inline constexpr const char* kFarTerms3 = " THE NUMBER HAS BEEN SET TO ";
inline constexpr const char* kFarTerms4 = "THE MAXIMUM : ";  // + I4 (50)
inline constexpr const char* kFarTerms5 = " +++";
inline constexpr const char* kDrawTop = "Drawing of WARELS at the top enabled";
inline constexpr const char* kDrawBottom = "Drawing of WARELS at the bottom enabled";
inline constexpr const char* kDrawOff = "Drawing of WARELS disabled";
inline constexpr const char* kNoPolygon = "+++YOU MUST SET THE BOUNDING POLYGON OF THE ELEMENT FIRST+++";
inline constexpr const char* kAscending1 = "+++BOUNDARIES MUST BE ENTERED IN ASCENDING ORDER";
inline constexpr const char* kAscending2 = "   NO BOUNDARIES MAY BE OMITTED";
inline constexpr const char* kMaxBoundaries1 = "+++THE MAXIMUM NUMBER OF BOUNDARIES SUPPORTED IS ";  // + I6 (4)
inline constexpr const char* kMaxLeaky1 = "+++THE MAXIMUM NUMBER OF LEAKY BOUNDARIES SUPPORTED IS ";  // + I6 (3)
inline constexpr const char* kMaxTail = " +++";
// A boundary between two layers without a positive resistance at the well; the element is dropped:
// "+++" + name + kNoResistance1 + b + kNoResistance2 + b - 1 + kNoResistance3 + b + then kNoLres + b - 1
// + kNoLresEnd (RESI AUTO) or kNoTyped + b + kNoTypedEnd (a typed value), then kNoResistanceExact in the
// exact form (which holds no such well) or kNoResistanceEnd.
inline constexpr const char* kNoResistance1 = ": BOUNDARY ";
inline constexpr const char* kNoResistance2 = " LIES BETWEEN LAYERS ";
inline constexpr const char* kNoResistance3 = " AND ";
inline constexpr const char* kNoLres =
    " AND HOLDS NO RESISTANCE AT THE WELL: RESI AUTO TAKES THE LRES OF THE AQUITARD THERE (ATAR, BOTT OF LAYER ";
inline constexpr const char* kNoLresEnd = "; AN RRES IS NOT ONE), AND NONE LIES AT THE WELL";
inline constexpr const char* kNoTyped = " AND ITS TYPED RESISTANCE (RESI BEFORE BOUN ";
inline constexpr const char* kNoTypedEnd = ") IS NOT POSITIVE";
inline constexpr const char* kNoResistanceEnd =
    "; THE ELEMENT IS DROPPED, NOTHING STORED: ENTER THAT LRES, OR TYPE RESI AND A POSITIVE VALUE BEFORE THE "
    "BOUNDARY+++";
inline constexpr const char* kNoResistanceExact =
    "; THE ELEMENT IS DROPPED, NOTHING STORED: THE EXACT FORM HOLDS NO WELL THAT CROSSES A BOUNDARY BETWEEN "
    "TWO LAYERS; APPR TAKES IT WITH THAT LRES OR A POSITIVE RESI+++";
inline constexpr const char* kMaxWarels1 = "+++MAXIMUM NUMBER OF BESSEL WELLS, ";  // + I4 (1000)
inline constexpr const char* kMaxWarels2 = " EXCEEDED+++";
inline constexpr const char* kNoMemory = "+++insufficient memory to store all requested warels+++";
// Refusals of wells whose system cannot be formed (the well is void).
inline constexpr const char* kNoBoundary = "+++NO BOUNDARY WAS ENTERED FOR THE WELL; THE ENTRY IS VOID+++";
inline constexpr const char* kBoundaryRange = "+++BOUNDARY NUMBERS RUN FROM 1 TO 6+++";
inline constexpr const char* kNoLayerAbove =
    "+++A CLOSED FIRST BOUNDARY NEEDS A LAYER ABOVE IT; THE ENTRY IS VOID+++";
inline constexpr const char* kLayerOutside = "+++THE WELL'S LAYER IS NOT IN ITS SYSTEM OF LAYERS; ";  // + name
inline constexpr const char* kIsVoid = " IS VOID+++";
// The exact form on a first boundary between two layers of the model whose resistance was typed:
// "+++" + name + kBetween1 + b + kBetween2 + b - 1 + kBetween3 + b + kBetween4 + b - 1 + kBetween5.
inline constexpr const char* kBetween1 = ": BOUNDARY ";
inline constexpr const char* kBetween2 = " LIES BETWEEN LAYERS ";
inline constexpr const char* kBetween3 = " AND ";
inline constexpr const char* kBetween4 =
    " OF THE MODEL AND HOLDS NO RRES AT THE WELL; THE EXACT FORM WOULD TAKE THE WATER THROUGH ITS TYPED "
    "RESISTANCE FROM OUTSIDE THE MODEL, NOT FROM LAYER ";
inline constexpr const char* kBetween5 = ": NOT STORED (APPR TAKES IT)+++";
// At a solve, a well whose cut-off circle leaves its polygon: "+++" + name + kCircle1 + radius (F.1)
// + kCircle2 + boundary + kCircle3 + share (percent, integer) + kCircle4, then its end.
inline constexpr const char* kCircle1 = ": THE CUT-OFF CIRCLE OF ITS ELEMENT (RADIUS ";
inline constexpr const char* kCircle2 = ") LEAVES THE POLYGON OF BOUNDARY ";
inline constexpr const char* kCircle3 = "; THE APPROXIMATE FORM THEN TAKES UP TO ";
inline constexpr const char* kCircle4 =
    "% OF A MODE'S WATER FROM NO LAYER, AND THE HEADS ROUND THE WELL ARE NOT THE MODEL'S: GIVE THE "
    "BOUNDARY A POLYGON THAT HOLDS THE CIRCLE";
// Then kCircleExact where the exact form holds the well, else kCircleNoExact.
inline constexpr const char* kCircleExact = ", OR TAKE EXAC+++";
inline constexpr const char* kCircleNoExact =
    " (THE EXACT FORM HOLDS NO WELL OF THIS SYSTEM OF LAYERS: NO FORM GIVES THIS MODEL'S HEADS ROUND THE WELL "
    "ON THIS POLYGON)+++";
inline constexpr const char* kNoTransmissivity =
    "+++A LAYER OF THE SYSTEM HAS NO TRANSMISSIVITY; THE ENTRY IS VOID+++";
// A well typed with RESI AUTO whose system the aquitard in force no longer gives (at a solve).
inline constexpr const char* kAquitardKept1 = "+++THE AQUITARD IN FORCE DOES NOT FORM THE WELL AT";  // + x, y (F13.2)
inline constexpr const char* kAquitardKept2 =
    "   (ITS TOP OR A SEPARATING RESISTANCE); IT KEEPS THOSE IT WAS TYPED WITH+++";
inline constexpr const char* kLayerSidesFull = "+++MAXIMUM NUMBER OF WAREL SIDES IN A LAYER, ";  // + I4 (1000)
inline constexpr const char* kLayerSidesFull2 = " EXCEEDED+++";
}  // namespace warel_msg

namespace warelcheck_msg {
inline constexpr const char* kPrompt = "check#warel#";
inline constexpr const char* kHelpFile = "MlWaChck.hlp";
inline constexpr const char* kKeywords = "SUMM WELL HELP LAYE TOL EXAC RETU $";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN WELL AREA-ELEMENT CHECK++";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN WELL AREA-ELEMENT CHECK+++";
inline constexpr const char* kBanner1a = "\\\\\\  Module=CHECK; Layer=";  // + I4 (layer)
inline constexpr const char* kBanner1b = " Level=2 Routine= Well Area Element Check///";
inline constexpr const char* kBanner2 = "<SUMMARY><WELL>(X,Y)<HELP><LAYER>(NR)<TOL>(DELTA)<EXACT><RETURN>";
inline constexpr const char* kHeading = "The following warels were generated by the well of discharge";
inline constexpr const char* kLocated = " located at ";
inline constexpr const char* kBoundary = "boundary nr ";
inline constexpr const char* kOmega = " omega= ";
inline constexpr const char* kLambda = ", lambda= ";
inline constexpr const char* kCoefficient = "coefficient= ";
inline constexpr const char* kTotalLeakage = " total leakage (+up)= ";
inline constexpr const char* kPolygon = "bounding polygon is ";
inline constexpr const char* kKey = " key is ";
inline constexpr const char* kCumulative = "cumulative leakage ";
inline constexpr const char* kNotFound = "no WARELS found for this well, reset tolerance";
inline constexpr const char* kSummary[6] = {
    "WELL-AREA ELEMENT SUMMARY: ",
    "MAXIMUM NUMBER OF ELEMENTS                  = ",
    "MAXIMUM NUMBER OF SIDES PER POLYGON BOUNDARY= ",
    "MAXIMUM TOTAL NUMBER OF SIDES PER LAYER     = ",
    "MAXIMUM ORDER OF APPROXIMATING POLYNOMIAL   = ",
    "MAXIMUM ORDER OF THE FAR-FIELD EXPANSION    = ",
};
inline constexpr const char* kTotal = "THE TOTAL NUMBER OF WELL-AREA ELEMENTS IS: ";
inline constexpr const char* kSides1 = "THE TOTAL NUMBER OF SIDES IN LAYER ";
inline constexpr const char* kSides2 = " IS ";
inline constexpr const char* kDefaults = "DEFAULT VALUES:";
inline constexpr const char* kR0 = "R0= ";
inline constexpr const char* kPowerM = " POWER M =";
inline constexpr const char* kPowerN = " POWER N =";
inline constexpr const char* kOrder = "ORDER= ";
inline constexpr const char* kFarTerms = " TERMS IN FAR-FIELD= ";
inline constexpr const char* kOverspecification = "OVERSPECIFICATION FACTOR= ";
inline constexpr const char* kFarRadius = " FAR-FIELD RADIUS= ";
}  // namespace warelcheck_msg

// The WAREL menu forgets its bounding polygon (the model reset empties the polygon store).
void WaMenuForgetPolygon();
// The records forget the series tables the last solution file read gave them (the model reset).
void WarelRecordsForget();

}  // namespace engine
