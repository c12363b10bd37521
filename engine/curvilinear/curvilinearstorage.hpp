// The storage object of the curvilinear elements: every per-element, per-node, per-data-point and
// per-control-point value of the curvilinear strings that is not an engine table, each in an
// auto-growing array. The front end creates the one object before the engine's set-up run and owns
// it; the engine reaches it only through the ECUGET... / ECUPUT... accessors below (one getter and
// one store per member), which the engine's CuGet... / CuPut... forwarders call.
//
// Indices are the engine's 1-based numbers used unchanged (slot 0 stays at the default). A read
// enlarges an array like a store does; a slot never stored reads as 0 (0 + 0i). A pair member holds
// two arrays of one shape: selector 1 addresses the first, any other value the second. Nested
// members are indexed [term k][element].
//
// Index:
//   [SECTION] Member tables
//   [SECTION] CUStorage_c
//   [SECTION] Accessors
#pragma once

#include <complex>
#include <cstdint>

#include "engine/curvilinear/infarray.hpp"

// [SECTION] Member tables
// One row per member: X(member, NAME of the accessors, Name of the engine's forwarders, limit of
// the engine's store or kCuNoLimit). Everything about the members (the object, the 74 accessors,
// the engine's forwarders and their tests) is generated from these rows.

// Flat real: getter (index) -> double; store (index, value).
#define NURVA_CU_FLAT_REAL(X)                                   \
  X(m_straightLength, STRAIGHTLENGTH, StraightLength, kCuNoLimit) \
  X(m_slope, SLOPE, Slope, kCuNoLimit)                          \
  X(m_dymima, DYMIMA, Dymima, kCuNoLimit)                       \
  X(m_realTable, REALTABLE, RealTable, kCuNoLimit)              \
  X(m_totalDischarge, TOTALDISCHARGE, TotalDischarge, kCuNoLimit) \
  X(m_bcArcLength, BCARCLENGTH, BcArcLength, kCuNoLimit)        \
  X(m_bcWidth, BCWIDTH, BcWidth, kCuNoLimit)                    \
  X(m_bcPorosity, BCPOROSITY, BcPorosity, kCuNoLimit)           \
  X(m_bcTransmissivity, BCTRANSMISSIVITY, BcTransmissivity, kCuNoLimit) \
  X(m_bcDischarge, BCDISCHARGE, BcDischarge, kCuNoLimit)        \
  X(m_bcHead, BCHEAD, BcHead, kCuNoLimit)                       \
  X(m_bcRestartValue, BCRESTARTVALUE, BcRestartValue, kCuNoLimit) \
  X(m_bcSepHead, BCSEPHEAD, BcSepHead, kCuNoLimit)              \
  X(m_cpArcLength, CPARCLENGTH, CpArcLength, kCuNoLimit)        \
  X(m_cpWidth, CPWIDTH, CpWidth, kCuNoLimit)                    \
  X(m_cpPorosity, CPPOROSITY, CpPorosity, kCuNoLimit)           \
  X(m_cpTransmissivity, CPTRANSMISSIVITY, CpTransmissivity, kCuNoLimit) \
  X(m_cpDischarge, CPDISCHARGE, CpDischarge, kCuNoLimit)        \
  X(m_cpHead, CPHEAD, CpHead, kCuNoLimit)                       \
  X(m_cpEffHead, CPEFFHEAD, CpEffHead, kCuNoLimit)              \
  X(m_cpSepHead, CPSEPHEAD, CpSepHead, kCuNoLimit)

// Flat complex: getter (destination, index); store (index, value).
#define NURVA_CU_FLAT_COMPLEX(X)                              \
  X(m_bigG, BIGG, BigG, kCuNoLimit)                           \
  X(m_complexTable, COMPLEXTABLE, ComplexTable, kCuNoLimit)   \
  X(m_node, NODE, Node, kCuMaxNodes)                          \
  X(m_anchor, ANCHOR, Anchor, kCuNoLimit)                     \
  X(m_bcPosition, BCPOSITION, BcPosition, kCuMaxBc)           \
  X(m_cpPosition, CPPOSITION, CpPosition, kCuMaxCp)

