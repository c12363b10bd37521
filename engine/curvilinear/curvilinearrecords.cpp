// The curvilinear strings as solution-file records. Every item goes through its accessor: fetched,
// moved as one item and handed back to its setter, so one code path serves both directions and a
// read grows the storage object as far as the file needs. A count or index read is checked against
// its table before anything is stored with it (the raw setters stop the program otherwise).
#include <complex>
#include <cstdint>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/curvilinear/curvilinearends.hpp"
#include "engine/model/records.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/superblock.hpp"

namespace engine {

namespace curvilinear_msg {
inline constexpr const char* kRecAborted = "I/O OF CURVILINEAR ELEMENTS IS ABORTED";
inline constexpr const char* kRecOrder1 =
    "+++CURVILINEAR ELEMENT POLYNOMIAL DEGREE OF FREEDOM IN RESTART FILE IS ";  // + I5
inline constexpr const char* kRecOrder2 = ", AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (";  // + I5 (12)
inline constexpr const char* kRecOrder3 = "); I/O ABORTED+++";
}  // namespace curvilinear_msg

namespace {

using Cd = std::complex<double>;

// Geometry series lengths: real shape series, near-field and far-field complex series.
constexpr std::int32_t kGeomReal = 4;
constexpr std::int32_t kGeomNear = 6;
constexpr std::int32_t kGeomFar = 30;
// Largest superblock pointer or count the tables take.
constexpr std::int32_t kSbWordMax = 32767;

// One transfer: moves single items and, in read mode, hands each to its setter. After a refusal
// (status nonzero) nothing more is moved or stored.
class Transfer {
 public:
  Transfer(char mode, std::int32_t unit, std::int32_t& status)
      : mode_(mode), unit_(unit), status_(status), reading_(mode == kReadMode) {}

  bool Reading() const { return reading_; }
  bool Ok() const { return status_ == 0; }

  // value = get(); move; set(value) when reading.
  template <class T, class Get, class Set>
  T Item(Get get, Set set) {
    T value = Ok() ? static_cast<T>(get()) : T{};
    RecMove1(value, unit_, mode_, status_);
    if (reading_ && Ok()) set(value);
    return value;
  }
  // A count or index that must lie in [low, high] before it is stored or used.
  template <class Get, class Set>
  std::int32_t Checked(std::int32_t low, std::int32_t high, Get get, Set set) {
    std::int32_t value = Ok() ? get() : 0;
    RecMove1(value, unit_, mode_, status_);
    if (!Ok()) return 0;
    if (reading_ && (value < low || value > high)) {
      Refuse();
      return 0;
    }
    if (reading_) set(value);
    return value;
  }
  template <class Get, class Set>
  void Complex(Get get, Set set) {
    Cd z{};
    if (Ok()) get(z);
    RecMove1(z, unit_, mode_, status_);
    if (reading_ && Ok()) set(z);
  }
  // Only a read refuses: a write moves what the tables hold.
  void Refuse() {
    if (!reading_ || !Ok()) return;
    Say(3, curvilinear_msg::kRecAborted);
    Fail();
  }
  void RefuseOrder(std::int32_t order) {
    MessageLines(1).set(std::string(curvilinear_msg::kRecOrder1) + FmtI(order, 5));
    MessageLines(2).set(std::string(curvilinear_msg::kRecOrder2) + FmtI(kCuMaxOrder, 5) + curvilinear_msg::kRecOrder3);
    TermIo(3, 2);
    Fail();
  }
  void Key(std::int32_t s) {
    Text<32> key;
    if (Ok()) CuGetKey(s, key);
    RecLabel(key, unit_, mode_, status_);
    if (reading_ && Ok()) CuPutKey(s, key);
  }

