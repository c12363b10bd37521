// Interim bodies of the area-element routines until they are built.
#include <complex>
#include "engine/arel/arel.hpp"

namespace engine {

// Superblock box branch: until the area elements enter the superblock series, a box gives the direct
// sums of all area elements of the layer, so that results with boxes on equal those without.
void ArPotentialBox(std::complex<float>& omega, std::int32_t, std::int32_t layer, std::complex<float> z) {
  std::complex<float> given;
  ArPotentialGiven(given, layer, z);
  ArPotential(omega, layer, z);
  omega += given;
}
void ArDischargeBox(std::complex<float>& w, std::int32_t, std::int32_t layer, std::complex<float> z) {
  std::complex<float> given;
  ArDischargeGiven(given, layer, z);
  ArDischarge(w, layer, z);
  w += given;
}

}  // namespace engine
