/*
 * Keeps the model's aquifer lists and the engine in step, and carries panel input into them. An
 * edit goes through setters that mark the object changed, then the change is propagated, and
 * PutAquifers sends everything again while the aquifer category is marked. The way back is
 * GetGlobalAquifers and GetPolyAquifers, which rebuild the lists when the engine's changed flags
 * are on and reuse existing objects. UseAquifers enters these functions in the handler table
 * through which the lists call them. The panel functions check all typed text before they touch an
 * element.
 */
#include "gui/model/Aquifers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gui/core/Assert.hpp"
#include "gui/core/CanvasSink.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/External.hpp"
#include "gui/core/Markers.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/model/Doublets.hpp"
#include "gui/model/PanelHost.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Wells.hpp"

namespace aem {

namespace {

std::vector<AEMObject_c*>& Globals(ArrayContainer_c& lists) { return lists.GlobalAquifers(); }
std::vector<AEMObject_c*>& Inhomogeneities(ArrayContainer_c& lists) { return lists.AquiferPolygons(); }
PolyAquifer_c* Poly(AEMObject_c* o) { return static_cast<PolyAquifer_c*>(o); }

// Null when there are no lists yet or no canvas is attached; the drawing code then does nothing.
CanvasSink* ListCanvas() { return arrays != nullptr ? arrays->Services().canvas : nullptr; }

void SetPen(std::int32_t pen) {
  if (CanvasSink* canvas = ListCanvas()) canvas->SetPenColor(pen);
}

// The layer chosen in the values object comes first; the engine's active layer stands in when
// there is none.
std::int32_t ActiveLayerOf(ArrayContainer_c& lists) {
  const Values_c* values = lists.Services().values;
  return values != nullptr ? values->Layer() : ENGactivelayer();
}

// A value that IsSameValue takes as equal leaves the stored double and the changed flag as they
// are. Opening a panel and confirming it unchanged therefore does not replace a double by its
// rounded panel text.
void SetValue(PolyAquifer_c& a, double& field, double value) {
  if (IsSameValue(value, field)) return;
  field = value;
  a.SetChanged(true);
}

void SetFlag(PolyAquifer_c& a, std::int32_t& field, std::int32_t value) {
  if (value == field) return;
  field = value;
  a.SetChanged(true);
}

// The single-precision value a panel field holds, widened.
double Single(double v) {
  // The volatile store forces the value through 32 bits, so no extra precision survives: 0.1 comes
  // back as about 0.1000000015.
  volatile float f = static_cast<float>(v);
  return f;
}

// Reads one named field; false with the reason for text that is not a number, or for a value that
// must be positive and is not.
bool ReadField(const char* name, const std::string& text, bool positive, double& value, std::string& error) {
  if (!ParsePanelNumber(text, value)) {
    error = std::string(name) + ": '" + text + "' is not a number.";
    return false;
  }
  // Rounding comes before the sign test, so the test sees the value that will be stored. A typed
  // 1e-60 becomes 0 as a float and is refused where a positive value is needed.
  value = Single(value);
  if (positive && !PositiveSingle(value)) {
    error = std::string(name) + ": the value must be greater than 0.";
    return false;
  }
  return true;
}

// A porosity is a fraction of the volume: more than 0, at most 1.
bool ReadPorosity(const std::string& text, double& value, std::string& error) {
  if (!ReadField(kAquiferRowNames[kRowPorosity], text, true, value, error)) return false;
  // The value is already rounded to single precision here: 1.00000001 has become exactly 1 and
  // passes, while 1.001 is refused.
  if (value > 1.0) {
    // Appended piece by piece: GCC 12 misjudges the bounds of a joined temporary here.
    error = kAquiferRowNames[kRowPorosity];
    error += ": the value must not be greater than 1.";
    return false;
  }
  return true;
}

}  // namespace

// [SECTION] InfAquifer_c
InfAquifer_c::~InfAquifer_c() { ReleaseModelObject(this); }

void InfAquifer_c::Write(std::FILE* file) {
  std::fprintf(file, "  global\n");
  PutModelLine(file, "    ", {"base", ValueWord(m_base)});
  PutModelLine(file, "    ", {"perm", ValueWord(m_conductivity)});
  PutModelLine(file, "    ", {"thick", ValueWord(m_thickness)});
  PutModelLine(file, "    ", {"por", ValueWord(m_porosity)});
  std::fprintf(file, "  ret\n");
}

// Sends the whole layer, including whether its properties were entered, and then counts as in step
// with the engine.
void InfAquifer_c::Put() {
  ENGaqputlayer(m_layer, m_base, m_conductivity, m_thickness, m_porosity, m_propertiesSet);
  m_changed = false;
}

void InfAquifer_c::Move(std::complex<double>) { AEM_ASSERT(!"Cannot move InfAquifer_c"); }

void InfAquifer_c::PutPolygon(PolygonBase_c*) { AEM_ASSERT(!"Cannot add a polygon to InfAquifer_c"); }

void InfAquifer_c::PopupModal(PanelDrawer& panels) { panels.DrawPanel(*this); }

// Layers count from 1. All stored values are overwritten, and the changed flag is cleared because
// the object now mirrors the engine.
void InfAquifer_c::ReadLayer(std::int32_t layer) {
  m_layer = layer;
  ENGaqgetlayer(layer, m_base, m_conductivity, m_thickness, m_porosity, m_propertiesSet);
  m_changed = false;
}

// [SECTION] PolyAquifer_c
PolyAquifer_c::~PolyAquifer_c() { ReleaseModelObject(this); }

// Each property line repeats the position, since the engine holds every property as a point of its
// own. An inhomogeneity with base and porosity set gives two lines.
void PolyAquifer_c::Write(std::FILE* file) {
  const std::string x = DoubleWord(m_position.real()), y = DoubleWord(m_position.imag());
  if (m_baseSet != 0) PutModelLine(file, "    ", {"base", x, y, ValueWord(m_base)});
  if (m_conductivitySet != 0) PutModelLine(file, "    ", {"perm", x, y, ValueWord(m_conductivity)});
  if (m_thicknessSet != 0) PutModelLine(file, "    ", {"thick", x, y, ValueWord(m_thickness)});
  if (m_porositySet != 0) PutModelLine(file, "    ", {"por", x, y, ValueWord(m_porosity)});
}

void PolyAquifer_c::DrawShape() {
  if (CanvasSink* canvas = ListCanvas()) DrawFilledSquareMarker(*canvas, m_position, 6);
}

// Selection wins over highlighting when both hold. The pen is set on every path, so a colour left
// by the previous object is not carried over.
void PolyAquifer_c::Draw() {
  if (IsSelected()) {
    SetPen(kSelectedPen);
  } else if (IsObjectHighlighted(this)) {
    SetPen(kHighlightedPen);
  } else {
    SetPen(0);
  }
  DrawShape();
}

// A property that is not set is left out even though its member still holds a number; the flags
// decide, not the values.
void PolyAquifer_c::Put() {
  if (m_baseSet != 0) ENGaqaddproperty(kAquiferBase, m_layer, m_zone, m_base, m_position);
  if (m_conductivitySet != 0) ENGaqaddproperty(kAquiferConductivity, m_layer, m_zone, m_conductivity, m_position);
  if (m_thicknessSet != 0) ENGaqaddproperty(kAquiferThickness, m_layer, m_zone, m_thickness, m_position);
  if (m_porositySet != 0) ENGaqaddproperty(kAquiferPorosity, m_layer, m_zone, m_porosity, m_position);
  m_changed = false;
}

void PolyAquifer_c::PutPolygon(PolygonBase_c* polygon) {
  // Without this return, putting the same polygon again would add the element to it a second time
  // and mark it changed.
  if (polygon == m_polygon) return;
  m_polygon = polygon;
  if (auto* p = dynamic_cast<Polygon_c*>(polygon)) p->AddAreaElement(this);
  m_changed = true;
}

std::int32_t PolyAquifer_c::PutZone(std::int32_t layer, std::int32_t index, std::int32_t /*top*/) {
  // The index counts from 0 and the engine's polygons from 1, so index 0 asks for a zone on
  // polygon 1.
  return ENGaqaddzone(layer, index + 1);
}

// Adds one property to what the object already holds. Calls for a conductivity point and then a
// base point leave both flags set, which is how GetPolyAquifers merges points; a reused object
// needs ClearPropertyFlags first.
void PolyAquifer_c::ReadProperty(std::int32_t i) {
  std::int32_t kind = 0, polygon = 0;
  double value = 0.0;
  ENGaqgetproperty(kind, m_layer, polygon, i, value, m_position);
  switch (kind) {
    case kAquiferConductivity: m_conductivity = value, m_conductivitySet = 1; break;
    case kAquiferThickness: m_thickness = value, m_thicknessSet = 1; break;
    case kAquiferBase: m_base = value, m_baseSet = 1; break;
    case kAquiferPorosity: m_porosity = value, m_porositySet = 1; break;
    default: break;
  }
  if (arrays != nullptr) {
    // The engine numbers the polygons that are not AREL polygons.
    if (auto* p = dynamic_cast<PolygonBase_c*>(arrays->PolygonOfEngineNumber(polygon))) PutPolygon(p);
  }
  // Must come last: PutPolygon marks the element changed when the polygon differs, but data just
  // read from the engine needs no push.
  m_changed = false;
}

void PolyAquifer_c::PopupModal(PanelDrawer& panels) { panels.DrawPanel(*this); }

// The arrays are indexed by panel row. An unticked row loses its flag but keeps its stored number.
// The change is propagated once, after all setters have had their chance to mark the element.
void PolyAquifer_c::ApplyEditValues(const std::array<bool, 4>& set, const std::array<double, 4>& values) {
  SetConductivitySet(set[kRowConductivity] ? 1 : 0);
  if (set[kRowConductivity]) SetConductivity(values[kRowConductivity]);
  SetBaseSet(set[kRowBase] ? 1 : 0);
  if (set[kRowBase]) SetBase(values[kRowBase]);
  SetThicknessSet(set[kRowThickness] ? 1 : 0);
  if (set[kRowThickness]) SetThickness(values[kRowThickness]);
  SetPorositySet(set[kRowPorosity] ? 1 : 0);
  if (set[kRowPorosity]) SetPorosity(values[kRowPorosity]);
  PropagateObjectChange(this);
}

void PolyAquifer_c::ClearPropertyFlags() { m_baseSet = m_conductivitySet = m_thicknessSet = m_porositySet = 0; }

std::int32_t PolyAquifer_c::PropertyCount() const {
  // Each comparison counts as 0 or 1, so the sum runs from 0 to 4.
  return (m_baseSet != 0) + (m_conductivitySet != 0) + (m_thicknessSet != 0) + (m_porositySet != 0);
}

void PolyAquifer_c::SetBase(double value) { SetValue(*this, m_base, value); }
void PolyAquifer_c::SetConductivity(double value) { SetValue(*this, m_conductivity, value); }
void PolyAquifer_c::SetThickness(double value) { SetValue(*this, m_thickness, value); }
void PolyAquifer_c::SetPorosity(double value) { SetValue(*this, m_porosity, value); }
void PolyAquifer_c::SetBaseSet(std::int32_t set) { SetFlag(*this, m_baseSet, set); }
void PolyAquifer_c::SetConductivitySet(std::int32_t set) { SetFlag(*this, m_conductivitySet, set); }
void PolyAquifer_c::SetThicknessSet(std::int32_t set) { SetFlag(*this, m_thicknessSet, set); }
void PolyAquifer_c::SetPorositySet(std::int32_t set) { SetFlag(*this, m_porositySet, set); }

// [SECTION] Lists
InfAquifer_c* NewInfAquifer(ArrayContainer_c& lists) {
  // The list holds a raw pointer; GetGlobalAquifers deletes the entries beyond the engine's layer
  // count.
  auto* aquifer = new InfAquifer_c();
  Globals(lists).push_back(aquifer);
  return aquifer;
}

PolyAquifer_c* NewPolyAquifer(ArrayContainer_c& lists) {
  auto* aquifer = new PolyAquifer_c();
  Inhomogeneities(lists).push_back(aquifer);
  return aquifer;
}

InfAquifer_c* FindInfAquifer(ArrayContainer_c& lists, std::int32_t layer) {
  for (AEMObject_c* o : Globals(lists)) {
    // Compares the stored layer rather than the list position, so the search does not depend on
    // the list's order.
    if (static_cast<InfAquifer_c*>(o)->GetLayer() == layer) return static_cast<InfAquifer_c*>(o);
  }
  return nullptr;
}

bool DeleteAquifer(ArrayContainer_c& lists, AEMObject_c* aquifer) {
  // Searches the inhomogeneities alone. Global aquifers come and go with the engine's layers in
  // GetGlobalAquifers.
  return DeleteListed(Inhomogeneities(lists), aquifer);
}

void DeleteSelectedAquifers(ArrayContainer_c& lists) {
  DeleteSelectedListed(Inhomogeneities(lists));
}

void DrawAquifers(ArrayContainer_c& lists) {
  const std::int32_t layer = ActiveLayerOf(lists);
  for (AEMObject_c* o : Inhomogeneities(lists)) {
    if (Poly(o)->GetLayer() == layer) o->Draw();
  }
}

void DrawSelectedAquifers(ArrayContainer_c& lists) {
  DrawSelectedListed(Inhomogeneities(lists));
}

std::int32_t CountSelectedAquifers(const ArrayContainer_c& lists) {
  return static_cast<std::int32_t>(std::count_if(lists.AquiferPolygons().begin(), lists.AquiferPolygons().end(),
                                                 [](const AEMObject_c* o) { return o->IsSelected(); }));
}

// Counts set properties, not elements: two inhomogeneities with three and one properties use 4
// places. Reaching the limit already counts as full, because the question is whether another one
// fits. The message appears only when report is 1.
bool AquiferPropertiesFull(ArrayContainer_c& lists, std::int32_t report) {
  std::int32_t properties = 0;
  for (AEMObject_c* o : Inhomogeneities(lists)) properties += Poly(o)->PropertyCount();
  if (properties < ENGaqmaxproperties()) return false;
  if (report == 1) ShowErrorMessage(aquifer_msg::kPropertiesFull);
  return true;
}

bool AquiferPolygonsFull(ArrayContainer_c& lists, std::int32_t report) {
  // Compares the number of inhomogeneities on all layers with the engine's limit for zones.
  if (static_cast<std::int32_t>(Inhomogeneities(lists).size()) < ENGaqmaxzones()) return false;
  if (report == 1) ShowErrorMessage(aquifer_msg::kPolygonsFull);
  return true;
}

bool PutAquifers(ArrayContainer_c& lists) {
  Values_c* values = lists.Services().values;
  // Nothing pending counts as success, and so does a missing values object, which has no flag to
  // test.
  if (values == nullptr || !values->IsChanged(kChangeAquifers)) return true;
  std::printf("     arrays->PutAquifers()\n");
  std::fflush(stdout);
  ENGsolinit();
  // Zones are cleared before anything is added, because the loops below send the complete set
  // again and not just the differences.
  ENGaqclearzones();
  auto& globals = Globals(lists);
  // The list is sent from its last entry to its first, so with the order GetGlobalAquifers builds
  // the highest layer number goes first.
  for (auto it = globals.rbegin(); it != globals.rend(); ++it) static_cast<InfAquifer_c*>(*it)->Put();
  // Counts only the polygons that are not AREL polygons, to match the engine's numbering. With an
  // ordinary, an AREL and another ordinary polygon, the ordinary ones get index 0 and 1 and so
  // engine numbers 1 and 2.
  std::int32_t index = 0;
  for (AEMObject_c* o : lists.Polygons()) {
    auto* polygon = static_cast<Polygon_c*>(o);
    if (IsArelPolygon(polygon)) continue;
    // Zones go before the elements' property points, since a point is sent with its zone.
    polygon->PutZones(type_name::kAquiferInhomogeneity, index);
    polygon->PutElements(type_name::kAquiferInhomogeneity);
    ++index;
  }
  // The check sets the engine's doublet flag when it makes the inhomogeneities' doublets again;
  // the user's doublets that the engine does not hold go back from the lists.
  if (ExternalSettingsOf().autoGenerateDoublets) ENGdbsetchanged(0);
  const bool accepted = ENGlayerbasecheck(0, 1);
  if (ExternalSettingsOf().autoGenerateDoublets && accepted) {
    if (const auto& keep = lists.Handlers(ModelKind::kDoublets).keepTyped) keep(lists, ENGdbchanged());
  }
  // The flags are cleared after a refusal as well. A caller that wants to send corrected data must
  // mark the category again, as ApplyGlobalAquiferPanel does.
  ENGaqsetchanged(0);
  values->ClearChanged(kChangeAquifers);
  // The doublets were dealt with above, so their flags are cleared too and do not set off another
  // exchange.
  if (ExternalSettingsOf().autoGenerateDoublets) {
    ENGdbsetchanged(0);
    values->ClearChanged(kChangeDoublets);
  }
  return accepted;
}

void GetGlobalAquifers(ArrayContainer_c& lists) {
  // A negative count is treated as no layers, which empties the list below.
  const std::int32_t n = std::max(ENGlayercount(), 0);
  auto& list = Globals(lists);
  // A layer an element menu opened (LAYE there) changes no aquifer value but adds a layer.
  if (!ENGaqchanged() && static_cast<std::int32_t>(list.size()) == n) return;
  // Entry i takes layer i + 1. Existing objects are refilled in place, so pointers to them stay
  // valid unless their layer is gone.
  for (std::int32_t i = 0; i < n; ++i) {
    if (static_cast<std::int32_t>(list.size()) <= i) NewInfAquifer(lists);
    static_cast<InfAquifer_c*>(list[i])->ReadLayer(i + 1);
  }
  while (static_cast<std::int32_t>(list.size()) > n) {
    AEMObject_c* last = list.back();
    // Taken off the list before the delete, so the list holds no dangling pointer while the
    // destructor runs.
    list.pop_back();
    delete last;
  }
}

void GetPolyAquifers(ArrayContainer_c& lists) {
  // Property points refer to polygons by engine number, so either of the two flags calls for a
  // rebuild.
  if (!ENGaqchanged() && !ENGbnchanged()) return;
  auto& list = Inhomogeneities(lists);
  // Objects are reused by list position and may stand for another inhomogeneity afterwards, so a
  // selection must not survive the rebuild.
  for (AEMObject_c* o : list) {
    if (o->IsSelected()) o->ToggleSelected();
  }
  const std::int32_t n = std::max(ENGaqnumproperties(), 0);
  std::int32_t merged = 0;
  for (std::int32_t p = 1; p <= n; ++p) {
    // The number of list entries already in use: points read so far less those merged into an
    // earlier entry. Say points 1 and 2 share polygon and layer and point 3 lies elsewhere. Point
    // 1 fills entry 0; point 2 finds it and merged becomes 1; point 3 has filled = 3 - 1 - 1 = 1
    // and goes to entry 1. The list is then cut to 3 - 1 = 2 entries.
    const std::int32_t filled = p - 1 - merged;
    const std::int32_t polygon = ENGaqpropertypolygon(p);
    const std::int32_t layer = ENGaqpropertylayer(p);
    PolyAquifer_c* match = nullptr;
    // Looks only at entries filled in this rebuild; those behind them still hold data from the
    // previous one and could match wrongly.
    for (std::int32_t k = 0; k < filled; ++k) {
      PolyAquifer_c* a = Poly(list[k]);
      if (a->GetLayer() == layer && a->GetPolygon() != nullptr && lists.EngineNumberOf(a->GetPolygon()) == polygon) {
        match = a;
        break;
      }
    }
    if (match != nullptr) {
      match->ReadProperty(p);
      ++merged;
      continue;
    }
    if (static_cast<std::int32_t>(list.size()) <= filled) NewPolyAquifer(lists);
    PolyAquifer_c* entry = Poly(list[filled]);
    // A reused object takes only the properties the engine has now.
    entry->ClearPropertyFlags();
    entry->ReadProperty(p);
  }
  while (static_cast<std::int32_t>(list.size()) > n - merged) DeleteAquifer(lists, list.back());
}

void WriteGlobalAquifers(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool /*selectedOnly*/) {
  // Before the first rebuild the list is empty: the engine's layers are read so the file keeps them.
  if (layer == 1 && Globals(lists).empty()) {
    for (std::int32_t i = 1; i <= ENGlayercount(); ++i) NewInfAquifer(lists)->ReadLayer(i);
  }
  // Collected first, so that a layer without a global aquifer writes nothing at all, not even the
  // leading lines.
  std::vector<InfAquifer_c*> written;
  for (AEMObject_c* o : Globals(lists)) {
    if (static_cast<InfAquifer_c*>(o)->GetLayer() == layer) written.push_back(static_cast<InfAquifer_c*>(o));
  }
  if (written.empty()) return;
  // These leading parts go out with layer 1 alone, so that writing layer after layer puts them in
  // the file once.
  if (layer == 1) {
    if (lists.Services().writeWindowLine) lists.Services().writeWindowLine(file);
    lists.WriteGivenBlock(file);
    if (const auto& settings = lists.Handlers(ModelKind::kDensityPoints).writeSecond) settings(lists, file, 0, false);
  }
  for (InfAquifer_c* aquifer : written) {
    std::fprintf(file, "aquifer\n");
    std::fprintf(file, "  layer %d\n", layer);
    aquifer->Write(file);
  }
}

void WriteAquiferPolygons(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly) {
  FixedList chosen(4002);
  for (AEMObject_c* o : Inhomogeneities(lists)) {
    if (!selectedOnly || o->IsSelected()) chosen.Append(o);
  }
  // The chosen elements can belong to several layers. Without one on this layer the function
  // returns before it opens an "aquifer" block.
  const bool any = std::any_of(chosen.begin(), chosen.end(),
                               [layer](AEMObject_c* o) { return Poly(o)->GetLayer() == layer; });
  if (!any) return;
  std::fprintf(file, "aquifer\n");
  // The doublet settings go with the inhomogeneities, in a selection too: the engine makes its
  // doublets along them unless the file turns that off.
  if (const ExternalSettings& s = ExternalSettingsOf(); s.autoGenerateDoublets) {
    std::fprintf(file, "  order %d\n", s.doubletOrder);
    std::fprintf(file, "  overspec %d\n", s.doubletOverspec);
  } else {
    std::fprintf(file, "  auto off\n");
  }
  lists.WritePolygonElements(file, layer, 0, chosen, selectedOnly);
  std::fprintf(file, "  return\n");
}

void UseAquifers(ArrayContainer_c& lists) {
  KindHandlers& h = lists.Handlers(ModelKind::kAquifers);
  // The handler drops the result of PutAquifers; code that must know about a refusal calls
  // PutAquifers directly.
  h.put = [](ArrayContainer_c& l) { PutAquifers(l); };
  // Both readers test the engine's aquifer flag and neither clears it here, so the second still
  // sees the change.
  h.get = [](ArrayContainer_c& l) {
    GetGlobalAquifers(l);
    GetPolyAquifers(l);
  };
  h.draw = DrawAquifers;
  h.drawSelected = DrawSelectedAquifers;
  h.deleteSelected = DeleteSelectedAquifers;
  h.deleteObject = [](ArrayContainer_c& l, AEMObject_c* o) { return DeleteAquifer(l, o); };
  h.selectElement = [](ArrayContainer_c&, AEMObject_c* o) { o->ToggleSelected(); };
  h.write = WriteGlobalAquifers;
  h.writeSecond = WriteAquiferPolygons;
}

// [SECTION] Panels
std::string AquiferPanelNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  // The text is read back to see whether three decimals were enough. 12.5 gives "12.500" and
  // stays; 0.00012 gives "0.000", which reads as 0, so the second format returns "0.00012".
  if (IsSameValue(std::strtod(text, nullptr), value)) return text;
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

void InfAquifer_c::EnterProperties(double base, double porosity, double thickness, double conductivity) {
  auto take = [this](double& field, double value) {
    if (IsSameValue(value, field)) return;
    field = value;
    m_changed = true;
  };
  take(m_base, base);
  take(m_porosity, porosity);
  take(m_thickness, thickness);
  take(m_conductivity, conductivity);
  // Confirming the panel counts as entering the values even if none differs, so this step alone
  // can mark the aquifer changed.
  if (m_propertiesSet != 1) {
    m_propertiesSet = 1;
    m_changed = true;
  }
}

void InfAquifer_c::RestoreProperties(const Properties& properties) {
  m_base = properties.base;
  m_porosity = properties.porosity;
  m_thickness = properties.thickness;
  m_conductivity = properties.conductivity;
  m_propertiesSet = properties.set;
}

GlobalAquiferFields GlobalAquiferFieldsOf(const InfAquifer_c& aquifer) {
  // Rounded to single precision first, so the text shows the value that ReadField would store.
  return {AquiferPanelNumber(Single(aquifer.GetBase())), AquiferPanelNumber(Single(aquifer.GetPorosity())),
          AquiferPanelNumber(Single(aquifer.GetThickness())), AquiferPanelNumber(Single(aquifer.GetConductivity()))};
}

PanelOutcome ApplyGlobalAquiferPanel(ArrayContainer_c& lists, InfAquifer_c& aquifer,
                                     const GlobalAquiferFields& fields, std::string& error) {
  double base = 0.0, porosity = 0.0, thickness = 0.0, conductivity = 0.0;
  // All four fields are read into locals, and the first bad one ends the chain with its message.
  // The aquifer is not touched until every field has passed.
  if (!ReadField("Base", fields.base, false, base, error) ||
      !ReadPorosity(fields.porosity, porosity, error) ||
      !ReadField("Thickness", fields.thickness, true, thickness, error) ||
      !ReadField("Hydraulic Cond.", fields.conductivity, true, conductivity, error)) {
    return PanelOutcome::kRefused;
  }
  error.clear();
  // Taken before the new values go in, because a refusal by the engine has to be undone.
  const InfAquifer_c::Properties before = aquifer.GetProperties();
  aquifer.EnterProperties(base, porosity, thickness, conductivity);
  PropagateObjectChange(&aquifer);

  NurvaConsole* console = lists.Services().console;
  // Remembers how many error lines exist, so that only new ones are reported. With 3 old lines and
  // 2 from this push, the loop below copies those at index 3 and 4.
  const std::size_t firstError = console != nullptr ? console->ErrorLines().size() : 0;
  if (console != nullptr) console->SetErrorDisplayOff(true);
  const bool accepted = PutAquifers(lists);
  if (!accepted) {
    if (console != nullptr) {
      for (std::size_t i = firstError; i < console->ErrorLines().size(); ++i) error += console->ErrorLines()[i] + "\n";
    }
    // The layers the engine accepted before stay: in the aquifer and, pushed again, in the engine.
    aquifer.RestoreProperties(before);
    // The first push cleared the flags and RestoreProperties leaves them alone. Unless the aquifer
    // is marked again, the second push would return at once and the engine would keep the refused
    // values.
    MarkObjectChanged(&aquifer);
    PutAquifers(lists);
  }
  // Switched back on after the second push, so both pushes run with the error display off and both
  // outcomes restore it.
  if (console != nullptr) console->SetErrorDisplayOff(false);
  return accepted ? PanelOutcome::kDone : PanelOutcome::kLayersRejected;
}

InhomogeneityFields InhomogeneityFieldsOf(const PolyAquifer_c& aquifer) {
  InhomogeneityFields fields;
  fields.position = aquifer.GetPosition();
  fields.set = {aquifer.GetConductivitySet() != 0, aquifer.GetBaseSet() != 0, aquifer.GetThicknessSet() != 0,
                aquifer.GetPorositySet() != 0};
  // Set flags and numbers follow the row order conductivity, base, thickness, porosity, which the
  // loop and the row constants rely on.
  fields.applied = {aquifer.GetConductivity(), aquifer.GetBase(), aquifer.GetThickness(), aquifer.GetPorosity()};
  for (int row = 0; row < 4; ++row) fields.value[row] = AquiferPanelNumber(Single(fields.applied[row]));
  return fields;
}

void RefreshUntickedRows(const PolyAquifer_c& aquifer, InhomogeneityFields& fields) {
  double k = 0.0, thickness = 0.0, base = 0.0, porosity = 0.0;
  ENGzonepropsat(aquifer.GetLayer(), fields.position, k, thickness, base, porosity);
  // The engine returns thickness before base, while the panel has base before thickness; the array
  // is put in row order here.
  const std::array<double, 4> applied = {k, base, thickness, porosity};
  for (int row = 0; row < 4; ++row) {
    // A ticked row holds what the user is typing, so it must not be overwritten on each frame.
    if (fields.set[row]) continue;
    fields.applied[row] = applied[row];
    fields.value[row] = AquiferPanelNumber(Single(applied[row]));
  }
}

void UntickInhomogeneityRow(PolyAquifer_c& aquifer, InhomogeneityFields& fields, int row) {
  fields.set[row] = false;
  switch (row) {
    case kRowConductivity: aquifer.SetConductivitySet(0); break;
    case kRowBase: aquifer.SetBaseSet(0); break;
    case kRowThickness: aquifer.SetThicknessSet(0); break;
    case kRowPorosity: aquifer.SetPorositySet(0); break;
    default: break;
  }
  // Carries the cleared flag to the lists at once, without waiting for the panel's OK.
  PropagateObjectChange(&aquifer);
  // Pushed without the property on the next update; the panel highlights it again after that.
  aquifer.Unhighlight();
}

PanelOutcome ApplyInhomogeneityPanel(PolyAquifer_c& aquifer, const InhomogeneityFields& fields,
                                     std::string& error) {
  if (std::none_of(fields.set.begin(), fields.set.end(), [](bool b) { return b; })) {
    error = aquifer_msg::kNoPropertySelected;
    return PanelOutcome::kNoProperty;
  }
  // Starts from the element's present values; ticked rows are replaced below, and ApplyEditValues
  // ignores the others.
  std::array<double, 4> values = {aquifer.GetConductivity(), aquifer.GetBase(), aquifer.GetThickness(), aquifer.GetPorosity()};
  for (int row = 0; row < 4; ++row) {
    if (!fields.set[row]) continue;
    // Base is not in this list because it is an elevation and may be zero or negative. Porosity
    // has its own reader with an upper limit too.
    const bool positive = row == kRowConductivity || row == kRowThickness;
    const bool read = row == kRowPorosity ? ReadPorosity(fields.value[row], values[row], error)
                                          : ReadField(kAquiferRowNames[row], fields.value[row], positive, values[row], error);
    if (!read) return PanelOutcome::kRefused;
  }
  const PolygonBase_c* polygon = aquifer.GetPolygon();
  // An element without a polygon skips this test. It uses the position from the panel, before the
  // element is moved there.
  if (polygon != nullptr && !polygon->IsPointInside(fields.position)) {
    error = "Coordinates: the point must lie inside the element's polygon.";
    return PanelOutcome::kRefused;
  }
  error.clear();
  aquifer.Unhighlight();
  // The move comes before ApplyEditValues, so the propagation at the end of that call covers
  // position and properties together.
  aquifer.Move(fields.position);
  aquifer.ApplyEditValues(fields.set, values);
  return PanelOutcome::kDone;
}

InhomogeneitySettings CurrentInhomogeneitySettings() {
  const ExternalSettings& s = ExternalSettingsOf();
  return {s.autoGenerateDoublets, s.doubletOrder, s.doubletOverspec};
}

void ApplyInhomogeneitySettings(InhomogeneitySettings settings, Values_c* values) {
  // Raised before the comparison, so an entry of 0 where 1 is stored counts as no change.
  settings.order = std::max(settings.order, 1);
  settings.overspec = std::max(settings.overspec, 1);
  bool changed = false;
  if (settings.autoDoublets != ExternalSettingsOf().autoGenerateDoublets) {
    ExternalSettingsOf().autoGenerateDoublets = settings.autoDoublets;
    changed = true;
  }
  if (settings.order != ExternalSettingsOf().doubletOrder) {
    ExternalSettingsOf().doubletOrder = settings.order;
    changed = true;
  }
  if (settings.overspec != ExternalSettingsOf().doubletOverspec) {
    ExternalSettingsOf().doubletOverspec = settings.overspec;
    changed = true;
  }
  // Marking the aquifer category makes the next PutAquifers run in full with the new settings.
  // Without a values object the settings are still stored.
  if (changed && values != nullptr) values->MarkChanged(kChangeAquifers);
}

// [SECTION] Finding and selecting inhomogeneities
bool FindAquiferNear(ArrayContainer_c& lists, PolyAquifer_c*& found, std::complex<double> point,
                     double distance, std::int32_t layer) {
  // Cleared first, so a caller does not keep an older pointer when nothing is near.
  found = nullptr;
  for (AEMObject_c* o : Inhomogeneities(lists)) {
    PolyAquifer_c* a = Poly(o);
    // Stops at the first hit in list order, which need not be the nearest one.
    if (a->IsNear(point, distance) && a->GetLayer() == layer) {
      found = a;
      return true;
    }
  }
  return false;
}

bool SelectAquiferAt(ArrayContainer_c& lists, std::complex<double> point, double distance) {
  PolyAquifer_c* a = nullptr;
  // Only the active layer is searched, the one DrawAquifers shows, so a click cannot select an
  // element hidden on another layer.
  if (!FindAquiferNear(lists, a, point, distance, ActiveLayerOf(lists))) return false;
  a->ToggleSelected();
  // Drawn again at once, since the pen depends on the selection that was just toggled.
  a->Redraw();
  return true;
}

}  // namespace aem
