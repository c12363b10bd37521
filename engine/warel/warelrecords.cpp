// The well area elements as solution-file records: settings, the warel table, the layer side lists
// and the warel table set, then the side arrays (WarelArraysIO). A read fills a staged copy and
// replaces the table only when every count in it fits; the side arrays follow the side table that
// the polygon records carry.
#include <cstdint>
#include <string>

#include "engine/model/records.hpp"
#include "engine/warel/warelinternal.hpp"

namespace engine {

namespace warel_msg {
inline constexpr const char* kRecOrder1 = "+++The order of the warel elements read in from file is ";  // + I4
inline constexpr const char* kRecOrder2 = "   This is higher than the maximum of ";                    // + I4 (25)
inline constexpr const char* kRecOrder3 = "   allowed by this version of the program+++";
inline constexpr const char* kRecFar1 = "+++The number of terms in the far-field, ";  // + I4
inline constexpr const char* kRecFar2 = "   exceeds the maximum of ";                 // + I4 (50)
inline constexpr const char* kRecFar3 = "   allowed byt this version of the program+++";
inline constexpr const char* kRecWarels1 = "+++The number of WARELS read from the file, ";  // + I4
inline constexpr const char* kRecWarels2 = "   is larger than the maximum of ";            // + I4 (1000)
inline constexpr const char* kRecWarels3 = "   allowed by this version of the program+++";
// Values that the WARE menu takes only above 0 (record_msg frames them).
inline constexpr const char* kRecR0 = "CUT-OFF R0 OF THE WELL AREA ELEMENTS";
inline constexpr const char* kRecRadius = "WELL RADIUS OF WELL AREA ELEMENT ";
}  // namespace warel_msg

namespace {

// Staging copy: what a read fills before it commits; lives for the process.
WarelDataData Staged;
// The series tables of the leaky-system solution that the file carries in item 14; the warels
// compute them where they use them, so the record keeps what it read for the next save.
struct WarelRecordTablesData {
  double modes[4 * 7] = {};
  double series1[13] = {}, series2[13] = {};
  std::complex<double> pair[2] = {};
  double series3[14] = {}, series4[14] = {}, series5[13] = {}, series6[14] = {}, series7[14] = {};
};
// Tables and settings: kept as the last read carried them, for the next save; lives for the
// process; the model reset forgets them (they belong to the model read).
WarelRecordTablesData RecordTables;

// A count beyond its table: three lines on the errors channel, status -2.
bool Fits(std::int32_t count, std::int32_t limit, std::int32_t& status, const char* a, const char* b,
          const char* c) {
  if (status != 0) return false;
  if (count >= 0 && count <= limit) return true;
  MessageLines(1).set(std::string(a) + FmtI(count, 4));
  MessageLines(2).set(std::string(b) + FmtI(limit, 4));
  MessageLines(3).set(c);
  TermIo(3, 3);
  status = -2;
  return false;
}

template <class T, long N>
void MoveRun(Table1<T, N>& t, std::int32_t n, std::int32_t u, char m, std::int32_t& status) {
  RecMove(t.begin(), n, u, m, status);
}

template <class T>
void Mover(void* items, std::int32_t n, std::int32_t unit, std::int32_t mode, std::int32_t& status) {
  RecMove(static_cast<T*>(items), n, unit, static_cast<char>(mode), status);
}

}  // namespace

void WarelRecordsForget() { RecordTables = WarelRecordTablesData{}; }

void WarelRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  using namespace warel_msg;
  const bool reading = mode == kReadMode;
  if (reading) Staged = WarelData;
  WarelDataData& d = reading ? Staged : WarelData;
  BesselTableSet& t = d.bessel;
  const std::int32_t u = unit;
  const char m = mode;