// Pair by k, selector first: getter (k, index) -> double; store (k, index, value).
#define NURVA_CU_PAIR_K_FIRST(X) X(m_strength, STRENGTH, Strength, kCuNoLimit)

// Pair by k, selector second: getter (index, k) -> double; store (index, k, value).
#define NURVA_CU_PAIR_K_SECOND(X)                                 \
  X(m_bcResistance, BCRESISTANCE, BcResistance, kCuNoLimit)       \
  X(m_cpResistance, CPRESISTANCE, CpResistance, kCuNoLimit)

// Nested [k][element]: getter (k, element) -> double; store (k, element, value).
#define NURVA_CU_NESTED(X) X(m_coef, COEF, Coef, kCuNoLimit)

// Nested pair by set, real: getter (k, set, element) -> double; store (k, set, element, value).
#define NURVA_CU_NESTED_PAIR_REAL(X)                   \
  X(m_geomReal1, GEOMREAL1, GeomReal1, kCuNoLimit)     \
  X(m_geomReal2, GEOMREAL2, GeomReal2, kCuNoLimit)

// Nested pair by set, complex: getter (destination, k, set, element); store (k, set, element, value).
#define NURVA_CU_NESTED_PAIR_COMPLEX(X)                    \
  X(m_geomComplex1, GEOMCOMPLEX1, GeomComplex1, kCuNoLimit) \
  X(m_geomComplex2, GEOMCOMPLEX2, GeomComplex2, kCuNoLimit) \
  X(m_geomComplex3, GEOMCOMPLEX3, GeomComplex3, kCuNoLimit) \
  X(m_geomComplex4, GEOMCOMPLEX4, GeomComplex4, kCuNoLimit)

namespace aem {

// [SECTION] CUStorage_c
// Two arrays of one shape, chosen by a selector: 1 the first, any other value the second.
template <class A>
struct CuPair {
  A first;
  A second;
  A& Select(std::int32_t selector) { return selector == 1 ? first : second; }
};

using CuReal = InfArray<double>;
using CuComplex = InfArray<std::complex<double>>;
using CuNestedReal = InfArray<InfArray<double>>;
using CuNestedComplex = InfArray<InfArray<std::complex<double>>>;

namespace custorage_msg {
inline constexpr const char* kNoStorage = "No memory available for Varel or Curel storage.";
}  // namespace custorage_msg

// 37 members (28 single arrays, 9 pairs): 46 arrays, all with one growth step.
class CUStorage_c {
 public:
  explicit CUStorage_c(std::int32_t growBy = 10);
  virtual ~CUStorage_c() = default;

#define NURVA_CU_DECLARE_REAL(m, N, n, l) CuReal m;
#define NURVA_CU_DECLARE_COMPLEX(m, N, n, l) CuComplex m;
#define NURVA_CU_DECLARE_PAIR(m, N, n, l) CuPair<CuReal> m;
#define NURVA_CU_DECLARE_NESTED(m, N, n, l) CuNestedReal m;
#define NURVA_CU_DECLARE_NESTED_PAIR_REAL(m, N, n, l) CuPair<CuNestedReal> m;
#define NURVA_CU_DECLARE_NESTED_PAIR_COMPLEX(m, N, n, l) CuPair<CuNestedComplex> m;
  NURVA_CU_FLAT_REAL(NURVA_CU_DECLARE_REAL)
  NURVA_CU_FLAT_COMPLEX(NURVA_CU_DECLARE_COMPLEX)
  NURVA_CU_PAIR_K_FIRST(NURVA_CU_DECLARE_PAIR)
  NURVA_CU_PAIR_K_SECOND(NURVA_CU_DECLARE_PAIR)
  NURVA_CU_NESTED(NURVA_CU_DECLARE_NESTED)
  NURVA_CU_NESTED_PAIR_REAL(NURVA_CU_DECLARE_NESTED_PAIR_REAL)
  NURVA_CU_NESTED_PAIR_COMPLEX(NURVA_CU_DECLARE_NESTED_PAIR_COMPLEX)
#undef NURVA_CU_DECLARE_REAL
#undef NURVA_CU_DECLARE_COMPLEX
#undef NURVA_CU_DECLARE_PAIR
#undef NURVA_CU_DECLARE_NESTED
#undef NURVA_CU_DECLARE_NESTED_PAIR_REAL
#undef NURVA_CU_DECLARE_NESTED_PAIR_COMPLEX
};

// The one object the accessors work on. Owned by the front end: the host makes it before the
// engine's set-up run and deletes it at its end; the engine's reset of the strings empties it.
extern CUStorage_c* g_cuStorage;

// Makes the object with growth step 10 (false when there is no memory for it); deletes it.
bool CreateCuStorage();
void DeleteCuStorage();
// Empties every member array of the object, which stays (the engine's reset of the strings calls
// it; nothing happens while there is no object).
void ClearCuStorage();

}  // namespace aem

