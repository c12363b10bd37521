// Variable-strength area elements ("varels"): areal sinks spread over a polygon on the top or bottom
// of a layer (leaky ones on a separating bed), one control point each. A varel on an "AREL" polygon
// is an area element: it goes to the engine's area-element store with the polygon's four corners.
// Then the varel part of the model lists: creation within the limits, the aquitard-data checks, the
// push into and rebuild from the engine, the "varel" and "arel" blocks of the model file. The panels
// are drawn by VarelPanel.cpp, the tools "+VA" and "VA" are VarelTools.cpp.
//
// Index:
//   [SECTION] Texts
//   [SECTION] ML_c and its kinds
//   [SECTION] Aquitard-data checks
//   [SECTION] Property panels
//   [SECTION] Varel operations of the lists
//   [SECTION] Area elements
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "gui/model/ArrayContainer.hpp"
#include "gui/model/ModelObjects.hpp"

namespace aem {

class Polygon_c;

// [SECTION] Texts
namespace varel_msg {
inline constexpr const char* kInformationTitle = "Information";
inline constexpr const char* kMaxArels = "The maximum number of ARELs is %d";
inline constexpr const char* kMaxVarels = "The maximum number of varels is %d.";
inline constexpr const char* kMaxNodes = "The maximum number of nodes for polygons associated with varels is %d.";
inline constexpr const char* kMaxZones = "The maximum number of polygons that can be associated with varels is %d.";
inline constexpr const char* kMaxZoneSides = "The maximum total number of varel polygon sides is %d.";
inline constexpr const char* kMaxSides = "The maximum number of varel sides is %d.";
inline constexpr const char* kMaxGiven = "The maximum number of given varels is %d.";
inline constexpr const char* kMaxGivenPolygons = "The maximum number given varel polygons is %d.";
inline constexpr const char* kExceeded = "The maximum number of varels has been exceeded.";
inline constexpr const char* kCouldNotAllocate = "Could not Allocate varel.";
inline constexpr const char* kDefaultsWrong =
    "The aquitard defaults for %d VAREL(s) are wrong.\n\nIncorrect varels are shown in red on their respective "
    "aquifer boundaries. Use the layer and edit tools to review.";
inline constexpr const char* kNoResistivity =
    "No Aquitard (AT) Resistivity data points for surface leakage (R-Resistivity) have been added to this "
    "polygon.\n\nThe 'Use Aquitard Data' option has been disabled.";
inline constexpr const char* kNoHead =
    "No Aquitard (AT) Head data points for surface leakage have been added to this polygon.\n\nThe 'Use Aquitard "
    "Data' option has been disabled.";
inline constexpr const char* kNoSurfaceData =
    "No Aquitard (AT) data points for surface leakage have been added to this polygon.\n\nThe 'Use Aquitard Data' "
    "option has been disabled.";
inline constexpr const char* kNoLeakyData =
    "No Aquitard (AT) Resistivity data points for layer leakage (L-Resistivity) have been added to this "
    "polygon.\n\nThe 'Use Aquitard Data' option has been disabled.";
// Panels.
inline constexpr const char* kGivenTitle = "Given-Strength VAREL";
inline constexpr const char* kGivenArelTitle = "Given-Strength AREL";
inline constexpr const char* kResistanceTitle = "Resistance VAREL";
inline constexpr const char* kResistanceArelTitle = "Resistance AREL";
inline constexpr const char* kLeakyTitle = "Leakage VAREL";
inline constexpr const char* kLeakyArelTitle = "Leakage AREL";
inline constexpr const char* kResistanceEnable =
    "Enable this option by adding both head and\nresistance aquitard data points to this\nelement's polygon, on "
    "this aquifer boundary.";
inline constexpr const char* kLeakyEnable =
    "Enable this option by adding resistance for\nleakage aquitard data points to this element's\npolygon, on this "
    "aquifer boundary.";
inline constexpr const char* kResistanceIncomplete =
    "This element's polygon does not have complete\n(both head and resistance) aquitard data on\nthis aquifer "
    "boundary.\n\nPlease either add aquitard data or unselect\nthe checkbox and set values for the head and\n"
    "resistance.";
inline constexpr const char* kLeakyIncomplete =
    "This element's polygon does not have aquitard\ndata on this aquifer boundary.\n\nPlease either add aquitard "
    "data or unselect\nthe checkbox and set the resistance value.";
// Tools.
inline constexpr const char* kLeakyBoundary = "Leaky elements cannot be added to the current aquifer boundary.";
inline constexpr const char* kArelNoAquitard =
    "AREL polygons may not use Aquitard (AT) values.\n\nThe 'Use Aquitard Data' option has been disabled for this "
    "element.";
inline constexpr const char* kArelNoMove = "The control points of ARELs cannot be moved.";
inline constexpr const char* kOptionsTitle = "Select VAREL Type";
// Named in the save's refusal.
inline constexpr const char* kStorageUnheld = "storage variable-strength area elements";
inline constexpr const char* kStorageFamily = "Storage VA";
inline constexpr const char* kConstantUnheld =
    "given-constant variable-strength area elements beside given ones on one polygon";
}  // namespace varel_msg

// [SECTION] ML_c and its kinds
class ML_c : public PolyElement_c {
 public:
  void DrawShape() override;
  void RedrawShape() override { DrawShape(); }
  void Redraw() override { Draw(); }
  void Draw() override;
  const char* GetGroupName() const override { return "ML"; }
  std::int32_t GetChangeCategory() const override { return 4; }
  bool IsOnLayer(std::int32_t layer, std::int32_t top) const override;
  std::string GetKeyword() const override;
  // On the polygon's element lists; a varel that stood on another polygon leaves it first.
  void PutPolygon(PolygonBase_c* polygon) override;
  // A new zone of the engine for this varel's kind: the polygon's number among the non-AREL ones
  // counted from 0.
  std::int32_t PutZone(std::int32_t layer, std::int32_t polygonIndex, std::int32_t top) override;
  // A different value marks the varel changed.
  void SetBoundary(std::int32_t value);
  std::int32_t GetBoundaryValue() const { return m_boundary; }
  // The boundary number of the aquitard interpolations: the layer on the top side, the layer + 1
  // on the bottom side.
  std::int32_t GetBoundary() const { return IsTop() ? m_layer : m_layer + 1; }
  bool IsOnArel() const;

