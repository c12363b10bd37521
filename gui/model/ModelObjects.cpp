/*
 * Gives the model objects their shared behaviour: change flags, layers, labels, positions and
 * highlighting. Setters such as SetLayer and Move compare first and set m_changed only on a real
 * difference; MarkObjectChanged and PropagateObjectChange then carry a change to the layer value
 * cache under the object's category. Lists, cache and handlers are reached through the global
 * arrays pointer, and the steps that need it are skipped while it is null. At the end of an
 * object's life ReleaseModelObject detaches it from the highlight list and from its polygon.
 */
#include "gui/model/ModelObjects.hpp"

#include <array>
#include <cmath>
#include <cstring>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Polygons.hpp"

namespace aem {

// [SECTION] Per-class constants
namespace {

// Lookups go by typeName; className is no key, since MLGiven_c has two rows. Type ids are not row
// indices either: the last row has id 38. Keep the array bound equal to the number of rows,
// because a surplus entry would have a null typeName, which FindObjectClass would compare.
constexpr std::array<ObjectClassInfo, 34> kClasses = {{
    {"CULeaky_c", "Leaky CU", 1, "CU", 6, nullptr, 0},
    {"CUImperm_c", "imperm CU", 2, "CU", 6, nullptr, 0},
    {"CUCrack_c", "crack CU", 3, "CU", 6, nullptr, 0},
    {"CUDrain_c", "drain CU", 4, "CU", 6, nullptr, 0},
    {"CUQDrain_c", "qdrain CU", 5, "CU", 6, nullptr, 0},
    {"CUHead_c", "Head CU", 6, "CU", 6, nullptr, 0},
    {"CUGiven_c", "given CU", 7, "CU", 6, nullptr, 0},
    {"CULDis_c", "ldis CU", 8, "CU", 6, nullptr, 0},
    {"CURes_c", "res CU", 9, "CU", 6, nullptr, 0},
    {"CUMRes_c", "mres CU", 10, "CU", 6, nullptr, 0},
    {"GivenWell_c", "Given Well", 11, "Well", 3, "given", 0},
    {"HeadWell_c", "Head Well", 12, "Well", 3, "head", 0},
    {"MLRes_c", "Resistance VA", 13, "ML", 4, "resistance", 2},
    {"MLLeaky_c", "Leaky VA", 14, "ML", 4, "leaky", 4},
    {"MLGiven_c", "Given VA", 15, "ML", 4, "given", 1},
    {"MLGiven_c", "Given Const VA", 16, "ML", 4, "given const", -1},
    {"MLMRes_c", "M-Resistance VA", 17, "ML", 4, "mres", 3},
    {"MLPhreaticStorage_c", "Phreatic VA", 18, "ML", 4, "pstore", 0},
    {"ATRes_c", "Resistance AT", 19, "AT", 5, "rresistivity", 0},
    {"ATLeaky_c", "Leaky AT", 20, "AT", 5, "lresistivity", 0},
    {"ATHead_c", "Head AT", 21, "AT", 5, "fhead", 0},
    {"ATMRes_c", "Multi-Resistance AT", 22, "AT", 5, "mresistivity", 0},
    {"ATMHead_c", "Multi-Head AT", 23, "AT", 5, "mfhead", 0},
    {"Doublet_c", "doublet", 24, "doublet", 7, nullptr, 0},
    {"ReferencePoint", "Reference Point", 25, "Reference Point", 12, "reference", 0},
    {"InfAquifer_c", "Global AQ", 26, "Global AQ", 8, "aquifer", 0},
    {"PolyAquifer_c", "AQ Inhomogeneity", 27, "AQ Inhomogeneity", 8, "", 0},
    {"CurviString_c", "string", 28, "string", 6, nullptr, 0},
    {"CurviElement_c", "curel", 29, "curel", 6, nullptr, 0},
    {"MWell_c", "Multi Aquifer Well", 30, "Well", 3, "multi", 0},
    {"Density_c", "Density", 31, "Density", 9, "vdens", 0},
    {"Warel_c", "Well Area-Element", 32, "Well Area-Element", 10, "warel", 0},
    {"Polygon_c", "polygon", 33, "polygon", 2, nullptr, 0},
    {"TheissWell_c", "Theiss Well", 38, "Well", 3, "Theiss", 0},
}};

Values_c* ListValues() { return arrays != nullptr ? arrays->Services().values : nullptr; }

// The label between its brackets: the first "[" dropped, cut at the first "]", both searched
// within the first 16 characters.
std::string Unbracketed(const char* label) {
  // strnlen bounds the read to the label buffer even when no terminator is found. "[north]" gives
  // "north"; text without brackets comes back as it stands.
  std::size_t n = ::strnlen(label, kLabelBytes);
  if (n > 16) n = 16;
  std::string text(label, n);
  if (const std::size_t open = text.find('['); open != std::string::npos) text.erase(open, 1);
  if (const std::size_t close = text.find(']'); close != std::string::npos) text.resize(close);
  return text;
}

}  // namespace

std::span<const ObjectClassInfo> ObjectClassTable() { return kClasses; }

const ObjectClassInfo* FindObjectClass(std::string_view typeName) {
  for (const ObjectClassInfo& row : kClasses) {
    if (typeName == row.typeName) return &row;
  }
  return nullptr;
}

// [SECTION] AEMObject_c
AEMObject_c::~AEMObject_c() = default;

void AEMObject_c::Highlight() {
  if (arrays != nullptr) arrays->Highlight(this);
}
void AEMObject_c::Unhighlight() {
  if (arrays != nullptr) arrays->Unhighlight(this);
}

// [SECTION] Element_c
Element_c::Element_c() {
  if (const Values_c* values = ListValues()) m_layer = values->Layer();
}

void Element_c::SetLayer(std::int32_t layer) {
  if (layer == m_layer) return;
  m_layer = layer;
  m_changed = true;
}

std::string Element_c::GetSideKeyword(std::int32_t side) const {
  // Any side other than 1 counts as the bottom, or as "lkup off" for the leaky kinds.
  const std::string_view type = GetTypeName();
  if (type == type_name::kLeakyVA || type == type_name::kLeakyAT) return side == 1 ? "lkup on" : "lkup off";
  return side == 1 ? "top" : "bottom";
}

void Element_c::SetLabel(std::string_view text) {
  if (Unbracketed(m_label) == text) return;
  const std::string_view kept = text.substr(0, kLabelCharacters);
  std::memset(m_label, 0, sizeof m_label);
  // The cut text plus two brackets leaves at least one zero byte from the memset as terminator.
  // "well" becomes "[well]", and the engine form gets those six characters followed by ten blanks.
  std::string bracketed = "[" + std::string(kept) + "]";
  std::memcpy(m_label, bracketed.data(), bracketed.size());
  for (std::int32_t i = 0; i < kEngineLabelLength; ++i) {
    m_engineLabel[i] = i < static_cast<std::int32_t>(bracketed.size()) ? static_cast<unsigned char>(bracketed[i]) : ' ';
  }
  m_changed = true;
}

void Element_c::SetLabelNumber(std::int32_t n) {
  if (n >= 100000000) n = 99999999;
  char buffer[kLabelBytes];
  std::snprintf(buffer, sizeof buffer, "#%d", n);
  SetLabel(buffer);
}

void Element_c::SetLabelFromEngine(const std::int32_t* characters, std::int32_t count) {
  if (count <= 0) return;
  // Only the words up to the closing bracket are compared, so whatever the engine holds behind "]"
  // does not count as a change.
  bool differs = false;
  for (std::int32_t i = 0; i < count; ++i) {
    if (i >= kEngineLabelLength || characters[i] != m_engineLabel[i]) {
      differs = true;
      break;
    }
    if ((characters[i] & 0xFF) == ']') break;
  }
  if (!differs) return;
  // A label too long for the engine form leaves both stored forms as they were, yet the element is
  // still marked changed.
  if (count > kEngineLabelLength) {
    std::fputs("error allocating label occured\n", stdout);
    m_changed = true;
    return;
  }
  std::memset(m_label, 0, sizeof m_label);
  std::int32_t end = count;
  for (std::int32_t i = 0; i < count; ++i) {
    m_engineLabel[i] = characters[i];
    m_label[i] = static_cast<char>(characters[i] & 0xFF);
    if (m_label[i] == ']') {
      end = i + 1;
      break;
    }
  }
  // end is one past the closing bracket, or count if there was none, and is held inside the buffer
  // so that the terminator always fits.
  m_label[end < static_cast<std::int32_t>(kLabelBytes) ? end : kLabelBytes - 1] = '\0';
  const std::string_view label(m_label);
  // Without both brackets the text form is emptied, while m_engineLabel keeps the words just
  // copied; the same words arriving again are then seen as no difference.
  if (label.find('[') == std::string_view::npos || label.find(']') == std::string_view::npos) {
    std::memset(m_label, 0, sizeof m_label);
  }
  m_changed = true;
}

std::string Element_c::GetLabel() const { return Unbracketed(m_label); }

// [SECTION] Point_c, PolyElement_c
bool Point_c::IsNear(std::complex<double> point, double distance) const {
  return IsWithinDistance(point, m_position, distance);
}

void Point_c::TakeEnginePosition(std::complex<double> held) {
  // The second test asks what the engine would hold for the current position. If that equals held,
  // the difference is only the engine's rounding and the point stays. Neither the moved nor the
  // changed flag is set here.
  if (held != m_position && ENGheldmapposition(m_position) != held) m_position = held;
}

void Point_c::Move(std::complex<double> position) {
  if (position.real() == m_position.real() && position.imag() == m_position.imag()) return;
  m_moved = true;
  m_position = position;
  m_changed = true;
}

void PolyElement_c::Highlight() {
  // Both entries go straight to the lists, so the polygon's other elements are not highlighted
  // along with it.
  if (arrays == nullptr) return;
  arrays->Highlight(this);
  arrays->Highlight(m_polygon);
}
void PolyElement_c::Unhighlight() {
  if (arrays == nullptr) return;
  arrays->Unhighlight(this);
  arrays->Unhighlight(m_polygon);
}

void PolyElement_c::SetExtra(bool extra) {
  if (extra == m_extra) return;
  m_extra = extra;
  m_changed = true;
}

// [SECTION] Helpers
void MarkObjectChanged(AEMObject_c* object) {
  if (object == nullptr) return;
  object->SetChanged(true);
  if (Values_c* values = ListValues()) values->MarkChanged(object->GetChangeCategory());
}

void PropagateObjectChange(AEMObject_c* object) {
  if (object == nullptr || !object->IsChanged()) return;
  if (Values_c* values = ListValues()) values->MarkChanged(object->GetChangeCategory());
}

bool IsObjectHighlighted(const AEMObject_c* object) { return arrays != nullptr && arrays->IsHighlighted(object); }

bool IsWithinDistance(std::complex<double> a, std::complex<double> b, double distance) {
  return std::abs(a - b) <= distance;
}

// Call this from the concrete class's own destructor: GetChangeCategory is virtual and the
// dynamic_cast below looks at the dynamic type, and both see only the base once the derived
// destructor has finished.
void ReleaseModelObject(AEMObject_c* object) {
  if (object == nullptr) return;
  MarkObjectChanged(object);
  if (arrays == nullptr) return;
  if (arrays->IsHighlighted(object)) arrays->Unhighlight(object);
  // An element whose polygon pointer is null skips this step. PolygonBase_c's destructor relies on
  // that when it clears the pointer before deleting its elements.
  if (auto* element = dynamic_cast<PolyElement_c*>(object); element != nullptr && element->GetPolygon() != nullptr) {
    if (const auto& remove = arrays->Handlers(ModelKind::kPolygons).removeElement) remove(element);
  }
}

}  // namespace aem
