// The storage object of the variable-strength area elements: every per-element, per-contour and
// per-side number of the family that is not an engine table, each in an auto-growing array. The
// front end creates the one object before the engine's set-up run and owns it; the engine reaches
// it only through the EMLGET... / EMLPUT... / EMLEVAL... accessors below.
//
// Members are numbered 1 to 45 (24 and 25 unused). Index spaces: e element, k contour, c
// given-constant element, q polygon side, s varel side, n point number, t term (engine/varel/varel.hpp).
// Indices are the engine's 1-based numbers used unchanged (slot 0 stays at the default). A read
// enlarges an array like a store does, so a slot never stored reads as 0 (0 + 0i). Members 3, 5
// and 6 hold two arrays: selector 1 the first, any other value the second. Nested members (30, 38,
// 39, 44, 45) hold per outer index (side) an inner array of complex terms.
//
// Index:
//   [SECTION] Member tables
//   [SECTION] MLStorage_c
//   [SECTION] Accessors
//   [SECTION] Engine names
#pragma once

#include <complex>
#include <cstdint>

#include "engine/curvilinear/infarray.hpp"

// [SECTION] Member tables
// One row per member: X(member, NAME of the accessors).

// Real, one index: getter (i) -> double; store (i, value).
#define NURVA_ML_REAL(X)                                                                                          \
  X(m_givenStrength, GIVENSTRENGTH) /* 1  e: given strength (discharge per unit area) */                          \
  X(m_strength, STRENGTH)           /* 2  e: solved strength parameter */                                         \
  X(m_sepHead, SEPHEAD)             /* 4  e: a head of the element (solution file) */                             \
  X(m_thickness, THICKNESS)         /* 7  e: thickness of a resistance or multi-resistance element */             \
  X(m_porosity, POROSITY)           /* 8  e: porosity of a leaky element */                                       \
  X(m_contourStrength, CONTOURSTRENGTH) /* 11 k: the contour's own strength parameter */                          \
  X(m_constStrength, CONSTSTRENGTH) /* 12 c: strength of a given-constant element */                              \
  X(m_14, 14) /* q: -(h^3/9)/P */                                                                                 \
  X(m_15, 15) /* s: t- */                                                                                         \
  X(m_16, 16) /* s: t+ */                                                                                         \
  X(m_18, 18) /* s: boundary function's imaginary part at the first vertex */                                    \
  X(m_19, 19) /* s: B */                                                                                          \
  X(m_20, 20) /* s: ln|t-| */                                                                                     \
  X(m_21, 21) /* s: ln|t+| */                                                                                     \
  X(m_22, 22) /* s: ln|Im Zc| */                                                                                  \
  X(m_23, 23) /* n: coefficient of log(z - z1) per unit strength */                                               \
  X(m_31, 31) /* t: scratch series */                                                                             \
  X(m_32, 32)                                                                                                     \
  X(m_33, 33)                                                                                                     \
  X(m_35, 35) /* t: scratch series of EMLEVAL35C / EMLEVAL36D */                                                  \
  X(m_36, 36)                                                                                                     \
  X(m_37, 37)                                                                                                     \
  X(m_40, 40) /* k: coefficient of log(z - z1) per unit constant strength */                                      \
  X(m_42, 42) /* q: running sum of the constant part */                                                           \
  X(m_43, 43) /* q: -L^2/16 */

// Real pair, (i, k): getter (i, k) -> double; store (i, k, value).
#define NURVA_ML_PAIR(X)                                                    \
  X(m_resistance, RESISTANCE) /* 3 e: resistance 1, resistance 2 */         \
  X(m_head, HEAD)             /* 5 e: given head 1, head 2 */               \
  X(m_cpHead, CPHEAD)         /* 6 e: kept head at the point, kept potential */