 protected:
  std::int32_t m_boundary = 1;

  // What each kind's destructor does first (while the object is still of its kind): the open
  // panel closes, the varel leaves its polygon and the highlight list, the change is marked.
  void Release();
  // The label as the engine returned it, and the change flag cleared.
  void AfterFetch(std::int32_t polygon, const std::int32_t* label, std::int32_t length);
  // The area element's four corners first (model file).
  void WriteCorners(std::FILE* file) const;
  // The area element into the engine's store: the slots the kind uses.
  struct ArelSlots {
    double porosity = 0.0, thickness = 0.0, resistance = 0.0, resistance2 = 0.0, separatingHead = 0.0, head = 0.0,
           head2 = 0.0, strength = 0.0;
  };
  void PutArel(std::int32_t kind, std::int32_t side, std::int32_t bed, const ArelSlots& slots);
  // The engine's area element i of the kind: values into slots, corners into a new "AREL" polygon.
  void FetchArelFrom(std::int32_t kind, std::int32_t i, ArelSlots& slots, std::int32_t& bed);
};

class MLRes_c : public ML_c {
 public:
  ~MLRes_c() override;
  void Write(std::FILE* file) override;
  const char* GetTypeName() const override { return type_name::kResistanceVA; }
  std::int32_t GetTypeId() const override { return 13; }
  std::int32_t GetSubKind() const override { return 2; }
  bool IsTop() const override { return m_boundary != 0; }
  void PopupModal(PanelDrawer& panels) override;
  void Put() override;
  void FetchFromEngine(std::int32_t i);
  void FetchArel(std::int32_t i);
  void SetUseAquitardData(std::int32_t flag);
  void SetResistance(double value);
  void SetHead(double value);
  void SetThickness(double value);
  std::int32_t CheckAquitardDefaults(std::int32_t report) const;
  std::int32_t GetUseAquitardData() const { return m_useAquitardData; }
  double GetResistance() const { return m_resistance; }
  double GetHead() const { return m_head; }
  double GetThickness() const { return m_thickness; }

