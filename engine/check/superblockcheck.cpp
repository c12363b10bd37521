// SUPERBLOCK-CHECK: the box layout, the centres of a range of boxes and the box of a point.
//
// Index:
//   [SECTION] Summary
//   [SECTION] Sub-menu
#include <string>

#include "engine/check/checkframe.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/viewplaces.hpp"
#include "engine/model/superblock.hpp"

namespace engine {

namespace {
using namespace superblockcheck_msg;

// The sub-menu's range of box numbers; kept for the process.
struct SbCheckRangeData {
  std::int32_t first = 1;
  std::int32_t last = 1;
  bool set = false;
};
// Menu state; lives for the process; the model reset forgets the range.
SbCheckRangeData SbCheckRange;
}  // namespace

// [SECTION] Summary
void SuperblockSummary() {
  const SuperblockDataData& s = SuperblockData;
  PutLine(1, kSummary[0]);
  PutLine(2, std::string(kSummary[1]) + PositionX(ViewX(s.x1)) + kY + PositionY(ViewY(s.y1)));
  PutLine(3, kSummary[2]);
  PutLine(4, std::string(kSummary[3]) + PositionX(ViewX(s.x2)) + kY + PositionY(ViewY(s.y2)));
  PutLine(5, std::string(kSummary[4]) + FmtI(s.nx, 8));
  PutLine(6, std::string(kSummary[5]) + FmtI(s.ny, 8));
  PutLine(7, std::string(kSummary[6]) + FmtI(SbExpansionCount(), 8));
  PutLine(8, std::string(kSummary[7]) + FmtE13(s.side));
  TermIo(4, 8);
  PutLine(1, std::string(kSummary[8]) + FmtE13(s.tolerance));
  TermIo(4, 1);
}

// [SECTION] Sub-menu
namespace {

// RANGE start [end]: a start below 1 becomes 1; an end beyond the boxes (infinity box included) is
// reported and cut; a start beyond them is reported and lists nothing.
void Range() {
  const std::int32_t first = GetInt(2);
  const std::int32_t last = WordCount() > 2 ? GetInt(3) : first;
  if (IsTrue(ParserState.missing) || IsTrue(ParserState.illegal)) return;
  SbCheckRangeData& r = SbCheckRange;
  r.first = first < 1 ? 1 : first;
  r.last = last;
  r.set = true;
  const std::int32_t t = SbExpansionCount();
  if (r.first > t) {
    Say(3, std::string(kStartOutOfRange) + FmtI(t, 6) + kBlocks);
  } else if (r.last > t) {
    Say(3, std::string(kEndOutOfRange) + FmtI(t, 6) + kBlocks);
  }
  if (r.last > t) r.last = t;
}

void Centres(CheckFrame& f) {
  const SbCheckRangeData& r = SbCheckRange;
  if (!r.set) {
    f.rangeNeeded = true;
    return;
  }
  const SuperblockDataData& s = SuperblockData;
  for (std::int32_t i = r.first; i <= r.last; ++i) {
    const std::complex<float> c = s.centre(i);
    Say(4, std::string(kBoxNumber) + FmtI(i, 4) + kCenter + PositionXY(c));
  }
}

void BoxOfPoint() {
  std::complex<float> p;
  GetPosition(p, 2);
  if (IsTrue(ParserState.missing) || IsTrue(ParserState.illegal)) return;
  const float x = p.real();
  const float y = p.imag();
  const std::int32_t box = SbBoxOfPoint({x, y});
  Say(4, std::string(kSummary[1]) + PositionX(x) + kY + PositionY(y) + kPointBox + FmtI(box, 6));
}

}  // namespace

void SuperblockCheck() {
  enum Keyword : std::int32_t { kSumm = 1, kRang, kCent, kBox, kAqui, kLaye, kRetu };
  CheckFrameSetup setup = SubMenuSetup("", kIllegalCommand, kIllegalParameters, kKeywords);
  setup.bannerChannel = 4;
  RunCheckSubMenu(
      setup,
      [](const CheckFrame& f) {
        PutLine(1, std::string(kBanner1) + FmtI(f.layer, 4) + kBanner1Tail);
        PutLine(2, kBanner2);
        PutLine(3, kBanner3);
        return 3;
      },
      [](CheckFrame& f) {
        switch (f.index) {
          case kSumm: SuperblockSummary(); break;
          case kRang: Range(); break;
          case kCent: Centres(f); break;
          case kBox: BoxOfPoint(); break;
          case kAqui: break;
          case kLaye: CheckLayerCommand(f); break;
          case kRetu: return true;
          default: break;
        }
        return false;
      });
}

void SbCheckForgetRange() {
  SbCheckRange = SbCheckRangeData{};
}

}  // namespace engine