// Complex, one index: getter (destination, i); store (i, value).
#define NURVA_ML_COMPLEX(X)                                              \
  X(m_point, POINT)                     /* 9  e: the element's point */  \
  X(m_contourCentroid, CONTOURCENTROID) /* 10 k: vertex average */       \
  X(m_constPoint, CONSTPOINT)           /* 13 c: point */                \
  X(m_17, 17) /* s: local coordinate of the element's point */           \
  X(m_26, 26) /* s: cubic c1..c4 */                                      \
  X(m_27, 27)                                                            \
  X(m_28, 28)                                                            \
  X(m_29, 29)                                                            \
  X(m_34, 34) /* t: scratch series */                                    \
  X(m_41, 41) /* q: local coordinate of the contour's centroid */

// Nested complex, (t, i): getter (destination, t, i); store (t, i, value).
#define NURVA_ML_NESTED(X)                         \
  X(m_30, 30) /* s, t: series of the side */       \
  X(m_38, 38)                                      \
  X(m_39, 39)                                      \
  X(m_44, 44) /* q, 1..3: constant part */         \
  X(m_45, 45) /* q, t: far field of the constant part */

namespace aem {

// [SECTION] MLStorage_c
using MlReal = InfArray<double>;
using MlComplex = InfArray<std::complex<double>>;
using MlNested = InfArray<InfArrayPtr<std::complex<double>>>;

template <class A>
struct MlPair {
  A first;
  A second;
  A& Select(std::int32_t selector) { return selector == 1 ? first : second; }
};

namespace mlstorage_msg {
inline constexpr const char* kNoStorage = "No memory available for Varel or Curel storage.";
}  // namespace mlstorage_msg

// 43 members of 46 arrays, all with one growth step, default 0 (an empty handle for nested ones).
class MLStorage_c {
 public:
  explicit MLStorage_c(std::int32_t growBy = 10);
  virtual ~MLStorage_c() = default;

#define NURVA_ML_DECLARE_REAL(m, N) MlReal m;
#define NURVA_ML_DECLARE_PAIR(m, N) MlPair<MlReal> m;
#define NURVA_ML_DECLARE_COMPLEX(m, N) MlComplex m;
#define NURVA_ML_DECLARE_NESTED(m, N) MlNested m;
  NURVA_ML_REAL(NURVA_ML_DECLARE_REAL)
  NURVA_ML_PAIR(NURVA_ML_DECLARE_PAIR)
  NURVA_ML_COMPLEX(NURVA_ML_DECLARE_COMPLEX)
  NURVA_ML_NESTED(NURVA_ML_DECLARE_NESTED)
#undef NURVA_ML_DECLARE_REAL
#undef NURVA_ML_DECLARE_PAIR
#undef NURVA_ML_DECLARE_COMPLEX
#undef NURVA_ML_DECLARE_NESTED
};

// The one object the accessors work on. Owned by the front end: the host makes it before the
// engine's set-up run and deletes it at its end; the varels' model reset (MlReset) empties it.
extern MLStorage_c* g_mlStorage;

// Makes the object with growth step 10 (false when there is no memory for it); deletes it.
bool CreateMlStorage();
void DeleteMlStorage();
// Empties every member array of the object, which stays (the varels' model reset calls it; nothing
// happens while there is no object).
void ClearMlStorage();

}  // namespace aem

