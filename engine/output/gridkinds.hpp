// The grid quantities by code: the GridSpec word of the flag, the label the front end shows, the
// line a grid-file read prints and the warning of DIFGRID. Internal to the grid and grid-file code.
#pragma once

#include <cstdint>

#include "engine/model/draw.hpp"

namespace engine::gridkinds {

struct GridKind {
  std::int32_t flagWord;    // word of GridSpec holding the flag (1-based, of the 65 file words)
  const char* label;        // getgridstring
  const char* fileLine;     // + NX - 1 in 3 columns; only codes 1..14 have one
  const char* warning1;     // DIFGRID: the file holds this quantity and the current grid another
  const char* warning2;     // second line, or nullptr
};

// Codes 1..19 at index code - 1.
inline constexpr GridKind kKinds[kGridQuantities] = {
    {8, "Hydraulic Head", "GRID OF HEADS; SIZE ", "WARNING:  GRID TO BE SUBTRACTED CONTAINS HEADS; CURRENT GRID IS:",
     nullptr},
    {6, "Potential", "GRID OF POTENTIALS; SIZE ",
     "WARNING:  GRID TO BE SUBTRACTED CONTAINS POTENTIALS;  CURRENT GRID IS:", nullptr},
    {7, "Stream Function", "GRID OF STREAM FUNCTION; SIZE ",
     "WARNING:  GRID TO BE SUBTRACTED CONTAINS STREAM FUNCTION;  CURRENT GRID IS:", nullptr},
    {13, "Surface", "GRID OF SURFACE; SIZE ", "WARNING:  GRID TO BE SUBTRACTED CONTAINS SURFACE; CURRENT GRID IS:",
     nullptr},
    {14, "Base", "GRID OF BASE ELEVATION; SIZE ", "WARNING:  GRID TO BE SUBTRACTED CONTAINS BASE; CURRENT GRID IS:",
     nullptr},
    {17, "Leakage", "GRID OF LEAKAGE; SIZE ", "WARNING:GRID TO BE SUBTRACTED CONTAINS LEAKAGE; CURRENT GRID IS:",
     nullptr},
    {19, "R-Resistance", "GRID OF HEAD-RESISTIVITY; SIZE ",
     "WARNING:GRID TO BE SUBTRACTED CONTAINS HEAD-RESISTIVITY;", "CURRENT GRID IS:"},
    {20, "L-Resistance", "GRID OF LEAKAGE-RESISTIVITY; SIZE ",
     "WARNING:GRID TO BE SUBTRACTED CONTAINS LEAKAGE-RESISTIVITY;", "CURRENT GRID IS:"},
    {21, "Surface Head (fistar)", "GRID OF GIVEN HEAD FOR RESISTIVITY ELEMENTS; SIZE ",
     "WARNING:GRID TO BE SUBTRACTED CONTAINS GIVEN HEAD FOR ", "RESISTIVITY ELEMENTS; CURRENT GRID IS:"},
    {22, "Leakage Error", "GRID OF ERROR IN LEAKAGE; SIZE ", "WARNING:GRID TO BE SUBTRACTED CONTAINS ERROR IN ",
     "LEAKAGE; CURRENT GRID IS:"},
    {23, "Measured Head", "GRID OF MEASURED HEADS; SIZE ", "WARNING:GRID TO BE SUBTRACTED CONTAINS MEASURED HEAD ",
     "; CURRENT GRID IS:"},
    {24, "Error in Head", "GRID OF DIFF. BETWEEN MEASURED AND EXPECTED HEADS; SIZE ",
     "WARNING:GRID TO BE SUBTRACTED CONTAINS COMP. HEAD MINUS ", "MEAUSRED HEAD; CURRENT GRID IS:"},
    {31, "Density", "GRID OF DENSITY; SIZE ", "WARNING:GRID TO BE SUBTRACTED CONTAINS DENSITY; ", "CURRENT GRID IS:"},
    {32, "Fresh Water Head", "GRID OF FRESH WATER HEAD; SIZE ",
     "WARNING:GRID TO BE SUBTRACTED CONTAINS FRESH WATER HEADS; ", "CURRENT GRID IS:"},
    {40, "qx", nullptr, nullptr, nullptr},
    {41, "qy", nullptr, nullptr, nullptr},
    {42, "qz", nullptr, nullptr, nullptr},
    {43, "M-Resistance", nullptr, nullptr, nullptr},
    {44, "M-Head", nullptr, nullptr, nullptr},
};
// Codes with a file line and a DIFGRID warning: 1..14.
inline constexpr std::int32_t kFileKinds = 14;

// The 65 GridSpec words as they travel with grid files; the flags of a staged copy.
struct GridSpecWordsData {
  std::int32_t word[kGridSpecWords];
  bool Flag(std::int32_t code) const { return (word[kKinds[code - 1].flagWord - 1] & 1) != 0; }
};
GridSpecWordsData PackGridSpec(const GridSpecData& g);
void UnpackGridSpec(const GridSpecWordsData& w, GridSpecData& g);

// The first of codes 1..14 whose flag is set; 0 when none.
std::int32_t FirstFileKind(const GridSpecWordsData& w);
// "GRID OF ...; SIZE " and NX - 1 on the message channel for the first flag set (nothing when none).
void ShowGridKindLine(const GridSpecWordsData& w, std::int32_t nx);

}  // namespace engine::gridkinds
