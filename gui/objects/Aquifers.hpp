// Aquifers: one global aquifer per layer (base, conductivity, thickness, porosity) and the aquifer
// inhomogeneities, each on a polygon of one layer, overriding any of the four properties inside
// it. The lists push all aquifer data at once (zones and property points), rebuild both kinds from
// the engine and write their "aquifer" blocks.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>

#include "gui/objects/ArrayContainer.hpp"
#include "gui/objects/ModelObjects.hpp"

namespace aem {

namespace aquifer_msg {
inline constexpr const char* kPropertiesFull = "The maximum number of aquifer properties has been reached.";
inline constexpr const char* kPolygonsFull = "The maximum number of aquifer polygons has been reached.";
}  // namespace aquifer_msg

// Property kinds of the engine's property points.
inline constexpr std::int32_t kAquiferConductivity = 1;
inline constexpr std::int32_t kAquiferThickness = 2;
inline constexpr std::int32_t kAquiferBase = 3;
inline constexpr std::int32_t kAquiferPorosity = 4;

class Aquifer_c : public PolyElement_c {
 public:
  std::int32_t GetChangeCategory() const override { return 8; }
  std::int32_t IsOnLayer(std::int32_t layer, std::int32_t /*top*/) const override { return m_layer == layer ? 1 : 0; }
  std::int32_t IsTop() const override { return 0; }
  void RedrawShape() override { DrawShape(); }
  void Redraw() override { Draw(); }
};

class InfAquifer_c : public Aquifer_c {
 public:
  ~InfAquifer_c() override;
  // "  global" up to "  ret"; the entered flag is not written.
  void Write(std::FILE* file) override;
  void DrawShape() override {}
  void Draw() override {}
  const char* GetTypeName() const override { return type_name::kGlobalAquifer; }
  std::int32_t GetTypeId() const override { return 26; }
  const char* GetGroupName() const override { return type_name::kGlobalAquifer; }
  void Put() override;
  // A global aquifer has no position and no polygon: both fail the assertion.
  void Move(std::complex<double> position) override;
  void PutPolygon(PolygonBase_c* polygon) override;
  std::int32_t PutZone(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
  std::string GetKeyword() const override { return "aquifer"; }
  void ReadLayer(std::int32_t layer);

  double m_base = 0.0;
  double m_conductivity = 0.0;
  double m_thickness = 0.0;
  double m_porosity = 0.0;
  std::int32_t m_propertiesSet = 0;
};

class PolyAquifer_c : public Aquifer_c {
 public:
  ~PolyAquifer_c() override;
  // One line per set property.
  void Write(std::FILE* file) override;
  // A filled square of size 6.
  void DrawShape() override;
  void Draw() override;
  const char* GetTypeName() const override { return type_name::kAquiferInhomogeneity; }
  std::int32_t GetTypeId() const override { return 27; }
  const char* GetGroupName() const override { return type_name::kAquiferInhomogeneity; }
  // One property point per set property: base, conductivity, thickness, porosity.
  void Put() override;
  std::string GetSideKeyword(std::int32_t) const override { return ""; }
  std::string GetKeyword() const override { return ""; }
  void PutPolygon(PolygonBase_c* polygon) override;
  // The zone of the polygon with engine number index + 1 on the layer.
  std::int32_t PutZone(std::int32_t layer, std::int32_t index, std::int32_t top) override;
  // The engine's property point i (from 1): its kind's value and flag, the layer, the position
  // and the polygon.
  void ReadProperty(std::int32_t i);
  // All four properties not set (a reused object before its first property point of a rebuild).
  void ClearPropertyFlags();
  std::int32_t PropertyCount() const;
  void SetBase(double value);
  void SetConductivity(double value);
  void SetThickness(double value);
  void SetPorosity(double value);
  void SetBaseSet(std::int32_t set);
  void SetConductivitySet(std::int32_t set);
  void SetThicknessSet(std::int32_t set);
  void SetPorositySet(std::int32_t set);

  double m_base = 0.0;
  double m_conductivity = 0.0;
  double m_thickness = 0.0;
  double m_porosity = 0.0;
  std::int32_t m_baseSet = 0;
  std::int32_t m_conductivitySet = 0;
  std::int32_t m_thicknessSet = 0;
  std::int32_t m_porositySet = 0;
};

// [SECTION] Aquifer operations of the lists
void UseAquifers(ArrayContainer_c& lists);
InfAquifer_c* NewInfAquifer(ArrayContainer_c& lists);
PolyAquifer_c* NewPolyAquifer(ArrayContainer_c& lists);
InfAquifer_c* FindInfAquifer(ArrayContainer_c& lists, std::int32_t layer);
bool DeleteAquifer(ArrayContainer_c& lists, AEMObject_c* aquifer);
void DeleteSelectedAquifers(ArrayContainer_c& lists);
void DrawAquifers(ArrayContainer_c& lists);
void DrawSelectedAquifers(ArrayContainer_c& lists);
std::int32_t CountSelectedAquifers(const ArrayContainer_c& lists);
std::int32_t AquiferPropertiesFull(ArrayContainer_c& lists, std::int32_t report);
std::int32_t AquiferPolygonsFull(ArrayContainer_c& lists, std::int32_t report);
// True on success or when nothing was pending; false when the engine refused the layer bases.
bool PutAquifers(ArrayContainer_c& lists);
void GetGlobalAquifers(ArrayContainer_c& lists);
void GetPolyAquifers(ArrayContainer_c& lists);
void WriteGlobalAquifers(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly);
void WriteAquiferPolygons(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly);

}  // namespace aem
