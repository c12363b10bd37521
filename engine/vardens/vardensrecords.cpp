// Variable density: the density data as a record stream (the density data file and the solution
// file's density part).
#include <cstdint>

#include "engine/model/blocked.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

namespace {

// A copy to read into, so that a stream that fails or does not fit the tables changes nothing.
DensityDataData Staged;

// Needs only the first two records, so it can run before n is used as the length of the per-point
// records. With n = 0 it passes only if the count of every layer is 0.
bool CountsFit(const DensityDataData& d) {
  if (d.n < 0 || d.n > kVdMaxPoints) return false;
  for (std::int32_t L = 1; L <= kVdLayers; ++L) {
    if (d.count(L) < 0 || d.count(L) > d.n) return false;
  }
  return true;
}

// Call it after CountsFit: count(L) bounds the slots looked at here. Slots past count(L) are not
// tested, and a layer with count 0 passes.
bool ListsFit(const DensityDataData& d) {
  for (std::int32_t L = 1; L <= kVdLayers; ++L) {
    for (std::int32_t s = 1; s <= d.count(L); ++s) {
      if (d.list(s, L) < 1 || d.list(s, L) > d.n) return false;
    }
  }
  return true;
}

}  // namespace

void VardensTransfer(const VdRecordMovers& movers, char& mode, std::int32_t& unit, std::int32_t& status) {
  const bool reading = mode == 'I';
  // Starting from the present data lets members that have no record here, such as active, keep
  // their values when the copy goes back.
  if (reading) Staged = DensityData;
  DensityDataData& d = reading ? Staged : DensityData;
  auto io4 = [&](std::int32_t* items, std::int32_t n) { movers.io4(items, n, unit, mode, status); };
  auto io8 = [&](double* items, std::int32_t n) { movers.io8(items, n, unit, mode, status); };

  io4(&d.n, 1);
  io4(d.count.begin(), kVdLayers);
  // A failure reported by the mover keeps its own code, since the test runs only while status is
  // 0.
  if (reading && status == 0 && !CountsFit(d)) status = kVdBadRecord;
  if (status != 0) return;
  const std::int32_t n = d.n;
  io4(d.suspended.begin(), n);
  // Each layer moves n list items, not count(L). With n = 5 and count(2) = 3, five are moved for
  // layer 2 and ListsFit tests the first three.
  for (std::int32_t L = 1; L <= kVdLayers; ++L) io4(&d.list(1, L), n);
  if (reading && status == 0 && !ListsFit(d)) status = kVdBadRecord;
  if (status != 0) return;
  io4(&d.linear, 1);
  io8(d.refDensity.begin(), kVdLayers);
  io8(d.measured.begin(), n);
  io8(d.relative.begin(), n);
  io8(d.x.begin(), n);
  io8(d.y.begin(), n);
  io8(d.z.begin(), n);
  io8(d.coefficient.begin(), n);
  io8(d.hscale.begin(), kVdLayers);
  io8(d.scale.begin(), kVdLayers);
  io8(d.deltaEntered.begin(), kVdLayers);
  io8(d.delta.begin(), kVdLayers);
  io8(d.constant.begin(), kVdLayers);
  io4(&d.rootIterations, 1);
  io8(&d.rootAccuracy, 1);
  io8(&d.duplicateTolerance, 1);
  if (status != 0) return;

  // The live tables change only here, after the last record has arrived with status 0.
  if (reading) DensityData = Staged;
  for (std::int32_t L = 1; L <= kVdLayers; ++L) {
    if (DensityData.count(L) > 0) DensityData.active(L) = kTrue;
  }
}

namespace {
void Io4(std::int32_t* items, std::int32_t n, std::int32_t& unit, char& mode, std::int32_t& status) {
  BlkIo4b(items, n, unit, mode, status);
}
void Io8(double* items, std::int32_t n, std::int32_t& unit, char& mode, std::int32_t& status) {
  BlkIo8b(items, n, unit, mode, status);
}
}  // namespace

// Binds the block movers to the record order in VardensTransfer, which reading and writing share.
void VardensIO(char& mode, std::int32_t& unit, std::int32_t& status) {
  VardensTransfer(VdRecordMovers{Io4, Io8}, mode, unit, status);
}

}  // namespace engine