 private:
  void Fail() {
    CuReset();
    status_ = -2;
  }
  char mode_;
  std::int32_t unit_;
  std::int32_t& status_;
  bool reading_;
};

// Moves a value of the storage object through its getter and setter.
#define NURVA_REAL_ITEM(t, Name, ...) \
  t.Item<double>([&] { return CuGet##Name(__VA_ARGS__); }, [&](double v) { CuPut##Name(__VA_ARGS__, v); })
#define NURVA_LF_ITEM(t, Name, ...) \
  t.Item<Lf>([&] { return CuGet##Name(__VA_ARGS__); }, [&](Lf v) { CuPut##Name(__VA_ARGS__, v); })
#define NURVA_COMPLEX_ITEM(t, Name, ...) \
  t.Complex([&](Cd& z) { CuGet##Name(z, __VA_ARGS__); }, [&](const Cd& z) { CuPut##Name(__VA_ARGS__, z); })
// A series' length (at most what the kernels copy) and its first entry in the real or complex table.
#define NURVA_COUNT_ITEM(t, Name, ...)                                                               \
  t.Checked(0, kCuSeriesCapacity, [&] { return CuGet##Name(__VA_ARGS__); }, \
            [&](std::int32_t v) { CuPut##Name(__VA_ARGS__, v); })
#define NURVA_POINTER_ITEM(t, Name, ...)                                                         \
  t.Checked(0, kCuMaxComplex, [&] { return CuGet##Name(__VA_ARGS__); }, \
            [&](std::int32_t v) { CuPut##Name(__VA_ARGS__, v); })

// True when every series an element reads lies within the tables just read: the near series in the
// real table, the far series in the real table for a straight tip and in the complex table otherwise.
bool SeriesWithinTables(std::int32_t nN, std::int32_t nR, std::int32_t nX) {
  auto fits = [](std::int64_t pointer, std::int64_t count, std::int64_t size) {
    return count == 0 || (pointer >= 1 && pointer + count - 1 <= size);
  };
  for (std::int32_t e = 1; e <= nN; ++e) {
    const std::int32_t far = CuGetTipKind(e) == CuTipKind::kStraight ? nR : nX;
    if (!fits(CuGetNearTotalPtr(e), CuGetNearTotalCount(e), nR) ||
        !fits(CuGetFarCorrTotalPtr(e), CuGetFarCorrTotalCount(e), far) ||
        !fits(CuGetFarExpTotalPtr(e), CuGetFarExpTotalCount(e), far))
      return false;
    for (std::int32_t k = 1; k <= CuGetOrder(e); ++k) {
      if (!fits(CuGetNearPtr(k, e), CuGetNearCount(k, e), nR) || !fits(CuGetFarCorrPtr(k, e), CuGetFarCorrCount(k, e), far) ||
          !fits(CuGetFarExpPtr(k, e), CuGetFarExpCount(k, e), far))
        return false;
    }
  }
  return true;
}

void MoveGeometrySeries(Transfer& t, std::int32_t e) {
  for (std::int32_t set = 1; set <= 2; ++set) {
    for (std::int32_t k = 1; k <= kGeomReal; ++k) NURVA_REAL_ITEM(t, GeomReal1, k, set, e);
    for (std::int32_t k = 1; k <= kGeomNear; ++k) NURVA_COMPLEX_ITEM(t, GeomComplex1, k, set, e);
    for (std::int32_t k = 1; k <= kGeomFar; ++k) NURVA_COMPLEX_ITEM(t, GeomComplex2, k, set, e);
    for (std::int32_t k = 1; k <= kGeomReal; ++k) NURVA_REAL_ITEM(t, GeomReal2, k, set, e);
    for (std::int32_t k = 1; k <= kGeomNear; ++k) NURVA_COMPLEX_ITEM(t, GeomComplex3, k, set, e);
    for (std::int32_t k = 1; k <= kGeomFar; ++k) NURVA_COMPLEX_ITEM(t, GeomComplex4, k, set, e);
  }
}

// The data points (bc) or control points (cp) of every string: first and number per string, then
// per item one run over all points. The number of points in all, or 0 after a refusal.
template <class Positions>
std::int32_t MovePoints(Transfer& t, std::int32_t nC, bool control, Positions positions) {
  const std::int32_t limit = control ? kCuMaxCp : kCuMaxBc;
  std::int64_t total = 0;
  for (std::int32_t s = 1; s <= nC; ++s) {
    if (control) {
      t.Checked(0, limit, [&] { return CuGetFirstCp(s); }, [&](std::int32_t v) { CuPutFirstCp(s, v); });
    } else {
      t.Checked(0, limit, [&] { return CuGetFirstBc(s); }, [&](std::int32_t v) { CuPutFirstBc(s, v); });
    }
  }
  for (std::int32_t s = 1; s <= nC; ++s) {
    const std::int32_t n =
        control ? t.Checked(0, limit, [&] { return CuGetNumCp(s); }, [&](std::int32_t v) { CuPutNumCp(s, v); })
                : t.Checked(0, limit, [&] { return CuGetNumBc(s); }, [&](std::int32_t v) { CuPutNumBc(s, v); });
    total += n;
    const std::int32_t first = control ? CuGetFirstCp(s) : CuGetFirstBc(s);
    if (t.Ok() && (total > limit || (n > 0 && (first < 1 || first + static_cast<std::int64_t>(n) - 1 > limit)))) {
      t.Refuse();
    }
  }
  if (!t.Ok()) return 0;
  const std::int32_t n = static_cast<std::int32_t>(total);
  positions(n);
  return n;
}

// True when every data point (bc) or control point (cp) names an element of its own string: the
// equations and the check take the point's element with its string's tables.
bool PointsOnTheirStrings(std::int32_t nC, bool control) {
  for (std::int32_t s = 1; s <= nC; ++s) {
    const std::int32_t first = control ? CuGetFirstCp(s) : CuGetFirstBc(s);
    const std::int32_t count = control ? CuGetNumCp(s) : CuGetNumBc(s);
    const std::int32_t e1 = CuGetFirstElement(s), e2 = e1 + CuGetNumElements(s) - 1;
    for (std::int32_t p = first; p < first + count; ++p) {
      const std::int32_t e = control ? CuGetCpElement(p) : CuGetBcElement(p);
      if (e < e1 || e > e2) return false;
    }
  }
  return true;
}

}  // namespace

void CuRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  Transfer t(mode, unit, status);
  const std::int32_t nL = LayerCount(), nB = SbExpansionCount();
  const std::int32_t nC =
      t.Checked(0, kCuMaxStrings, [] { return CuGetNumStrings(); }, [](std::int32_t v) { CuPutNumStrings(v); });
  for (std::int32_t type = 1; type <= kCuTypes; ++type)
    for (std::int32_t L = 1; L <= nL; ++L)
      t.Checked(0, kCuMaxStrings, [&] { return CuGetTypeCount(L, type); },
                [&](std::int32_t v) { CuPutTypeCount(L, type, v); });
  std::int64_t nodes = 0;
  for (std::int32_t s = 1; s <= nC; ++s) {
    nodes += t.Checked(0, kCuMaxNodes, [&] { return CuGetNumNodes(s); }, [&](std::int32_t v) { CuPutNumNodes(s, v); });
    if (nodes > kCuMaxNodes) t.Refuse();
  }
  if (!t.Ok()) return;
  const std::int32_t nN = static_cast<std::int32_t>(nodes);
  for (std::int32_t n = 1; n <= nN; ++n) NURVA_COMPLEX_ITEM(t, Node, n);
  for (std::int32_t n = 1; n <= nN; ++n) NURVA_COMPLEX_ITEM(t, Anchor, n);
  // A string's geometry string: the strings' record that follows holds the count to check it against.
  for (std::int32_t s = 1; s <= nC; ++s)
    t.Checked(1, kStrMaxStrings, [&] { return CuGetGeomString(s); }, [&](std::int32_t v) { CuPutGeomString(s, v); });
  for (std::int32_t s = 1; s <= nC; ++s)
    t.Checked(0, kCuMaxNodes, [&] { return CuGetNumElements(s); }, [&](std::int32_t v) { CuPutNumElements(s, v); });
  for (std::int32_t s = 1; s <= nC; ++s)
    t.Checked(1, kMaxLayers, [&] { return CuGetLayer(s); }, [&](std::int32_t v) { CuPutLayer(s, v); });
  for (std::int32_t s = 1; s <= nC; ++s)
    t.Checked(1, kCuTypes, [&] { return CuGetType(s); }, [&](std::int32_t v) { CuPutType(s, v); });
  for (std::int32_t s = 1; s <= nC; ++s) NURVA_LF_ITEM(t, Open, s);
  for (std::int32_t s = 1; s <= nC; ++s) {
    for (std::int32_t k = 1; k <= 2; ++k)
      t.Item<Lf>([&] { return CuGetStrengthType(s, k); }, [&](Lf v) { CuPutStrengthType(s, k, v); });
  }
  for (std::int32_t type = 1; type <= kCuTypes; ++type)
    for (std::int32_t L = 1; L <= nL; ++L)
      for (std::int32_t i = 1; t.Ok() && i <= CuGetTypeCount(L, type); ++i)
        t.Checked(1, nC, [&] { return CuGetTypeString(i, L, type); },
                  [&](std::int32_t v) { CuPutTypeString(i, L, type, v); });
  for (std::int32_t s = 1; s <= nC; ++s) {
    t.Checked(0, kCuMaxNodes, [&] { return CuGetFirstElement(s); },
              [&](std::int32_t v) { CuPutFirstElement(s, v); });
    // Every string's nodes and elements lie within the run of nodes moved.
    const std::int64_t first = CuGetFirstElement(s);
    if (t.Ok() && (CuGetNumNodes(s) > 0 || CuGetNumElements(s) > 0) &&
        (first < 1 || first + CuGetNumNodes(s) - 1 > nN || first + CuGetNumElements(s) - 1 > nN))
      t.Refuse();
  }
  for (std::int32_t e = 1; e <= nN; ++e) NURVA_LF_ITEM(t, Tip, e);
  for (std::int32_t e = 1; e <= nN; ++e) NURVA_LF_ITEM(t, Straight, e);
  for (std::int32_t e = 1; e <= nN; ++e)
    t.Checked(0, nN, [&] { return CuGetEltPrev(e); }, [&](std::int32_t v) { CuPutEltPrev(e, v); });
  for (std::int32_t e = 1; e <= nN; ++e)
    t.Checked(0, nN, [&] { return CuGetEltNext(e); }, [&](std::int32_t v) { CuPutEltNext(e, v); });
  for (std::int32_t e = 1; e <= nN; ++e)
    t.Checked(0, nC, [&] { return CuGetEltString(e); }, [&](std::int32_t v) { CuPutEltString(e, v); });
  for (std::int32_t e = 1; e <= nN; ++e) {
    NURVA_REAL_ITEM(t, Strength, 1, e);
    NURVA_REAL_ITEM(t, Strength, 2, e);
    t.Item<Lf>([&] { return CuGetStrengthFlag(1, e); }, [&](Lf v) { CuPutStrengthFlag(1, e, v); });
    t.Item<Lf>([&] { return CuGetStrengthFlag(2, e); }, [&](Lf v) { CuPutStrengthFlag(2, e, v); });
  }
  for (std::int32_t s = 1; s <= nC; ++s) NURVA_REAL_ITEM(t, TotalDischarge, s);
  for (std::int32_t s = 1; s <= nC; ++s) NURVA_LF_ITEM(t, QFlag, s);
  for (std::int32_t s = 1; s <= nC; ++s)
    t.Checked(0, nN, [&] { return CuGetQElement(s); }, [&](std::int32_t v) { CuPutQElement(s, v); });
  // The field reaches a string's tables through its elements: each names the string, and a string
  // of the sink kind (or one whose total discharge is solved for) has its total discharge on one of
  // them. Otherwise the element of the total is 0 (none yet) or one of the string's nodes.
  for (std::int32_t s = 1; t.Reading() && t.Ok() && s <= nC; ++s) {
    const std::int32_t first = CuGetFirstElement(s), last = first + CuGetNumElements(s) - 1;
    for (std::int32_t e = first; e <= last; ++e)
      if (CuGetEltString(e) != s) t.Refuse();
    const std::int32_t q = CuGetQElement(s);
    const bool sink = IsTrue(CuGetStrengthType(s, 2)) || IsTrue(CuGetQFlag(s));
    if (sink && last >= first && (q < first || q > last)) t.Refuse();
    if (q != 0 && (q < first || q > first + CuGetNumNodes(s) - 1)) t.Refuse();
  }
  for (std::int32_t e = 1; e <= nN; ++e) NURVA_REAL_ITEM(t, Overspec, e);
  for (std::int32_t e = 1; e <= nN; ++e) NURVA_REAL_ITEM(t, StraightLength, e);
  for (std::int32_t e = 1; e <= nN; ++e) NURVA_REAL_ITEM(t, ArcLength, e);
  for (std::int32_t e = 1; e <= nN; ++e) NURVA_REAL_ITEM(t, Slope, e);
  for (std::int32_t e = 1; e <= nN; ++e) NURVA_REAL_ITEM(t, Dymima, e);
  for (std::int32_t e = 1; e <= nN; ++e) NURVA_COMPLEX_ITEM(t, BigG, e);
  for (std::int32_t e = 1; e <= nN; ++e) MoveGeometrySeries(t, e);
  for (std::int32_t e = 1; e <= nN && t.Ok(); ++e) {
    std::int32_t order = CuGetOrder(e);
    RecMove1(order, unit, mode, status);
    if (!t.Ok()) return;
    if (t.Reading() && (order > kCuMaxOrder || order < 0)) {
      t.RefuseOrder(order);
      return;
    }
    if (t.Reading()) CuPutOrder(e, order);
  }
  for (std::int32_t e = 1; e <= nN; ++e) {
    const std::int32_t order = CuGetOrder(e);
    for (std::int32_t k = 1; k <= order; ++k) NURVA_REAL_ITEM(t, Coef, k, e);
    for (std::int32_t k = 1; k <= order; ++k) NURVA_POINTER_ITEM(t, NearPtr, k, e);
    for (std::int32_t k = 1; k <= order; ++k) NURVA_COUNT_ITEM(t, NearCount, k, e);
    for (std::int32_t k = 1; k <= order; ++k) NURVA_POINTER_ITEM(t, FarCorrPtr, k, e);
    for (std::int32_t k = 1; k <= order; ++k) NURVA_COUNT_ITEM(t, FarCorrCount, k, e);
    for (std::int32_t k = 1; k <= order; ++k) NURVA_POINTER_ITEM(t, FarExpPtr, k, e);
    for (std::int32_t k = 1; k <= order; ++k) NURVA_COUNT_ITEM(t, FarExpCount, k, e);
  }
  for (std::int32_t e = 1; e <= nN; ++e) NURVA_POINTER_ITEM(t, NearTotalPtr, e);
  for (std::int32_t e = 1; e <= nN; ++e) NURVA_COUNT_ITEM(t, NearTotalCount, e);
  for (std::int32_t e = 1; e <= nN; ++e) NURVA_POINTER_ITEM(t, FarCorrTotalPtr, e);
  for (std::int32_t e = 1; e <= nN; ++e) NURVA_COUNT_ITEM(t, FarCorrTotalCount, e);
  for (std::int32_t e = 1; e <= nN; ++e) NURVA_POINTER_ITEM(t, FarExpTotalPtr, e);
  for (std::int32_t e = 1; e <= nN; ++e) NURVA_COUNT_ITEM(t, FarExpTotalCount, e);
  for (std::int32_t s = 1; s <= nC; ++s)
    t.Checked(0, kCuMaxReal, [&] { return CuGetFirstReal(s); }, [&](std::int32_t v) { CuPutFirstReal(s, v); });
  for (std::int32_t s = 1; s <= nC; ++s)
    t.Checked(0, kCuMaxComplex, [&] { return CuGetFirstComplex(s); },
              [&](std::int32_t v) { CuPutFirstComplex(s, v); });
  const std::int32_t nR =
      t.Checked(0, kCuMaxReal, [] { return CuGetNumReal(); }, [](std::int32_t v) { CuPutNumReal(v); });
  for (std::int32_t i = 1; i <= nR; ++i) NURVA_REAL_ITEM(t, RealTable, i);
  const std::int32_t nX =
      t.Checked(0, kCuMaxComplex, [] { return CuGetNumComplex(); }, [](std::int32_t v) { CuPutNumComplex(v); });
  for (std::int32_t i = 1; i <= nX; ++i) NURVA_COMPLEX_ITEM(t, ComplexTable, i);
  if (t.Reading() && t.Ok() && !SeriesWithinTables(nN, nR, nX)) t.Refuse();

  MovePoints(t, nC, false, [&](std::int32_t nD) {
    for (std::int32_t d = 1; d <= nD; ++d) NURVA_COMPLEX_ITEM(t, BcPosition, d);
    for (std::int32_t d = 1; d <= nD; ++d)
      t.Checked(1, nN, [&] { return CuGetBcElement(d); }, [&](std::int32_t v) { CuPutBcElement(d, v); });
    if (t.Reading() && t.Ok() && !PointsOnTheirStrings(nC, false)) t.Refuse();
    for (std::int32_t d = 1; d <= nD; ++d) NURVA_REAL_ITEM(t, BcArcLength, d);
    for (std::int32_t d = 1; d <= nD; ++d) NURVA_REAL_ITEM(t, BcResistance, d, 1);
    for (std::int32_t d = 1; d <= nD; ++d) NURVA_REAL_ITEM(t, BcResistance, d, 2);
    for (std::int32_t d = 1; d <= nD; ++d) NURVA_REAL_ITEM(t, BcWidth, d);
    for (std::int32_t d = 1; d <= nD; ++d) NURVA_REAL_ITEM(t, BcPorosity, d);
    for (std::int32_t d = 1; d <= nD; ++d) NURVA_REAL_ITEM(t, BcTransmissivity, d);
    for (std::int32_t d = 1; d <= nD; ++d) NURVA_REAL_ITEM(t, BcDischarge, d);
    for (std::int32_t d = 1; d <= nD; ++d) NURVA_REAL_ITEM(t, BcHead, d);
    for (std::int32_t d = 1; d <= nD; ++d) NURVA_REAL_ITEM(t, BcRestartValue, d);
    for (std::int32_t d = 1; d <= nD; ++d) NURVA_REAL_ITEM(t, BcSepHead, d);
  });
  MovePoints(t, nC, true, [&](std::int32_t nP) {
    for (std::int32_t c = 1; c <= nP; ++c) NURVA_COMPLEX_ITEM(t, CpPosition, c);
    for (std::int32_t c = 1; c <= nP; ++c)
      t.Checked(1, nN, [&] { return CuGetCpElement(c); }, [&](std::int32_t v) { CuPutCpElement(c, v); });
    if (t.Reading() && t.Ok() && !PointsOnTheirStrings(nC, true)) t.Refuse();
    for (std::int32_t c = 1; c <= nP; ++c) NURVA_REAL_ITEM(t, CpArcLength, c);
    for (std::int32_t c = 1; c <= nP; ++c) NURVA_REAL_ITEM(t, CpResistance, c, 1);
    for (std::int32_t c = 1; c <= nP; ++c) NURVA_REAL_ITEM(t, CpResistance, c, 2);
    for (std::int32_t c = 1; c <= nP; ++c) NURVA_REAL_ITEM(t, CpWidth, c);
    for (std::int32_t c = 1; c <= nP; ++c) NURVA_REAL_ITEM(t, CpPorosity, c);
    for (std::int32_t c = 1; c <= nP; ++c) NURVA_REAL_ITEM(t, CpTransmissivity, c);
    for (std::int32_t c = 1; c <= nP; ++c) NURVA_REAL_ITEM(t, CpDischarge, c);
    for (std::int32_t c = 1; c <= nP; ++c) NURVA_REAL_ITEM(t, CpHead, c);
    for (std::int32_t c = 1; c <= nP; ++c) NURVA_REAL_ITEM(t, CpEffHead, c);
    for (std::int32_t c = 1; c <= nP; ++c) NURVA_REAL_ITEM(t, CpSepHead, c);
  });
  CurelStringsData& cs = CurelStrings;
  t.Item<Lf>([&] { return cs.CuDrawNodes; }, [&](Lf v) { cs.CuDrawNodes = v; });
  t.Item<Lf>([&] { return cs.CuHeadsFromSolution; }, [&](Lf v) { cs.CuHeadsFromSolution = v; });
  for (std::int32_t s = 1; s <= nC; ++s) t.Key(s);
  t.Item<float>([] { return CurelSettings.sbFar; }, [](float v) { CurelSettings.sbFar = v; });
  t.Item<float>([] { return CurelSettings.sbTr; }, [](float v) { CurelSettings.sbTr = v; });
  const std::int32_t boxes = nB < kCuSbBoxes ? nB : kCuSbBoxes;
  for (std::int32_t b = 1; b <= boxes; ++b)
    t.Checked(0, kCuSbPointers, [&] { return CuGetSbTotal(b); }, [&](std::int32_t v) { CuPutSbTotal(b, v); });
  for (std::int32_t b = 1; b <= boxes; ++b)
    for (std::int32_t i = 1; t.Ok() && i <= CuGetSbTotal(b); ++i)
      t.Checked(0, kSbWordMax, [&] { return CuGetSbPointer(i, b); }, [&](std::int32_t v) { CuPutSbPointer(i, b, v); });
  for (std::int32_t L = 1; L <= nL; ++L)
    for (std::int32_t b = 1; b <= boxes; ++b)
      t.Checked(0, kSbWordMax, [&] { return CuGetSbCount(b, L); }, [&](std::int32_t v) { CuPutSbCount(b, L, v); });
  for (std::int32_t e = 1; e <= nN; ++e)
    t.Checked(0, kSbWordMax, [&] { return CuGetSbPointerFar(e); }, [&](std::int32_t v) { CuPutSbPointerFar(e, v); });
  if (t.Reading() && t.Ok()) {
    // The node functions of curved and double tips are not in the file: they follow from the
    // geometry, links and order just read.
    for (std::int32_t e = 1; e <= nN; ++e) {
      const CuTipKind kind = CuGetTipKind(e);
      if (kind == CuTipKind::kCurved || kind == CuTipKind::kDouble) CuEndNodeSeries(e);
    }
    // Nothing the kernels remember belongs to the strings just read.
    CuClearCaches();
    CuSetChanged(kTrue);
  }
}

#undef NURVA_REAL_ITEM
#undef NURVA_LF_ITEM
#undef NURVA_COMPLEX_ITEM
#undef NURVA_COUNT_ITEM
#undef NURVA_POINTER_ITEM

}  // namespace engine
