/*
 * Moves density points between the engine's table and the container's list, draws them on the
 * canvas and writes them as "vdens" text. DensityPointsFromNURVA refills the list when the engine
 * reports a change. PutDensityPoints goes the other way when the density flag is set, then clears
 * that flag and the engine's change mark so that neither side repeats the transfer. The container
 * reaches these functions through the handler table that UseDensityPoints fills. List operations
 * work on the container passed in, while a point's own drawing finds its canvas and pen through
 * the global arrays.
 */
#include "gui/model/DensityPoints.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gui/core/CanvasSink.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Markers.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaValues.hpp"

namespace aem {

namespace {

std::vector<AEMObject_c*>& List(ArrayContainer_c& lists) { return lists.DensityPoints(); }
Density_c* At(AEMObject_c* o) { return static_cast<Density_c*>(o); }
const Density_c* At(const AEMObject_c* o) { return static_cast<const Density_c*>(o); }

// Null when there is no container or it has no canvas; SetPen and DrawShape then do nothing.
CanvasSink* ListCanvas() { return arrays != nullptr ? arrays->Services().canvas : nullptr; }

void SetPen(std::int32_t pen) {
  if (CanvasSink* canvas = ListCanvas()) canvas->SetPenColor(pen);
}

// The cached layer wins when the container has a value cache; otherwise the engine is asked.
std::int32_t ActiveLayerOf(ArrayContainer_c& lists) {
  const Values_c* values = lists.Services().values;
  return values != nullptr ? values->Layer() : ENGactivelayer();
}

}  // namespace

// [SECTION] Density_c
Density_c::~Density_c() { ReleaseModelObject(this); }

void Density_c::Write(std::FILE* file) {
  // The line gives x, y, z, density, whereas ENGvdput and ENGvdget take the density before z. Keep
  // the two orders apart when changing either.
  PutModelLine(file, "  ", {DoubleWord(m_position.real()), DoubleWord(m_position.imag()), ValueWord(m_z),
                            ValueWord(m_density)});
}

void Density_c::DrawShape() {
  if (CanvasSink* canvas = ListCanvas()) DrawPlusMarker(*canvas, m_position, 7);
}

// Selection is tested first, so a point both selected and highlighted gets the selected pen. The
// pen must be set before DrawShape, which does not choose one itself. Without a foreground pen
// service, pen 1 is used.
void Density_c::Draw() {
  if (IsSelected()) {
    SetPen(kSelectedPen);
  } else if (IsObjectHighlighted(this)) {
    SetPen(kHighlightedPen);
  } else {
    SetPen(arrays != nullptr && arrays->Services().foregroundPen ? arrays->Services().foregroundPen() : 1);
  }
  DrawShape();
}

void Density_c::Put() { ENGvdput(m_layer, m_position.real(), m_position.imag(), m_density, m_z, m_suspended); }

void Density_c::FetchFromEngine(std::int32_t i) {
  double x = 0.0, y = 0.0;
  std::int32_t index = i;  // the engine counts it down through the layers
  ENGvdget(index, m_layer, x, y, m_density, m_z, m_suspended);
  TakeEnginePosition({x, y});
}

// [SECTION] Lists
std::int32_t DensityPointCount(const ArrayContainer_c& lists) {
  return static_cast<std::int32_t>(lists.DensityPoints().size());
}

std::int32_t CountSelectedDensityPoints(const ArrayContainer_c& lists) {
  return static_cast<std::int32_t>(std::count_if(lists.DensityPoints().begin(), lists.DensityPoints().end(),
                                                 [](const AEMObject_c* o) { return o->IsSelected(); }));
}

bool HasDensityPointsOnLayer(const ArrayContainer_c& lists, std::int32_t layer) {
  return std::any_of(lists.DensityPoints().begin(), lists.DensityPoints().end(),
                     [layer](const AEMObject_c* o) { return At(o)->GetLayer() == layer; })
             ? 1
             : 0;
}

void UnselectDensityPoints(ArrayContainer_c& lists) {
  for (AEMObject_c* o : List(lists)) {
    // ToggleSelected flips the state, so without this test unselected points would become
    // selected.
    if (o->IsSelected()) o->ToggleSelected();
  }
}

bool DeleteDensityPoint(ArrayContainer_c& lists, AEMObject_c* point) {
  return DeleteListed(List(lists), point);
}

void DeleteSelectedDensityPoints(ArrayContainer_c& lists) {
  DeleteSelectedListed(List(lists));
}

void DrawDensityPoints(ArrayContainer_c& lists) {
  const std::int32_t layer = ActiveLayerOf(lists);
  for (AEMObject_c* o : List(lists)) {
    if (At(o)->GetLayer() == layer) o->Draw();
  }
}

void DrawSelectedDensityPoints(ArrayContainer_c& lists) {
  DrawSelectedListed(List(lists));
}

void PutDensityPoints(ArrayContainer_c& lists) {
  Values_c* values = lists.Services().values;
  if (values == nullptr || !values->IsChanged(kChangeDensity)) return;
  // The points only: the engine's own reset would also return the settings entered at the
  // console to their defaults, and with the reference density the stored relative densities.
  ENGvdresetpoints();
  auto& list = List(lists);
  // Highlighted points are not put back after the reset, so they stay in the list while the engine
  // goes without them. The rest go from last to first.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (!lists.IsHighlighted(*it)) At(*it)->Put();
  }
  ENGsetupdensity();
  // With the engine's mark cleared, the next DensityPointsFromNURVA returns at once instead of
  // rebuilding the list from what was just pushed.
  ENGvdsetchanged(0);
  values->ClearChanged(kChangeDensity);
}

