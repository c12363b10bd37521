// The background map: curves and point series in model coordinates, the MAP menu that enters
// them, the map file, and their drawing under the model.
//
// Map file: a blocked file (engine/model/blocked.hpp) holding the map window (4 floats), the
// coordinate, curve, series and item counts (4 integers), the coordinates (coordinate-count
// floats) and the signed item sizes (item-count integers), then the origin record when the model
// origin is not (0, 0) (engine/output/output.hpp).
//
// Index:
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Point input
//   [SECTION] Map file
//   [SECTION] MAP menu
//   [SECTION] Drawing
#include <cerrno>
#include <algorithm>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/switchmenu.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/shell/viewplaces.hpp"

namespace engine {

// [SECTION] Tables
BackgroundMapData BackgroundMap;

namespace {

enum Keyword { kCurv = 1, kPoin, kHelp, kSwit, kSave, kRead, kPlot, kWind, kMapw, kRetu, kRese, kMaxi };

inline constexpr std::int32_t kUnformatted = 1;
inline constexpr std::int32_t kReadCategory = 3;
inline constexpr std::int32_t kSaveCategory = 4;
// Status of a map file whose counts do not describe a map.
inline constexpr std::int32_t kNotAMapStatus = -2;

// A map read in full before it replaces the current one.
BackgroundMapData StagedMap;

void TakePlotWindow() {
  const PlotWindowData& w = PlotWindow;
  BackgroundMapData& m = BackgroundMap;
  m.MapWindow(1) = w.X1;
  m.MapWindow(2) = w.Y1;
  m.MapWindow(3) = w.X2;
  m.MapWindow(4) = w.Y2;
  CopyViewPlace(m.MapWindow(1), w.X1);
  CopyViewPlace(m.MapWindow(2), w.Y1);
  CopyViewPlace(m.MapWindow(3), w.X2);
  CopyViewPlace(m.MapWindow(4), w.Y2);
}

// [SECTION] Point input
// The origin of a map whose first point is p: the model's, unless it cannot hold p to a centimetre.
std::complex<double> MapOriginFor(std::complex<double> p) {
  const std::complex<double> model(ModelOrigin.x, ModelOrigin.y);
  const std::complex<double> d = p - model;
  if (std::max(std::fabs(d.real()), std::fabs(d.imag())) <= kOriginHoldLimit) return model;
  return RuleOrigin(p);
}

void TwoLineError(const char* line1, std::string line2) {
  MessageLines(1).set(line1);
  MessageLines(2).set(line2);
  TermIo(3, 2);
}

// CURV and POIN: a new item, then one point a line until a line that begins with a letter, which
// is handed back to the menu. A full table ends the input.
MenuNext InputItem(bool curve) {
  using namespace map_msg;
  BackgroundMapData& m = BackgroundMap;
  if (m.MapItemCount >= kMapItems) {
    TwoLineError(kItemsExceeded1, kItemsExceeded2 + FmtI(kMapItems, 6) + kExceededTail);
    return MenuNext::kPass;
  }
  if (curve) {
    ++m.MapCurveCount;
  } else {
    ++m.MapSeriesCount;
  }
  ++m.MapItemCount;
  m.MapItems(m.MapItemCount) = 0;
  for (;;) {
    MessageLines(1).set(curve ? kCurveBanner : kPointBanner);
    MessageLines(2).set(kPointLine);
    TermIo(2, 2);
    ReadRowLine();
    if (IsTrue(ParserState.empty) && IsTrue(ExitRequested())) {
      ClearFlags(FlagReset::kWithEmpty);
      return MenuNext::kPass;
    }
    if (IsLetter(FirstCharOfWord1()) && DataLineRefused(map_msg::kKeywords, {map_msg::kBanner2, map_msg::kBanner3})) continue;
    if (IsLetter(FirstCharOfWord1())) return MenuNext::kMatchLine;
    ClearFlags(FlagReset::kWithEmpty);
    // The point is held from the map's origin, in double up to the single stored.
    const double ax = GetRealD(1), ay = GetRealD(2);
    if (DataLineSlips(2)) {
      ClearFlags();
      continue;
    }
    if (!Failed()) ToView({ax, ay});
    if (Failed()) {
      Say(3, kIllegalCommand);
      ClearFlags();
      continue;
    }
    if (m.MapCoordCount >= 2 * kMapPoints) {
      TwoLineError(kPointsExceeded1, FmtI(kMapPoints, 6) + kExceededTail);
      return MenuNext::kPass;
    }
    if (m.MapCoordCount == 0) {
      const std::complex<double> o = MapOriginFor({ax, ay});
      m.MapOriginX = o.real();
      m.MapOriginY = o.imag();
    }
    m.MapCoords(m.MapCoordCount + 1) = static_cast<float>(ax - m.MapOriginX);
    m.MapCoords(m.MapCoordCount + 2) = static_cast<float>(ay - m.MapOriginY);
    m.MapCoordCount += 2;
    m.MapItems(m.MapItemCount) += curve ? 1 : -1;
  }
}

// [SECTION] Map file
// The counts describe a map that fits the tables.
bool CountsFit(const BackgroundMapData& m) {
  return m.MapCoordCount >= 0 && m.MapCoordCount <= 2 * kMapPoints && m.MapCoordCount % 2 == 0 &&
         m.MapItemCount >= 0 && m.MapItemCount <= kMapItems && m.MapCurveCount >= 0 && m.MapSeriesCount >= 0 &&
         m.MapCurveCount <= m.MapItemCount && m.MapItemCount - m.MapCurveCount == m.MapSeriesCount;
}

// The item sizes account for every point, curves by positive and series by negative sizes.
bool ItemsFit(const BackgroundMapData& m) {
  std::int64_t points = 0, curves = 0, series = 0;
  for (std::int32_t i = 1; i <= m.MapItemCount; ++i) {
    const std::int32_t n = m.MapItems(i);
    if (n < -kMapPoints || n > kMapPoints) return false;
    points += std::abs(n);
    curves += n > 0 ? 1 : 0;
    series += n < 0 ? 1 : 0;
  }
  return points * 2 == m.MapCoordCount && curves <= m.MapCurveCount && series <= m.MapSeriesCount;
}

// The moves of the map file in either direction, on a transfer begun by BlkFill. Reading checks
// the counts before it reads what they count.
void MapRecords(BackgroundMapData& m, char mode, std::int32_t unit, std::int32_t& status) {
  for (std::int32_t k = 1; k <= 4; ++k) BlkIo4a(&m.MapWindow(k), 1, unit, mode, status);
  BlkIoInt(&m.MapCoordCount, 1, unit, mode, status);
  BlkIoInt(&m.MapCurveCount, 1, unit, mode, status);
  BlkIoInt(&m.MapSeriesCount, 1, unit, mode, status);
  BlkIoInt(&m.MapItemCount, 1, unit, mode, status);
  if (status != 0) return;
  if (mode == kReadMode && !CountsFit(m)) {
    status = kNotAMapStatus;
    return;
  }
  if (m.MapCoordCount > 0) BlkIo4a(&m.MapCoords(1), m.MapCoordCount, unit, mode, status);
  if (m.MapItemCount > 0) BlkIoInt(&m.MapItems(1), m.MapItemCount, unit, mode, status);
  if (status == 0 && mode == kReadMode && !ItemsFit(m)) status = kNotAMapStatus;
}

// The map's window moved by (dx, dy), in double.
void ShiftMapWindow(BackgroundMapData& m, double dx, double dy) {
  for (std::int32_t k = 1; k <= 4; ++k) m.MapWindow(k) = static_cast<float>(m.MapWindow(k) + (k % 2 == 1 ? dx : dy));
}

// A map read lies where it was entered: its points keep the file's origin as the map's; its window
// moves from the file's origin to the model's.
void TakeFileOrigin(BackgroundMapData& m, const FileOriginData& file) {
  const std::complex<double> shift = FileOriginShift(file);
  m.MapOriginX = file.x;
  m.MapOriginY = file.y;
  if (shift != std::complex<double>(0.0, 0.0)) ShiftMapWindow(m, shift.real(), shift.imag());
}

// SAVE: the map goes to a staging file that replaces the file asked for only once it is whole.
void SaveMap() {
  std::int32_t status = 0, ignored = 0;
  const std::int32_t unit = GetTempUnit(0, status);
  if (unit == 0) return;
  CRFILE(unit, kUnformatted, status, kSaveCategory);
  if (status != 0) {
    FreeTempUnit(unit, 1, ignored);
    return;
  }
  char mode = kWriteMode;
  std::int32_t u = unit;
  BlkFill(mode, u, status);
  // The file holds the points and the window from the map's origin.
  StagedMap = BackgroundMap;
  ShiftMapWindow(StagedMap, ModelOrigin.x - StagedMap.MapOriginX, ModelOrigin.y - StagedMap.MapOriginY);
  MapRecords(StagedMap, mode, unit, status);
  WriteOriginRecordAt(unit, status, StagedMap.MapOriginX, StagedMap.MapOriginY);
  BlkFlush(mode, u, status);
  if (status == 0) {
    FreeTempUnit(unit, 1, status);
  } else {
    FreeTempUnit(unit, 2, ignored);
  }
  if (status != 0) SayFileError(map_msg::kSaveError, status);
}

// READ: the map of the file replaces the current one only when the whole file was read and its
// counts fit; the drawing switch stays as it is.
void ReadMap() {
  std::int32_t status = 0, ignored = 0;
  const std::int32_t unit = GetTempUnit(0, status);
  if (unit == 0) return;
  OPFILU(unit, kUnformatted, status, kReadCategory);
  if (status != 0) {
    FreeTempUnit(unit, 1, ignored);
    return;
  }
  char mode = kReadMode;
  std::int32_t u = unit;
  StagedMap = BackgroundMapData{};
  BlkFill(mode, u, status);
  MapRecords(StagedMap, mode, unit, status);
  FileOriginData origin;
  if (status == 0) origin = ReadOriginRecord(unit, status);
  BlkFlush(mode, u, status);
  const std::string fileName = UnitFileName(unit);
  FreeTempUnit(unit, 1, ignored);
  if (status != 0) {
    Say(3, status == kNotAMapStatus ? map_msg::kNotAMap : map_msg::kReadError);
    SayNothingTaken(fileName);
    return;
  }
  TakeFileOrigin(StagedMap, origin);
  const Lf plotOn = BackgroundMap.MapPlotOn;
  BackgroundMap = StagedMap;
  BackgroundMap.MapPlotOn = plotOn;
}

// [SECTION] MAP menu
void Banner() {
  MessageLines(1).set(map_msg::kBanner1);
  MessageLines(2).set(map_msg::kBanner2);
  MessageLines(3).set(map_msg::kBanner3);
  TermIo(2, 3);
}

void ShowMapWindow() {
  const BackgroundMapData& m = BackgroundMap;
  std::string line = map_msg::kMapWindow;
  // X1, Y1, X2, Y2: positions, absolute.
  for (std::int32_t k = 1; k <= 4; ++k) {
    line += k % 2 == 1 ? PositionX(ViewX(m.MapWindow(k)), 14, 6, 0) : PositionY(ViewY(m.MapWindow(k)), 14, 6, 0);
  }
  Say(2, line);
}

void ShowMaxima() {
  MessageLines(1).set(map_msg::kMaxCoordinates + FmtI(kMapPoints, 8));
  MessageLines(2).set(map_msg::kMaxItems + FmtI(kMapItems, 8));
  TermIo(4, 2);
}

}  // namespace

// [SECTION] Reset
void ClearMap() {
  BackgroundMapData& m = BackgroundMap;
  m.MapPlotOn = kFalse;
  m.MapCoordCount = 0;
  m.MapCurveCount = 0;
  m.MapSeriesCount = 0;
  m.MapItemCount = 0;
  m.MapItems.fill(0);
  m.MapOriginX = m.MapOriginY = 0.0;
}


void MapMenu() {
  const ViewPositions map;  // the map adds nothing to the model
  TakePlotWindow();
  const MenuSetup setup{.prompt = map_msg::kPrompt,
                        .illegalParameters = map_msg::kIllegalParameters,
                        .illegalCommand = map_msg::kIllegalCommand,
                        .keywords = map_msg::kKeywords,
                        .banner = Banner,
                        .rowWords = [](std::int32_t index) { return index == kCurv || index == kPoin ? 1 : 0; },
                        .lineAnswers = [](std::int32_t index) {
                          if (index == kWind) return NumbersUpTo(5);
                          if (index == kPlot) return NumbersUpTo(2);
                          return index == kSave || index == kRead ? LineAnswerWords{2, 1} : LineAnswerWords{};
                        }};
  RunMenuFrame(setup, [](std::int32_t index) {
    switch (index) {
      case kCurv: return InputItem(true);
      case kPoin: return InputItem(false);
      case kHelp: ShowHelpFile(map_msg::kHelpFile); break;
      case kSwit: SWITCH(); break;
      case kSave: SaveMap(); break;
      case kRead: ReadMap(); break;
      case kPlot: {
        std::int32_t onOff = 0;
        MatchKeyword("ON OFF $", 2, onOff);
        if (!Failed()) BackgroundMap.MapPlotOn = ToLf(onOff == 1);
        break;
      }
      case kWind:
        ReadWindow();
        TakePlotWindow();
        break;
      case kMapw: ShowMapWindow(); break;
      case kRetu: return MenuNext::kLeave;
      case kRese: ClearMap(); break;
      case kMaxi: ShowMaxima(); break;
      default: break;
    }
    return MenuNext::kPass;
  });
}

// [SECTION] Drawing
void DrawMap() {
  const BackgroundMapData& m = BackgroundMap;
  if (!IsTrue(m.MapPlotOn) || m.MapItemCount == 0) return;
  if (!(PlotWindow.Scale > 0.0f)) {
    Say(3, map_msg::kMissingWindow);
    return;
  }
  SetLineType(4);
  SetColor(4);
  SetTextSize(2);
  SetMarker(2);
  std::int32_t k = 1;  // first coordinate word of the item
  for (std::int32_t i = 1; i <= m.MapItemCount; ++i) {
    const std::int32_t n = m.MapItems(i);
    const std::int32_t points = std::abs(n);
    for (std::int32_t p = 0; p < points; ++p) {
      const std::complex<double> z(m.MapOriginX - ModelOrigin.x + m.MapCoords(k),
                                   m.MapOriginY - ModelOrigin.y + m.MapCoords(k + 1));
      PlotPenD(z, n < 0 ? -1 : (p == 0 ? 0 : 1));
      k += 2;
    }
  }
}

}  // namespace engine
