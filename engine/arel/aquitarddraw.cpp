// Aquitard points on the plot and in the layout export, and the front end's accessors of the store.
//
// Index:
//   [SECTION] Walk of the selected lists
//   [SECTION] Draw and layout records
//   [SECTION] Front-end accessors
#include <complex>
#include <functional>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arel.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/posform.hpp"

namespace engine {

// [SECTION] Walk of the selected lists
namespace {

// The lists of the layer whose drawing switch is on, in kind and side order; polygon(store) before
// the first point of each run of one owner, then point(j).
void WalkSelected(std::int32_t layer, const std::function<void(std::int32_t)>& polygon,
                  const std::function<void(std::int32_t)>& point) {
  const AquitardPointsData& a = AquitardPoints;
  for (std::int32_t kind = 1; kind <= 5; ++kind) {
    for (std::int32_t side = 1; side <= 2; ++side) {
      // The switches come from the AQUITARD menu's DRAW command, so the plot and the layout export
      // always select the same lists.
      if (!IsTrue(AquitardMenuState.draw(kind, side))) continue;
      std::int32_t list = 0;
      if (kind == kAtLeakage) {
        // A leakage point lies on a separating layer, so side 1 means the bed above and side 2 the
        // bed below. Layer 3 gives beds 2 and 3. Layer 1 with side 1 gives bed 0 and layer 6 with
        // side 2 gives bed 6; neither exists, so both are passed over.
        const std::int32_t bed = layer + side - 2;
        if (bed < 1 || bed > kAtBeds) continue;
        list = AtListIndex(kind, 0, bed);
      } else {
        list = AtListIndex(kind, layer, side);
      }
      // The tables count from 1, so list 0 has no entry to read.
      if (list == 0) continue;
      // The run starts afresh in each list, so a polygon with points in two selected lists is
      // handed out once for each. Within a list, owners 2, 2, 5, 2 give the calls 2, 5, 2.
      std::int32_t previous = 0;
      for (std::int32_t k = 1; k <= a.listLength(list); ++k) {
        const std::int32_t j = a.lists(list)(k);
        const std::int32_t owner = a.points(j).polygon;
        // A point whose owner lies outside 1 to polygonCount gets no polygon call, but the point
        // itself is still handed on.
        if (owner != previous && owner >= 1 && owner <= a.polygonCount) polygon(a.polygons(owner).storePolygon);
        previous = owner;
        point(j);
      }
    }
  }
}

const char* LayoutHeader(std::int32_t kind) {
  switch (kind) {
    case kAtResistance: return "\"aquitard point\" \"resistance\" 1";
    case kAtLeakage: return "\"aquitard point\" \"leakage\" 1";
    case kAtMultiResistance: return "\"aquitard point\" \"multi-resistance\" 1";
    case kAtHead: return "\"aquitard point\" \"head\" 1";
    default: return "\"aquitard point\" \"multi-head\" 1";
  }
}

}  // namespace

// [SECTION] Draw and layout records
void AtDraw(std::int32_t layer) {
  // The marker is set once, ahead of the walk, and holds for all points plotted in it.
  SetMarker(4);
  WalkSelected(layer, [](std::int32_t store) { DrawPolygon(store); },
               [](std::int32_t j) { PlotPen(AquitardPoints.points(j).zs, -1); });
}

void AtWriteLayout(std::int32_t layer, std::int32_t unit) {
  WalkSelected(layer, [unit](std::int32_t store) { WritePolygonLayout(store, unit); },
               [unit](std::int32_t j) {
                 // Each point takes two records, the header naming its kind and then its position,
                 // in that order.
                 const AtPoint& p = AquitardPoints.points(j);
                 WriteUnitRecord(unit, LayoutHeader(p.kind));
                 WriteUnitRecord(unit, LayoutPositionXY(p.z));
               });
}

// [SECTION] Front-end accessors
namespace {

// Sums the lengths of the same lists that Find walks, so the numbers 1 to this sum are exactly
// those Find can resolve for the kind.
std::int32_t KindCount(std::int32_t kind) {
  const AquitardPointsData& a = AquitardPoints;
  std::int32_t n = 0;
  if (kind == kAtLeakage) {
    for (std::int32_t b = 1; b <= kAtBeds; ++b) n += a.listLength(AtListIndex(kind, 0, b));
  } else {
    for (std::int32_t l = 1; l <= kAtLayers; ++l)
      for (std::int32_t s = 1; s <= 2; ++s) n += a.listLength(AtListIndex(kind, l, s));
  }
  return n;
}

// The n-th point of the kind through its lists; n becomes the position in the list, and layer and
// side (the separating layer twice for kind 2) those of the list. 0 when there is none.
std::int32_t Find(std::int32_t kind, std::int32_t& n, std::int32_t& layer, std::int32_t& side) {
  const AquitardPointsData& a = AquitardPoints;
  if (kind < 1 || kind > 5 || n < 1) return 0;
  const std::int32_t groups = kind == kAtLeakage ? kAtBeds : kAtLayers * 2;
  for (std::int32_t g = 1; g <= groups; ++g) {
    // Groups run through the layers with top before bottom: g = 5 gives layer 3, side 1, and g = 6
    // gives layer 3, side 2. For leakage the group is the bed itself.
    const std::int32_t l = kind == kAtLeakage ? g : (g + 1) / 2;
    const std::int32_t s = kind == kAtLeakage ? g : 2 - g % 2;
    const std::int32_t list = AtListIndex(kind, l, s);
    const std::int32_t len = a.listLength(list);
    if (n <= len) {
      layer = l;
      side = s;
      return a.lists(list)(n);
    }
    // What is left of n counts from the start of the next list. With lengths 3, 0 and 4, n = 5
    // becomes 2, stays 2 past the empty list, and finds the second point of the third list.
    n -= len;
  }
  return 0;
}

// n is taken by value, so Find's change to it does not reach the caller. The answer is 0 both for
// a number out of range and for a point without rows.
std::int32_t RowCountOf(std::int32_t kind, std::int32_t n) {
  std::int32_t layer = 0, side = 0;
  const std::int32_t j = Find(kind, n, layer, side);
  return j == 0 ? 0 : AquitardPoints.points(j).rowCount;
}

}  // namespace

std::int32_t AtCountRes() { return KindCount(kAtResistance); }
std::int32_t AtCountLeak() { return KindCount(kAtLeakage); }
std::int32_t AtCountHead() { return KindCount(kAtHead); }
std::int32_t AtCountMRes() { return KindCount(kAtMultiResistance); }
std::int32_t AtCountMHead() { return KindCount(kAtMultiHead); }
std::int32_t AtMResistanceCount(std::int32_t n) { return RowCountOf(kAtMultiResistance, n); }
std::int32_t AtMHeadCount(std::int32_t n) { return RowCountOf(kAtMultiHead, n); }

// Looks up the n-th point of the kind across all its lists. The search works on copies, so n,
// layer and top are written only once a point is found.
void AtGetElement(std::int32_t kind, std::int32_t& layer, std::int32_t& top, std::int32_t& n, double* position,
                  double& delta, double& value, double* column1, double* column2, std::int32_t& rowCount,
                  std::int32_t& storePolygon, std::int32_t* label, std::int32_t& labelLength) {
  const AquitardPointsData& a = AquitardPoints;
  std::int32_t m = n, l = 0, s = 0;
  const std::int32_t j = Find(kind, m, l, s);
  // Outside 1 to the kind's count: the outputs stay as they are.
  if (j == 0) return;
  // From here n is the position within the point's own list, no longer the number within the kind,
  // so a caller that loops over the kind needs a counter of its own.
  n = m;
  const AtPoint& p = a.points(j);
  layer = l;
  // Sides are stored as 1 and 2 but handed out as 1 for top and 0 for bottom; for leakage this is
  // the bed number.
  top = kind == kAtLeakage ? l : (s == 1 ? 1 : 0);
  const std::complex<double> at = FromModel(p.z);
  position[0] = at.real();
  position[1] = at.imag();
  delta = p.delta;
  // value is set only for resistance, leakage and head points, and rowCount and the columns only
  // for the two table kinds; the others keep what the caller had in them.
  if (kind == kAtResistance || kind == kAtLeakage) value = p.value;
  if (kind == kAtHead) value = p.head;
  if (kind == kAtMultiResistance || kind == kAtMultiHead) {
    const std::int32_t t = kind == kAtMultiResistance ? 1 : 2;
    // Both columns must have room for rowCount values, which AtMResistanceCount or AtMHeadCount
    // gives beforehand for the same n.
    rowCount = p.rowCount;
    for (std::int32_t r = 0; r < p.rowCount; ++r) {
      const std::complex<double> row = a.rows(t)(p.firstRow + r);
      column1[r] = row.real();
      column2[r] = row.imag();
    }
  }
  storePolygon = p.polygon >= 1 && p.polygon <= a.polygonCount ? a.polygons(p.polygon).storePolygon : 0;
  const std::string_view text = p.label.view();
  // The label always fills 16 places, padded with blanks. The cast to unsigned char keeps
  // character codes above 127 from turning negative.
  for (std::size_t c = 0; c < 16; ++c) label[c] = static_cast<unsigned char>(c < text.size() ? text[c] : ' ');
  labelLength = 16;
}

void AtAddPolygon(std::int32_t layer, std::int32_t storePolygon) {
  if (!AtOpenPolygon(storePolygon, layer)) Say(3, aquitard_msg::kTooManyPolygons);
}

// Appends one point to the store. All refusals come before the first write, so a refused point
// leaves the counts, lists and rows as they were. polygon is the number of an aquitard polygon,
// not of the store polygon that AtGetElement hands out.
void AtAddElement(std::int32_t kind, std::int32_t layer, std::int32_t side, std::int32_t bed, std::int32_t polygon,
                  const double* position, double delta, double value, const double* column1, const double* column2,
                  std::int32_t rowCount, const std::int32_t* label) {
  AquitardPointsData& a = AquitardPoints;
  using namespace aquitard_msg;
  if (a.pointCount >= kAtMaxPoints) {
    Say(3, kTooManyPoints);
    return;
  }
  const std::int32_t list = AtListIndex(kind, layer, kind == kAtLeakage ? bed : side);
  if (list == 0 || polygon < 1 || polygon > a.polygonCount) {
    Say(3, kPointParameters);
    return;
  }
  const bool table = kind == kAtMultiResistance || kind == kAtMultiHead;
  const std::int32_t t = kind == kAtMultiResistance ? 1 : 2;
  // A table kind with a row count of zero or less is still stored, as a point without rows.
  const std::int32_t rows = table && rowCount > 0 ? rowCount : 0;
  // nextRow is the first free row, so the last row needed is nextRow + rows - 1. From row 4990, 11
  // rows end at 5000 and fit; 12 would end at 5001 and are refused.
  if (table && a.nextRow(t) + rows - 1 > kAtMaxRows) {
    Say(3, kTooManyRows);
    return;
  }
  const std::int32_t i = ++a.pointCount;
  AtPoint& p = a.points(i);
  // Clearing the whole slot gives the fields not set below, such as strength, their defaults.
  p = AtPoint{};
  p.kind = kind;
  p.layer = layer;
  p.side = kind == kAtLeakage ? bed : side;
  p.polygon = polygon;
  p.z = ToModel({position[0], position[1]});
  p.zs = std::complex<float>(static_cast<float>(p.z.real()), static_cast<float>(p.z.imag()));
  p.delta = delta;
  ++a.kindCount(kind);
  // The length is raised first and then used as the index: in a list of 3 the new number goes to
  // position 4. pointCount, kindCount and the list length must rise together.
  a.lists(list)(++a.listLength(list)) = i;
  if (kind == kAtResistance || kind == kAtLeakage) p.value = value;
  if (kind == kAtHead) p.head = value;
  // A bed with the layer's own number lies below it and so borders on layer + 1. With two layers,
  // bed 2 at layer 2 leads to a check of layer 3.
  if (kind == kAtLeakage && bed == layer && LayerCount() < layer + 1) CheckLayerNumber(layer + 1);
  if (table) {
    // firstRow must be taken before the copy, because each row copied moves nextRow on.
    p.firstRow = a.nextRow(t);
    p.rowCount = rows;
    for (std::int32_t r = 0; r < rows; ++r) a.rows(t)(a.nextRow(t)++) = std::complex<double>(column1[r], column2[r]);
  }
  std::string text(16, ' ');
  // Reads 16 codes whatever the text's length, the form AtGetElement writes, and keeps the low
  // byte of each.
  for (std::size_t c = 0; c < 16; ++c) text[c] = static_cast<char>(label[c] & 0xFF);
  bool found = false;
  Label packedLabel;
  std::int32_t packed[4] = {};
  PackLabel(text, found, packedLabel, packed);
  if (found) p.label = packedLabel;
}

}  // namespace engine
