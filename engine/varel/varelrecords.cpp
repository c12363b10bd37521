// The variable-strength area elements as solution-file records: counts, lists, settings, the
// members of the storage object, contours, parameter-estimation points, the approximate side
// tables and the storage series, one routine per record block, each for both directions.
//
// A read fills staged copies (tables, settings, members) and replaces the family only when every
// count and every index read fits its table; a refused count or index leaves the family as it was
// and the transfer status at -2.
#include <algorithm>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/numerics/dilog.hpp"
#include "engine/model/records.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/varel/varelinternal.hpp"

namespace engine {

namespace varel_msg {
// Counts beyond their tables: line 1 + I5, kRecLimit1 + I5 + kRecLimit2.
inline constexpr const char* kRecElements = "+++NUMBER OF MLAREA-ELEMENTS READ FROM RESTART FILE IS ";
inline constexpr const char* kRecPolygons = "+++NUMBER OF MLAREA-POLYGONS READ FROM RESTART FILE IS ";
inline constexpr const char* kRecConst = "+++NUMBER OF CONSTANT MLAREA-ELEMENTS READ FROM RESTART FILE IS ";
inline constexpr const char* kRecLimit1 = "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (";
inline constexpr const char* kRecLimit2 = "); I/O ABORTED+++";
inline constexpr const char* kRecSides1 = "+++THE NUMBER OF SIDES READ FROM THE RESTART FILE FOR POLYGON NR ";  // + I6
inline constexpr const char* kRecSides2 = "IS LARGER THAN THE MAXIMUM OF ";                                   // + I6
inline constexpr const char* kRecSides3 = " IN MLAREA; I/O ABORTED+++";
inline constexpr const char* kRecTotal1 = "+++THE TOTAL NUMBER OF SIDES READ FROM THE RESTART FILE IS ";  // + I8
inline constexpr const char* kRecTotal2 = "   AND IS LARGER THAN THE MAXIMUM OF ";                       // + I8
inline constexpr const char* kRecTotal3 = "I/O ABORTED+++";
inline constexpr const char* kRecFter1 = "+++THE NUMBER OF FAR-FIELD TERMS READ IS LARGER THAN THE    MAXIMUM OF";
inline constexpr const char* kRecFcte1 = "+++THE NUMBER OF FAR-FIELD TERMS FOR THE CONSTANT COMPONENT READ IS ";
inline constexpr const char* kRecFcte2 = "   LARGER THAN THE MAXIMUM OF ";  // + I6 + kRecTerms
inline constexpr const char* kRecTerms = " IO ABORTED+++";
inline constexpr const char* kRecSetup1 = "+++THE SUM OF THE PRODUCTS OF MLAREA ELEMENTS AND THE NUMBER 'OF POLYGONS";
inline constexpr const char* kRecSetup2 = "READ FROM THE RESTART FILE IS EXCEEDS THE MAXIMUM ";
inline constexpr const char* kRecSetup3 = "THE I/O PROCESS HAS BEEN ABORTED+++";
// Settings and entries the file holds that lie outside what the family can use.
inline constexpr const char* kRecOrder1 = "+++THE APPROXIMATION ORDER READ FROM THE RESTART FILE IS ";  // + I6
inline constexpr const char* kRecOrder2 = "   AND LIES OUTSIDE 2 TO 10, OR THE SAMPLING FACTOR IS BELOW 1; I/O ABORTED+++";
inline constexpr const char* kRecSteps1 = "+++THE NUMBER OF TIME STEPS OF THE STORAGE ELEMENTS IS ";  // + I6
inline constexpr const char* kRecEntry1 = "+++AN ENTRY OF THE MLAREA TABLES READ FROM RESTART FILE IS ";  // + I8
inline constexpr const char* kRecEntry2 = "   AND LIES OUTSIDE ITS RANGE (";  // + I8 + " TO " + I8 + kRecLimit2
}  // namespace varel_msg

namespace {

using Cd = std::complex<double>;

// The members of the storage object the file carries, staged on reading (1-based, slot 0 unused).
struct MemberSet {
  std::vector<double> given, strength, constStrength, contourStrength, sepHead, thickness, porosity;
  std::vector<double> resistance1, resistance2, head1, head2, kept1, kept2;
  std::vector<Cd> point, constPoint, centroid;
};

// Staging copies: what a read fills before it commits; live for the process.
VarelTablesData StagedTables;
VarelSettingsData StagedSettings;
VarelFieldStateData StagedField;
VarelApproxTablesData StagedApprox;
MemberSet Members;

// The unit coefficient arrays' entries in use: at most one block per varel side.
constexpr std::int32_t kUnitLimit[3] = {kMlMaxSides * (kMlMaxOrder + 1), kMlMaxSides * kMlMaxOrder,
                                        kMlMaxSides * kMlMaxFarTerms};
constexpr std::int32_t kTableLimit[3] = {kMlSideLogSize, kMlSidePolySize, kMlSideFarSize};

// Fills the member vectors from the storage object (writing) or sizes them (reading).
void TakeMembers(MemberSet& m, std::int32_t n, std::int32_t nC, std::int32_t nK, bool reading) {
  auto size = [](auto& v, std::int32_t count) { v.assign(static_cast<std::size_t>(count) + 1, {}); };
  for (auto* v : {&m.given, &m.strength, &m.sepHead, &m.thickness, &m.porosity, &m.resistance1, &m.resistance2,
                  &m.head1, &m.head2, &m.kept1, &m.kept2})
    size(*v, n);
  size(m.constStrength, nC);
  size(m.contourStrength, nK);
  size(m.point, n);
  size(m.constPoint, nC);
  size(m.centroid, nK);
  if (reading || aem::g_mlStorage == nullptr) return;
  for (std::int32_t e = 1; e <= n; ++e) {
    m.given[e] = EMLGETGIVENSTRENGTH(e);
    m.strength[e] = EMLGETSTRENGTH(e);
    m.sepHead[e] = EMLGETSEPHEAD(e);
    m.thickness[e] = EMLGETTHICKNESS(e);
    m.porosity[e] = EMLGETPOROSITY(e);
    m.resistance1[e] = EMLGETRESISTANCE(e, 1);
    m.resistance2[e] = EMLGETRESISTANCE(e, 2);
    m.head1[e] = EMLGETHEAD(e, 1);
    m.head2[e] = EMLGETHEAD(e, 2);
    m.kept1[e] = EMLGETCPHEAD(e, 1);
    m.kept2[e] = EMLGETCPHEAD(e, 2);
    EMLGETPOINT(m.point[e], e);
  }
  for (std::int32_t c = 1; c <= nC; ++c) {
    m.constStrength[c] = EMLGETCONSTSTRENGTH(c);
    EMLGETCONSTPOINT(m.constPoint[c], c);
  }
  for (std::int32_t k = 1; k <= nK; ++k) {
    m.contourStrength[k] = EMLGETCONTOURSTRENGTH(k);
    EMLGETCONTOURCENTROID(m.centroid[k], k);
  }
}

void PutMembers(const MemberSet& m, std::int32_t n, std::int32_t nC, std::int32_t nK) {
  if (aem::g_mlStorage == nullptr) return;
  for (std::int32_t e = 1; e <= n; ++e) {
    EMLPUTGIVENSTRENGTH(e, m.given[e]);
    EMLPUTSTRENGTH(e, m.strength[e]);
    EMLPUTSEPHEAD(e, m.sepHead[e]);
    EMLPUTTHICKNESS(e, m.thickness[e]);
    EMLPUTPOROSITY(e, m.porosity[e]);
    EMLPUTRESISTANCE(e, 1, m.resistance1[e]);
    EMLPUTRESISTANCE(e, 2, m.resistance2[e]);
    EMLPUTHEAD(e, 1, m.head1[e]);
    EMLPUTHEAD(e, 2, m.head2[e]);
    EMLPUTCPHEAD(e, 1, m.kept1[e]);
    EMLPUTCPHEAD(e, 2, m.kept2[e]);
    EMLPUTPOINT(e, m.point[e]);
  }
  for (std::int32_t c = 1; c <= nC; ++c) {
    EMLPUTCONSTSTRENGTH(c, m.constStrength[c]);
    EMLPUTCONSTPOINT(c, m.constPoint[c]);
  }
  for (std::int32_t k = 1; k <= nK; ++k) {
    EMLPUTCONTOURSTRENGTH(k, m.contourStrength[k]);
    EMLPUTCONTOURCENTROID(k, m.centroid[k]);
  }
}

// The two-line limit message of a count (I5 fields).
bool CountFits(std::int32_t count, std::int32_t limit, const char* line1, std::int32_t& status) {
  using namespace varel_msg;
  return RecordCountFits(count, limit, status, -2, std::string(line1) + FmtI(count, 5),
                         std::string(kRecLimit1) + FmtI(limit, 5) + kRecLimit2);
}

// An entry that indexes a table must lie in lo..hi; otherwise the two-line message and status -2.
bool EntryFits(std::int32_t value, std::int32_t lo, std::int32_t hi, std::int32_t& status) {
  using namespace varel_msg;
  if (status != 0) return false;
  if (value >= lo && value <= hi) return true;
  return RecordCountFits(-1, 0, status, -2, std::string(kRecEntry1) + FmtI(value, 8),
                         std::string(kRecEntry2) + FmtI(lo, 8) + " TO " + FmtI(hi, 8) + kRecLimit2);
}

// Every list entry, contour and kind read must address a table row of the model read.
bool EntriesFit(const VarelTablesData& t, std::int32_t nL, std::int32_t& status) {
  const std::int32_t n = t.count, nC = t.constCount, nK = t.jmlcontlay(0), nP = t.parEstCount;
  const std::int32_t nS = t.storageCount;
  bool ok = true;
  auto fit = [&](std::int32_t v, std::int32_t lo, std::int32_t hi) { ok = ok && EntryFits(v, lo, hi, status); };
  for (std::int32_t L = 1; L <= nL; ++L)
    for (std::int32_t s = 1; s <= 2; ++s) {
      const long c = MlLayerSide(L, s);
      for (std::int32_t i = 1; i <= t.numGivenAt(L, s); ++i) fit(t.jmlptrs(i, c), 1, n);
      for (std::int32_t i = 1; i <= t.numResistanceAt(L, s); ++i) fit(t.jmlptrr(i, c), 1, n);
      for (std::int32_t i = 1; i <= t.numMResistanceAt(L, s); ++i) fit(t.jmlptrmr(i, c), 1, n);
      for (std::int32_t i = 1; i <= t.numConstAt(L, s); ++i) fit(t.jmlptrsc(i, c), 1, nC);
    }
  for (std::int32_t b = 1; b <= nL - 1; ++b)
    for (std::int32_t i = 1; i <= t.numLeakyAt(b); ++i) fit(t.jmlptrl(i, b), 1, n);
  for (std::int32_t e = 1; e <= n; ++e) {
    fit(t.jmlcont(e), 1, nK);
    // A contour carries given constants or varels, never both.
    if (ok && t.jmladconstcont(t.jmlcont(e)) != 0) fit(t.jmlcont(e), 0, 0);
    fit(t.jmltype(e), kMlGiven, kMlStorage);
    fit(t.jmlcontrow(e), 0, nK);
  }
  for (std::int32_t c = 1; c <= nC; ++c) fit(t.jmlcontc(c), 0, nK);
  for (std::int32_t k = 1; k <= nK; ++k) {
    fit(t.jmlcontlay(k), 1, kMlLayers);
    fit(t.jmlbnptrcont(k), 1, BnPolygonCount());
    fit(t.jmladconstcont(k), 0, nC);
    fit(t.jmlsumofsides(k), 0, kMlMaxPolygonSides);
    fit(t.extraCount(k), 0, n);
    fit(t.contourKind(k), 0, kMlStorage);
    fit(t.contourSide(k), 0, kMlBoundaries);
    for (std::int32_t i = 1; i <= t.contourParEstCount(k); ++i) fit(t.jmlpaptr(i, k), 1, nP);
  }
  for (std::int32_t p = 1; p <= nP; ++p) {
    fit(t.parEstLayer(p), 0, kMlLayers);
    fit(t.jmlpacont(p), 0, nK);
  }
  for (std::int32_t L = 1; L <= nL; ++L)
    for (std::int32_t m = 1; m <= t.storageCountAt(L); ++m) {
      fit(t.storageList(m, L), 1, n);
      fit(t.storageIndex(m, L), 1, nS);
    }
  return ok;
}

// What every record block of one transfer works on: the tables in use, the unit and direction,
// the transfer status and the counts read so far.
struct RestartPass {
  VarelTablesData& t;
  VarelSettingsData& v;
  VarelFieldStateData& field;
  std::int32_t u;
  char m;
  std::int32_t& status;
  bool reading;
  std::int32_t nL, nA;
  std::int32_t n = 0, nC = 0, nK = 0, nP = 0, nS = 0;
  Table1<Lf, 8> draw{};
  Table1<std::int32_t, 3> unitInUse{};
  bool approximate = false;
};

// Moves the counts that size everything after them (elements, constants, contours and their sides).
bool RestartCounts(RestartPass& p) {
  using namespace varel_msg;
  VarelTablesData& t = p.t;
  const std::int32_t u = p.u;
  const char m = p.m;
  std::int32_t& status = p.status;
  RecMove1(t.count, u, m, status);
  RecMove1(t.constCount, u, m, status);
  if (!CountFits(t.count, kMlMaxElements, kRecElements, status)) return false;
  RecMove1(t.jmlcontlay(0), u, m, status);
  if (!CountFits(t.jmlcontlay(0), kMlMaxPolygons, kRecPolygons, status)) return false;
  p.nK = t.jmlcontlay(0);
  RecMove(t.sideCount.at(1), p.nK, u, m, status);
  if (!CountFits(t.constCount, kMlMaxConst, kRecConst, status)) return false;
  p.n = t.count;
  return true;
}

// Moves the kind counts; the given-constant count read here is the one used from now on.
bool RestartKindCounts(RestartPass& p) {
  using namespace varel_msg;
  VarelTablesData& t = p.t;
  std::int32_t& status = p.status;
  RecMove1(t.givenCount, p.u, p.m, status);
  RecMove1(t.numSolved, p.u, p.m, status);
  RecMove1(t.constCount, p.u, p.m, status);
  if (!CountFits(t.constCount, kMlMaxConst, kRecConst, status) || !RecordRowFits(t.givenCount, p.n, status) ||
      !RecordRowFits(t.numSolved, p.n, status))
    return false;
  p.nC = t.constCount;
  return true;
}

// Moves the list lengths per (layer, side) and per separating boundary.
bool RestartListLengths(RestartPass& p) {
  VarelTablesData& t = p.t;
  const std::int32_t u = p.u;
  const char m = p.m;
  std::int32_t& status = p.status;
  const std::int32_t n = p.n;
  for (std::int32_t L = 1; L <= p.nL; ++L)
    for (std::int32_t s = 1; s <= 2; ++s) {
      std::int32_t counts[4] = {t.numGivenAt(L, s), t.numConstAt(L, s), t.numResistanceAt(L, s),
                                t.numMResistanceAt(L, s)};
      RecMove(counts, 4, u, m, status);
      if (!RecordRowFits(counts[0], n, status) || !RecordRowFits(counts[1], p.nC, status) ||
          !RecordRowFits(counts[2], n, status) || !RecordRowFits(counts[3], n, status))
        return false;
      t.numGivenAt(L, s) = counts[0];
      t.numConstAt(L, s) = counts[1];
      t.numResistanceAt(L, s) = counts[2];
      t.numMResistanceAt(L, s) = counts[3];
    }
  for (std::int32_t b = 1; b <= p.nA; ++b) {
    RecMove1(t.numLeakyAt(b), u, m, status);
    if (!RecordRowFits(t.numLeakyAt(b), n, status)) return false;
  }
  return true;
}

// Moves the element lists per (layer, side) and the leaky lists per boundary.
void RestartLists(RestartPass& p) {
  VarelTablesData& t = p.t;
  const std::int32_t u = p.u;
  const char m = p.m;
  std::int32_t& status = p.status;
  auto sideLists = [&](auto& list, auto count) {
    for (std::int32_t s = 1; s <= 2; ++s)
      for (std::int32_t L = 1; L <= p.nL; ++L) {
        const long c = MlLayerSide(L, s);
        for (std::int32_t i = 1; i <= count(L, s); ++i) RecMove1(list(i, c), u, m, status);
      }
  };
  sideLists(t.jmlptrs, [&](std::int32_t L, std::int32_t s) { return t.numGivenAt(L, s); });
  sideLists(t.jmlptrr, [&](std::int32_t L, std::int32_t s) { return t.numResistanceAt(L, s); });
  sideLists(t.jmlptrmr, [&](std::int32_t L, std::int32_t s) { return t.numMResistanceAt(L, s); });
  sideLists(t.jmlptrsc, [&](std::int32_t L, std::int32_t s) { return t.numConstAt(L, s); });
  for (std::int32_t b = 1; b <= p.nA; ++b)
    for (std::int32_t i = 1; i <= t.numLeakyAt(b); ++i) RecMove1(t.jmlptrl(i, b), u, m, status);
}

// Moves the settings and the members of the storage object (staged in ms).
void RestartSettingsAndMembers(RestartPass& p, MemberSet& ms) {
  VarelTablesData& t = p.t;
  VarelSettingsData& v = p.v;
  const std::int32_t u = p.u;
  const char m = p.m;
  std::int32_t& status = p.status;
  const std::int32_t n = p.n, nC = p.nC, nK = p.nK;
  RecMove1(v.rmlt, u, m, status);
  RecMove1(v.far, u, m, status);
  RecMove1(v.cfar, u, m, status);
  RecMove1(v.zmfa, u, m, status);
  RecMove1(v.root1, u, m, status);
  RecMove1(v.root2, u, m, status);
  TakeMembers(ms, n, nC, nK, p.reading);
  RecMove(ms.given.data() + 1, n, u, m, status);
  RecMove(ms.strength.data() + 1, n, u, m, status);
  RecMove(t.jmlsumofsides.at(1), nK, u, m, status);
  RecMove(ms.constStrength.data() + 1, nC, u, m, status);
  RecMove(ms.contourStrength.data() + 1, nK, u, m, status);
  RecMove(ms.point.data() + 1, n, u, m, status);
  RecMove(ms.constPoint.data() + 1, nC, u, m, status);
  RecMove(ms.centroid.data() + 1, nK, u, m, status);
  RecMove(ms.resistance1.data() + 1, n, u, m, status);
  RecMove(ms.resistance2.data() + 1, n, u, m, status);
  RecMove(t.aquitardDefault.at(1), n, u, m, status);
  RecMove(ms.sepHead.data() + 1, n, u, m, status);
  RecMove(ms.head1.data() + 1, n, u, m, status);
  RecMove(ms.head2.data() + 1, n, u, m, status);
  RecMove(ms.kept1.data() + 1, n, u, m, status);
  RecMove(ms.kept2.data() + 1, n, u, m, status);
  RecMove(ms.thickness.data() + 1, n, u, m, status);
  RecMove(ms.porosity.data() + 1, n, u, m, status);
  RecMove1(v.controlSolved, u, m, status);
}

// Moves the labels, the contours and the rows, and checks the side counts of the contours.
bool RestartLabelsContoursRows(RestartPass& p) {
  using namespace varel_msg;
  VarelTablesData& t = p.t;
  VarelSettingsData& v = p.v;
  const std::int32_t u = p.u;
  const char m = p.m;
  std::int32_t& status = p.status;
  const std::int32_t n = p.n, nC = p.nC, nK = p.nK;
  for (std::int32_t e = 1; e <= n; ++e)
    for (std::int32_t w = 1; w <= 4; ++w) RecMove1(t.label(w, e), u, m, status);
  for (std::int32_t c = 1; c <= nC; ++c)
    for (std::int32_t w = 1; w <= 4; ++w) RecMove1(t.constLabel(w, c), u, m, status);
  RecMove(t.jmlcont.at(1), n, u, m, status);
  // The layers of every contour: max(N, NK) positions, those beyond NK carrying 0 (the layout is the
  // one of N positions whenever there are no more contours than elements).
  for (std::int32_t q = 1; q <= std::max(n, nK); ++q) {
    std::int32_t layer = q <= nK ? t.jmlcontlay(q) : 0;
    RecMove1(layer, u, m, status);
    if (q <= nK) t.jmlcontlay(q) = layer;
  }
  RecMove(t.jmlbnptrcont.at(1), nK, u, m, status);
  RecMove(v.rowMarkers.at(1), 4, u, m, status);
  RecMove(t.jmlcontrow.at(1), n, u, m, status);
  RecMove(t.jmlcontc.at(1), nC, u, m, status);
  RecMove(t.jmladconstcont.at(1), nK, u, m, status);
  for (std::int32_t k = 1; k <= nK; ++k) {
    if (!RecordCountFits(t.sideCount(k), kMlMaxNodes, status, -2, std::string(kRecSides1) + FmtI(k, 6),
                         std::string(kRecSides2) + FmtI(kMlMaxNodes, 6) + kRecSides3))
      return false;
  }
  // The sides before the last contour are a word as read, checked only later.
  const std::int32_t totalSides =
      nK < 1 ? 0 : RecordCountOf(std::int64_t{t.jmlsumofsides(nK - 1)} + t.sideCount(nK));
  return RecordCountFits(totalSides, kMlMaxPolygonSides, status, -2, std::string(kRecTotal1) + FmtI(totalSides, 8),
                         std::string(kRecTotal2) + FmtI(kMlMaxPolygonSides, 8) + kRecTotal3);
}

// Moves the settings, the drawing switches (into p.draw) and the approximation settings.
bool RestartDrawingAndApproximation(RestartPass& p) {
  using namespace varel_msg;
  VarelSettingsData& v = p.v;
  const std::int32_t u = p.u;
  const char m = p.m;
  std::int32_t& status = p.status;
  RecMove1(v.node, u, m, status);
  RecMove1(v.fter, u, m, status);
  RecMove1(v.fzmt, u, m, status);
  RecMove1(v.fcte, u, m, status);
  if (!RecordCountFits(v.fter, kMlMaxFarTerms, status, -2, kRecFter1, "   " + FmtI(kMlMaxFarTerms, 6) + kRecTerms) ||
      !RecordCountFits(v.fcte, kMlMaxFarTerms, status, -2, kRecFcte1,
                       std::string(kRecFcte2) + FmtI(kMlMaxFarTerms, 6) + kRecTerms))
    return false;
  RecMove1(v.term, u, m, status);
  RecMove1(v.leakyUp, u, m, status);
  RecMove1(v.top, u, m, status);
  for (std::int32_t d = 1; d <= 8; ++d) p.draw(d) = VarelMenuState.draw(d);
  RecMove(p.draw.at(1), 8, u, m, status);
  RecMove1(v.order, u, m, status);
  RecMove1(v.samplingFactor, u, m, status);
  RecMove1(v.approximate, u, m, status);
  if (status == 0 && (v.order < kMlMinOrder || v.order > kMlMaxOrder || !(v.samplingFactor >= 1.0))) {
    RecordCountFits(-1, 0, status, -2, std::string(kRecOrder1) + FmtI(v.order, 6), kRecOrder2);
    return false;
  }
  return true;
}

// Moves the kinds, the EXTRA switches and the parameter-estimation points.
bool RestartKindsAndParEst(RestartPass& p) {
  VarelTablesData& t = p.t;
  const std::int32_t u = p.u;
  const char m = p.m;
  std::int32_t& status = p.status;
  const std::int32_t n = p.n, nK = p.nK;
  RecMove(t.jmltype.at(1), n, u, m, status);
  RecMove(t.extra.at(1), n, u, m, status);
  RecMove(t.extraCount.at(1), nK, u, m, status);
  RecMove1(t.parEstCount, u, m, status);
  if (!RecordRowFits(t.parEstCount, kMlMaxParEst, status)) return false;
  p.nP = t.parEstCount;
  const std::int32_t nP = p.nP;
  RecMove(t.parEstPolygon.at(1), nK, u, m, status);
  RecMove(t.parEstPoint.at(1), nP, u, m, status);
  RecMove(t.parEstHead.at(1), nP, u, m, status);
  RecMove(t.parEstLayer.at(1), nP, u, m, status);
  RecMove(t.jmlpacont.at(1), nP, u, m, status);
  RecMove(t.contourParEstCount.at(1), nK, u, m, status);
  for (std::int32_t k = 1; k <= nK; ++k) {
    if (!RecordRowFits(t.contourParEstCount(k), nP, status)) return false;
    for (std::int32_t i = 1; i <= t.contourParEstCount(k); ++i) RecMove1(t.jmlpaptr(i, k), u, m, status);
  }
  return true;
}

// Moves the approximate side tables, in approximate mode only (the units in use into p.unitInUse).
bool RestartApproximateTables(RestartPass& p) {
  VarelTablesData& t = p.t;
  const std::int32_t u = p.u;
  const char m = p.m;
  std::int32_t& status = p.status;
  p.approximate = IsTrue(p.v.approximate);
  if (!p.approximate) return true;
  if (p.reading) StagedApprox = VarelApproxTables;
  VarelApproxTablesData& a = p.reading ? StagedApprox : VarelApproxTables;
  RecMove(a.inUse.at(1), 3, u, m, status);
  for (std::int32_t w = 1; w <= 3; ++w)
    if (!RecordRowFits(a.inUse(w), kTableLimit[w - 1], status)) return false;
  RecMove(a.jmlsidelog.at(1), a.inUse(1), u, m, status);
  RecMove(a.jmlsidepoly.at(1), a.inUse(2), u, m, status);
  RecMove(a.jmlsidefar.at(1), a.inUse(3), u, m, status);
  RecMove(a.jmlcontlog.at(1), p.nK, u, m, status);
  RecMove(t.contourKind.at(1), p.nK, u, m, status);
  RecMove(t.contourSide.at(1), p.nK, u, m, status);
  for (std::int32_t w = 1; w <= 3; ++w) p.unitInUse(w) = VarelApproxArrays.inUse(w);
  RecMove(p.unitInUse.at(1), 3, u, m, status);
  for (std::int32_t w = 1; w <= 3; ++w)
    if (!RecordRowFits(p.unitInUse(w), kUnitLimit[w - 1], status)) return false;
  if (p.reading) p.v.setupDue = kTrue;
  return true;
}

// Moves the storage varels, their lists and their series.
bool RestartStorage(RestartPass& p) {
  using namespace varel_msg;
  VarelTablesData& t = p.t;
  VarelFieldStateData& field = p.field;
  const std::int32_t u = p.u;
  const char m = p.m;
  std::int32_t& status = p.status;
  RecMove1(t.storageCount, u, m, status);
  if (!RecordRowFits(t.storageCount, kMlMaxStorage, status)) return false;
  p.nS = t.storageCount;
  const std::int32_t nS = p.nS;
  for (std::int32_t L = 1; L <= p.nL; ++L) {
    RecMove1(t.storageCountAt(L), u, m, status);
    if (!RecordRowFits(t.storageCountAt(L), nS, status)) return false;
  }
  RecMove(field.extractionStrength.at(1), nS, u, m, status);
  RecMove(field.extractionContour.at(1), p.nK, u, m, status);
  RecMove(p.v.assemblyWords.at(1), 2, u, m, status);
  const std::int32_t lastStep = StepCount();
  if (!RecordCountFits(lastStep, kMlMaxStep, status, -2, std::string(kRecSteps1) + FmtI(lastStep, 6),
                       std::string(kRecLimit1) + FmtI(kMlMaxStep, 5) + kRecLimit2))
    return false;
  for (std::int32_t s = 1; s <= nS; ++s) {
    for (auto* series : {&t.storageYield, &t.storageRate, &t.storageFlux, &field.storageHead})
      for (std::int32_t step = 0; step <= lastStep; ++step) RecMove1((*series)(step + 1, s), u, m, status);
  }
  for (std::int32_t L = 1; L <= p.nL; ++L) {
    for (std::int32_t i = 1; i <= nS; ++i) RecMove1(t.storageList(i, L), u, m, status);
    for (std::int32_t i = 1; i <= nS; ++i) RecMove1(t.storageIndex(i, L), u, m, status);
  }
  return true;
}

// Replaces the family by the staged model read (keeping the ninth drawing switch).
void RestartTakeStaged(const RestartPass& p, const MemberSet& ms) {
  Table1<Lf, 9> keptDraw = VarelMenuState.draw;
  VarelTables = StagedTables;
  VarelSettings = StagedSettings;
  VarelFieldState.extractionStrength = StagedField.extractionStrength;
  VarelFieldState.extractionContour = StagedField.extractionContour;
  VarelFieldState.storageHead = StagedField.storageHead;
  for (std::int32_t d = 1; d <= 8; ++d) keptDraw(d) = p.draw(d);
  VarelMenuState.draw = keptDraw;
  PutMembers(ms, p.n, p.nC, p.nK);
  if (p.approximate) {
    VarelApproxTables = StagedApprox;
    for (std::int32_t w = 1; w <= 3; ++w) VarelApproxArrays.inUse(w) = p.unitInUse(w);
    std::int32_t failed = 0;
    MlApproxAllocateInUse(failed);
  }
  VarelInputState.firstCall = true;
  MlForgetShapes();
}

// Rebuilds numbering and constants from the tables read; the strengths and tables read stay.
void RestartRebuild(const RestartPass& p, double* matrix, std::int32_t& maxEquations, double* work1, double* work2,
                    double* work3, double* work4) {
  using namespace varel_msg;
  if (p.n > 0 && !p.approximate) DilogInit();
  if (p.n > 0 || p.nC > 0) {
    Lf skip = kTrue;
    VarelSetup(matrix, maxEquations, work1, work2, work3, work4, p.status, skip);
    if (p.status == -2) {
      MessageLines(1).set(kRecSetup1);
      MessageLines(2).set(kRecSetup2);
      MessageLines(3).set(kRecSetup3);
      TermIo(3, 3);
    }
  }
}

}  // namespace

void VarelRestartIo(char& mode, std::int32_t& unit, std::int32_t& status, double* matrix,
                    std::int32_t& maxEquations, double* work1, double* work2, double* work3, double* work4) {
  if (status != 0) return;
  const bool reading = mode == kReadMode;
  if (reading) {
    StagedTables = VarelTables;
    // The file holds heads, not where they came from: a model read keeps the heads read.
    StagedTables.headFromAquitard.fill(kFalse);
    StagedTables.parEstHeadFromMheads.fill(kFalse);
    StagedSettings = VarelSettings;
    StagedField = VarelFieldState;
  }
  const std::int32_t nL = LayerCount();
  RestartPass p{reading ? StagedTables : VarelTables,
                reading ? StagedSettings : VarelSettings,
                reading ? StagedField : VarelFieldState,
                unit,
                mode,
                status,
                reading,
                nL,
                nL - 1};

  if (!RestartCounts(p) || !RestartKindCounts(p) || !RestartListLengths(p)) return;
  RestartLists(p);
  RestartSettingsAndMembers(p, Members);
  if (!RestartLabelsContoursRows(p) || !RestartDrawingAndApproximation(p) || !RestartKindsAndParEst(p) ||
      !RestartApproximateTables(p) || !RestartStorage(p))
    return;

  if (!reading || status != 0) return;
  if (!EntriesFit(p.t, nL, status)) return;

  // Everything fits: the family takes the model read.
  RestartTakeStaged(p, Members);
  RestartRebuild(p, matrix, maxEquations, work1, work2, work3, work4);
}

}  // namespace engine
