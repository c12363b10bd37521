// The places of the model's point elements (wells, string data points, density points), as the
// engine holds them: what a file run into the model in the window adds at the place of an element
// already there, for the words after an Open.
#pragma once

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

namespace aem {

class ArrayContainer_c;

namespace places_msg {
inline constexpr const char* kAddedAgain = " element(s) added at the place of one already in the model:";
inline constexpr const char* kMore = "... and %d more (all listed in the Command Console).";
}  // namespace places_msg

// Elements named at most in the words (the rest are counted).
inline constexpr std::size_t kPlacesNamed = 8;

struct ElementPlace {
  std::string family;             // what it is: "Given Well", "Head-Specified String Data point of KEY", ...
  std::int32_t layer = 0;
  std::complex<double> position;  // as the window holds it
  std::complex<double> held;      // as the engine holds it (the key of the place)
  std::string label;              // with its brackets; empty without one
};

// Whether the lists hold any element: a polygon, a fixed-kind element, a string, a doublet or a
// density point (aquifer properties and reference points alone are no model).
bool HoldsElements(const ArrayContainer_c& lists);
// The places of the wells, string data points and density points of the lists.
std::vector<ElementPlace> ElementPlacesOf(const ArrayContainer_c& lists);
// The elements of `after` that stand where an element of the same family and layer stood in
// `before`, one entry for each added there (after holds more there than before did).
std::vector<ElementPlace> AddedAtTakenPlaces(const std::vector<ElementPlace>& before,
                                             const std::vector<ElementPlace>& after);
// One line per element: "Given Well [A] at (x, y), layer 1" (two decimals).
std::vector<std::string> AddedAtTakenPlacesLines(const std::vector<ElementPlace>& added);
// "N element(s) added at the place of one already in the model:" and a line per element (the
// first kPlacesNamed, the rest counted); empty for none.
std::string AddedAtTakenPlacesText(const std::vector<ElementPlace>& added);

}  // namespace aem