// [SECTION] Accessors
// Arguments by reference; a store returns 1 when the value was stored, 0 when the addressed array
// (the outer one of a nested member) has its error flag set.
extern "C" {

#define NURVA_ML_ACCESS_REAL(m, N)                \
  double EMLGET##N(const std::int32_t& index); \
  std::int32_t EMLPUT##N(const std::int32_t& index, const double& value);
#define NURVA_ML_ACCESS_PAIR(m, N)                                     \
  double EMLGET##N(const std::int32_t& index, const std::int32_t& k); \
  std::int32_t EMLPUT##N(const std::int32_t& index, const std::int32_t& k, const double& value);
#define NURVA_ML_ACCESS_COMPLEX(m, N)                                      \
  void EMLGET##N(std::complex<double>& value, const std::int32_t& index); \
  std::int32_t EMLPUT##N(const std::int32_t& index, const std::complex<double>& value);
#define NURVA_ML_ACCESS_NESTED(m, N)                                                               \
  void EMLGET##N(std::complex<double>& value, const std::int32_t& term, const std::int32_t& index); \
  std::int32_t EMLPUT##N(const std::int32_t& term, const std::int32_t& index, const std::complex<double>& value);

NURVA_ML_REAL(NURVA_ML_ACCESS_REAL)
NURVA_ML_PAIR(NURVA_ML_ACCESS_PAIR)
NURVA_ML_COMPLEX(NURVA_ML_ACCESS_COMPLEX)
NURVA_ML_NESTED(NURVA_ML_ACCESS_NESTED)

#undef NURVA_ML_ACCESS_REAL
#undef NURVA_ML_ACCESS_PAIR
#undef NURVA_ML_ACCESS_COMPLEX
#undef NURVA_ML_ACCESS_NESTED

// Series through the storage: the routine runs on n consecutive terms of the inner array of side
// (or polygon side) i from term j, after the array was made to hold them.
// Derivative of the Laurent series sum c_k z^-k (member 30, 45), and the polynomial (30, 38, 39, 45).
void EMLEVAL30A(std::complex<double>& out, const std::int32_t& n, const std::int32_t& j, const std::int32_t& i,
                const std::complex<double>& z);
void EMLEVAL30B(std::complex<double>& out, const std::int32_t& n, const std::int32_t& j, const std::int32_t& i,
                const std::complex<double>& z);
void EMLEVAL38B(std::complex<double>& out, const std::int32_t& n, const std::int32_t& j, const std::int32_t& i,
                const std::complex<double>& z);
void EMLEVAL39B(std::complex<double>& out, const std::int32_t& n, const std::int32_t& j, const std::int32_t& i,
                const std::complex<double>& z);
void EMLEVAL45A(std::complex<double>& out, const std::int32_t& n, const std::int32_t& j, const std::int32_t& i,
                const std::complex<double>& z);
void EMLEVAL45B(std::complex<double>& out, const std::int32_t& n, const std::int32_t& j, const std::int32_t& i,
                const std::complex<double>& z);
// c(1..n) = coefficients of (1 + a(2) x + ... + a(m) x^(m-1))^beta with a = member 35 from term 1.
void EMLEVAL35C(const double& beta, const std::int32_t& n, const std::int32_t& m, double* c);
// Member 37 (terms 1..n) = the logarithm series of member 36 (terms 1..n).
void EMLEVAL36D(const std::int32_t& n);
// Far-field coefficients of a line element: n terms into member 45 of polygon side i from term j,
// strength = m terms of member 44 of side i from term j; the other arguments as LineFarFieldCoefs
// takes them (x, factor, centre, first end, second end, radius, work of n values).
void EMLEVALPHREATIC(const std::int32_t& j, const std::int32_t& i, const std::int32_t& n, const std::int32_t& m,
                     const std::complex<double>& x, const std::complex<double>& factor,
                     const std::complex<double>& centre, const std::complex<double>& z1,
                     const std::complex<double>& z2, const double& radius, std::complex<double>* work);

}  // extern "C"

// [SECTION] Engine names
namespace engine {
inline double MlGivenStrength(std::int32_t e) { return EMLGETGIVENSTRENGTH(e); }
inline double MlResistance(std::int32_t e, std::int32_t k) { return EMLGETRESISTANCE(e, k); }
inline double MlHead(std::int32_t e, std::int32_t k) { return EMLGETHEAD(e, k); }
inline double MlCpHead(std::int32_t e, std::int32_t k) { return EMLGETCPHEAD(e, k); }
inline double MlThickness(std::int32_t e) { return EMLGETTHICKNESS(e); }
inline void MlPoint(std::complex<double>& z, std::int32_t e) { EMLGETPOINT(z, e); }
}  // namespace engine
