// The doublets as layout records of a layer and as solution-file records.
#include <complex>
#include <cstdint>
#include <string>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/model/records.hpp"
#include "engine/numerics/chebyshev.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/posform.hpp"

namespace engine {

using Cd = std::complex<double>;

namespace {
// The doublets the file read last named as the zones' that lie along no zone side; said once after
// the read (which reads the file twice), then cleared.
struct ZoneCountReadData {
  std::int32_t named = 0;     // the file's count
  std::int32_t notAlong = 0;  // how many of them lie along no zone side
  std::int32_t first = 0;     // the first of those
};
ZoneCountReadData ZoneCountRead;
}  // namespace

void DbSayZoneDoubletsRead() {
  using namespace doublet_msg;
  const ZoneCountReadData r = ZoneCountRead;
  ZoneCountRead = {};
  if (r.notAlong == 0) return;
  std::string text = std::string(kNamedAsZones1) + std::to_string(r.named) + kNamedAsZones2;
  if (r.notAlong == 1)
    text += std::string(kNotAlongOne) + std::to_string(r.first) + kNotAlongOneTail;
  else
    text += std::to_string(r.notAlong) + kNotAlongSome + std::to_string(r.first) + kNotAlongSomeTail;
  SayWrapped(3, text);
}

void WriteDoubletLayout(std::int32_t layer, std::int32_t unit) {
  const DoubletDataData& d = DoubletData;
  auto point = [](Cd z) { return LayoutPositionXY(z); };
  for (std::int32_t n = 1; n <= d.dbCount; ++n) {
    if (d.dbLayer(n) != layer) continue;
    WriteUnitRecord(unit, std::string(doublet_msg::kLayoutHead) + " " + FmtI(-2, 8));
    WriteUnitRecord(unit, point(d.dbStart(n)));
    WriteUnitRecord(unit, point(d.dbEnd(n)));
  }
}

namespace doublet_msg {
inline constexpr const char* kRecDoublets1 = "+++TOO MANY DOUBLETS READ FROM RESTART FILE; ";
inline constexpr const char* kRecDoublets2 = "THE NUMBER READ IS ";
inline constexpr const char* kRecDoublets3 = " AND THE MAXIMUM IS ";
}  // namespace doublet_msg

namespace {
struct DbSpareData {
  double setting = 1e-5;  // a setting of the record that no routine uses; kept as read
};
// Tables and settings; lives for the process; kept as the records last carried it until the
// doublets' reset.
DbSpareData DbSpare;
}  // namespace

void DbResetRecordWords() { ResetToLoaded(DbSpare); }

void DbRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  using namespace doublet_msg;
  DoubletDataData& d = DoubletData;
  std::int32_t count = d.dbCount;  // stored only once it fits
  RecMove1(count, unit, mode, status);
  if (!RecordCountFits(count, kDbMax, status, -100, kRecDoublets1,
                       std::string(kRecDoublets2) + FmtI(count, 6) + kRecDoublets3 + FmtI(kDbMax, 6)))
    return;
  d.dbCount = count;
  const std::int32_t nD = d.dbCount, nL = LayerTable.layerCount;
  RecMove(d.dbLayerCount.begin(), nL, unit, mode, status);
  RecMove1(d.dbTolerance, unit, mode, status);
  RecMove1(d.dbFarRadius, unit, mode, status);
  std::int32_t terms = d.dbFarTerms;
  RecMove1(terms, unit, mode, status);
  if (!RecordRowFits(terms, kDbFarCoefficients, status)) return;
  d.dbFarTerms = terms;
  const std::int32_t nT = d.dbFarTerms;
  RecMove1(d.dbMinFarTerms, unit, mode, status);
  RecMove1(d.dbFirstRow, unit, mode, status);
  RecMove1(d.dbLastRow, unit, mode, status);
  RecMove1(DbSpare.setting, unit, mode, status);
  for (std::int32_t i = 1; i <= nD; ++i) {
    double* values[8] = {&d.dbKLeft(i), &d.dbHLeft(i),  &d.dbBLeft(i),     &d.dbKRight(i),
                         &d.dbHRight(i), &d.dbBRight(i), &d.dbConstLeft(i), &d.dbConstJump(i)};
    for (double* v : values) RecMove1(*v, unit, mode, status);
    RecMove1(d.dbStart(i), unit, mode, status);
    RecMove1(d.dbEnd(i), unit, mode, status);
    RecMove1(d.dbLength(i), unit, mode, status);
    RecMove1(d.dbOrder(i), unit, mode, status);
    if (status == 0 && d.dbOrder(i) < 1 && !RecordRowFits(-1, kDbMaxOrder, status)) return;
    if (!RecordRowFits(d.dbOrder(i), kDbMaxOrder, status)) return;
    RecMove1(d.dbOverspec(i), unit, mode, status);
    RecMove1(d.dbLayer(i), unit, mode, status);
    if (mode == 'I' && !RecordIndexFits(d.dbLayer(i), 1, kMaxLayers, status)) return;
    const std::int32_t N = d.dbOrder(i);
    for (std::int32_t m = 1; m <= N; ++m) {
      RecMove1(d.dbStrength(i)(m), unit, mode, status);
      RecMove1(d.dbNear(i)(m), unit, mode, status);
      if (m < N) RecMove1(d.dbNear2(i)(m), unit, mode, status);
    }
    RecMove(d.dbFar(i).begin(), nT, unit, mode, status);
    RecMove1(d.dbFirstEq(i), unit, mode, status);
    RecMove1(d.dbLastEq(i), unit, mode, status);
    RecMove1(d.dbControlCount(i), unit, mode, status);
    if (!RecordRowFits(d.dbControlCount(i), kDbMaxControlPoints, status)) return;
    RecMove(d.dbControlPoint(i).begin(), d.dbControlCount(i), unit, mode, status);
  }
  std::int32_t slot = 0;
  for (std::int32_t i = 1; i <= nD; ++i) {
    for (std::int32_t c = 1; c <= d.dbControlCount(i); ++c) {
      if (!RecordRowFits(slot + 1, kDbWorkSlots, status)) return;
      ++slot;
      RecMove1(d.dbWorkPhiLeft(slot), unit, mode, status);
      RecMove1(d.dbWorkJump(slot), unit, mode, status);
      RecMove1(d.dbWorkTLeft(slot), unit, mode, status);
    }
  }
  if (mode == 'I' && status == 0) {
    // The tolerance and far field read are kept when the zones' doublets are made again.
    DbMenu.settingsTyped = kTrue;
    // The aquifer's record (read before) names the zones' doublets where it carries their settings.
    const std::int32_t zones = ZoneDoubletsRead();
    ZoneCountRead = {};
    if (zones >= 0 && zones <= nD) {
      // The count is checked against the zones' sides: a doublet it names that lies along none is
      // one typed in the doublet menu.
      AqMarkZoneDoublets();
      for (std::int32_t i = 1; i <= nD; ++i) {
        const bool alongZone = IsTrue(d.dbGenerated(i));
        d.dbGenerated(i) = ToLf(i <= zones && alongZone);
        if (i > zones || alongZone) continue;
        if (ZoneCountRead.notAlong++ == 0) ZoneCountRead.first = i;
      }
      ZoneCountRead.named = zones;
    } else if (IsTrue(AutoDoublets())) {
      AqMarkZoneDoublets();
      // A file without the settings: the zone doublets are made again as they were made, the front
      // end's order and overspecification those they were read with.
      for (std::int32_t i = 1; i <= nD && zones == kZoneDoubletsNotCarried; ++i) {
        if (!IsTrue(d.dbGenerated(i))) continue;
        SetDoubletOrder(d.dbOrder(i));
        SetDoubletOverspec(d.dbOverspec(i));
        break;
      }
    }
    for (std::int32_t i = 1; i <= nD; ++i)
      for (int c = 1; c <= d.dbOrder(i); ++c) {
        int terms = nT;
        ChebTables(c, terms);
      }
  }
}

}  // namespace engine