// [SECTION] Accessors
// Arguments by reference; a store returns 1 when the value was stored, 0 when the addressed array
// (the outer one of a nested member) has its error flag set.
extern "C" {

#define NURVA_CU_ACCESS_FLAT_REAL(m, N, n, l)    \
  double ECUGET##N(const std::int32_t& index); \
  std::int32_t ECUPUT##N(const std::int32_t& index, const double& value);
#define NURVA_CU_ACCESS_FLAT_COMPLEX(m, N, n, l)                            \
  void ECUGET##N(std::complex<double>& value, const std::int32_t& index); \
  std::int32_t ECUPUT##N(const std::int32_t& index, const std::complex<double>& value);
#define NURVA_CU_ACCESS_PAIR_K_FIRST(m, N, n, l)                      \
  double ECUGET##N(const std::int32_t& k, const std::int32_t& index); \
  std::int32_t ECUPUT##N(const std::int32_t& k, const std::int32_t& index, const double& value);
#define NURVA_CU_ACCESS_PAIR_K_SECOND(m, N, n, l)                     \
  double ECUGET##N(const std::int32_t& index, const std::int32_t& k); \
  std::int32_t ECUPUT##N(const std::int32_t& index, const std::int32_t& k, const double& value);
#define NURVA_CU_ACCESS_NESTED(m, N, n, l)                              \
  double ECUGET##N(const std::int32_t& k, const std::int32_t& element); \
  std::int32_t ECUPUT##N(const std::int32_t& k, const std::int32_t& element, const double& value);
#define NURVA_CU_ACCESS_NESTED_PAIR_REAL(m, N, n, l)                                            \
  double ECUGET##N(const std::int32_t& k, const std::int32_t& set, const std::int32_t& element); \
  std::int32_t ECUPUT##N(const std::int32_t& k, const std::int32_t& set, const std::int32_t& element, \
                         const double& value);
#define NURVA_CU_ACCESS_NESTED_PAIR_COMPLEX(m, N, n, l)                                          \
  void ECUGET##N(std::complex<double>& value, const std::int32_t& k, const std::int32_t& set,   \
                 const std::int32_t& element);                                                  \
  std::int32_t ECUPUT##N(const std::int32_t& k, const std::int32_t& set, const std::int32_t& element, \
                         const std::complex<double>& value);

NURVA_CU_FLAT_REAL(NURVA_CU_ACCESS_FLAT_REAL)
NURVA_CU_FLAT_COMPLEX(NURVA_CU_ACCESS_FLAT_COMPLEX)
NURVA_CU_PAIR_K_FIRST(NURVA_CU_ACCESS_PAIR_K_FIRST)
NURVA_CU_PAIR_K_SECOND(NURVA_CU_ACCESS_PAIR_K_SECOND)
NURVA_CU_NESTED(NURVA_CU_ACCESS_NESTED)
NURVA_CU_NESTED_PAIR_REAL(NURVA_CU_ACCESS_NESTED_PAIR_REAL)
NURVA_CU_NESTED_PAIR_COMPLEX(NURVA_CU_ACCESS_NESTED_PAIR_COMPLEX)

#undef NURVA_CU_ACCESS_FLAT_REAL
#undef NURVA_CU_ACCESS_FLAT_COMPLEX
#undef NURVA_CU_ACCESS_PAIR_K_FIRST
#undef NURVA_CU_ACCESS_PAIR_K_SECOND
#undef NURVA_CU_ACCESS_NESTED
#undef NURVA_CU_ACCESS_NESTED_PAIR_REAL
#undef NURVA_CU_ACCESS_NESTED_PAIR_COMPLEX

}  // extern "C"
