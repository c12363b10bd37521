// Aquifers: one global aquifer per layer (base, conductivity, thickness, porosity) and the aquifer
// inhomogeneities, each on a polygon of one layer, overriding any of the four properties inside
// it. The lists push all aquifer data at once (zones and property points), rebuild both kinds from
// the engine and write their "aquifer" blocks.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "gui/model/ArrayContainer.hpp"
#include "gui/model/ModelObjects.hpp"

namespace aem {

namespace aquifer_msg {
inline constexpr const char* kPropertiesFull = "The maximum number of aquifer properties has been reached.";
inline constexpr const char* kPolygonsFull = "The maximum number of aquifer polygons has been reached.";
inline constexpr const char* kGlobalTitle = "Global Aquifer Properties";
inline constexpr const char* kGlobalErrorTitle = "Global Aquifer Error";
inline constexpr const char* kSettingsTitle = "Aquifer Inhomogeneity Settings";
inline constexpr const char* kInhomogeneityTitle = "Aquifer Inhomogeneity";
inline constexpr const char* kInhomogeneityErrorTitle = "Aquifer Inhomogeneity Error";
inline constexpr const char* kNoPropertySelected = "At least one aquifer property must be selected.";
inline constexpr const char* kArelPolygon = "AREL polygons may not contain Polygon-Aquifer points.";
inline constexpr const char* kOnlyOnePerPolygon = "Only one AQ element may be added per polygon per layer";
}  // namespace aquifer_msg

// Property kinds of the engine's property points.
inline constexpr std::int32_t kAquiferConductivity = 1;
inline constexpr std::int32_t kAquiferThickness = 2;
inline constexpr std::int32_t kAquiferBase = 3;
inline constexpr std::int32_t kAquiferPorosity = 4;

class Aquifer_c : public PolyElement_c {
 public:
  std::int32_t GetChangeCategory() const override { return 8; }
  bool IsOnLayer(std::int32_t layer, std::int32_t /*top*/) const override { return m_layer == layer; }
  bool IsTop() const override { return false; }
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
  void PopupModal(PanelDrawer& panels) override;

  // The layer's properties and whether they were entered.
  struct Properties {
    double base, porosity, thickness, conductivity;
    std::int32_t set;
  };
  Properties GetProperties() const { return {m_base, m_porosity, m_thickness, m_conductivity, m_propertiesSet}; }
  double GetBase() const { return m_base; }
  double GetConductivity() const { return m_conductivity; }
  double GetThickness() const { return m_thickness; }
  double GetPorosity() const { return m_porosity; }
  std::int32_t GetPropertiesSet() const { return m_propertiesSet; }
  // The values as entered (each kept when it prints alike with the stored one); the properties
  // count as entered. Any change marks the aquifer changed.
  void EnterProperties(double base, double porosity, double thickness, double conductivity);
  // What GetProperties returned, back in place; the changed flag is left.
  void RestoreProperties(const Properties& properties);
  // A different value marks the aquifer changed.
  void SetConductivity(double conductivity) { SetField(m_conductivity, conductivity); }

 private:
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
  void PopupModal(PanelDrawer& panels) override;
  // The panel's rows into the element (flags and, for set rows, values), then the change
  // propagated.
  void ApplyEditValues(const std::array<bool, 4>& set, const std::array<double, 4>& values);
  void SetBase(double value);
  void SetConductivity(double value);
  void SetThickness(double value);
  void SetPorosity(double value);
  void SetBaseSet(std::int32_t set);
  void SetConductivitySet(std::int32_t set);
  void SetThicknessSet(std::int32_t set);
  void SetPorositySet(std::int32_t set);
  double GetBase() const { return m_base; }
  double GetConductivity() const { return m_conductivity; }
  double GetThickness() const { return m_thickness; }
  double GetPorosity() const { return m_porosity; }
  std::int32_t GetBaseSet() const { return m_baseSet; }
  std::int32_t GetConductivitySet() const { return m_conductivitySet; }
  std::int32_t GetThicknessSet() const { return m_thicknessSet; }
  std::int32_t GetPorositySet() const { return m_porositySet; }

