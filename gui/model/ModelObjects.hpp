// The base classes of the front end's model objects (aquifers, polygons, wells, strings, data
// points, area elements ...), the table of every concrete class's constants, and the helpers that
// carry an object's change to the layer value cache. The objects are owned by the model lists
// (ArrayContainer.hpp); the concrete classes live with their kinds.
//
// Virtual operations keep one order through the whole tree (destructor first, IsTop last).
//
// Index:
//   [SECTION] Per-class constants
//   [SECTION] AEMObject_c
//   [SECTION] Element_c, Point_c, PolyElement_c
//   [SECTION] Geometry side
//   [SECTION] Helpers
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "gui/core/Misc.hpp"

namespace aem {

class AEMStorage_c;
class PanelDrawer;
class PolygonBase_c;

// [SECTION] Per-class constants
// One row per concrete model class. The lists and the file writer dispatch on the exact type name.
struct ObjectClassInfo {
  const char* className;
  const char* typeName;
  std::int32_t typeId;
  const char* groupName;
  std::int32_t category;  // the Values_c change category
  const char* keyword;    // the element's keyword line in the model file; nullptr: none
  std::int32_t subKind;   // kind code handed to the engine with a zone
};

// Every concrete class, in type-id order. The given varel appears twice: it takes the second row
// when its polygon carries a constant given value for its layer and side.
std::span<const ObjectClassInfo> ObjectClassTable();
// The row of a type name (exact comparison); nullptr for an unknown name.
const ObjectClassInfo* FindObjectClass(std::string_view typeName);

// Type names the lists route on.
namespace type_name {
inline constexpr const char* kPolygon = "polygon";
inline constexpr const char* kHeadWell = "Head Well";
inline constexpr const char* kGivenWell = "Given Well";
inline constexpr const char* kTheisWell = "Theiss Well";
inline constexpr const char* kMultiWell = "Multi Aquifer Well";
inline constexpr const char* kResistanceVA = "Resistance VA";
inline constexpr const char* kLeakyVA = "Leaky VA";
inline constexpr const char* kGivenVA = "Given VA";
inline constexpr const char* kGivenConstVA = "Given Const VA";
inline constexpr const char* kMResistanceVA = "M-Resistance VA";
inline constexpr const char* kPhreaticVA = "Phreatic VA";
inline constexpr const char* kResistanceAT = "Resistance AT";
inline constexpr const char* kLeakyAT = "Leaky AT";
inline constexpr const char* kHeadAT = "Head AT";
inline constexpr const char* kMResistanceAT = "Multi-Resistance AT";
inline constexpr const char* kMHeadAT = "Multi-Head AT";
inline constexpr const char* kString = "string";
inline constexpr const char* kCurel = "curel";
inline constexpr const char* kDoublet = "doublet";
inline constexpr const char* kReferencePoint = "Reference Point";
inline constexpr const char* kGlobalAquifer = "Global AQ";
inline constexpr const char* kAquiferInhomogeneity = "AQ Inhomogeneity";
inline constexpr const char* kDensity = "Density";
inline constexpr const char* kWarel = "Well Area-Element";
}  // namespace type_name

// Pen colour numbers of model objects.
inline constexpr std::int32_t kSelectedPen = 5;
inline constexpr std::int32_t kHighlightedPen = 12;

// [SECTION] AEMObject_c
class AEMObject_c {
 public:
  AEMObject_c() = default;
  AEMObject_c(const AEMObject_c&) = default;
  AEMObject_c& operator=(const AEMObject_c&) = default;

  virtual ~AEMObject_c();
  // Appends the object's lines of the model file.
  virtual void Write(std::FILE* file) = 0;
  virtual void DrawShape() = 0;
  virtual void RedrawShape() = 0;
  virtual void Redraw() = 0;
  // Chooses the pen by the object's state, then DrawShape.
  virtual void Draw() = 0;
  virtual const char* GetTypeName() const = 0;
  virtual std::int32_t GetTypeId() const = 0;
  virtual const char* GetGroupName() const = 0;
  virtual std::int32_t GetSubKind() const { return 0; }
  virtual std::int32_t GetChangeCategory() const = 0;
  virtual bool IsSelected() const = 0;
  virtual void ToggleSelected() = 0;
  virtual bool IsOnLayer(std::int32_t layer, std::int32_t top) const = 0;
  // Into / out of the model lists' highlight list.
  virtual void Highlight();
  virtual void Unhighlight();
  // The object's property panel, drawn by the panels given; the bases draw nothing.
  virtual void PopupModal(PanelDrawer& /*panels*/) {}

  void SetChanged(bool changed) { m_changed = changed; }
  // Stores the value; a different value marks the object changed.
  template <class T>
  void SetField(T& field, T value) {
    if (field == value) return;
    field = value;
    m_changed = true;
  }
  bool IsChanged() const { return m_changed; }

  // The property panel: on the dialog stack, its popup opening on the next draw.
  void OpenPanel() {
    m_dialogOpen = true;
    m_openDialog = true;
  }
  bool IsPanelOpen() const { return m_dialogOpen; }
  void ClosePanel() { m_dialogOpen = false; }
  // True once after OpenPanel: the popup is to be opened now.
  bool TakePanelRequest() {
    const bool open = m_openDialog;
    m_openDialog = false;
    return open;
  }

 protected:
  bool m_changed = true;  // not yet pushed into the engine

 private:
  bool m_dialogOpen = false;   // the panel is on the dialog manager's stack
  bool m_openDialog = false;   // the panel's popup opens on its next draw
};

// [SECTION] Element_c, Point_c, PolyElement_c
inline constexpr std::size_t kLabelBytes = kLabelCharacters + 3;  // "[" + the characters + "]" + terminator
inline constexpr std::int32_t kEngineLabelLength = 16;

class Element_c : public AEMObject_c {
 public:
  // On the active layer.
  Element_c();

