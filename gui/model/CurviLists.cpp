// The curvilinear operations of the model lists: strings made, named and deleted, the hit tests of
// the tools, the engine's limits, the push and rebuild, and the "string" and "curel" blocks.
#include <algorithm>
#include <array>
#include <functional>
#include <cstring>
#include <new>
#include <string>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/External.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/model/Curvilinear.hpp"

namespace aem {

namespace {

using C = std::complex<double>;

std::vector<AEMObject_c*>& List(ArrayContainer_c& lists) { return lists.CurviStrings(); }
const std::vector<AEMObject_c*>& List(const ArrayContainer_c& lists) { return lists.CurviStrings(); }

// The layer count comes from the model's values when the services carry them, otherwise from the
// engine. The const_cast is there to reach Services() from a const reference; nothing is changed
// through it.
std::int32_t LayerCountOf(const ArrayContainer_c& lists) {
  const Values_c* values = const_cast<ArrayContainer_c&>(lists).Services().values;
  return values != nullptr ? values->INumOfLayers() : ENGlayercount();
}
// Layers run from 1 to layers inclusive. The number matters to the limits because PutCurvilinear
// hands the engine one curvilinear string for each layer with a type: a string typed on layers 1
// and 3 counts as 2.
std::int32_t LayersWithType(const CurviString_c* s, std::int32_t layers) {
  std::int32_t n = 0;
  for (std::int32_t layer = 1; layer <= layers; ++layer) n += s->TypeOnLayer(layer) != 0 ? 1 : 0;
  return n;
}

}  // namespace

// An index past the end gives null instead of undefined access. CurviStringsFromNURVA leans on
// this: an engine number of 0 becomes index -1, which wraps to a huge unsigned value and ends here
// as null.
CurviString_c* CurviStringAt(const ArrayContainer_c& lists, std::size_t i) {
  return i < List(lists).size() ? static_cast<CurviString_c*>(List(lists)[i]) : nullptr;
}

// [SECTION] Creating and deleting
CurviString_c* AddCurviString(ArrayContainer_c& lists) {
  // The nothrow form returns null on failure, so the model can be dumped before the program stops.
  // The list owns the new string, which has been given no key yet.
  auto* string = new (std::nothrow) CurviString_c();
  if (string == nullptr) DumpModelAndStop(curvi_msg::kCannotAllocate);
  List(lists).push_back(string);
  return string;
}

CurviString_c* NewCurviString(ArrayContainer_c& lists) {
  CurviString_c* string = AddCurviString(lists);
  // The string is already in the list when its key is made, so the size in the key counts it: the
  // first string of an empty list becomes STRING_#1.
  string->SetKeyAndRefresh(NewStringKey(lists));
  return string;
}

void DeleteCurviString(ArrayContainer_c& lists, CurviString_c* string) {
  if (string == nullptr) return;
  DeleteListed(List(lists), string);
}

void RemoveEmptyCurviStrings(ArrayContainer_c& lists) {
  auto& list = List(lists);
  // Going backwards keeps the indices still to be visited valid when an entry is erased. The
  // pointer leaves the list before the delete, so the destructor's notifications never meet a
  // dying string in it.
  for (std::size_t i = list.size(); i-- > 0;) {
    auto* s = static_cast<CurviString_c*>(list[i]);
    if (!s->Elements().empty()) continue;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    delete s;
  }
}

void DeleteSelectedDataPoints(ArrayContainer_c& lists) {
  for (AEMObject_c* o : List(lists)) static_cast<CurviString_c*>(o)->DeleteSelectedDataPoints();
  RemoveEmptyCurviStrings(lists);
}

void DeleteSelectedCurviElements(ArrayContainer_c& lists) {
  // The size is read again on every turn because deleting an inner element of an open string
  // appends a new string to this list. The split-off part may hold selected elements too, and the
  // loop reaches it at the end; iterators would be invalidated by that growth.
  for (std::size_t i = 0; i < List(lists).size(); ++i) CurviStringAt(lists, i)->DeleteSelectedElements();
  RemoveEmptyCurviStrings(lists);
}

// [SECTION] Keys
std::string NewStringKey(const ArrayContainer_c& lists) {
  return UniqueStringKey(lists, "STRING_#" + std::to_string(List(lists).size()));
}

// One "MERGED_" is taken out of each name so that repeated merges do not pile up prefixes:
// "MERGED_A_&_B" merged with "C" gives "MERGED_A_&_B_&_C".
std::string MergedStringKey(const ArrayContainer_c& lists, std::string_view first, std::string_view second) {
  auto strip = [](std::string key) {
    if (const std::size_t at = key.find("MERGED_"); at != std::string::npos) key.erase(at, 7);
    return key;
  };
  return UniqueStringKey(lists, "MERGED_" + strip(std::string(first)) + "_&_" + strip(std::string(second)));
}

// Appends "-1" until no string has the key: with STRING_#3 taken, STRING_#3-1 is tried, then
// STRING_#3-1-1. The comparison uses an upper-case copy, while the candidate is returned in the
// case it was built in.
std::string UniqueStringKey(const ArrayContainer_c& lists, std::string base) {
  std::string candidate = std::move(base);
  for (int attempts = 0;; ++attempts) {
    std::string upper = candidate;
    ToUpperString(upper);
    const bool used = std::any_of(List(lists).begin(), List(lists).end(), [&](const AEMObject_c* o) {
      return upper == static_cast<const CurviString_c*>(o)->Key();
    });
    if (!used) return candidate;
    // The base and twenty lengthened forms are tested; if the last of these is taken as well, the
    // program stops with a model dump.
    if (attempts >= 20) DumpModelAndStop(curvi_msg::kNoUniqueKey);
    candidate += "-1";
  }
}

// Checks a key in a fixed order and reports the first refusal: empty, numeric start, blank,
// reserved character, already used. The caller's key is put in upper case even when it is refused.
// The string being renamed is left out of the search for duplicates, so it may keep its own key; a
// null string compares against the whole list.
bool ValidateStringKey(const ArrayContainer_c& lists, std::string& key, const CurviString_c* string,
                       std::int32_t report, std::string* message) {
  ToUpperString(key);
  const char* refusal = nullptr;
  // The empty test has to stand first, since front() on an empty key is undefined.
  if (key.empty()) {
    refusal = curvi_msg::kNoKey;
  } else if (const char c = key.front(); c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) {
    refusal = curvi_msg::kNumeric;
  } else if (key.find(' ') != std::string::npos) {
    refusal = curvi_msg::kSpaces;
  } else if (key.find_first_of("=(*),") != std::string::npos) {
    refusal = curvi_msg::kCharacters;
  } else {
    for (const AEMObject_c* o : List(lists)) {
      if (o != string && key == static_cast<const CurviString_c*>(o)->Key()) {
        refusal = curvi_msg::kUsed;
        break;
      }
    }
  }
  if (refusal == nullptr) return true;
  if (report == 1) ShowErrorMessage(refusal);
  if (message != nullptr) *message = refusal;
  return false;
}

bool ApplyStringKey(ArrayContainer_c& lists, CurviString_c& string, const std::string& key, std::string& reason) {
  // Validation changes its argument to upper case, so it works on a copy. With report 0 no message
  // box appears; the refusal goes back through reason, and the string stays as it was.
  std::string edited = key;
  if (!ValidateStringKey(lists, edited, &string, 0, &reason)) return false;
  reason.clear();
  string.SetKey(edited);
  string.Unhighlight();
  PropagateObjectChange(&string);
  string.ClosePanel();
  return true;
}

// [SECTION] Counts
std::int32_t GetCurviStringCount(const ArrayContainer_c& lists) { return static_cast<std::int32_t>(List(lists).size()); }

std::int32_t CountCurviStrings(const ArrayContainer_c& lists, std::int32_t layer) {
  return static_cast<std::int32_t>(std::count_if(List(lists).begin(), List(lists).end(), [layer](const AEMObject_c* o) {
    return static_cast<const CurviString_c*>(o)->TypeOnLayer(layer) != 0;
  }));
}

// A string must have a type on the layer as well as be wholly selected there. Without the type
// test, selected strings that carry nothing on this layer would be counted.
std::int32_t CountSelectedCurviStrings(const ArrayContainer_c& lists, std::int32_t layer) {
  return static_cast<std::int32_t>(std::count_if(List(lists).begin(), List(lists).end(), [layer](const AEMObject_c* o) {
    const auto* s = static_cast<const CurviString_c*>(o);
    return s->TypeOnLayer(layer) != 0 && s->IsWhollySelected(layer);
  }));
}

std::int32_t CountSelectedStringGeometries(const ArrayContainer_c& lists) {
  return static_cast<std::int32_t>(std::count_if(List(lists).begin(), List(lists).end(),
                                                 [](const AEMObject_c* o) { return o->IsSelected(); }));
}

// [SECTION] Hit tests of the tools
bool FindCurviDataPointAt(ArrayContainer_c& lists, CU_c*& current, C point, double tol) {
  if (List(lists).empty()) return false;
  std::vector<CU_c*> candidates;
  for (AEMObject_c* o : List(lists)) {
    if (CU_c* dp = static_cast<CurviString_c*>(o)->FindDataPointAt(point, tol)) candidates.push_back(dp);
  }
  const std::array<std::function<bool(const CU_c*)>, 4> passes = {
      [&](const CU_c* dp) { return dp->IsSelected() && dp != current; },
      [&](const CU_c* dp) { return dp != current; },
      [&](const CU_c* dp) { return dp->IsSelected(); },
      [](const CU_c*) { return true; },
  };
  for (const auto& pass : passes) {
    for (CU_c* dp : candidates) {
      if (pass(dp)) {
        current = dp;
        return true;
      }
    }
  }
  current = nullptr;
  return false;
}

// Finds the element a new data point of this type may go on. An element qualifies if its string
// has the same type on the layer or none there yet, because a string holds one type per layer.
// Strings that fail this are passed over, and the search goes on to the others.
bool FindElementForDataPoint(ArrayContainer_c& lists, CurviElement_c*& element, C point, double tol,
                             std::int32_t type, std::int32_t layer, std::int32_t report) {
  bool mismatch = false;
  for (int pass = 0; pass < 2; ++pass) {
    for (AEMObject_c* o : List(lists)) {
      auto* s = static_cast<CurviString_c*>(o);
      CurviElement_c* found = nullptr;
      if (!s->FindElementAt(found, point, tol)) continue;
      // FindElementAt prefers a selected element, so an unselected result means this string has no
      // selected element near the point. It then waits for the second pass, behind the selected
      // elements of later strings.
      if (pass == 0 && !found->IsSelected()) continue;
      const std::int32_t onLayer = s->TypeOnLayer(layer);
      if (onLayer == type || onLayer == 0) {
        element = found;
        return true;
      }
      mismatch = true;
    }
  }
  element = nullptr;
  if (report == 1) ShowErrorMessage(mismatch ? curvi_msg::kWrongType : curvi_msg::kNoElement);
  return false;
}

bool SnapToCurviNode(ArrayContainer_c& lists, C point, C& node, double tol) {
  for (AEMObject_c* o : List(lists)) {
    if (static_cast<CurviString_c*>(o)->SnapToNode(point, node, tol)) return true;
  }
  return false;
}

bool SelectDataPointAt(ArrayContainer_c& lists, C point, double tol) {
  for (AEMObject_c* o : List(lists)) {
    if (static_cast<CurviString_c*>(o)->ToggleDataPointAt(point, tol)) return true;
  }
  return false;
}

bool SelectCurviElementAt(ArrayContainer_c& lists, C point, double tol) {
  for (AEMObject_c* o : List(lists)) {
    if (static_cast<CurviString_c*>(o)->ToggleElementAt(point, tol)) return true;
  }
  return false;
}

// [SECTION] Limits
std::int32_t CheckStringGeometries(ArrayContainer_c& lists, std::int32_t report) {
  auto& list = List(lists);
  const std::int32_t layers = LayerCountOf(lists);
  auto mark = [&](AEMObject_c* o, bool over) {
    if (over) {
      lists.Highlight(o);
    } else {
      lists.Unhighlight(o);
    }
  };
  auto refuse = [&](const char* text) {
    if (report == 1) ShowErrorMessage(text);
    return 0;
  };
  const std::int32_t maxStrings = ENGstrmaxstrings();
  for (std::size_t i = 0; i < list.size(); ++i) mark(list[i], static_cast<std::int32_t>(i + 1) > maxStrings);
  if (static_cast<std::int32_t>(list.size()) > maxStrings) return refuse(curvi_msg::kMaxStrings);

  const std::int32_t maxNodes = ENGstrmaxnodes();
  // Totals are kept in 64 bits so that the sum cannot overflow before it is compared. With a limit
  // of 10 and strings of 4, 5 and 3 nodes the totals are 4, 9 and 12, and the third string is
  // highlighted.
  std::int64_t total = 0;
  for (AEMObject_c* o : list) {
    total += static_cast<CurviString_c*>(o)->NodeCount();
    mark(o, total > maxNodes);
  }
  if (total > maxNodes) return refuse(curvi_msg::kMaxNodes);

  // Running totals over the strings that carry data points; the others are unhighlighted.
  auto runningCheck = [&](std::int32_t limit, auto amount) {
    std::int64_t sum = 0;
    for (AEMObject_c* o : list) {
      const std::int64_t add = amount(static_cast<CurviString_c*>(o));
      if (add == 0) {
        mark(o, false);
        continue;
      }
      sum += add;
      mark(o, sum > limit);
    }
    return sum <= limit;
  };
  if (!runningCheck(ENGcumaxstrings(), [&](CurviString_c* s) { return LayersWithType(s, layers); })) {
    return refuse(curvi_msg::kMaxCurviStrings);
  }
  if (!runningCheck(ENGcumaxnodes(), [&](CurviString_c* s) {
        const std::int32_t k = LayersWithType(s, layers);
        return k == 0 ? 0 : static_cast<std::int64_t>(s->NodeCount()) * k;
      })) {
    return refuse(curvi_msg::kMaxCurviNodes);
  }
  if (!runningCheck(ENGcumaxbc(), [](CurviString_c* s) { return s->CountAllDataPoints(); })) {
    return refuse(curvi_msg::kMaxDataPoints);
  }
  return 1;
}

// [SECTION] Transfer
void PutCurviStrings(ArrayContainer_c& lists) {
  Values_c* values = lists.Services().values;
  if (values == nullptr || !values->IsChanged(kChangeCurvilinear)) return;
  ENGsolinit();
  ENGcureset();
  ENGstringclear();
  for (AEMObject_c* o : List(lists)) {
    if (lists.IsHighlighted(o)) continue;
    auto* s = static_cast<CurviString_c*>(o);
    // The geometry must go directly before the curvilinear data of the same string: PutCurvilinear
    // takes the engine's current string count as the number of its geometry string.
    s->PutGeometry();
    s->PutCurvilinear();
  }
  // CurviStringsFromNURVA rebuilds the lists when either engine flag is set, so both are cleared
  // here to keep this push from being read back.
  ENGcusetchanged(0);
  ENGstrsetchanged(0);
  values->ClearChanged(kChangeCurvilinear);
}

void CurviStringsFromNURVA(ArrayContainer_c& lists) {
  if (!ENGcuchanged() && !ENGstrchanged()) return;
  auto& list = List(lists);
  while (!list.empty()) {
    // The string leaves the list before it is deleted, for its destructor calls out to dialogs and
    // change marks.
    AEMObject_c* last = list.back();
    list.pop_back();
    delete last;
  }
  std::int32_t n = 0;
  ENGstrcount(n);
  // Geometry is read for every string first. Engine string j then sits at list index j - 1, which
  // the second loop needs to find the string that each set of curvilinear data belongs to.
  for (std::int32_t j = 1; j <= n; ++j) AddCurviString(lists)->ReadGeometryFromNURVA(j);
  std::int32_t m = 0;
  ENGcusendnumstr(m);
  for (std::int32_t k = 1; k <= m; ++k) {
    const std::int32_t g = ENGcugetgeomstring(k);
    if (CurviString_c* s = CurviStringAt(lists, static_cast<std::size_t>(g - 1))) s->ReadCurvilinearFromNURVA(k, g);
  }
}

// [SECTION] Drawing and the model file
void DrawCurviStrings(ArrayContainer_c& lists) {
  for (AEMObject_c* o : List(lists)) o->Draw();
}

void DrawSelectedCurviStrings(ArrayContainer_c& lists) {
  for (AEMObject_c* o : List(lists)) static_cast<CurviString_c*>(o)->DrawSelected();
}

void WriteStringBlock(ArrayContainer_c& lists, std::FILE* file, bool selectedOnly) {
  // Strings are gathered before anything is written, so that a block with no strings leaves no
  // header in the file.
  std::vector<CurviString_c*> written;
  for (AEMObject_c* o : List(lists)) {
    auto* s = static_cast<CurviString_c*>(o);
    if (!s->Elements().empty() && (!selectedOnly || s->IsSelected())) written.push_back(s);
  }
  if (written.empty()) return;
  std::fprintf(file, "string\n");
  for (CurviString_c* s : written) s->Write(file);
  std::fprintf(file, "  return\n");
}

void WriteCurelBlock(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly) {
  std::vector<CurviString_c*> written;
  for (AEMObject_c* o : List(lists)) {
    auto* s = static_cast<CurviString_c*>(o);
    // Unlike the geometry block, a selected-only write here also asks that the data points on this
    // layer be selected.
    if (s->TypeOnLayer(layer) != 0 && (!selectedOnly || s->IsWhollySelected(layer))) written.push_back(s);
  }
  if (written.empty()) return;
  std::fprintf(file, "curel\n");
  for (CurviString_c* s : written) s->WriteCurel(file, layer);
  std::fprintf(file, "  return\n");
}

std::string CurviStringFamily(std::int32_t type) {
  const CUKind* kind = FindCUKind(type);
  if (kind == nullptr) return "Curvilinear String";
  std::string family = kind->panelTitle;  // "... String Data"
  const std::size_t data = family.rfind(" Data");
  return data == std::string::npos ? family : family.substr(0, data);
}

// The engine's curvilinear strings that share a geometry string and a layer: the lists keep one
// string on a geometry string and layer, so the rebuild puts the second one's data points on the
// first (a file of it would hold one string with both strings' conditions). Each such place is
// named once, with the strings on it.
std::vector<UnheldElements> CurviStringsUnheld(ArrayContainer_c& lists) {
  const std::vector<ElementPlace> strings = CurvilinearStringPlacesOf(lists);
  std::vector<ElementPlace> shared;
  // Marks strings already joined to an earlier place, so three strings on one spot give a single
  // entry naming all three, not a second entry for the last two.
  std::vector<bool> named(strings.size(), false);
  for (std::size_t i = 0; i < strings.size(); ++i) {
    if (named[i]) continue;
    ElementPlace place = strings[i];
    bool doubled = false;
    for (std::size_t j = i + 1; j < strings.size(); ++j) {
      if (strings[j].layer != place.layer || strings[j].held != place.held || strings[j].on != place.on) continue;
      place.family += " and " + strings[j].family;
      named[j] = doubled = true;
    }
    if (doubled) shared.push_back(std::move(place));
  }
  if (shared.empty()) return {};
  return {{curvi_msg::kUnheld, std::move(shared)}};
}

void UseCurviStrings(ArrayContainer_c& lists) {
  KindHandlers& h = lists.Handlers(ModelKind::kCurviStrings);
  h.put = PutCurviStrings;
  h.check = [](ArrayContainer_c& l, std::int32_t report) { return CheckStringGeometries(l, report) != 0; };
  h.get = CurviStringsFromNURVA;
  h.draw = DrawCurviStrings;
  h.drawSelected = DrawSelectedCurviStrings;
  // Points go first, so selected points on elements that stay are removed too; the second call
  // then takes the selected elements.
  h.deleteSelected = [](ArrayContainer_c& l) {
    DeleteSelectedDataPoints(l);
    DeleteSelectedCurviElements(l);
  };
  // The edit tool's string steps: data points or whole strings near the point.
  h.editHits = [](ArrayContainer_c& l, EditStep step, std::complex<double> p, double d) {
    std::vector<AEMObject_c*> hits;
    auto add = [&hits](const std::vector<CU_c*>& points) { hits.insert(hits.end(), points.begin(), points.end()); };
    for (AEMObject_c* o : List(l)) {
      const auto* s = static_cast<const CurviString_c*>(o);
      switch (step) {
        case EditStep::kSelectedPartFirst:
          add(s->SelectedDataPointsAt(p, d));
          // This step wants a single object, so the search ends at the first string with a
          // selected point near p. The other steps gather hits from the whole list.
          if (!hits.empty()) return std::vector<AEMObject_c*>{hits.front()};
          break;
        case EditStep::kSelectedPartPanels:
          add(s->DataPointsOnSelectedElementsAt(p, d));
          break;
        case EditStep::kSelectedWhole:
          if (s->IsSelected() && s->IsNearAnyElement(p, d)) hits.push_back(o);
          break;
        case EditStep::kLayerParts:
          add(s->DataPointsAt(p, d));
          break;
        case EditStep::kLayerWhole:
          if (s->IsNearAnyElement(p, d)) hits.push_back(o);
          break;
      }
    }
    return hits;
  };
  h.clearSelection = [](ArrayContainer_c& l) {
    for (AEMObject_c* o : List(l)) static_cast<CurviString_c*>(o)->ClearSelection();
  };
  h.deleteObject = [](ArrayContainer_c& l, AEMObject_c* o) { return DeleteListed(List(l), o); };
  // Geometry is the same on all layers, so the layer argument is ignored here; the layer-dependent
  // data are written by writeSecond.
  h.write = [](ArrayContainer_c& l, std::FILE* file, std::int32_t, bool selectedOnly) {
    WriteStringBlock(l, file, selectedOnly);
  };
  h.writeSecond = WriteCurelBlock;
  h.unheld = CurviStringsUnheld;
  h.unheldKinds = {curvi_msg::kUnheld};
  h.count = [](const ArrayContainer_c& l, std::int32_t layer, bool selectedOnly) {
    return selectedOnly ? CountSelectedCurviStrings(l, layer) : CountCurviStrings(l, layer);
  };
}

}  // namespace aem