  RecMove1(d.order, u, m, status);
  if (!Fits(d.order, kWaMaxOrder, status, kRecOrder1, kRecOrder2, kRecOrder3)) return;
  RecMove1(d.farTerms, u, m, status);
  if (!Fits(d.farTerms, kWaMaxFarTerms, status, kRecFar1, kRecFar2, kRecFar3)) return;
  RecMove1(d.farRadius, u, m, status);
  RecMove1(d.count, u, m, status);
  if (!Fits(d.count, kWaMaxWarels, status, kRecWarels1, kRecWarels2, kRecWarels3)) return;
  const std::int32_t nW = d.count;
  RecMove1(d.exact, u, m, status);
  MoveRun(d.topLeaky, nW, u, m, status);
  RecMove1(d.overspecification, u, m, status);
  MoveRun(d.lambda, nW, u, m, status);
  MoveRun(d.inside, nW, u, m, status);
  MoveRun(d.strength, nW, u, m, status);
  MoveRun(d.position, nW, u, m, status);
  MoveRun(d.rate, nW, u, m, status);
  MoveRun(d.radius, nW, u, m, status);
  MoveRun(d.boundary, nW, u, m, status);
  MoveRun(d.polygon, nW, u, m, status);
  MoveRun(d.layer, nW, u, m, status);
  MoveRun(d.circleMeets, nW, u, m, status);
  MoveRun(d.totalStrength, nW, u, m, status);
  for (std::int32_t i = 1; i <= nW; ++i) RecMove(d.label.at(4 * (i - 1) + 1), 4, u, m, status);
  MoveRun(d.sideCount, 6, u, m, status);
  for (std::int32_t v = 1; v <= 6; ++v) {
    if (!RecordRowFits(d.sideCount(v), kWaMaxLayerSides, status)) return;
    RecMove(&d.sideList(1, v), d.sideCount(v), u, m, status);
  }
  if (status != 0) return;
  // Boundaries index the six-row tables; a warel on another boundary would be read past them.
  for (std::int32_t i = 1; i <= nW; ++i)
    if (!RecordRowFits(d.boundary(i) >= 1 ? d.boundary(i) : kWaBoundaryRows + 1, kWaBoundaryRows, status)) return;
  for (Table1<double, kBesselTerms>* table : {&t.i0, &t.i1, &t.k0, &t.k1, &t.k0Tapered, &t.k1Tapered})
    MoveRun(*table, kBesselTerms, u, m, status);
  RecMove1(d.insideTolerance, u, m, status);
  RecMove1(t.m, u, m, status);
  RecMove1(t.n, u, m, status);
  if (status != 0) return;
  if (!RecordRowFits(t.m >= 1 && t.m != t.n ? t.m : kBesselTerms, kBesselTerms - 1, status) ||
      !RecordRowFits(t.n >= 1 ? t.n : kBesselTerms, kBesselTerms - 1, status))
    return;
  RecMove1(t.r0, u, m, status);
  RecMove1(t.c0, u, m, status);
  RecMove1(t.c1, u, m, status);
  RecMove1(t.c2, u, m, status);
  WarelRecordTablesData& r = RecordTables;
  RecMove(r.modes, 4 * 7, u, m, status);
  RecMove(r.series1, 13, u, m, status);
  RecMove(r.series2, 13, u, m, status);
  RecMove(r.pair, 2, u, m, status);
  RecMove(r.series3, 14, u, m, status);
  RecMove(r.series4, 14, u, m, status);
  RecMove(r.series5, 13, u, m, status);
  RecMove(r.series6, 14, u, m, status);
  RecMove(r.series7, 14, u, m, status);
  if (status != 0) return;
  if (reading) {
    // As typed: the cut-off R0 and the well radius of every element are normal singles above 0.
    if (!RecordSingleFits(t.r0, true, kRecR0, 0, status)) return;
    for (std::int32_t i = 1; i <= nW; ++i)
      if (!RecordSingleFits(d.radius(i), true, kRecRadius, i, status)) return;
    WarelData = Staged;
    // The read warels keep their stored modes and sides.
    WaForgetTypedWells(kFalse);
    WaForgetBuiltPolygons();
  }
  WarelRecordMovers = WarelRecordMoversData{Mover<std::complex<double>>, Mover<double>, Mover<Lf>};
  std::int32_t arraysMode = m;
  WarelArraysIO(unit, arraysMode, status);
}

}  // namespace engine
