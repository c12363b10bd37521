// The MAIN menu: the engine's top level in its set-up, initialise and run modes, and the command
// loop that hands each command to its module or runs it itself.
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

namespace main_msg {
inline constexpr const char* kTable1 =
    "AQUI GIVE HELP WELL AREL SAVE WIND GRID PLOT READ SOLV VIEW LAYO CHEC REFE TITL SWIT ITER $";
inline constexpr const char* kTable2 =
    "LINE PAUS PAGE FIPL ZSOL CURS MAP LAYE DROO TRAC DOUB PSET SEC COMM MATR RETU COIN REIT $";
inline constexpr const char* kTable3 =
    "RESE FILE CURE WARE LKUP SUPE BOXS MLAR POLY UPPE ATAR DELE FONT STOP VARE STRI RESU LOGS $";
inline constexpr const char* kTable4 = "VDEN USA TIME TSTE NSTE TSOL TSAV FITW SD DUMP $";
// The commands that take words after them, as a banner lists them (a name ending in "." is cut
// short), and COMM, the command summary, which takes none: among another menu's data lines, a row
// of words that begins with any other command of the main menu is a header row.
inline constexpr const char* kWordTakers =
    "<LKUP.>(<ON>/<OFF>)<UPPE.>(<ON>/<OFF>)<USA.>(<ON>/<OFF>)<FITW.>(<ON>/<OFF>)<COIN.>(<ON>/<OFF>/<CHECK>)"
    "<SAVE.>(<SOLUTION>/<GRID>/<BOTH>)<READ.>(<SOLUTION>/<GRID>/<BOTH>/<DIFGRID>)<FILE.>(KEY)<TSAV.>(KEY)<COMM.>";
inline constexpr const char* kIllegalOrMissing = "+++ILLEGAL OR MISSING PARAMETERS IN MAIN+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN MAIN+++";
inline constexpr const char* kBanner1 = "\\\\\\ Main Menu; Layer=";  // + I4
inline constexpr const char* kBanner2 = " Level=0  Type <COMMAND> for Command Summary///";
inline constexpr const char* kNoBoundingPolygon =
    "+++NO PROGRAM FEATURES CAN BE USED WITHOUT ENTERING A BOUNDING POLYGON+++";
inline constexpr const char* kMaxEquations = "MAX. NR. OF EQUATIONS =  ";  // + I6
inline constexpr const char* kMaxGrid = " MAX GRID = ";                   // + I10
inline constexpr const char* kUnnamed = "UNNAMED";
inline constexpr const char* kStartupFile = "Initaem.dat";
inline constexpr const char* kHelpFile = "MlMnIn.hlp";
inline constexpr const char* kCommandFile = "MlCmd.hlp";
inline constexpr const char* kPauseDisabled = "The pause command has been disabled";
inline constexpr const char* kNoBoxes = "+++YOU MUST ENTER THE BOX PARAMETERS PRIOR TO ENTERING THIS COMMAND+++";
inline constexpr const char* kCurrentTime = "CURRENT TIME IS ";          // + D13.5
inline constexpr const char* kCurrentStep = "CURRENT TIMESTEP IS ";      // + D13.5
inline constexpr const char* kUnits = "  UNITS";
inline constexpr const char* kStepCount = "CURRENT NUMBER OF TIMESTEPS IS ";  // + I6
inline constexpr const char* kNegativeSteps = "+++THE NUMBER OF TIMESTEPS CANNOT BE NEGATIVE; NOT TAKEN+++";
// A saved model (SAVE, and each step's file of TSOL) holds the storage series of steps 0..75 only.
inline constexpr const char* kTooManySteps1 = "+++THE NUMBER OF TIMESTEPS CANNOT EXCEED";  // + I6 (75)
inline constexpr const char* kTooManySteps2 = "; NOT TAKEN+++";
inline constexpr const char* kNoTimeSteps = "+++NO TIME STEPS TO SOLVE (NSTE 0); NOTHING SOLVED+++";
// GRID, PLOT, CHEC, SAVE, TRAC, SEC and CURS after a solve that failed or was cancelled (error channel).
inline constexpr const char* kNoSolution = "+++THE LAST SOLVE ENDED WITHOUT A SOLUTION: NO HEAD HERE IS THE MODEL'S+++";
// CHEC on a model typed or changed after its last solve (error channel, once per visit).
inline constexpr const char* kNotSolved =
    "+++THE MODEL IS NOT SOLVED SINCE IT WAS TYPED OR CHANGED: NO HEAD HERE IS ITS SOLUTION; SOLV FIRST+++";
inline constexpr const char* kCoinComputed1 = "THE DISTANCE FOR CHECKING COINCIDING CONTROL POINTS WILL BE COMPUTED ";
inline constexpr const char* kCoinComputed2 = "AS ";  // + 1PD13.5
inline constexpr const char* kCoinComputed3 = " TIMES THE LENGTH OF THE DIAGONAL OF THE CURRENT WINDOW";
inline constexpr const char* kCoinDistance = "DISTANCE FOR CHECKING OF COINCIDING CONTROL POINTS IS ";  // + 1PE13.5
inline constexpr const char* kCoinDisabled = "CHECKING OF COINCIDING CONTROL POINTS IS DISABLED";
// The DUMP command's test message for the fatal stop (31 characters).
inline constexpr const char* kDumpTest = "DUMP: TEST OF THE FATAL STOP...";
}  // namespace main_msg

// The top level: 30 arguments in the entry's order (sizes with the entry's work arrays).
void MainMenu(double* systemMatrix,                   // arg 1
              float* gridStore,                       // arg 2
              std::int32_t& dimension,                // arg 3
              double* solveWorkspace,                 // arg 4
              double* bitmap,                         // arg 5
              std::int32_t& workLength,               // arg 6
              std::complex<double>* cpPosition,       // arg 7
              std::int32_t* cpLayer,                  // arg 8
              double* cpFactor,                       // arg 9
              double* cpVarelFactor,                  // arg 10
              double* rowCoef,                        // arg 11
              std::int32_t* cpElement,                // arg 12
              std::complex<double>* cpSecondPoint,    // arg 13
              std::int32_t* cpSecondLayer,            // arg 14
              double* cpSecondFactor,                 // arg 15
              double* cpVarelFactor2,                 // arg 16
              double* rowCoef2,                       // arg 17
              std::int32_t* cpType,                   // arg 18
              std::int32_t* pivotIndex,               // arg 19
              std::int32_t& maxEquations,             // arg 20
              std::int32_t& maxControlPoints,         // arg 21
              std::int32_t* blockFirstCp,             // arg 22
              std::int32_t* blockFirstEq,             // arg 23
              double* overspecRows,                   // arg 24
              std::int32_t& overspecRowLimit,         // arg 25
              std::int32_t* cpOwnScaling,             // arg 26
              std::int32_t* colPrescaled,             // arg 27
              std::int32_t& mode,                     // arg 28
              double* traceWorkspace,                 // arg 29
              float* traceSolveCopy);                 // arg 30

// RESE once confirmed: the model cleared, the window applied again.
void ResetModel();

// Word 1 against the four MAIN tables in order (flags cleared before each); the MAIN index.
std::int32_t MainKeyword();

}  // namespace engine
