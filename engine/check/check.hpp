// Solution checking: the CHECK menu and the texts it shares with the check sub-menus. Each family's
// sub-menu, summary, control report and check texts are declared in its own face, section "Check
// report".
//
// Index:
//   [SECTION] Messages
//   [SECTION] CHECK menu
#pragma once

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
// The larger of the last two differences of passes: relative to the flux once the flux exceeds EPS,
// else absolute.
inline constexpr const char* kFluxError = " RELATIVE ERROR = ";
inline constexpr const char* kFluxErrorAbsolute = " ABSOLUTE ERROR = ";
// How NDIS asks for more passes, named where they ended above EPS.
inline constexpr const char* kFluxMore = "NDIS X1 Y1 X2 Y2 EPS NMAX";
// EPS not above 0 or NMAX below 1 (no pass can meet or make them): after the line's name (SayLineRefusal),
// kNdisBadEps + EPS (1PE9.2) + kNdisBadEpsEnd, or kNdisBadNmax + NMAX + kNdisBadNmaxEnd; nothing is computed.
inline constexpr const char* kNdisBadEps = " GIVES NDIS AN EPS OF ";
inline constexpr const char* kNdisBadEpsEnd = " (WORD 6): IT MUST BE ABOVE 0; NOT TAKEN+++";
inline constexpr const char* kNdisBadNmax = " GIVES NDIS AN NMAX OF ";
inline constexpr const char* kNdisBadNmaxEnd = " (WORD 7): IT MUST BE 1 OR MORE; NOT TAKEN+++";
inline constexpr const char* kLineFrom = "LINE FROM ";
inline constexpr const char* kLineTo = " TO ";
// SUMMARY names the model origin first when it is not (0, 0): + x and y.
inline constexpr const char* kModelOrigin = "MODEL ORIGIN X,Y (POSITIONS ARE HELD FROM IT):";
}  // namespace checkmenu_msg

// [SECTION] CHECK menu
// The CHECK menu; returns at RETU.
void CheckMenu();
// The control report of every family in full (the CHECK menu's CONTROL).
void CheckControlAll();

// The check sub-menus forget their ranges and selections of elements (the model reset: they would
// name elements of the cleared model).
void ForgetCheckRanges();

}  // namespace engine