void DensityPointsFromNURVA(ArrayContainer_c& lists) {
  if (!ENGvdchanged()) return;
  const std::int32_t n = std::max(ENGvdcount(), 0);
  UnselectDensityPoints(lists);
  auto& list = List(lists);
  // Objects are reused by position. With 2 listed and 3 in the engine, two are refilled and one is
  // created; with 5 listed, the last two are deleted below. The selection is cleared beforehand
  // because an object may now stand for another point. A count of 0 empties the list.
  for (std::int32_t i = 1; i <= n; ++i) {
    if (static_cast<std::int32_t>(list.size()) < i) list.push_back(new Density_c());
    At(list[i - 1])->FetchFromEngine(i);
  }
  while (static_cast<std::int32_t>(list.size()) > n) DeleteDensityPoint(lists, list.back());
}

void WriteDensitySettings(ArrayContainer_c& lists) {
  const Values_c* values = lists.Services().values;
  const std::int32_t layers = values != nullptr ? values->INumOfLayers() : ENGlayercount();
  for (std::int32_t layer = 1; layer <= layers; ++layer) {
    if (HasDensityPointsOnLayer(lists, layer)) {
      ENGvdwritemodel();
      return;
    }
  }
}

void WriteDensityBlock(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly) {
  // The points are collected first so that a layer with no matching point writes nothing, not even
  // the "vdens" header.
  std::vector<Density_c*> written;
  for (AEMObject_c* o : List(lists)) {
    if (At(o)->GetLayer() == layer && (!selectedOnly || o->IsSelected())) written.push_back(At(o));
  }
  if (written.empty()) return;
  std::fprintf(file, "vdens\n");
  std::fprintf(file, "  layer %d\n", layer);
  std::fprintf(file, "  input\n");
  for (Density_c* point : written) point->Write(file);
  std::fprintf(file, "  return\n");
}

void UseDensityPoints(ArrayContainer_c& lists) {
  KindHandlers& h = lists.Handlers(ModelKind::kDensityPoints);
  h.put = PutDensityPoints;
  h.get = DensityPointsFromNURVA;
  h.draw = DrawDensityPoints;
  h.drawSelected = DrawSelectedDensityPoints;
  h.deleteSelected = DeleteSelectedDensityPoints;
  h.deleteObject = [](ArrayContainer_c& l, AEMObject_c* o) { return DeleteDensityPoint(l, o); };
  h.write = WriteDensityBlock;
  // Layer 0: the engine's settings block, written with the first layer's global aquifer.
  h.writeSecond = [](ArrayContainer_c& l, std::FILE*, std::int32_t, bool) { WriteDensitySettings(l); };
}

}  // namespace aem
