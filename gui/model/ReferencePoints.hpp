// Reference points: one per layer, the position and head that fix the constant of the layer's
// potential. The point mirrors the engine's set flag of its layer; the panel (ReferencePointPanel.cpp
// draws it) confirms the point and sets both. The tools "+RF" and "RF" place and drag the point of
// the active layer.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "gui/model/ArrayContainer.hpp"
#include "gui/model/ModelObjects.hpp"

namespace aem {

namespace reference_msg {
inline constexpr const char* kTitle = "Reference Point";
inline constexpr const char* kOnlyOne =
    "Only one reference point can be added per layer.\n\nView or modify the existing point with the Edit tool.";
}  // namespace reference_msg

class ReferencePoint : public Point_c {
 public:
  ~ReferencePoint() override;
  void Write(std::FILE* file) override;
  // The target marker, only while the engine counts the layer's reference point as set.
  void DrawShape() override;
  void RedrawShape() override { DrawShape(); }
  void Redraw() override { Draw(); }
  void Draw() override;
  const char* GetTypeName() const override { return type_name::kReferencePoint; }
  std::int32_t GetTypeId() const override { return 25; }
  const char* GetGroupName() const override { return type_name::kReferencePoint; }
  std::int32_t GetChangeCategory() const override { return 12; }
  bool IsOnLayer(std::int32_t layer, std::int32_t /*top*/) const override { return m_layer == layer; }
  void PopupModal(PanelDrawer& panels) override;
  void Put() override;
  std::string GetKeyword() const override { return "reference"; }
  void ReadFromNURVA(std::int32_t layer);
  double GetHead() const { return m_head; }
  // A different head marks the point changed.
  void SetHead(double head) { SetField(m_head, head); }
  std::int32_t GetInitialized() const { return m_initialized; }
  void SetInitialized(std::int32_t initialized) { m_initialized = initialized; }

 private:
  double m_head = 0.0;
  // 1 once confirmed in the panel; the engine's truth word (-1) when read from the engine.
  std::int32_t m_initialized = 0;
};

// The engine's set flag of the point's layer. When the point's own flag disagrees, the
// disagreement is logged and the point takes the engine's flag.
bool IsReferencePointInitialized(ReferencePoint& point);

// The panel's fields as typed.
struct ReferencePanelFields {
  std::complex<double> position;
  std::string head;
};
ReferencePanelFields ReferencePanelFieldsOf(const ReferencePoint& point);
// OK of the panel: the fields into the point, the point confirmed and the engine's flag of its
// layer set; false with the reason in error and nothing changed for a head that is not a number.
bool ApplyReferencePanel(ReferencePoint& point, const ReferencePanelFields& fields, std::string& error);

// [SECTION] Reference-point operations of the lists
void UseReferencePoints(ArrayContainer_c& lists);
ReferencePoint* CreateReferencePoint(ArrayContainer_c& lists);
bool DeleteReferencePoint(ArrayContainer_c& lists, ReferencePoint* point);
ReferencePoint* FindReferencePoint(ArrayContainer_c& lists, std::int32_t layer);
void DrawReferencePoints(ArrayContainer_c& lists);
void PutReferencePoints(ArrayContainer_c& lists);
void GetReferencePoints(ArrayContainer_c& lists);
void WriteReferencePoints(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly);
// The points a model file holds: those set.
std::int32_t CountWrittenReferencePoints(const ArrayContainer_c& lists);

// [SECTION] Property dialogs
// Opens an object's property panel through the current lists' panel host (the view's dialog stack;
// nothing without one).
void OpenPropertyDialog(AEMObject_c* object);
// An object that goes away takes its open panel off the dialog stack.
void ClosePropertyDialog(AEMObject_c* object);

}  // namespace aem
