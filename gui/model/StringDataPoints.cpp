/*
 * Keeps the ten kinds of string data point: a table gives each kind's panel fields and the engine
 * slots it carries, and one class works from that table, so the kinds differ mostly by their type
 * number. CreateCUObject makes a point with the current defaults; position, width and slot values
 * then go to the engine through Put and come back through ReadFromNURVA. Panel edits travel as
 * single-precision copies from EditsOf and are stored by ApplyDataPointEdits, which marks the
 * point changed only where something differs. A point reaches its string through its element and
 * owns neither.
 */
#include "gui/model/StringDataPoints.hpp"

#include <array>
#include <new>

#include "gui/core/Canvas.hpp"
#include "gui/core/CanvasSink.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/External.hpp"
#include "gui/core/Markers.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/CurrentLists.hpp"
#include "gui/model/Curvilinear.hpp"
#include "gui/model/PanelHost.hpp"
#include "gui/model/ReferencePoints.hpp"

namespace aem {

CUDefaults& CUDefaultsOf() {
  static CUDefaults defaults;
  return defaults;
}

namespace {

constexpr int kTotal = -1;
// Builds the slot mask of one kind. The width is set here, so a table row names only its further
// slots, and a row with Carries({}) still sends its width.
constexpr std::array<bool, kCUSlots> Carries(std::initializer_list<int> slots) {
  std::array<bool, kCUSlots> c{};
  c[kCUWidth] = true;
  for (int s : slots) c[s] = true;
  return c;
}

// FindCUKind indexes with type - 1, so row order matters: type 9 has to sit at index 8. Fields a
// row leaves out get a null label, which ends the panel's field loop; type 10 fills all five and
// has no terminator. The total discharge uses kTotal because it lives outside the slot array.
const std::array<CUKind, 10> kKinds = {{
    {1, "CULeaky_c", "Leaky CU", "Leaky Wall String Data",
     {{{"Width", kCUWidth}, {"Resistance", kCUResistance1}, {"Porosity", kCUPorosity}}},
     Carries({kCUResistance1, kCUPorosity})},
    {2, "CUImperm_c", "imperm CU", "Impermeable Wall String Data", {{{"Width", kCUWidth}}}, Carries({})},
    {3, "CUCrack_c", "crack CU", "Crack String Data",
     {{{"Width", kCUWidth}, {"Porosity", kCUPorosity}, {"Transmissivity", kCUTransmissivity}}},
     Carries({kCUPorosity, kCUTransmissivity})},
    {4, "CUDrain_c", "drain CU", "Drain String Data", {{{"Width", kCUWidth}}}, Carries({})},
    {5, "CUQDrain_c", "qdrain CU", "Discharge (Q) Drain String Data",
     {{{"Width", kCUWidth}, {"Total Discharge", kTotal}}}, Carries({})},
    {6, "CUHead_c", "Head CU", "Head-Specified String Data", {{{"Width", kCUWidth}, {"Head", kCUHead}}},
     Carries({kCUHead})},
    {7, "CUGiven_c", "given CU", "Given Strength String Data", {{{"Width", kCUWidth}, {"Strength", kCUDischarge}}},
     Carries({kCUDischarge})},
    {8, "CULDis_c", "ldis CU", "Left-Discharge String Data", {{{"Width", kCUWidth}, {"Discharge", kCUDischarge}}},
     Carries({kCUDischarge})},
    {9, "CURes_c", "res CU", "Resistance String Data",
     {{{"Width", kCUWidth}, {"Head", kCUHead}, {"Reistance", kCUResistance1}}}, Carries({kCUResistance1, kCUHead})},
    {10, "CUMRes_c", "mres CU", "Multi-Resistance String Data",
     {{{"Width", kCUWidth},
       {"Head", kCUHead},
       {"Separating Head", kCUSeparatingHead},
       {"Reistance1", kCUResistance1},
       {"Reistance2", kCUResistance2}}},
     Carries({kCUResistance1, kCUResistance2, kCUHead, kCUSeparatingHead})},
}};

using namespace current_lists;  // the lists' canvas, pen, values and layer
}  // namespace

const CUKind* FindCUKind(std::int32_t type) {
  if (type < 1 || type > 10) return nullptr;
  return &kKinds[static_cast<std::size_t>(type - 1)];
}

// [SECTION] CU_c
CU_c::CU_c(std::int32_t type) : m_kind(FindCUKind(type)) {
  // The defaults are single precision and are widened on the way in: 0.3f is held as about
  // 0.3000000119, not 0.3.
  const CUDefaults& d = CUDefaultsOf();
  m_width = d.width;
  switch (type) {
    case 1:
      m_values[kCUPorosity] = d.leakyPorosity;
      m_values[kCUResistance1] = d.leakyResistance;
      break;
    case 3:
      m_values[kCUPorosity] = d.crackPorosity;
      m_values[kCUTransmissivity] = d.crackTransmissivity;
      break;
    case 5: m_totalDischarge = d.qdrainDischarge; break;
    case 6: m_values[kCUHead] = d.headHead; break;
    case 7: m_values[kCUDischarge] = d.givenStrength; break;
    case 8: m_values[kCUDischarge] = d.ldisDischarge; break;
    case 9:
      m_values[kCUResistance1] = d.resResistance;
      m_values[kCUHead] = d.resHead;
      break;
    case 10:
      m_values[kCUResistance1] = d.mresResistance1;
      m_values[kCUResistance2] = d.mresResistance2;
      m_values[kCUSeparatingHead] = d.mresSeparatingHead;
      m_values[kCUHead] = d.mresHead;
      break;
    // Types 2 and 4 have nothing to set beyond the width.
    default: break;
  }
}

// Every kind, the leaky wall too, marks the strings changed: a deleted point must leave the engine.
CU_c::~CU_c() {
  ClosePropertyDialog(this);
  ReleaseModelObject(this);
}

CU_c* CreateCUObject(std::int32_t type) {
  CU_c* point = nullptr;
  switch (type) {
    case 1: point = new (std::nothrow) CULeaky_c(); break;
    case 2: point = new (std::nothrow) CUImperm_c(); break;
    case 3: point = new (std::nothrow) CUCrack_c(); break;
    case 4: point = new (std::nothrow) CUDrain_c(); break;
    case 5: point = new (std::nothrow) CUQDrain_c(); break;
    case 6: point = new (std::nothrow) CUHead_c(); break;
    case 7: point = new (std::nothrow) CUGiven_c(); break;
    case 8: point = new (std::nothrow) CULDis_c(); break;
    case 9: point = new (std::nothrow) CURes_c(); break;
    case 10: point = new (std::nothrow) CUMRes_c(); break;
    default: return nullptr;
  }
  // The nothrow new gives null when memory runs out, so the failure is handled here and not as an
  // exception.
  if (point == nullptr) DumpModelAndStop("No memory available to complete action.");
  return point;
}

// The line holds bare values without names, so their order alone tells them apart. The width is
// not last in every type: type 1 writes resistance, width, porosity, but type 9 resistance, head,
// width. Type 5 writes the same three values as 2 and 4; its total discharge is not on the line.
void CU_c::Write(std::FILE* file) {
  const std::string x = DoubleWord(m_position.real()), y = DoubleWord(m_position.imag());
  const auto& v = m_values;
  const std::string width = ValueWord(m_width);
  auto value = [&v](std::size_t slot) { return ValueWord(v[slot]); };
  switch (GetTypeId()) {
    case 1: PutModelLine(file, "    ", {x, y, value(kCUResistance1), width, value(kCUPorosity)}); break;
    case 3: PutModelLine(file, "    ", {x, y, value(kCUTransmissivity), width, value(kCUPorosity)}); break;
    case 2:
    case 4:
    case 5: PutModelLine(file, "    ", {x, y, width}); break;
    case 6: PutModelLine(file, "    ", {x, y, value(kCUHead), width}); break;
    case 7:
    case 8: PutModelLine(file, "    ", {x, y, value(kCUDischarge), width}); break;
    case 9: PutModelLine(file, "    ", {x, y, value(kCUResistance1), value(kCUHead), width}); break;
    case 10:
      PutModelLine(file, "", {x, y, value(kCUResistance1), value(kCUResistance2), value(kCUSeparatingHead),
                              value(kCUHead), width});
      break;
    default: break;
  }
}

void CU_c::DrawShape() {
  if (CanvasSink* c = Canvas()) DrawTriangleMarker(*c, m_position, 9);
}

void CU_c::Draw() {
  if (IsSelected()) {
    SetPen(kSelectedPen);
  } else if (IsObjectHighlighted(this)) {
    SetPen(kHighlightedPen);
  } else if (GetTypeId() == 6 || GetTypeId() == 9) {
    // On other backgrounds no pen is set here, and the marker comes out in the pen used last.
    const std::int32_t background = BackgroundIndex();
    if (background == 9 || background == 17) SetPen(1);
    if (background == 6) SetPen(18);
  } else {
    SetPen(10);
  }
  DrawShape();
}

CurviString_c* CU_c::String() const { return m_element != nullptr ? m_element->GetString() : nullptr; }

void CU_c::Highlight() {
  AEMObject_c::Highlight();
  // The whole string lights up with the point, which takes both the lists and an element that has
  // a string.
  if (arrays != nullptr && String() != nullptr) arrays->Highlight(String());
}

void CU_c::Unhighlight() {
  AEMObject_c::Unhighlight();
  if (arrays != nullptr && String() != nullptr) arrays->Unhighlight(String());
}

void CU_c::PopupModal(PanelDrawer& panels) { panels.DrawPanel(*this); }

void CU_c::Put() {
  std::array<double, kCUSlots> v{};
  // The engine call takes all eight slots in a fixed order, so slots outside the kind's mask are
  // sent as 0.0 whatever m_values holds. The total discharge does not go this way; it is kept by
  // the string.
  for (int s = 0; s < kCUSlots; ++s) v[s] = m_kind->carries[s] ? Value(s) : 0.0;
  ENGlfcusetbc(m_position, v[kCUResistance1], v[kCUResistance2], v[kCUWidth], v[kCUPorosity], v[kCUTransmissivity],
               v[kCUDischarge], v[kCUHead], v[kCUSeparatingHead]);
  m_changed = false;
}

bool CU_c::IsNear(std::complex<double> point, double distance) const {
  return IsWithinDistance(point, m_position, distance);
}

void CU_c::ReadFromNURVA(std::int32_t s, std::int32_t n) {
  std::complex<double> z;
  std::array<double, kCUSlots> v{};
  ENGcusendbc(s, n, z, v[kCUResistance1], v[kCUResistance2], v[kCUWidth], v[kCUPorosity], v[kCUTransmissivity],
              v[kCUDischarge], v[kCUHead], v[kCUSeparatingHead]);
  m_position = z;
  for (int i = 0; i < kCUSlots; ++i) {
    // A slot the kind does not carry keeps its present value, whatever the engine returned for it.
    if (!m_kind->carries[i]) continue;
    if (i == kCUWidth) {
      m_width = v[i];
    } else {
      m_values[i] = v[i];
    }
  }
}

void CU_c::SetPosition(std::complex<double> position) {
  if (position.real() == m_position.real() && position.imag() == m_position.imag()) return;
  m_position = position;
  m_changed = true;
}

void CU_c::SetElement(CurviElement_c* element) {
  if (element == m_element) return;
  // Stored before the element is told, so a nested call with the same element would return at the
  // test above. Null only forgets the element.
  m_element = element;
  if (element != nullptr) element->AddDataPoint(this);
  m_changed = true;
}

void CU_c::SetFraction(double fraction) {
  if (fraction == m_fraction) return;
  m_fraction = fraction;
  if (Values_c* values = ListValues()) values->MarkChanged(kChangeCurvilinear);
  m_changed = true;
}

void CU_c::SetTotalDischarge(double q) {
  CurviString_c* string = String();
  // Returns early only when the point and its string both hold q already. If the string differs
  // the value is still written through, and a point without a string is marked changed each time.
  if (q == m_totalDischarge && string != nullptr && string->TotalDischarge(m_layer) == q) return;
  m_totalDischarge = q;
  if (string != nullptr) string->SetTotalDischarge(q, m_layer);
  m_changed = true;
}

// Does not mark the point changed; a caller that edits has to do so, as ApplyDataPointEdits does.
void CU_c::SetValue(int slot, double value) {
  if (slot == kCUWidth) {
    m_width = value;
  } else {
    m_values[slot] = value;
  }
}

// [SECTION] Panel edits
CUEdits EditsOf(const CU_c& point) {
  CUEdits e;
  e.position = point.GetPosition();
  // Narrowing loses digits: a stored 0.1 becomes about 0.1000000015, so these copies cannot be
  // compared with the originals by ==.
  for (int s = 0; s < kCUSlots; ++s) e.values[s] = static_cast<float>(point.Value(s));
  e.totalDischarge = static_cast<float>(point.GetTotalDischarge());
  return e;
}

void ApplyDataPointEdits(CU_c& point, const CUEdits& edits, std::complex<double> keptPosition) {
  point.Unhighlight();
  point.PlaceAt(edits.position);
  // The move is judged against the position the caller kept, since PlaceAt has just overwritten
  // the point's own and marks nothing itself.
  if (edits.position != keptPosition) point.SetChanged(true);
  for (const CUField& field : point.Kind().fields) {
    if (field.label == nullptr) break;
    if (field.slot == kTotal) {
      const double q = edits.totalDischarge;
      CurviString_c* string = point.String();
      // Both copies are tested, the point's and the string's, because the string's value may have
      // been set through another point.
      if (!IsSameValue(q, point.GetTotalDischarge()) || string == nullptr ||
          !IsSameValue(string->TotalDischarge(point.OwnLayer()), q)) {
        point.StoreTotalDischarge(q);
        if (string != nullptr) string->SetTotalDischarge(q, point.OwnLayer());
        point.SetChanged(true);
      }
      continue;
    }
    const double value = edits.values[field.slot];
    // A stored 0.3 returns from the panel as about 0.3000000119. A plain != would call that an
    // edit and replace the stored value with the coarser one.
    if (!IsSameValue(value, point.Value(field.slot))) {
      point.SetValue(field.slot, value);
      point.SetChanged(true);
    }
  }
  // Comes last, when all values of the point are in place.
  PropagateObjectChange(&point);
}

}  // namespace aem
