// Given elements: the uniform flow of each layer, one elliptic areal recharge (the rain) and up to
// kGvMaxPonds circular ponds, all with strengths that are entered and never solved for; their
// potential, discharge and leakage terms, the GIVEN menu, the reset, the check report, the drawing
// of the ponds and the accessors of the front end.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Field
//   [SECTION] Check report
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#pragma once

#include <complex>
#include <cstdint>

#include "engine/aquifer/layers.hpp"
#include "engine/shell/core.hpp"
#include "engine/shell/origin.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kGvMaxPonds = 20;  // ponds, all in layer 1
// Degrees to radians, as the single-precision factor of the input.
inline constexpr float kGvDegree = 0.017453292f;

namespace given_msg {
inline constexpr const char* kPrompt = "given#";
inline constexpr const char* kKeywords = "POND UNIF RAIN HELP LAYE RETU RESE $";
inline constexpr const char* kHelpFile = "MlGvIn.hlp";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN GIVEN+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN GIVEN+++";
inline constexpr const char* kIllegalPond = "+++ILLEGAL OR MISSING PARAMETERS IN POND+++";
inline constexpr const char* kTooManyPonds1 = "+++MAX. NUMBER OF PONDS, ";  // + I4 + kTooManyPonds2
inline constexpr const char* kTooManyPonds2 = " EXCEEDED+++";
// Menu banner: kBanner1 + layer (I4) + kBanner1Tail; kBanner2; kBanner3.
inline constexpr const char* kBanner1 = "\\\\\\  Module=GIVEN; Layer=";
inline constexpr const char* kBanner1Tail = "   Level=1    Routine=INPUT             ///";
inline constexpr const char* kBanner2 = "<LAYER><UNIFLOW>(Q0)[ANG]<RAIN>(N,XC,YC,A,B)[ANG]<HELP><POND><RESET>";
inline constexpr const char* kBanner3 = "<RETURN>";
inline constexpr const char* kPondBanner1 = "\\\\\\  Module=GIVEN               Level=1    Routine=GIVEN POND        ///";
inline constexpr const char* kPondBanner2 = "(XC,YC,RAD,EXTRACTION RATE)";
}  // namespace given_msg

// [SECTION] Tables
// Single precision throughout. The rain and the ponds act on layer 1 only.
struct GivenDataData {
  float gvRainN = 0.0f;                     // recharge rate N (positive adds water); 0: no rain
  std::complex<float> gvRainCentre{};       // centre of the ellipse
  float gvRainA2 = 1.0f;                    // square of the first half axis
  float gvRainB2 = 1.0f;                    // square of the second half axis
  float gvRainAngle = 0.0f;                 // angle of the first axis, radians
  Table1<float, kMaxLayers> gvUniformAngle{};                   // degrees, as entered
  Table1<std::complex<float>, kMaxLayers> gvUniformDirection{};  // e^(-i theta)
  Table1<float, kMaxLayers> gvUniformQ0{};                      // 0: no uniform flow
  Table1<std::complex<float>, kGvMaxPonds> gvPondCentre{};
  Table1<float, kGvMaxPonds> gvPondRadius{};
  Table1<float, kGvMaxPonds> gvPondRate{};  // extraction per unit area (positive takes water out)
  std::int32_t gvPondCount = 0;

  GivenDataData() { gvUniformDirection.fill(std::complex<float>(1.0f, 0.0f)); }
};
// Tables and settings of aquifer/given.cpp; lives for the process; values persist until replaced or
// GvReset (GIVEN RESE, model reset).
extern GivenDataData GivenData;

// [SECTION] Reset
// No rain (half axes 1), no uniform flow, no ponds: every slot back to its start.
void GvReset();
// Holds the rain's centre and the ponds' centres again through a move of the origin.
void GvMoveOrigin(const OriginMove& move);

// [SECTION] Input and menu
// The GIVEN module; returns at RETU.
void GivenMenu();
// One pond from the current command line (centre, radius, rate). A bad line writes the pond
// message and leaves the parser's flags set for the caller; a full table writes the maximum
// message and stores nothing.
void PondStore();

// [SECTION] Field
// Threads: may be evaluated on several threads; it reads its tables only.
// Complex potential and complex discharge W = Qx - iQy of the given elements of a layer at z.
void GvPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void GvDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
// Flux through the top of layer 1 (boundary 1, layer 1): -N plus the rate of every pond that holds z
// strictly inside; 0 elsewhere. The head is not used.
float GvLeakage(std::int32_t boundary, std::int32_t layer, std::complex<float> z, float head);

// [SECTION] Check report (engine/check/givencheck.cpp)
// The CHECK GIVEN sub-menu (returns at its RETURN) and the summary.
void GivenCheck();
void GivenSummary();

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

// [SECTION] Draw and records
// The solution-file records of rain, uniform flow and ponds (mode 'I' reads, ')' writes); more
// ponds than the table holds: status -2.
void PondRecords(char& mode, std::int32_t& unit, std::int32_t& status);
// Layout file: every pond as a circle, only when layer 1 is active.
void PondLayout(std::int32_t unit, std::int32_t& status, std::int32_t activeLayer);

// [SECTION] Front-end accessors (positions in map coordinates: the model origin added going out, taken
// off coming in)
std::int32_t GvPondCount();
void GvGetPond(std::int32_t i, std::complex<double>& centre, double& radius, double& rate);
void GvGetUniflow(std::int32_t layer, double& q0, double& angle);
void GvGetRain(double& n, std::complex<double>& centre, double& a, double& b, double& angle);
// A circle for each pond when layer <= 1.
void DrawPonds(std::int32_t layer);

}  // namespace engine
