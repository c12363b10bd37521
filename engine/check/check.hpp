// Solution checking: the CHECK menu, the polygon and aquifer checks, the sub-menus declared here, and the
// message texts of the subsystem. The sub-menus, summaries and control reports of the wells, line
// sinks, reference points, given elements, doublets and geometry strings are declared in their
// families' headers.
//
// Index:
//   [SECTION] Messages
//   [SECTION] CHECK menu
//   [SECTION] Polygon and aquifer checks
//   [SECTION] Sub-menus of other families
#pragma once

#include <cstdint>

namespace engine {

// [SECTION] Messages
namespace check_msg {
inline constexpr const char* kRangeFirst = "+++YOU MUST SET THE RANGE FIRST+++";
inline constexpr const char* kRangeFirstForCommand = "+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++";
inline constexpr const char* kStartAddress = "+++START ADDRESS OUT OF RANGE, THERE ARE ";  // + count + ending
inline constexpr const char* kEndAddress = "+++END ADDRESS OUT OF RANGE, THERE ARE ";      // + count + ending
// Where a report would need a head that the layer cannot give (the conversion would end the program).
inline constexpr const char* kNoHeadCond = "+++HYDRAULIC CONDUCTIVITY IS ZERO: NO HEAD AT THIS POINT+++";
inline constexpr const char* kNoHeadThickness = "+++THICKNESS IS ZERO: NO HEAD AT THIS POINT+++";
}  // namespace check_msg

namespace checkmenu_msg {
inline constexpr const char* kPrompt = "check#";
inline constexpr const char* kHelpFile = "MlMnChck.hlp";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN CHECK+++";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN CHECK+++";
inline constexpr const char* kTable1 =
    "SUMM CONT OMEG DISC HEAD AQUI GIVE REFE WELL LINE AREL DROO DOUB CURE LEAK LOWE LAYE TRAC $";
inline constexpr const char* kTable2 =
    "WARE TOP BOTT HELP NDIS PERM BASE THIC SUPE MLAR RRES LRES POLY ATAR VDEN RETU VARE STRI $";
inline constexpr const char* kTable3 = "DENS FWHE SDAT MRES TIM TSTE SDIS $";
inline constexpr const char* kUnnamed = "UNNAMED";
inline constexpr const char* kProject = "Project: ";
// Banner: kBanner1 + layer (I4) + "," + side text + kBanner1Tail; then lines 2 to 8.
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK; Layer ";
inline constexpr const char* kBanner1Tail = " Level=1  Routine=INPUT             ///";
inline constexpr const char* kBanner[7] = {
    "<SUMMARY><AQUIFER><ATARD><GIVEN><REFERENCE><WELL><VAREL><AREL><DROOT><STRING>",
    "<SD/CUREL><POLYGON><WAREL><LINESINK><DOUBLET><LAYER>(N)<HEAD>(X,Y)[MEAS.HEAD]",
    "<VDENS><LOWERBOUNDARY>(X,Y)<CONTROL><OMEGA>(X,Y)<LEAKAGE>(X,Y)[MEAS.LEAKAGE])",
    "<FWHEAD>(X,Y,Z)[MEAS]<DISCHARGE(X,Y)[DELTA]<RETURN><PERM>(X,Y)<THICKNESS>(X,Y)",
    "<TOP><BOTTOM><BASE>(X,Y)<NDISCHARGE>(X1,Y1,X2,Y2)[EPS][NMAX]<TRACE><HELP>",
    "<RRESISTANCE>(X,Y)[MEASURED]<LRESISTANCE>(X,Y)[MEASURED]<DENSITY>(X,Y,Z)",
    "<SDISCHARGE>(X,Y,Z)<TIME><TSTEP>",
};
inline constexpr const char* kTop = "Top";
inline constexpr const char* kBottom = "Bot";
// Column headers.
inline constexpr const char* kOmegaHeader = "LAYER        X            Y           POT          PSI";
inline constexpr const char* kHeadHeader = "LAYER      X             Y            HEAD";
inline constexpr const char* kHeadMeasuredTail = "      MEAS.HEAD      DIFF.";
inline constexpr const char* kLeakHeader1 = "LAYER ";  // + side text + kLeakHeader2
inline constexpr const char* kLeakHeader2 = "       X           Y         LEAKAGE";
inline constexpr const char* kLeakMeasuredTail = "      SPEC.LEK.    DIFFERENCE";
inline constexpr const char* kResHeader2 = "       X           Y        RESISTIVITY";
inline constexpr const char* kResMeasuredHeader2 = "       X           Y        RESISTIVITY   SPECIFIED    DIFF";
// Data line texts.
inline constexpr const char* kPerm = "X,Y,HYDR.COND. ";
inline constexpr const char* kBase = "X,Y,BASE ELEV. ";
inline constexpr const char* kThickness = "X,Y,THICKNESS  ";
inline constexpr const char* kMres1 = "LAYER,BOUNDARY,X,Y ";
inline constexpr const char* kMres2 = "MULTI-RESISTANCE   ";
inline constexpr const char* kFwhead1 = "layer,x,y,z ";
inline constexpr const char* kFwhead2 = "head ";
inline constexpr const char* kFwheadMeasured2 = "head,meas.head,diff ";
inline constexpr const char* kDensity1 = "density at (x,y,z)  ";
inline constexpr const char* kDensity2 = "is                  ";
inline constexpr const char* kSdis1 = "LAYER, X ,Y ,Z      : ";
inline constexpr const char* kSdis2 = "       qx,qy,qz     : ";
inline constexpr const char* kTime = "CURRENT TIME IS ";
inline constexpr const char* kStep = "TIME STEP IS    ";
inline constexpr const char* kDisc1 = "LAYER, X , Y      ";
inline constexpr const char* kDisc2 = "QX       , QY        ";
inline constexpr const char* kDiscApprox = "QX APPROX, QY APPROX ";
inline constexpr const char* kDiscDelta = " DELTA ";
inline constexpr const char* kDeltaZero = "DELTA MUST BE UNEQUAL TO ZERO FOR COMPUTING NUMERICAL DERIVATIVE";
inline constexpr const char* kFlux = "FLUX= ";
inline constexpr const char* kFluxError = " RELATIVE ERROR (IN %) = ";
inline constexpr const char* kLineFrom = "LINE FROM ";
inline constexpr const char* kLineTo = " TO ";
}  // namespace checkmenu_msg

namespace wellcheck_msg {
inline constexpr const char* kPrompt = "check#well#";
inline constexpr const char* kHelpFile = "MlWlChck.hlp";
inline constexpr const char* kKeywords = "SUMM CONT DISC INPU RANG LAYO PAGE HELP LAYE RETU $";
inline constexpr const char* kKinds = "GIVE HEAD TIME MULT $";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN WELL-CHECK+++";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN WELL-CHECK+++";
inline constexpr const char* kRangeEnding = " SUCH WELLS+++";
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK  Layer ";  // + I4 + kBanner1Tail
inline constexpr const char* kBanner1Tail = "   Level=2    Routine=WELL CHECK        ///";
inline constexpr const char* kBanner2 = "<SUMMARY><LAYER>(NR)<RANGE>(<GIVEN>/<HEAD>/<TIME><MULTI>),NR1)[NR2]<HELP>";
inline constexpr const char* kBanner3 = "<CONTROL><INPUT><DISCHARGE><LAYOUT><PAGE><RETURN>";
inline constexpr const char* kMaxWells = "MAXIMUM NUMBER OF WELLS              : ";
inline constexpr const char* kFactor = "FACTOR FOR GIVEN DISCHARGE = ";
inline constexpr const char* kSummary[6] = {
    " WELL SUMMARY - AQUIFER NR ",
    " TOTAL NUMBER OF WELLS               : ",
    " WITH GIVEN STRENGTH                 : ",
    " WITH HEAD SPECIFIED                 : ",
    " TIME DEPENDENT                      : ",
    " MULTI-AQUIFER                       : ",
};
inline constexpr const char* kControlLayer = "CONTROL: WELL - LAYER NUMBER ";
inline constexpr const char* kControlHead1 = "WELL NR, CONTROL POINT,LABEL     ";
inline constexpr const char* kControlHead2 = "COMPUTED HEAD,SPECIFIED HEAD,|ER|";
inline constexpr const char* kControlMulti1 = "LAYER,WELL NR,COORDINATES(X,Y) ";
inline constexpr const char* kControlMulti2 = "LABEL                          ";
inline constexpr const char* kControlDry = "HEAD,BASE (DRY CONDITIONS)     ";
inline constexpr const char* kControlCompare = "HEAD,HEADBOTTOM,ABS DIFF       ";
inline constexpr const char* kDischargeLayer = "LAYER NUMBER ";
inline constexpr const char* kDischarge = "NR,DISCHARGE ";
inline constexpr const char* kDischargeMulti = "NR,NR OF AQUIFERS,DISCHARGE ";
inline constexpr const char* kDischargeMultiLayer = "LAYER,DISCHARGE,HEAD ";
inline constexpr const char* kInputLayer = "LAYER NUMBER = ";
inline constexpr const char* kInputGiven =
    " NR             XW            YW     DISCHARGE        RADIUS      LABEL";
inline constexpr const char* kInputHead =
    " NR             XW            YW          HEAD        RADIUS      LABEL";
inline constexpr const char* kInputTime =
    " NR           XW          YW   DISCHARGE    START T     RADIUS      LABEL";
inline constexpr const char* kInputMulti1 = "MULTI-AQUIFER WELL IN LAYERS ";
inline constexpr const char* kInputMulti2 = " THROUGH ";
inline constexpr const char* kInputMulti3 = "AT ";
inline constexpr const char* kInputMulti4 = " OF RADIUS ";
inline constexpr const char* kInputMulti5 = "AND WITH LABEL ";
}  // namespace wellcheck_msg

namespace lscheck_msg {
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
}  // namespace lscheck_msg

namespace refcheck_msg {
inline constexpr const char* kPrompt = "check#reference#";
inline constexpr const char* kKeywords = "CONT CONS RETU $";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN REFERENCE CHECK+++";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN REFERENCE CHECK+++";
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK               Level=2    Routine=REFERENCE CHECK   ///";
inline constexpr const char* kBanner2 = "<CONTROL><CONSTANTS><RETURN>";
inline constexpr const char* kControl1 = "REFERENCE CONTROL:";
inline constexpr const char* kControl2 = "LAYER       X           Y         CALC.HEAD    MEAS.HEAD";
inline constexpr const char* kConstant1 = "LAYER";  // + I4 + kConstant2 + 1PE14.6
inline constexpr const char* kConstant2 = "      CONSTANT";
}  // namespace refcheck_msg

namespace givencheck_msg {
inline constexpr const char* kPrompt = "check#given#";
inline constexpr const char* kKeywords = "SUMM POND UNIF RAIN RETU $";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN GIVEN CHECK+++";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN GIVEN CHECK+++";
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK; Layer=";  // + I4 + kBanner1Tail
inline constexpr const char* kBanner1Tail = "   Level=2    Routine=GIVEN CHECK'       ///";
inline constexpr const char* kBanner2 = "<SUMMARY><UNIFLO><RAIN><POND><RETURN>";
inline constexpr const char* kSummary = "GIVEN SUMMARY";
inline constexpr const char* kUniform1 = "UNIFORM FLOW ADDED IN AQUIFER  ";  // + I4 + kNo / kYes
inline constexpr const char* kUniformNo = "      :  NO";
inline constexpr const char* kUniformYes = "      : YES";
inline constexpr const char* kRainNo = "RAINFALL ADDED                           :  NO";
inline constexpr const char* kRainYes = "RAINFALL ADDED                             : YES";
inline constexpr const char* kPonds = "TOTAL NUMBER OF CIRCULAR PONDS           : ";
inline constexpr const char* kMaxPonds = "MAXIMUM NUMBER OF CIRCULAR PONDS         : ";
inline constexpr const char* kPondCount = "NUMBER OF PONDS";
inline constexpr const char* kPondColumns = " I        XC            YC        RADIUS    EXTRACTION RATE";
inline constexpr const char* kUniflow = "LAYER         Q0         ANGLE";
inline constexpr const char* kRain1 = "INFILTRATION";
inline constexpr const char* kRain2 = "    XC,YC";
inline constexpr const char* kRain3 = " A,B,ANG";
}  // namespace givencheck_msg

namespace polycheck_msg {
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
}  // namespace polycheck_msg

namespace aqcheck_msg {
inline constexpr const char* kPrompt = "check#aqui#";
inline constexpr const char* kKeywords = "SUMM POLY LAYE GLOB TEST RETU $";
inline constexpr const char* kIllegalCommand = "+++illegal command in aquifer-check++";
inline constexpr const char* kIllegalParameters = "+++illegal or missing parameters in aquifer-check+++";
inline constexpr const char* kNotFound1 = "+++POLYGON WITH KEY ";  // + A32 + kNotFound2
inline constexpr const char* kNotFound2 = " NOT FOUND+++";
// Banner: kBanner1 + layer (I4) + kBanner1Tail; then kBanner2 (which names AVTHICK, no command,
// and not TEST, which is one).
inline constexpr const char* kBanner1 = "\\\\\\  MODULE=CHECK; LAYER=";
inline constexpr const char* kBanner1Tail = "   LEVEL=2    ROUTINE=AQUIFER CHECK     ///";
inline constexpr const char* kBanner2 = "<SUMMARY><LAYER>(NR)<POLYGON>(KEY)<GLOBAL><AVTHICK><RETURN>";
inline constexpr const char* kSummary[3] = {
    "AQUIFER SUMMARY:",
    "GLOBAL PROPERTIES:",
    "LAYER BASE ELEV.   THICKNESS    HYDR. COND.  POROSITY",
};
inline constexpr const char* kCounts[5] = {
    "TOTAL NUMBER OF POLYGONS: ",
    "NR OF DOMAINS WITH HYDRAULIC CONDUCTIVITY DEFINED: ",
    "NR OF DOMAINS WITH THICKNESS DEFINED:              ",
    "NR OF DOMAINS WITH BASE ELEVATION DEFINED:         ",
    "NR OF DOMAINS WITH POROSITY DEFINED:               ",
};
inline constexpr const char* kGlobal1 = "GLOBAL PROPERTIES FOR LAYER ";  // + I4
inline constexpr const char* kGlobal2 = "  HYDR.COND    THICKNESS   BASE ELEVATION  POROSITY";
inline constexpr const char* kPolyNr = "POLY NR ";  // + I4 + kind text + D13.5 + A32
inline constexpr const char* kKindText[4] = {" HYDR. COND. ", " THICKNESS   ", " BASE ELEV.  ", " POROSITY    "};
// TEST: kPolygon + I6 + kInside / kIntersects + I6; or kPolygons + I6 + kAnd + I6 + kNoCommon.
inline constexpr const char* kPolygon = "polygon ";
inline constexpr const char* kInside = " inside polygon ";
inline constexpr const char* kIntersects = " intersects with polygon ";
inline constexpr const char* kPolygons = "polygons ";
inline constexpr const char* kAnd = " and ";
inline constexpr const char* kNoCommon = " have no common points";
}  // namespace aqcheck_msg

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

// [SECTION] CHECK menu
// The CHECK menu; returns at RETU.
void CheckMenu();
// The control report of every family in full (the CHECK menu's CONTROL).
void CheckControlAll();

// [SECTION] Polygon and aquifer checks
// POLYGON-CHECK: the polygon store's counts and a listing of polygons by number; level is the menu
// level its banner shows. Returns at RETU.
void PolygonCheck(std::int32_t level);
// Its SUMMARY: the counts of polygons and sides beside the store's limits.
void PolygonSummary();
// The aquifer check: the layers' global properties, the zones' property points by polygon key and
// the relation of two polygons. Starts at the lowest layer; returns at RETU.
void AquiferCheck();

// [SECTION] Sub-menus of other families
// The check sub-menus, summaries and control reports of the double-root elements, the tracer, the
// Bessel wells, the superblocks, the aquitards and the variable density (engine/check).
void DRCHECK();
void DrootSummary();
void DRCNTRL(std::int32_t mode);
void TraceCheck();
void BesselWellCheck();
void SuperblockCheck();
void SuperblockSummary();
void AquitardCheck();
void AquitardSummary();
void AquitardControl(std::int32_t mode);
void VardensCheck();

// [SECTION] Keyword tables of the check sub-menus whose other texts live with their code
namespace arelcheck_msg {
inline constexpr const char* kKeywords = "SUMM CONT DISC CORN BVAL RANG HELP LAYO PAGE TOP BOTT LAYE LKUP BOX RETU $";
}  // namespace arelcheck_msg

namespace varelcheck_msg {
inline constexpr const char* kKeywords =
    "SUMM CONT DISC BASI BVAL RANG HELP LAYO PAGE TOP BOTT LAYE LKUP STRE INPU POLY DENS CAPG CDIS PARA APOT "
    "ALEA ADIS AHEA FAR JUMP TEST EXAM PLEA LZER RETU $";
}  // namespace varelcheck_msg

namespace vdcheck_msg {
inline constexpr const char* kKeywords = "SUMM LAYE RANG CONT POTH HTPO SDIS SJUM HELP RETU $";
}  // namespace vdcheck_msg

namespace warelcheck_msg {
inline constexpr const char* kKeywords = "SUMM WELL HELP LAYE TOL EXAC RETU $";
}  // namespace warelcheck_msg

namespace bwcheck_msg {
inline constexpr const char* kKeywords =
    "SUMM WELL BOUN BVAL RANG LAYO PAGE HELP LAYE DENS PHII ALPH BETA LI2P FAR SING TEST TOP BOTT D2PH DISC JUMP "
    "APPR RETU $";
}  // namespace bwcheck_msg

namespace drootcheck_msg {
inline constexpr const char* kKeywords = "SUMM RANG ENDS CONT POLE 0VAR PVAR HELP BVAL LAYO PAGE LAYE RETU $";
}  // namespace drootcheck_msg

namespace doubletcheck_msg {
inline constexpr const char* kKeywords = "SUMM RANG LAYE HELP PROP NODE CONT TEST RETU $";
}  // namespace doubletcheck_msg

namespace aquitardcheck_msg {
inline constexpr const char* kKeywords = "SUMM CONT RANG HELP LAYO PAGE TOP BOTT LAYE LKUP STRE POLY OUTS RETU $";
}  // namespace aquitardcheck_msg

}  // namespace engine
