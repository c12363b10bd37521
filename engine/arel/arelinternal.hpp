// The message catalogs of the area elements (the AREL menu and AREL-CHECK). Included by the files
// of this directory, the module's check report (engine/check/arelcheck.cpp) and tests; every other
// caller goes through the face, engine/arel/arel.hpp.
#pragma once

#include "engine/arel/arel.hpp"

namespace engine {

namespace arel_msg {
inline constexpr const char* kPrompt = "arel#";
inline constexpr const char* kHelpFile = "MlArIn.hlp";
inline constexpr const char* kKeywords =
    "GIVE RESI MRES LEAK HELP RART RARF DRAW RETU RESE COMM BOTT TOP LKUP THIC PORO LAYE SBFA $";
inline constexpr const char* kIllegalParameters = "+++ ILLEGAL OR MISSING PARAMETERS IN AREL +++";
inline constexpr const char* kIllegalCommand = "+++ ILLEGAL COMMAND IN AREL +++";
// An element line that cannot be read.
inline constexpr const char* kIllegalEntry = "+++ILLEGAL OR MISSING PARAMETERS IN AREL+++";
inline constexpr const char* kTooMany = "+++NUMBER OF ELEMENTS EXCEEDS MAX. (3000); LAST ENTRY VOID +++";
inline constexpr const char* kOutside1 = "+++CONTROL POINT OF AREA ELEMENT OUTSIDE BOUNDARY ";
inline constexpr const char* kOutside2 = "   LAST ENTRY VOID+++";
// Entries the kernels and the solve cannot use.
inline constexpr const char* kNoArea = "+++AREA ELEMENT WITHOUT AREA; LAST ENTRY VOID+++";
inline constexpr const char* kNotPositive = "+++AREA ELEMENT RESISTANCE MUST BE POSITIVE; LAST ENTRY VOID+++";
// Menu banner: kBanner1 + layer (I4) + kBanner1Tail; kBanner2..kBanner4.
inline constexpr const char* kBanner1 = "\\\\\\  Module=AREA ELEMENT; Layer=";
inline constexpr const char* kBanner1Tail = "       Level=1   Routine=INPUT  ///";
inline constexpr const char* kBanner2 = "<LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<GIVEN><RESISTANCE><MRESIST.><LEAK>";
inline constexpr const char* kBanner3 = "<DRAW>[<GIVEN>/<RESIS>/<MRES>/<LEAK>/<ON>/<OFF>][<TOP>/<BOT>/<ALL>][<ON>/<OFF>]";
inline constexpr const char* kBanner4 = "<THICKNESS>(H)<POROSITY>(n)<HELP><RESET><RETURN>[<RARFAR>(R)][<RARTOL>(R)]";
// A command at a further line ends the element (cmdline_msg::kUnfinished1..3): kUnfinished, and
// kUnfinishedCorners1 + the corners typed + kUnfinishedCorners2.
inline constexpr const char* kUnfinished = "AREA ELEMENT";
inline constexpr const char* kUnfinishedCorners1 = "ITS ";
inline constexpr const char* kUnfinishedCorners2 = " CORNERS";
// Element banner: kEntry + side (3) + kEntryLayer + layer (I2) + kEntryLevel + routine; syntax line.
inline constexpr const char* kEntry = "\\\\\\Module=AREA ELEMENT;";
inline constexpr const char* kEntryLayer = " Layer=";
inline constexpr const char* kEntryLevel = " Level=1 Routine=";
inline constexpr const char* kRoutine[4] = {"AREL GIVEN            ///", "AREL RESISTANCE       ///",
                                            "AREL MULTI-RESISTANCE ///", "AREL LEAKY            ///"};
inline constexpr const char* kSyntax[4] = {
    "(X1,Y1 X2,Y2 X3,Y3 X4,Y4 SIGMA)[[LABEL]]<COMMAND>",
    "(X1,Y1 X2,Y2 X3,Y3 X4,Y4,RESISTANCE,HEAD)[THICKNESS][[LABEL]]<COMMAND>",
    "(X1,Y1 X2,Y2 X3,Y3 X4,Y4,RES1,RES2,S.HEAD,HD1,HD2)[THICK][[LABEL]]<COMMAND>",
    "(X1,Y1 X2,Y2 X3,Y3 X4,Y4 RESISTANCE)[POROSITY][[LABEL]]<COMMAND>"};
// Leaky entry on a boundary the layer does not have (each once per menu visit).
inline constexpr const char* kLayerOne = "+++THE CURRENT LAYER NUMBER IS 1; LEAKY ELEMENTS CAN BE ONLY AT THE BOTTOM";
inline constexpr const char* kLayerOne2 = "   ELEMENTS WILL BE ENTERED AT THE BOTTOM+++";
inline constexpr const char* kLayerLast1 = "+++THE CURRENT LAYER NUMBER IS ";  // + I4 + kLayerLast2
inline constexpr const char* kLayerLast2 = "; LEAKY ELEMENTS CAN BE ONLY AT THE TOP";
inline constexpr const char* kLayerLast3 = "   ELEMENTS WILL BE ENTERED AT THE TOP+++";
inline constexpr const char* kLkupUpper = "LEAKY ELEMENTS WILL BE ENTERED AT THE UPPER BOUNDARY OF THE AQUIFER";
inline constexpr const char* kLkupLower = "LEAKY ELEMENTS WILL BE ENTERED AT THE LOWER BOUNDARY OF THE AQUIFER";
// DRAW report: one line per switch that is on, switches 1..8.
inline constexpr const char* kDrawOn[8] = {
    "DRAWING OF GIVEN ELEMENTS ON UPPER BOUNDARY ENABLED",
    "DRAWING OF GIVEN ELEMENTS ON LOWER BOUNDARY ENABLED",
    "DRAWING OF RESISTANCE ELEMENTS ON UPPER BOUNDARY ENABLED",
    "DRAWING OF RESISTANCE ELEMENTS ON LOWER BOUNDARY ENABLED",
    "DRAWING OF MULTI-RESISTANCE ELEMENTS ON UPPER BOUNDARY ENABLED",
    "DRAWING OF MULTI-RESISTANCE ELEMENTS ON LOWER BOUNDARY ENABLED",
    "DRAWING OF LEAKY ELEMENTS ON UPPER BOUNDARY ENABLED",
    "DRAWING OF LEAKY ELEMENTS ON LOWER BOUNDARY ENABLED"};
inline constexpr const char* kDrawOff = "DRAWING OF AREA ELEMENTS DISABLED";
// Layout headers, kinds 1..4.
inline constexpr const char* kLayoutHeader[4] = {"\"arel given\" \"\" 5", "\"arel resis\" \"\" 5",
                                                 "\"arel multi-resis\"  \"\" 5", "\"arel leak\" \"\" 5"};
// Accuracy check: first line by kind (resistance, multi-resistance, leaky), then kRatio + 1PE13.5.
inline constexpr const char* kCheckKind[3] = {"RESISTANCE ELEMENTS WITH GIVEN HEAD:",
                                              "MULTI-RESISTANCE ELEMENTS WITH GIVEN HEAD:", "LEAKY ELEMENTS :"};
inline constexpr const char* kRatio = "(DIFF IN HEAD/RESISTANCE-LEAKAGE)/AVERAGE LEAKAGE=";
// A superblock box (or the outer expansion) with more entries than it holds:
// kBoxFull1 + expansion (I4) + kBoxFull2 + limit (I4) + kBoxFull3.
inline constexpr const char* kBoxFull1 = "+++THE NR. OF AREA-SINKS IN BOX NR ";
inline constexpr const char* kBoxFull2 = ",EXCEEDS THE MAXIMUMOF ";  // no blank before OF
inline constexpr const char* kBoxFull3 = "+++";
}  // namespace arel_msg

namespace arelcheck_msg {
inline constexpr const char* kPrompt = "check#arel#";
inline constexpr const char* kHelpFile = "MlArChck.hlp";
inline constexpr const char* kKeywords = "SUMM CONT DISC CORN BVAL RANG HELP LAYO PAGE TOP BOTT LAYE LKUP BOX RETU $";
inline constexpr const char* kKinds = "GIVE RESI MRES LEAK $";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN AREL-CHECK++";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN AREL-CHECK+++";
inline constexpr const char* kRangeEnding = " SUCH AREASINKS+++";
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK; Layer=";  // + I4 + kBanner1Tail
inline constexpr const char* kBanner1Tail = "   Level=2    Routine=AREA ELMT CHECK   ///";
inline constexpr const char* kBanner2 = "<SUMMARY><LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<CONTROL><HELP><RETURN>";
inline constexpr const char* kBanner3 = "<RANGE>(<GIVEN>/<RESIS>/<MRESIS>/<LEAK>,NR1)[NR2]<CORNERS><DISCHARGE><BVAL>";
inline constexpr const char* kBanner4 = "<BOX>(NR)";
inline constexpr const char* kLkupUpper = "BOUNDARY FOR LEAKY ELEMENTS SET TO THE UPPER BOUNDARY OF THE AQUIFER";
inline constexpr const char* kLkupLower = "BOUNDARY FOR LEAKY ELEMENTS SET TO THE LOWER BOUNDARY OF THE AQUIFER";
inline constexpr const char* kBoxTooLarge1 = "BOX NUMBER TOO LARGE, THERE ARE ONLY ";  // + I4 + kBoxTooLarge2
inline constexpr const char* kBoxTooLarge2 = " BOXES";
// "LAYER " + I4 + " BOX " + I4 + " NR. OF ELEMENTS: " + I5.
inline constexpr const char* kBoxLayer = "LAYER ";
inline constexpr const char* kBoxBox = " BOX ";
inline constexpr const char* kBoxCount = " NR. OF ELEMENTS: ";
// Listing headings by kind, upper then lower; + I4.
inline constexpr const char* kHeading[4][2] = {
    {"GIVEN AREA ELEMENTS ON UPPER BOUNDARY OF LAYER ", "GIVEN AREA ELEMENTS ON LOWER BOUNDARY OF LAYER "},
    {"RESISTANCE AREA ELEMENTS ON UPPER BOUNDARY OF LAYER ", "RESISTANCE AREA ELEMENTS ON LOWER BOUNDARY OF LAYER "},
    {"MULTI-RESISTANCE AREA ELEMENTS ON UPPER BOUNDARY OF LAYER ",
     "MULTI-RESISTANCE AREA ELEMENTS ON LOWER BOUNDARY OF LAYER "},
    {"LEAKY ELEMENT ON THE UPPER BOUNDARY OF LAYER ", "LEAKY ELEMENT ON THE LOWER BOUNDARY OF LAYER "}};
inline constexpr const char* kDisc = "NR,Q,QSUM ";
inline constexpr const char* kCornNr = "NR ";
inline constexpr const char* kCorn12 = " Z1,Z2  ";
inline constexpr const char* kCorn34 = " Z3,Z4  ";
inline constexpr const char* kBvalGiven = "NR,STRENGTH/UNIT AREA ";
inline constexpr const char* kBvalResistance = "NR,RESIST,HEAD,THICK ";
inline constexpr const char* kBvalMulti1 = "NR,RESIST1,RESIST2     ";
inline constexpr const char* kBvalMulti2 = "   HEAD1  ,HEAD2       ";
inline constexpr const char* kBvalMulti3 = "   SEP.HEAD,THICKNESS  ";
inline constexpr const char* kBvalLeaky = "NR,RESISTANCE,POROSITY ";
// Summary; every count line has its colon in column 61.
inline constexpr const char* kSummaryTitle = "AREL SUMMARY";
inline constexpr const char* kSummaryTotal = "TOTAL NUMBER OF AREA ELEMENTS                               :";
inline constexpr const char* kSummaryLayer = "  IN LAYER ";
inline constexpr const char* kSummaryKind[3][2] = {
    {" WITH GIVEN INFILTRATION SPECIFIED AT TOP    :", " WITH GIVEN INFILTRATION SPECIFIED AT BOTTOM :"},
    {" WITH RESISTANCE SPECIFIED AT TOP            :", " WITH RESISTANCE SPECIFIED AT BOTTOM         :"},
    {" WITH MULTI-RESISTANCE SPECIFIED AT TOP      :", " WITH MULTI-RESISTANCE SPECIFIED AT BOTTOM   :"}};
inline constexpr const char* kSummaryBoundary = "  IN BOUNDARY ";
inline constexpr const char* kSummaryLeaky = " WITH LEAKAGE SPECIFIED                   :";
inline constexpr const char* kSummaryMax = "MAXIMUM NUMBER OF AREA ELEMENTS                             :";
// Control report.
inline constexpr const char* kControlTitle = "CONTROL POINTS FOR AREA ELEMENTS";
inline constexpr const char* kControlResistance = "RESISTIVITY ELEMENTS WITH GIVEN HEAD ";
inline constexpr const char* kControlMulti = "MULTI-RESISTANCE ELEMENTS WITH GIVEN HEAD ";
inline constexpr const char* kControlLeaky = "LEAKY ELEMENTS;  LAYER= ";
inline constexpr const char* kControlLayer = " LAYER= ";
inline constexpr const char* kControlBoundary = " BOUNDARY= ";
inline constexpr const char* kControlColumns = "   XCONTROL     YCONTROL     FIDIF     LEAK*RESIS   LEAK";
inline constexpr const char* kControlColumnsDensity = "   XCONTROL     YCONTROL FIDIFDENSCOR  LEAK*RESIS   LEAK";
}  // namespace arelcheck_msg

}  // namespace engine
