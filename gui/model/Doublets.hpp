// Doublets: line elements along the sides of aquifer inhomogeneity polygons. They come into the
// lists only through the rebuild from the engine (the engine's own input or its automatic
// generation); the lists push them back, check that each lies on an inhomogeneity polygon of its
// layer and write their "doublet" blocks. No panel, no tool.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "gui/model/ArrayContainer.hpp"
#include "gui/model/ModelObjects.hpp"
#include "gui/model/Segments.hpp"

namespace aem {

namespace doublet_msg {
inline constexpr const char* kOrphans =
    "%d doublet elements are not on any aquifer polygons.\n\nOrphaned doublets are shown in red.";
}  // namespace doublet_msg

class Doublet_c : public Element_c {
 public:
  // On the active layer, with the order and overspecification of the layer value cache.
  Doublet_c();
  ~Doublet_c() override;
  void Write(std::FILE* file) override;
  void DrawShape() override;
  void RedrawShape() override { DrawShape(); }
  void Redraw() override { Draw(); }
  void Draw() override;
  const char* GetTypeName() const override { return type_name::kDoublet; }
  std::int32_t GetTypeId() const override { return 24; }
  const char* GetGroupName() const override { return type_name::kDoublet; }
  std::int32_t GetChangeCategory() const override { return 7; }
  bool IsOnLayer(std::int32_t layer, std::int32_t /*top*/) const override { return m_layer == layer; }
  void PopupModal(PanelDrawer& /*panels*/) override {}
  void Put() override;
  bool IsNear(std::complex<double> point, double distance) const override;

  // (0, 0) without a segment.
  std::complex<double> GetStart() const;
  std::complex<double> GetEnd() const;
  bool SnapToEnd(std::complex<double>& point, double distance) const;
  // The engine's doublet i (from 1).
  void FetchFromEngine(std::int32_t i);
  // The doublet's segment from start to end.
  void SetEnds(std::complex<double> start, std::complex<double> end);
  std::int32_t GetOrder() const { return m_order; }
  std::int32_t GetOverspec() const { return m_overspec; }
  bool IsGenerated() const { return m_generated; }
  void SetGenerated(bool generated) { m_generated = generated; }

 private:
  std::unique_ptr<Segment_c> m_segment;
  std::int32_t m_order = 6;
  std::int32_t m_overspec = 4;
  // Set by the rebuild: the doublet lay along a side of an inhomogeneity polygon, or is the same
  // entry of the engine's table as such a doublet before. With automatic doublets it is the
  // engine's own even after its polygon moved, and never one the user typed.
  bool m_generated = false;
};

// [SECTION] Doublet operations of the lists
void UseDoublets(ArrayContainer_c& lists);
std::int32_t DoubletCount(const ArrayContainer_c& lists);
std::int32_t CountSelectedDoublets(const ArrayContainer_c& lists);
// Every occurrence leaves the list; the doublet is destroyed. False when it was not listed.
bool DeleteDoublet(ArrayContainer_c& lists, AEMObject_c* doublet);
void DeleteSelectedDoublets(ArrayContainer_c& lists);
void DrawDoublets(ArrayContainer_c& lists);
void DrawSelectedDoublets(ArrayContainer_c& lists);
// Doublets not on an inhomogeneity polygon of their layer are highlighted (and so left out of the
// push); report 1 says so in a popup. The number of such doublets; 0 with automatic doublets.
std::int32_t CheckDoubletOrphans(ArrayContainer_c& lists, std::int32_t report);
void PutDoublets(ArrayContainer_c& lists);
void DoubletsFromNURVA(ArrayContainer_c& lists);
// After the aquifers were pushed with automatic doublets: the engine made the inhomogeneities'
// doublets again (regenerated) keeping those typed, or, without zones, kept its old ones. The
// engine's table becomes the new sides and the doublets of the list that are not generated (the
// user's), and the list is rebuilt from it.
void KeepTypedDoublets(ArrayContainer_c& lists, bool regenerated);
// With automatic doublets, one along a side of an inhomogeneity polygon (of any layer, either way
// round) is the engine's own: the file's aquifer blocks make it again.
bool IsGeneratedDoublet(const ArrayContainer_c& lists, const Doublet_c& doublet);
// The doublet goes into the model file: selected when only the selection is written, and not
// one that the engine makes again itself or made for a polygon before it moved. The count of them is the writer's report.
bool IsDoubletWritten(const ArrayContainer_c& lists, const AEMObject_c* doublet, bool selectedOnly);
std::int32_t CountWrittenDoublets(const ArrayContainer_c& lists, bool selectedOnly);
// The "doublet" block of the layer: the doublets that IsDoubletWritten takes, in list order.
void WriteDoubletBlock(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly);

}  // namespace aem
