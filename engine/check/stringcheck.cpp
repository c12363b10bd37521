// STRING-CHECK: the number of geometry strings, the node and segment listings of a range of
// strings, and their drawing.
//
// Index:
//   [SECTION] Range
//   [SECTION] Listings
//   [SECTION] STRING-CHECK
#include <algorithm>
#include <complex>
#include <string>

#include "engine/check/check.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;

std::string I4(long long v) { return FmtI(v, 4); }
// Takes the Lf flag type, which is tested through IsTrue, and fills four columns: three blanks and
// the letter.
std::string L4(Lf v) { return Blanks(3) + (IsTrue(v) ? "T" : "F"); }
std::string Point(const Cd& z) { return PositionXY(z, 16, 8); }

// The strings a listing or drawing walks: the stored range cut to the strings held.
std::int32_t LastListed() { return std::min(StringTable.checkLast, StrGetNumStrings()); }

// [SECTION] Range
// RANGE start [end]: start below 1 becomes 1; out-of-range starts and ends and a start beyond the
// end are reported and leave the range unset, with the values kept.
void Range() {
  using namespace stringcheck_msg;
  const std::int32_t first = GetInt(2);
  // Without an end word the range is one string: RANGE 5 gives 5 to 5.
  const std::int32_t last = WordCount() >= 3 ? GetInt(3) : first;
  // Leaves before the first store, so words that cannot be read do not disturb the range set
  // earlier.
  if (Failed()) return;
  // Only the start is raised. RANGE 0 0 becomes 1 to 0 and is then refused by the order test
  // below.
  StringTable.checkFirst = std::max(first, 1);
  StringTable.checkLast = last;
  // The range counts as set until one of the three tests clears it. The tests do not exclude each
  // other: with 10 strings, RANGE 12 11 gives the start, the end and the order message.
  StringTable.checkSet = kTrue;
  const std::int32_t n = StrGetNumStrings();
  if (StringTable.checkFirst > n) {
    Say(3, check_msg::kStartAddress + I4(n) + kStrings);
    StringTable.checkSet = kFalse;
  }
  if (StringTable.checkLast > n) {
    Say(3, check_msg::kEndAddress + I4(n) + kStrings);
    StringTable.checkSet = kFalse;
  }
  if (StringTable.checkLast < StringTable.checkFirst) {
    Say(3, kOrder1 + I4(StringTable.checkFirst) + kOrder2 + I4(StringTable.checkLast) + "+++");
    StringTable.checkSet = kFalse;
  }
}

// [SECTION] Listings
void Nodes() {
  using namespace stringcheck_msg;
  // LastListed is asked again at each pass, so a range set when more strings were held stops at
  // the last one now present, and lists nothing when its start lies beyond that.
  for (std::int32_t s = StringTable.checkFirst; s <= LastListed(); ++s) {
    Text<32> key;
    StrGetKey(s, key);
    Say(4, kStringNumber + I4(s) + kKey + std::string(key.view()));
    Say(4, kColumns);
    // The elements of a string have consecutive numbers, so the first number and the count address
    // all of them.
    const std::int32_t first = StrGetFirstElement(s), segments = StrGetNumElements(s);
    for (std::int32_t e = 1; e <= segments; ++e) {
      // A string of m segments has m + 1 nodes. With first = 7 and 3 segments the loop reads nodes
      // 7, 8 and 9, and node 10 is read after it as the end node.
      const std::int32_t j = first + e - 1;
      Cd z;
      StrGetNode(z, j);
      Say(4, e == 1 ? kStartNode + Point(z) : kNode + I4(e) + Blanks(3) + Point(z));
      // An element flagged as a tip gets a node row but no anchor row.
      if (IsTrue(StrGetTip(j))) continue;
      // Reuses z, which is possible because the node has already been written.
      StrGetAnchor(z, j);
      Say(4, kAnchor + I4(e) + Blanks(3) + Point(z));
    }
    Cd z;
    // One past the last element number: the node that closes the last segment.
    StrGetNode(z, first + segments);
    Say(4, kEndNode + Point(z));
  }
}

void Segments() {
  using namespace stringcheck_msg;
  // Walks the same range as Nodes, but j is the element's number in the whole table, not its place
  // within the string.
  for (std::int32_t s = StringTable.checkFirst; s <= LastListed(); ++s) {
    const std::int32_t first = StrGetFirstElement(s), segments = StrGetNumElements(s);
    PutLine(1, kFirst + I4(s) + I4(first));
    PutLine(2, kEndNodes + I4(s) + I4(StrGetNumEndNodes(s)));
    PutLine(3, kElements + I4(s) + I4(segments));
    PutLine(4, kOpen + I4(s) + L4(StrGetOpen(s)));
    // The second argument is the number of lines put, so it has to change with the PutLine calls
    // above it.
    TermIo(4, 4);
    for (std::int32_t j = first; j < first + segments; ++j) {
      PutLine(1, kTip + I4(s) + I4(j) + L4(StrGetTip(j)));
      PutLine(2, kStraight + I4(s) + I4(j) + L4(StrGetStraight(j)));
      TermIo(4, 2);
      // For a tip the two flags are the whole report; the values below are not asked for.
      if (IsTrue(StrGetTip(j))) continue;
      Cd G;
      StrGetBigG(G, j);
      PutLine(1, kBigG + I4(s) + I4(j) + EScaled(G.real(), 14, 6) + EScaled(G.imag(), 14, 6));
      PutLine(2, kDymima + I4(s) + I4(j) + EScaled(StrGetDymima(j), 14, 6));
      TermIo(4, 2);
    }
  }
}

}  // namespace

void StringSummary() { Say(4, stringcheck_msg::kSummary + I4(StrGetNumStrings())); }

// [SECTION] STRING-CHECK
void StringCheck() {
  using namespace stringcheck_msg;
  // The order has to agree with the index the sub-menu frame delivers for kKeywords, since the
  // switch selects by number.
  enum Keyword : std::int32_t { kSumm = 1, kRang, kNode, kLayo, kPage, kHelp, kMisc, kRetu };
  RunCheckSubMenu(
      SubMenuSetup(kPrompt, kIllegalCommand, kIllegalParameters, kKeywords),
      [](const CheckFrame&) {
        PutLine(1, kBanner1);
        PutLine(2, kBanner2);
        return 2;
      },
      [](CheckFrame& f) {
        switch (f.index) {
          case kSumm: StringSummary(); break;
          case kRang: Range(); break;
          case kNode:
          case kMisc:
            // NODE and MISC share this test because both walk the stored range, which Range marks
            // as set only when its start, end and order are all accepted.
            if (!IsTrue(StringTable.checkSet)) {
              Say(3, check_msg::kRangeFirstForCommand);
            } else if (f.index == kNode) {
              Nodes();
            } else {
              Segments();
            }
            break;
          case kLayo:
            // The first argument tells CheckLayout whether there are strings at all; the drawing
            // itself is passed as a callback that sets the colour once and then draws string by
            // string.
            CheckLayout(StrGetNumStrings() > 0, [] {
              SetColor(1);
              for (std::int32_t s = StringTable.checkFirst; s <= LastListed(); ++s) StrDrawString(s);
            });
            break;
          case kPage: CheckPage(); break;
          case kHelp: ShowHelpFile(kHelpFile); break;
          case kRetu: return true;
          default: break;
        }
        return false;
      });
}

}  // namespace engine