 private:
  double m_resistance = 0.0;
  double m_head = 0.0;
  double m_thickness = 10.0;
  // Every creator sets it.
  std::int32_t m_useAquitardData = 0;
};

class MLLeaky_c : public ML_c {
 public:
  // On bed 1 (m_layer 1).
  MLLeaky_c();
  ~MLLeaky_c() override;
  void Write(std::FILE* file) override;
  const char* GetTypeName() const override { return type_name::kLeakyVA; }
  std::int32_t GetTypeId() const override { return 14; }
  std::int32_t GetSubKind() const override { return 4; }
  std::int32_t GetLayer() const override { return m_boundary; }
  // Sets the bed.
  void SetLayer(std::int32_t layer) override { SetBoundary(layer); }
  bool IsTop() const override { return false; }
  // On the bed above (top) or below the layer.
  bool IsOnLayer(std::int32_t layer, std::int32_t top) const override;
  void PopupModal(PanelDrawer& panels) override;
  void Put() override;
  void FetchFromEngine(std::int32_t i);
  void FetchArel(std::int32_t i);
  void SetUseAquitardData(std::int32_t flag);
  void SetResistance(double value);
  void SetPorosity(double value);
  std::int32_t CheckAquitardDefaults(std::int32_t report) const;
  std::int32_t GetUseAquitardData() const { return m_useAquitardData; }
  double GetResistance() const { return m_resistance; }
  double GetPorosity() const { return m_porosity; }

 private:
  double m_resistance = 0.0;
  double m_porosity = 0.0;
  std::int32_t m_useAquitardData = 0;
};

class MLGiven_c : public ML_c {
 public:
  ~MLGiven_c() override;
  void Write(std::FILE* file) override;
  // "Given Const VA" while the varel is the one given varel of its layer and side on an ordinary
  // polygon; asked anew at every call.
  const char* GetTypeName() const override;
  std::int32_t GetTypeId() const override { return IsConstant() ? 16 : 15; }
  std::int32_t GetSubKind() const override { return IsConstant() ? -1 : 1; }
  bool IsTop() const override { return m_boundary != 0; }
  void PopupModal(PanelDrawer& panels) override;
  void Put() override;
  void FetchFromEngine(std::int32_t i);
  void FetchArel(std::int32_t i);
  void SetStrength(double value);
  bool IsConstant() const;
  double GetStrength() const { return m_strength; }

 private:
  double m_strength = 0.0;
};

class MLMRes_c : public ML_c {
 public:
  ~MLMRes_c() override;
  void Write(std::FILE* file) override;
  const char* GetTypeName() const override { return type_name::kMResistanceVA; }
  std::int32_t GetTypeId() const override { return 17; }
  std::int32_t GetSubKind() const override { return 3; }
  bool IsTop() const override { return m_boundary != 0; }
  void Put() override;
  void FetchFromEngine(std::int32_t i);
  void FetchArel(std::int32_t i);
  std::int32_t CheckAquitardDefaults(std::int32_t report) const;
  double GetThickness() const { return m_thickness; }

 private:
  double m_resistance1 = 0.0;
  double m_resistance2 = 0.0;
  double m_separatingHead = 0.0;
  double m_head1 = 0.0;
  double m_head2 = 0.0;
  double m_thickness = 0.0;
};

class MLPhreaticStorage_c : public ML_c {
 public:
  // Its polygon drops the storages that belong to it first.
  ~MLPhreaticStorage_c() override;
  void Write(std::FILE* file) override;
  const char* GetTypeName() const override { return type_name::kPhreaticVA; }
  std::int32_t GetTypeId() const override { return 18; }
  std::int32_t GetSubKind() const override { return 0; }
  bool IsTop() const override { return true; }
  bool IsOnLayer(std::int32_t layer, std::int32_t) const override { return layer == m_layer; }
  void Put() override {}
  AEMStorage_c* NewStorage() override;

