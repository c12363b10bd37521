// The gridded quantities and the identity of one grid, shared by the grid and plot dialogs: each
// quantity's radio-button label, tab and engine grid-kind code, which of layer and leakage boundary
// tell its grids apart, and the name of the file that holds a grid. No display is needed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace aem {

// The gridded quantities. The engine codes do not follow this order (12 to 16 are permuted).
enum class GridType : std::int32_t {
  Head = 0,
  Potential = 1,
  StreamFunction = 2,
  PhreaticSurface = 3,
  BaseElevation = 4,
  Leakage = 5,
  SurfaceResistance = 6,
  LayerResistance = 7,
  SurfaceHead = 8,
  LeakageError = 9,
  MeasuredHead = 10,
  HeadError = 11,
  DischargeX = 12,
  DischargeY = 13,
  DischargeZ = 14,
  WaterDensity = 15,
  FreshwaterHead = 16,
  MultiResistance = 17,
  MultiHead = 18,
  None = 19,
};
inline constexpr int kGridTypeCount = 19;  // the quantities, None excluded

// What tells two grids of one quantity apart.
enum class GridIdentity { Layer, Boundary, LayerAndBoundary };

struct GridTypeInfo {
  GridType type;
  const char* label;  // the radio button
  const char* tab;
  std::int32_t code;  // the engine's grid kind
  GridIdentity identity;
};

// The quantities in enumeration order (index = the type's value).
extern const GridTypeInfo kGridTypes[kGridTypeCount];

// The tabs in the window's order, each with its buttons in order.
struct GridTab {
  const char* name;
  GridType first, last;  // the tab holds these types (inclusive), for tab requests
  GridType buttons[5];
  int buttonCount;
};
inline constexpr int kGridTabCount = 5;
extern const GridTab kGridTabs[kGridTabCount];

const GridTypeInfo& GridTypeData(GridType type);  // asserts a quantity (not None)
// The engine's code of a quantity; GridType::None fails the assertion.
std::int32_t GetICode(GridType type);
// The quantity of an engine code; nothing for a code outside the table.
std::optional<GridType> GridTypeFromCode(std::int32_t code);
// Identified by the layer alone (0 to 4 and 10 to 16).
bool IsGridTypeForAquifer(GridType type);

inline constexpr std::int32_t kDefaultGridSize = 100;

// One grid's identity and the file that holds it.
struct GridData {
  GridType m_type = GridType::Head;
  std::int32_t m_size = kDefaultGridSize;  // at least 1
  std::int32_t m_layer = 1;
  std::int32_t m_boundary = 1;  // boundary k is the top of layer k, k + 1 its bottom
  std::string m_fileIdentifier;  // empty until the grid was written

  // Whether this entry belongs to the layer and boundary, as its type's identity says; None
  // matches anything.
  bool Matches(std::int32_t layer, std::int32_t boundary) const;
  // Same type and, as Matches says, same layer and/or boundary.
  bool SameIdentity(const GridData& other) const {
    return m_type == other.m_type && Matches(other.m_layer, other.m_boundary);
  }
};

// "C" code "L" layer "B" boundary ".grd", e.g. C1L2B2.grd; no directory part.
std::string GridFileIdentifier(const GridData& data);
// The identifier, after prefix and "_" when a prefix is given; an empty identifier fails the
// assertion.
std::string GetFileName(const GridData& data, const std::string& prefix);
// The one line that names the layer or boundary of a grid: "(layer 2)", "(separating bed 1)",
// "(invalid leakage boundary)", "(layer 1, bottom)". None fails the assertion.
std::string TypeInformation(const GridData& data);

}  // namespace aem