 private:
  double m_base = 0.0;
  double m_conductivity = 0.0;
  double m_thickness = 0.0;
  double m_porosity = 0.0;
  std::int32_t m_baseSet = 0;
  std::int32_t m_conductivitySet = 0;
  std::int32_t m_thicknessSet = 0;
  std::int32_t m_porositySet = 0;
};

// [SECTION] Panels
// The panels' fields as typed: numbers as text, so that what is not a number can be refused.
struct GlobalAquiferFields {
  std::string base;
  std::string porosity;
  std::string thickness;
  std::string conductivity;
};
GlobalAquiferFields GlobalAquiferFieldsOf(const InfAquifer_c& aquifer);

enum class PanelOutcome {
  kRefused,         // bad input: the reason in the error text, nothing changed
  kLayersRejected,  // the engine refused the layer bases: its lines in the error text, nothing changed
  kNoProperty,      // no property ticked
  kDone,
};
// OK of "Global Aquifer Properties": the values into the layer's global aquifer, entered, pushed.
// A base that makes the layers overlap leaves the aquifer and the engine as they were and gives the
// engine's error lines.
PanelOutcome ApplyGlobalAquiferPanel(ArrayContainer_c& lists, InfAquifer_c& aquifer,
                                     const GlobalAquiferFields& fields, std::string& error);

// Rows of "Aquifer Inhomogeneity", in panel order.
enum AquiferRow : int { kRowConductivity, kRowBase, kRowThickness, kRowPorosity };
inline constexpr const char* kAquiferRowNames[4] = {"Permeability", "Base", "Thickness", "Porosity"};

struct InhomogeneityFields {
  std::complex<double> position;
  std::array<bool, 4> set{};
  std::array<std::string, 4> value;  // ticked rows as typed
  std::array<double, 4> applied{};   // unticked rows: what applies at the position
};
InhomogeneityFields InhomogeneityFieldsOf(const PolyAquifer_c& aquifer);
// Every frame: unticked rows take what the engine applies at the position, and their text follows,
// so that a row ticked next starts from that value.
void RefreshUntickedRows(const PolyAquifer_c& aquifer, InhomogeneityFields& fields);
// A row unticked: the element stops overriding that property at once.
void UntickInhomogeneityRow(PolyAquifer_c& aquifer, InhomogeneityFields& fields, int row);
// OK of "Aquifer Inhomogeneity": position and ticked values into the element.
PanelOutcome ApplyInhomogeneityPanel(PolyAquifer_c& aquifer, const InhomogeneityFields& fields,
                                     std::string& error);

// The settings of the automatic doublets as the settings panel holds them.
struct InhomogeneitySettings {
  bool autoDoublets = true;
  std::int32_t order = 6;
  std::int32_t overspec = 4;
};
InhomogeneitySettings CurrentInhomogeneitySettings();
// OK of "Aquifer Inhomogeneity Settings": order and overspecification below 1 become 1; each
// setting that differs is stored and marks the aquifer category.
void ApplyInhomogeneitySettings(InhomogeneitySettings settings, Values_c* values);

// A number as a panel shows it: "%.3f", or six significant digits when "%.3f" would change it.
std::string AquiferPanelNumber(double value);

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
bool AquiferPropertiesFull(ArrayContainer_c& lists, std::int32_t report);
bool AquiferPolygonsFull(ArrayContainer_c& lists, std::int32_t report);
// True on success or when nothing was pending; false when the engine refused the layer bases.
bool PutAquifers(ArrayContainer_c& lists);
void GetGlobalAquifers(ArrayContainer_c& lists);
void GetPolyAquifers(ArrayContainer_c& lists);
void WriteGlobalAquifers(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly);
void WriteAquiferPolygons(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly);
// The first inhomogeneity (list order) within the distance of the point on the layer: 1, or 0 and
// nullptr.
bool FindAquiferNear(ArrayContainer_c& lists, PolyAquifer_c*& found, std::complex<double> point,
                     double distance, std::int32_t layer);
// The first inhomogeneity of the active layer within the distance toggles its selection: 1, or 0.
bool SelectAquiferAt(ArrayContainer_c& lists, std::complex<double> point, double distance);

}  // namespace aem
