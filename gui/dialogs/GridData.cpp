/*
 * Holds the table of grid types and the tabs that group them, with the lookups and texts built on
 * them. GridTypeData is the common way into the table by type. A row's identity says whether
 * layer, boundary or both tell two grids of that type apart, and Matches and TypeInformation both
 * branch on it.
 */
#include "gui/dialogs/GridData.hpp"

#include "gui/core/Assert.hpp"
#include "gui/core/NurvaValues.hpp"

namespace aem {

namespace {
using G = GridType;
using I = GridIdentity;
}  // namespace

// Rows must stand in the order of the GridType values, because GridTypeData uses the value as the
// index. The codes need not follow that order: near the end they run 15, 16, 17, 13, 14.
const GridTypeInfo kGridTypes[kGridTypeCount] = {
    {G::Head, "Hydraulic Head (fi)", "General", 1, I::Layer},
    {G::Potential, "Potential (Phi)", "General", 2, I::Layer},
    {G::StreamFunction, "Stream Function (Psi)", "General", 3, I::Layer},
    {G::PhreaticSurface, "Phreatic Surface", "General", 4, I::Layer},
    {G::BaseElevation, "Base Elevation", "General", 5, I::Layer},
    {G::Leakage, "Leakage", "Leakage", 6, I::Boundary},
    {G::SurfaceResistance, "Resistance for Surface Leakage (R-Resistance)", "Leakage", 7, I::LayerAndBoundary},
    {G::LayerResistance, "Resistance between Layers (L-Resistance)", "Leakage", 8, I::Boundary},
    {G::SurfaceHead, "Specified Head for Surface Leakage (fistar)", "Leakage", 9, I::LayerAndBoundary},
    {G::LeakageError, "Error in Leakage", "Leakage", 10, I::Boundary},
    {G::MeasuredHead, "Measured Hydraulic Head", "Meas. Head", 11, I::Layer},
    {G::HeadError, "Error In Hydraulic Head", "Meas. Head", 12, I::Layer},
    {G::DischargeX, "Specific discharge in x-direction (qx)", "VD", 15, I::Layer},
    {G::DischargeY, "Specific discharge in y-direction (qy)", "VD", 16, I::Layer},
    {G::DischargeZ, "Specific discharge in z-direction (qz)", "VD", 17, I::Layer},
    {G::WaterDensity, "Water Density", "VD", 13, I::Layer},
    {G::FreshwaterHead, "Freshwater Head", "VD", 14, I::Layer},
    {G::MultiResistance, "Multi-Resistance", "M-Res", 18, I::LayerAndBoundary},
    {G::MultiHead, "Multi-Head", "M-Res", 19, I::LayerAndBoundary},
};

// The two types after the name are the tab's first and last rows in kGridTypes. The list has an
// order of its own, with LeakageError second under Leakage, and the closing number must equal the
// length of the list.
const GridTab kGridTabs[kGridTabCount] = {
    {"General", G::Head, G::BaseElevation, {G::Head, G::Potential, G::StreamFunction, G::PhreaticSurface, G::BaseElevation}, 5},
    {"Leakage", G::Leakage, G::LeakageError,
     {G::Leakage, G::LeakageError, G::LayerResistance, G::SurfaceHead, G::SurfaceResistance}, 5},
    {"Meas. Head", G::MeasuredHead, G::HeadError, {G::MeasuredHead, G::HeadError}, 2},
    {"M-Res", G::MultiResistance, G::MultiHead, {G::MultiResistance, G::MultiHead}, 2},
    {"VD", G::DischargeX, G::FreshwaterHead,
     {G::WaterDensity, G::FreshwaterHead, G::DischargeX, G::DischargeY, G::DischargeZ}, 5},
};

const GridTypeInfo& GridTypeData(GridType type) {
  const auto i = static_cast<std::int32_t>(type);
  AEM_ASSERT(i >= 0 && i < kGridTypeCount);
  return kGridTypes[i];
}

std::int32_t GetICode(GridType type) { return GridTypeData(type).code; }

std::optional<GridType> GridTypeFromCode(std::int32_t code) {
  // A search, since a code is not an index: DischargeX has code 15 but sits at index 12. A code
  // without a row, such as 0, gives nothing.
  for (const GridTypeInfo& t : kGridTypes) {
    if (t.code == code) return t.type;
  }
  return std::nullopt;
}

bool IsGridTypeForAquifer(GridType type) {
  // None is ruled out first so that it never reaches the table lookup.
  return type != GridType::None && GridTypeData(type).identity == GridIdentity::Layer;
}

bool GridData::Matches(std::int32_t layer, std::int32_t boundary) const {
  // A grid without a type fits any layer and boundary. Otherwise only the numbers in its identity
  // count: a Leakage grid of boundary 2 matches boundary 2 whatever the layer.
  if (m_type == GridType::None) return true;
  switch (GridTypeData(m_type).identity) {
    case GridIdentity::Layer: return m_layer == layer;
    case GridIdentity::Boundary: return m_boundary == boundary;
    case GridIdentity::LayerAndBoundary: return m_layer == layer && m_boundary == boundary;
  }
  return false;
}

std::string GridFileIdentifier(const GridData& data) {
  // The three numbers are written for every type, even one its identity ignores. Leakage with
  // layer 1 and boundary 2 gives C6L1B2.grd.
  return "C" + std::to_string(GetICode(data.m_type)) + "L" + std::to_string(data.m_layer) + "B" +
         std::to_string(data.m_boundary) + ".grd";
}

std::string GetFileName(const GridData& data, const std::string& prefix) {
  // The identifier is read from the data, not built here, so it must be filled in beforehand.
  // Prefix run gives run_C6L1B2.grd, and an empty prefix adds no underscore.
  AEM_ASSERT(!data.m_fileIdentifier.empty());
  return prefix.empty() ? data.m_fileIdentifier : prefix + "_" + data.m_fileIdentifier;
}

std::string TypeInformation(const GridData& data) {
  switch (GridTypeData(data.m_type).identity) {
    case GridIdentity::Boundary: {
      // Beds are numbered one below their boundary: boundary 2 is separating bed 1, and boundary 1
      // or less has no bed and gets the invalid text.
      const std::int32_t bed = data.m_boundary - 1;
      if (bed <= 0) return "(invalid leakage boundary)";
      return "(separating bed " + std::to_string(bed) + ")";
    }
    case GridIdentity::LayerAndBoundary:
      return "(layer " + std::to_string(data.m_layer) + ", " + ATop(data.m_layer, data.m_boundary) + ")";
    case GridIdentity::Layer: return "(layer " + std::to_string(data.m_layer) + ")";
  }
  return {};
}

}  // namespace aem
