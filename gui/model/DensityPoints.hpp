// Density points: the measured fluid densities from which the engine fits each layer's density
// distribution. They come into the lists only through the rebuild from the engine; the lists push
// them back (and refit), and write the engine's density settings and the "vdens" blocks. No panel,
// no tool.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "gui/model/ArrayContainer.hpp"
#include "gui/model/ModelObjects.hpp"

namespace aem {

class Density_c : public Point_c {
 public:
  ~Density_c() override;
  void Write(std::FILE* file) override;
  // A "+" marker 7 pixels wide.
  void DrawShape() override;
  void RedrawShape() override { DrawShape(); }
  void Redraw() override { Draw(); }
  void Draw() override;
  const char* GetTypeName() const override { return type_name::kDensity; }
  std::int32_t GetTypeId() const override { return 31; }
  const char* GetGroupName() const override { return type_name::kDensity; }
  std::int32_t GetChangeCategory() const override { return 9; }
  bool IsOnLayer(std::int32_t layer, std::int32_t /*top*/) const override { return m_layer == layer; }
  void PopupModal(PanelDrawer& /*panels*/) override {}
  void Put() override;
  std::string GetKeyword() const override { return "vdens"; }
  // The engine's point i (from 1).
  void FetchFromEngine(std::int32_t i);
  double GetDensity() const { return m_density; }
  double GetZ() const { return m_z; }

 private:
  double m_density = 0.0;
  double m_z = 0.0;
  std::int32_t m_suspended = 0;  // bit 0: left out of the fit; carried from the rebuild to the push
};

// [SECTION] Density-point operations of the lists
void UseDensityPoints(ArrayContainer_c& lists);
std::int32_t DensityPointCount(const ArrayContainer_c& lists);
std::int32_t CountSelectedDensityPoints(const ArrayContainer_c& lists);
bool HasDensityPointsOnLayer(const ArrayContainer_c& lists, std::int32_t layer);
void UnselectDensityPoints(ArrayContainer_c& lists);
// Every occurrence leaves the list; the point is destroyed. False when it was not listed.
bool DeleteDensityPoint(ArrayContainer_c& lists, AEMObject_c* point);
void DeleteSelectedDensityPoints(ArrayContainer_c& lists);
void DrawDensityPoints(ArrayContainer_c& lists);
void DrawSelectedDensityPoints(ArrayContainer_c& lists);
void PutDensityPoints(ArrayContainer_c& lists);
void DensityPointsFromNURVA(ArrayContainer_c& lists);
// The engine's own "vdens" settings block, once, when some layer holds a point.
void WriteDensitySettings(ArrayContainer_c& lists);
void WriteDensityBlock(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly);

}  // namespace aem
