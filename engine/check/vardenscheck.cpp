// VARDENS-CHECK: the density settings, the density function against the measured densities, head
// and potential with variable density at a point in space, the specific discharge there, and the
// streamline jump across a zone boundary.
//
// Index:
//   [SECTION] Range and reports
//   [SECTION] Point conversions
//   [SECTION] VARDENS-CHECK
#include <cmath>
#include <complex>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

namespace {


// The range of point ordinals in the layer's list; lives for the process.
struct VdCheckRangeData {
  std::int32_t first = 1;
  std::int32_t last = 1;
  bool set = false;
};
// Menu state; lives for the process; the model reset forgets the range.
VdCheckRangeData VdCheckRange;

// [SECTION] Range and reports
void Summary() {
  using namespace vardenscheck_msg;
  const DensityDataData& d = DensityData;
  const std::int32_t total = VdActiveTotal();
  PutLine(1, std::string(kTotal) + FmtI(total, 6));
  PutLine(2, std::string(kMaximum) + FmtI(total + kVdMaxPoints - d.n, 6));
  TermIo(4, 2);
  for (std::int32_t L = 1; L <= LayerCount(); ++L) {
    PutLine(1, std::string(kLayerNumber) + Blanks(3) + FmtI(L, 3));
    PutLine(2, std::string(kScale) + Blanks(3) + FmtE13(d.hscale(L)));
    PutLine(3, std::string(kDelta) + Blanks(3) + FmtE13(d.deltaEntered(L)));
    PutLine(4, std::string(kPoints) + FmtI(VdActiveCount(L), 6));
    TermIo(4, 4);
  }
}

void Range(const CheckFrame& f) {
  using namespace vardenscheck_msg;
  std::int32_t first = 0, last = 0;
  OptInt(first, 2);
  OptInt(last, 3);
  if (Failed()) return;
  const std::int32_t c = DensityData.count(f.layer);
  VdCheckRangeData& r = VdCheckRange;
  if (first < 1) first = 1;
  if (first > c) {
    Say(3, std::string(kStart1) + FmtI(first, 4) + kStart2 + FmtI(c, 4) + kMeasurements);
    first = c;
    if (c == 0) {
      r.first = first;
      r.set = false;
      return;
    }
  }
  if (last > c) {
    Say(3, std::string(kEnd1) + FmtI(last, 4) + kEnd2 + FmtI(c, 4) + kMeasurements);
    last = c;
  }
  r.first = first;
  r.last = last;
  r.set = true;
}

void Control(const CheckFrame& f) {
  using namespace vardenscheck_msg;
  const DensityDataData& d = DensityData;
  VdCheckRangeData& r = VdCheckRange;
  const std::int32_t L = f.layer;
  const std::int32_t c = d.count(L);
  if (!r.set) {
    if (c == 0) {
      Say(3, std::string(kNoMeasurements1) + FmtI(L, 4) + kNoMeasurements2);
      return;
    }
    r.first = 1;
    r.last = c;
  }
  PutLine(1, kControl1);
  PutLine(2, kControl2);
  TermIo(4, 2);
  // The layer may hold fewer points than when the range was set.
  const std::int32_t last = r.last < c ? r.last : c;
  for (std::int32_t i = r.first < 1 ? 1 : r.first; i <= last; ++i) {
    const std::int32_t p = d.list(i, L);
    if (IsTrue(d.suspended(p))) continue;
    Say(4, PositionX(d.x(p)) + PositionY(d.y(p)) + FmtE13(d.z(p)) +
               FmtE13(VdDensity(L, d.x(p), d.y(p), d.z(p))) + FmtE13(d.measured(p)));
  }
}

// [SECTION] Point conversions
// x, y, z from words 2..4 (x, y a position, in the model's frame) and, when wanted, a fourth number
// from word 5; false when one cannot be read.
bool PointWords(double& x, double& y, double& z, double* value) {
  double xy[2] = {x, y};
  GetPositionPairD(xy, 2);
  x = xy[0];
  y = xy[1];
  OptDble(z, 4);
  if (value) OptDble(*value, 5);
  return !Failed();
}

std::int32_t LayerOfPoint(double x, double y, double z) {
  return LayerAtElevation(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// POTH (toHead) and HTPO: the conversion in the layer that holds the point.
void Convert(bool toHead) {
  using namespace vardenscheck_msg;
  double x = 0.0, y = 0.0, z = 0.0, value = 0.0;
  if (!PointWords(x, y, z, &value)) return;
  const std::int32_t lay = LayerOfPoint(x, y, z);
  if (lay < 1) {
    Say(3, kNotInAquifer);
    return;
  }
  double k, H, b, n;
  ZonePropsAt(lay, {x, y}, k, H, b, n);
  double head = value, phi = value;
  if (toHead) {
    head = VdPotentialToHead(lay, x, y, z, phi, k, H, b);
  } else {
    phi = VdHeadToPotential(lay, x, y, z, head, k, H, b);
  }
  PutLine(1, std::string(kPointLine) + FmtI(lay, 4) + Blanks(2) + PositionX(x) +
                 PositionY(y) + FmtE13(z));
  PutLine(2, std::string(kHeadLine) + Blanks(6) + FmtE13(head) + FmtE13(phi));
  TermIo(4, 2);
}

void SpecificDischarge() {
  using namespace vardenscheck_msg;
  double x = 0.0, y = 0.0, z = 0.0;
  if (!PointWords(x, y, z, nullptr)) return;
  const std::int32_t lay = LayerOfPoint(x, y, z);
  if (lay == 0) {
    Say(3, kNotInAquifer);
    return;
  }
  double qx = 0.0, qy = 0.0, qz = 0.0;
  VdDischarge3D(lay, x, y, z, qx, qy, qz);
  PutLine(1, std::string(kDischargePoint) + FmtI(lay, 4) + Blanks(2) + PositionX(x) +
                 PositionY(y) + FmtE13(z));
  PutLine(2, std::string(kDischargeLine) + Blanks(4) + FmtE13(qx) + FmtE13(qy) + FmtE13(qz));
  TermIo(4, 2);
}

void StreamlineJump(const CheckFrame& f) {
  using namespace vardenscheck_msg;
  float v[10] = {};
  for (std::int32_t i = 0; i < 10; ++i) OptReal(v[i], i + 2);
  if (Failed()) return;
  // Words 2 and 3 are a position: read again in double, into the model's frame.
  float xy[2] = {v[0], v[1]};
  GetPositionPair(xy, 2);
  const float x = xy[0], y = xy[1], zin = v[2], angle = v[3];
  const float kin = v[4], basein = v[5], topin = v[6], kout = v[7], baseout = v[8], topout = v[9];
  const float theta = angle * 3.1415927f / 180.0f;
  float zout = zin;
  Lf turnsBack = kFalse, noRoot = kFalse;
  VdStreamlineJump(f.layer, x, y, zin, x, y, zout, std::cos(theta), std::sin(theta), basein, baseout,
                   topin - basein, topout - baseout, kin, kout, turnsBack, noRoot);
  if (IsTrue(turnsBack)) Say(4, kTurnsBack);
  if (IsTrue(noRoot)) Say(4, kNoRoot);
  PutLine(1, std::string(kJump1) + PositionX(x) + PositionY(y) + FmtE13(zin) + FmtE13(zout));
  PutLine(2, std::string(kJump2) + FmtE13(kin) + FmtE13(basein) + FmtE13(topin));
  PutLine(3, std::string(kJump3) + FmtE13(kout) + FmtE13(baseout) + FmtE13(topout));
  TermIo(4, 3);
}

}  // namespace

// [SECTION] VARDENS-CHECK
void VardensCheck() {
  using namespace vardenscheck_msg;
  enum Keyword : std::int32_t { kSumm = 1, kLaye, kRang, kCont, kPoth, kHtpo, kSdis, kSjum, kHelp, kRetu };
  RunCheckSubMenu(
      SubMenuSetup(kPrompt, kIllegalCommand, kIllegalParameters, kKeywords),
      [](const CheckFrame& f) {
        PutLine(1, std::string(kBanner1) + FmtI(f.layer, 4) + kBanner1Tail);
        PutLine(2, kBanner2);
        PutLine(3, kBanner3);
        return 3;
      },
      [](CheckFrame& f) {
        switch (f.index) {
          case kSumm: Summary(); break;
          case kLaye:
            // The sub-menu's layer becomes the model's active layer.
            if (CheckLayerCommand(f)) ChangeLayer(f.layer);
            break;
          case kRang: Range(f); break;
          case kCont: Control(f); break;
          case kPoth: Convert(true); break;
          case kHtpo: Convert(false); break;
          case kSdis: SpecificDischarge(); break;
          case kSjum: StreamlineJump(f); break;
          case kHelp: ShowHelpFile(kHelpFile); break;
          case kRetu: return true;
          default: break;
        }
        return false;
      });
}

void VdCheckForgetRange() {
  VdCheckRange = VdCheckRangeData{};
}

}  // namespace engine
