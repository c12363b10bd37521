// A straight segment between two points: the position of a doublet. It answers whether a point is
// near it, moves a point onto its nearer end and draws itself.
#pragma once

#include <complex>
#include <cstdint>

namespace aem {

class Segment_c {
 public:
  Segment_c() = default;
  Segment_c(std::complex<double> z1, std::complex<double> z2) : m_z1(z1), m_z2(z2) {}
  virtual ~Segment_c() = default;

  // The line with pen width code 4, then a small circle at each end.
  void Draw() const;
  // 1 when the point lies within the tolerance of the segment; the distance found is written out
  // (beyond an end: the distance to that end).
  bool IsNear(std::complex<double> point, double& distance, double tolerance) const;
  // 1 when the point was moved onto an end within the distance; z1 is tried first.
  bool SnapToEnd(std::complex<double>& point, double distance) const;
  std::complex<double> Z1() const { return m_z1; }
  std::complex<double> Z2() const { return m_z2; }
  void SetEnds(std::complex<double> z1, std::complex<double> z2) {
    m_z1 = z1;
    m_z2 = z2;
  }

 private:
  std::complex<double> m_z1{0.0, 0.0};
  std::complex<double> m_z2{0.0, 0.0};
};

}  // namespace aem