 private:
  double m_storageValue = 0.0;
};

// 1 when the element stands on an AREL polygon.
bool IsOnArelPolygon(const AEMObject_c* element);

// [SECTION] Aquitard-data checks
// Whether a polygon containing the point carries the aquitard data points that a varel of the kind
// takes its values from, on that layer and side (leaky: on the bed). With report 1 a missing set is
// named in an "Information" popup.
bool CheckResistanceAquitardData(std::complex<double> point, std::int32_t layer, std::int32_t top,
                                 std::int32_t report);
bool CheckLeakyAquitardData(std::complex<double> point, std::int32_t bed, std::int32_t report);
std::int32_t CheckMResAquitardData(std::complex<double> point, std::int32_t layer, std::int32_t top);

// [SECTION] Property panels
// The edit copies of a panel: numbers in single precision as the fields hold them.
struct VarelPanelFields {
  std::complex<double> position;
  std::string label;
  bool useAquitardData = false;
  float thickness = 0.0f, head = 0.0f, resistance = 0.0f, porosity = 0.0f, strength = 0.0f;
};
// What the panel shows on opening.
VarelPanelFields VarelPanelFieldsOf(const ML_c& varel);
// Whether the polygon of the varel carries complete aquitard data on its layer and side: "Head AT"
// and "Resistance AT" for a resistance varel, "Leaky AT" for a leaky one.
bool VarelAquitardDataComplete(const ML_c& varel);
// The panel's title for the varel (by kind, and whether it stands on an AREL polygon).
const char* VarelPanelTitle(const ML_c& varel);
// OK: the edit copies into the varel (a value only when it does not print alike with the stored one),
// the change propagated. positionBefore is where the varel stood when the panel opened. False, with
// the words in error and nothing changed, for a label the model file cannot carry (LabelRefusal).
bool ApplyVarelPanel(ML_c& varel, const VarelPanelFields& fields, std::complex<double> positionBefore,
                     std::string& error);

// [SECTION] Varel operations of the lists
// Fills the varel kind's handler table.
void UseVarels(ArrayContainer_c& lists);
// The lists' label counter of new varels ("#n"); never lowered by a deletion.
std::int32_t& VarelLabelCounter(ArrayContainer_c& lists);
// Constructs default varels of the kind for the kind-list slots first to last (appended). 0 when
// the five kind lists would pass 4001 (resistance and multi-resistance: with an "Error" popup).
bool NewVarels(ArrayContainer_c& lists, FixedKind kind, std::int32_t first, std::int32_t last);
// Unlisted (UnlistFixed) and destroyed; false when not listed.
bool DeleteVarel(ArrayContainer_c& lists, ML_c* varel);
void DeleteSelectedVarels(ArrayContainer_c& lists);
// Toggles the selection of the first varel of the kind's layer list near the point.
bool SelectVarelAt(ArrayContainer_c& lists, FixedKind kind, std::complex<double> point, double distance);
void DrawVarels(ArrayContainer_c& lists);
void DrawSelectedVarels(ArrayContainer_c& lists);
bool IsGivenVarel(const ArrayContainer_c& lists, const AEMObject_c* object);
// Limits of a new varel (adding 1) or of the present ones (adding 0); polygon may be null. 0 after
// an "Error" popup naming the limit.
std::int32_t CheckVarelLimits(ArrayContainer_c& lists, const std::string& typeName, Polygon_c* polygon,
                              std::int32_t adding);
std::int32_t CheckGivenVarelLimits(ArrayContainer_c& lists, Polygon_c* polygon, std::int32_t adding);
// Varels whose aquitard data are missing are highlighted (kept out of the pushes), the others not;
// their number, with report 1 also in an "Error" popup.
std::int32_t CheckVarelDefaults(ArrayContainer_c& lists, std::int32_t report);
// The same on the program's model lists (0 without them).
std::int32_t CheckVarelDefaults(std::int32_t report);
void PutVarels(ArrayContainer_c& lists);
void GetVarels(ArrayContainer_c& lists);
void WriteVarelBlocks(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly);

// [SECTION] Area elements
void ArelsFromNURVA(ArrayContainer_c& lists);
void PutArels(ArrayContainer_c& lists);
std::int32_t CountArels(const ArrayContainer_c& lists);
// One kind list's area elements, all or the selected ones.
std::int32_t CountArelsOf(const ArrayContainer_c& lists, FixedKind kind, bool selectedOnly);
void WriteArelBlocks(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly);

}  // namespace aem