  bool IsSelected() const override { return m_selected; }
  void ToggleSelected() override { m_selected = !m_selected; }

  virtual void Put() = 0;
  virtual bool IsNear(std::complex<double> point, double distance) const = 0;
  virtual std::int32_t GetLayer() const { return m_layer; }
  // The layer the element stands on; the leaky kinds report their boundary as GetLayer.
  std::int32_t OwnLayer() const { return m_layer; }
  // Stores a different layer and marks the object changed.
  virtual void SetLayer(std::int32_t layer);
  // side 1 top, 0 bottom: "top"/"bottom", "lkup on"/"lkup off" for the leaky kinds.
  virtual std::string GetSideKeyword(std::int32_t side) const;

  // Labels: at most 14 characters between square brackets.
  void SetLabel(std::string_view text);
  // "#n"; n of 100000000 and more is written 99999999.
  void SetLabelNumber(std::int32_t n);
  // From the engine's form: one character per 32-bit word, brackets included.
  void SetLabelFromEngine(const std::int32_t* characters, std::int32_t count);
  // The label without its brackets.
  std::string GetLabel() const;
  const char* LabelText() const { return m_label; }
  const std::int32_t* EngineLabel() const { return m_engineLabel; }

 protected:
  bool m_selected = false;
  std::int32_t m_layer = 1;
  char m_label[kLabelBytes] = {};
  std::int32_t m_engineLabel[kEngineLabelLength] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                                    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
};

class Point_c : public Element_c {
 public:
  bool IsNear(std::complex<double> point, double distance) const override;
  // Exactly the current position changes nothing; any other sets the moved and changed flags.
  virtual void Move(std::complex<double> position);
  virtual std::string GetKeyword() const = 0;

  std::complex<double> GetPosition() const { return m_position; }
  bool IsMoved() const { return m_moved; }
  void ClearMoved() { m_moved = false; }
  // Sets the position without marking the point moved or changed.
  void PlaceAt(std::complex<double> position) { m_position = position; }

 protected:
  // A position read back from the engine: the point keeps its own (as typed or clicked, in double)
  // when the engine holds that one as `held` (exactly, while the engine keeps where it was typed;
  // else in single), so the single precision of the engine's tables never moves it; any other
  // takes `held`.
  void TakeEnginePosition(std::complex<double> held);

  std::complex<double> m_position{0.0, 0.0};
  bool m_moved = false;
};

class PolyElement_c : public Point_c {
 public:
  void Highlight() override;
  void Unhighlight() override;
  virtual AEMStorage_c* NewStorage() { return nullptr; }
  virtual void PutPolygon(PolygonBase_c* polygon) = 0;
  virtual std::int32_t PutZone(std::int32_t layer, std::int32_t side, std::int32_t kind) = 0;
  virtual bool IsTop() const = 0;

  PolygonBase_c* GetPolygon() const { return m_polygon; }
  void SetPolygon(PolygonBase_c* polygon) { m_polygon = polygon; }
  std::int32_t GetZone() const { return m_zone; }
  void SetZone(std::int32_t zone) { m_zone = zone; }
  bool IsExtra() const { return m_extra; }
  // A different value marks the element changed.
  void SetExtra(bool extra);

 protected:
  bool m_extra = false;
  PolygonBase_c* m_polygon = nullptr;  // not owned
  std::int32_t m_zone = 0;
};

// [SECTION] Geometry side
// Polygons, curvilinear elements and strings stand on it; their own operations come with them.
// The key is the name under which the engine knows the geometry: at most 32 upper-case characters,
// also held in the engine's form (one character per 32-bit word, m_keyLength of them count).
// Geometry.cpp.
inline constexpr std::int32_t kGeometryKeyLength = 32;

class Geometry_c : public AEMObject_c {
 public:
  Geometry_c();
  std::int32_t GetSubKind() const override { return 0; }
  bool IsSelected() const override { return m_selected; }
  void ToggleSelected() override { m_selected = !m_selected; }
  void PopupModal(PanelDrawer& /*panels*/) override {}
  // The node markers of the geometry.
  virtual void DrawNodes() = 0;

  // Upper-cased, at most 32 characters; the same key changes nothing. Any key but "AREL" marks
  // the geometry changed.
  void SetKey(std::string_view text);
  void SetKeyFromEngine(const std::int32_t* characters, std::int32_t count);
  const char* Key() const { return m_key; }
  // The key in the engine's form; KeyLength() of the words count.
  const std::int32_t* EngineKey() const { return m_engineKey; }
  std::int32_t KeyLength() const { return m_keyLength; }
  void SetSelected(bool selected) { m_selected = selected; }

 protected:
  char m_key[kGeometryKeyLength + 1] = {};
  std::int32_t m_engineKey[kGeometryKeyLength];
  std::int32_t m_keyLength = kGeometryKeyLength;
  bool m_selected = false;
};

// [SECTION] Helpers
// m_changed set, then the object's category marked in the layer value cache.
void MarkObjectChanged(AEMObject_c* object);
// The category marked only when m_changed is already set.
void PropagateObjectChange(AEMObject_c* object);
bool IsObjectHighlighted(const AEMObject_c* object);
// 1 when the distance between a and b is at most distance.
bool IsWithinDistance(std::complex<double> a, std::complex<double> b, double distance);
// What a concrete class's destructor does before its memory goes: marks the change, leaves the
// highlight list (and, through the polygon kind, its polygon's element lists).
void ReleaseModelObject(AEMObject_c* object);

}  // namespace aem
