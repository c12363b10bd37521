// The superblock boxes and their series as solution-file records.
#include <complex>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/arel/arel.hpp"
#include "engine/model/records.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/superblock.hpp"

namespace engine {

namespace superblock_msg {
inline constexpr const char* kRecBoxes = "+++NUMBER OF BOXES, ";             // + I6 + kRecMax + I6 + " +++"
inline constexpr const char* kRecXBoxes = "+++NUMBER OF X-BOXES, ";
inline constexpr const char* kRecYBoxes = "+++NUMBER OF Y-BOXES, ";
inline constexpr const char* kRecMax = " ON FILE IS GREATER THAN MAX OF ";
inline constexpr const char* kRecTerms1 = "+++MAX NUMBER OF TERMS IN TAYLOR SERIES FOR EACH BOX, ";  // + I6
inline constexpr const char* kRecTerms2 = "IS LARGER THAN THE MAXIMUM OF ";                          // + I6
}  // namespace superblock_msg

namespace {

SuperblockDataData Staged;

// The tables whose box lists forming the series writes, as the records left them, so that a read
// whose series are kept as read keeps the box lists read with them. Staging copies, filled by
// SbAfterRead before it forms the series.
WellArraysData WellsRead;
LinesinkArraysData LinesinksRead;
ArelDataData ArelsRead;

// One-line count message on the errors channel; false (status -2) when the count does not fit.
bool CountFits(std::int32_t count, std::int32_t limit, const char* what, std::int32_t& status) {
  if (status != 0) return false;
  if (count >= 0 && count <= limit) return true;
  Say(3, std::string(what) + FmtI(count, 6) + superblock_msg::kRecMax + FmtI(limit, 6) + " +++");
  status = -2;
  return false;
}

}  // namespace

void SuperblockRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  using namespace superblock_msg;
  const bool reading = mode == kReadMode;
  if (reading) Staged = SuperblockData;
  SuperblockDataData& s = reading ? Staged : SuperblockData;
  const std::int32_t u = unit;
  const char m = mode;
  RecMove1(s.boxes, u, m, status);
  RecMove1(s.nx, u, m, status);
  RecMove1(s.ny, u, m, status);
  RecMove1(s.terms, u, m, status);
  // The column and row tables hold as many entries as there are boxes, so a layout of up to
  // kSbMaxBoxes boxes in any shape can be read back.
  if (!CountFits(s.boxes, kSbMaxBoxes, kRecBoxes, status) || !CountFits(s.nx, kSbMaxLines, kRecXBoxes, status) ||
      !CountFits(s.ny, kSbMaxLines, kRecYBoxes, status))
    return;
  if (!RecordCountFits(s.terms, kSbMaxTerms, status, -2, std::string(kRecTerms1) + FmtI(s.terms, 6),
                       std::string(kRecTerms2) + FmtI(kSbMaxTerms, 6)))
    return;
  const std::int32_t nB = s.boxes, nT = s.terms;
  RecMove1(s.active, u, m, status);
  RecMove1(s.x1, u, m, status);
  RecMove1(s.y1, u, m, status);
  RecMove1(s.x2, u, m, status);
  RecMove1(s.y2, u, m, status);
  RecMove1(s.tolerance, u, m, status);
  RecMove1(s.side, u, m, status);
  RecMove1(s.halfSide, u, m, status);
  RecMove(s.centre.begin(), nB + 1, u, m, status);
  RecMove1(s.scale, u, m, status);
  RecMove1(s.outerRadius, u, m, status);
  RecMove(s.columnCentre.begin(), nB, u, m, status);
  RecMove(s.rowCentre.begin(), nB, u, m, status);
  RecMove1(s.draw, u, m, status);
  const std::int32_t nL = LayerCount();
  for (std::int32_t L = 1; L <= nL; ++L)
    for (std::int32_t e = 1; e <= nB + 1; ++e) RecMove(s.Coefficients(e, L), nT, u, m, status);
  if (!reading || status != 0) return;
  Staged.formed = false;
  Staged.keptAsRead = false;
  Staged.laidOut = false;
  SuperblockData = Staged;
}

// The series are formed again from the model read. Where they differ from the series read (Staged
// still holds them), the program that saved the model held series formed before its last change and
// evaluated its field directly: the series read are kept and left unformed, and so are the box lists
// of the wells, line sinks and area elements read with them, so that the model read gives the heads
// of the model saved and saves the same records again.
void SbAfterRead() {
  SuperblockDataData& s = SuperblockData;
  if (!IsTrue(s.active) || s.boxes < 1) return;
  WellsRead = WellArrays;
  LinesinksRead = LinesinkArrays;
  ArelsRead = ArelData;
  ShowCalculating();
  SbInit();
  EndCalculating();
  if (!s.formed) return;
  const std::int32_t nL = LayerCount(), nE = s.boxes + 1, nT = s.terms;
  bool same = true;
  for (std::int32_t L = 1; L <= nL && same; ++L)
    for (std::int32_t e = 1; e <= nE && same; ++e)
      same = std::memcmp(s.Coefficients(e, L), Staged.Coefficients(e, L), sizeof(std::complex<double>) * nT) == 0;
  if (same) return;
  for (std::int32_t L = 1; L <= nL; ++L)
    for (std::int32_t e = 1; e <= nE; ++e)
      std::memcpy(s.Coefficients(e, L), Staged.Coefficients(e, L), sizeof(std::complex<double>) * nT);
  s.formed = false;
  s.keptAsRead = true;
  WellArrays = WellsRead;
  LinesinkArrays = LinesinksRead;
  ArelData = ArelsRead;
}

}  // namespace engine
