// The geometry strings as solution-file records. A read fills a staged copy, checks every count
// and index against the tables, and replaces the strings only when the whole record fits.
#include <algorithm>
#include <cstdint>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/model/records.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

namespace string_msg {
inline constexpr const char* kRecAborted = "I/O OF STRINGS IS ABORTED";
}  // namespace string_msg

namespace {

// Staging copy: what a read fills before it commits; lives for the process.
StringTableData Staged;
struct StringSpareData {
  double setting = 0.0;  // a setting of the STRING module that only this record carries
};
// Tables and settings; lives for the process (0.0 in a new model); a read replaces it, the reset of
// the strings forgets it.
StringSpareData StringSpare;

bool Refuse(std::int32_t& status) {
  if (status != 0) return false;
  Say(3, string_msg::kRecAborted);
  StringReset();
  status = -2;
  return false;
}

}  // namespace

void StringRecordsForget() { StringSpare = StringSpareData{}; }

void StringRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  const bool reading = mode == kReadMode;
  if (reading) Staged = StringTable;
  StringTableData& t = reading ? Staged : StringTable;
  const std::int32_t u = unit;
  const char m = mode;
  RecMove1(t.numStrings, u, m, status);
  if (status != 0) return;
  if (t.numStrings < 0 || t.numStrings > kStrMaxStrings) {
    Refuse(status);
    return;
  }
  const std::int32_t nS = t.numStrings;
  for (std::int32_t s = 1; s <= nS; ++s) RecMove1(t.firstElement(s), u, m, status);
  for (std::int32_t s = 1; s <= nS; ++s) RecMove1(t.numEndNodes(s), u, m, status);
  for (std::int32_t s = 1; s <= nS; ++s) RecMove1(t.numElements(s), u, m, status);
  if (status != 0) return;
  // Node entries moved: the strings' end nodes in all, or as far as the last string reaches when
  // the strings do not lie back to back.
  std::int64_t nE = 0, reach = 0;
  for (std::int32_t s = 1; s <= nS; ++s) {
    const std::int64_t first = t.firstElement(s), nodes = t.numEndNodes(s), elements = t.numElements(s);
    nE += nodes;
    reach = std::max({reach, first + nodes - 1, first + elements - 1});
    if (first < 1 || nodes < 0 || elements < 0 || reach > kStrMaxNodes || nE > kStrMaxNodes) {
      Refuse(status);
      return;
    }
  }
  nE = std::max(nE, reach);
  for (std::int32_t s = 1; s <= nS; ++s) RecMove1(t.open(s), u, m, status);
  for (std::int32_t s = 1; s <= nS; ++s) RecLabel(t.key(s), u, m, status);
  const std::int32_t n = static_cast<std::int32_t>(nE);
  RecMove(t.node.begin(), n, u, m, status);
  RecMove(t.anchor.begin(), n, u, m, status);
  RecMove(t.tip.begin(), n, u, m, status);
  RecMove(t.straight.begin(), n, u, m, status);
  RecMove(t.dymima.begin(), n, u, m, status);
  RecMove(t.bigG.begin(), n, u, m, status);
  double setting = StringSpare.setting;
  RecMove1(setting, u, m, status);
  RecMove1(t.tolerance, u, m, status);
  RecMove1(t.draw, u, m, status);
  if (!reading || status != 0) return;
  // The curvilinear strings, read just before, each name one of the strings read here.
  for (std::int32_t s = 1; s <= CuGetNumStrings(); ++s)
    if (!RecordIndexFits(CuGetGeomString(s), 1, nS, status)) return;
  StringSpare.setting = setting;
  StringTable = Staged;
  StrSetChanged(kTrue);
}

}  // namespace engine
