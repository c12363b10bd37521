// The plot recording: FIPLOT switches it on and off; while it is on, the plot device's page,
// window and pen events append their codes to the recording file.
//
// Recording file: the plot-recording variant of the blocked record layer (256-byte records) holding
// 32-bit values: the 13 plot-window words, GridSpec words 1..5 and 9..12, then the codes (a window
// code followed by the four device words), and -1000 at the end.
//
// Index:
//   [SECTION] Recording state
//   [SECTION] Codes
//   [SECTION] FIPLOT menu
#include <cstdint>
#include <cstring>

#include "engine/output/gridkinds.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

namespace {

// [SECTION] Recording state
struct PlotRecordingData {
  Lf on = kFalse;         // codes are being recorded
  std::int32_t unit = 0;  // unit of the open recording file; 0 when none
  std::int32_t status = 0;
  char mode = kWriteMode;
};
// Tables and settings; lives for the process: a recording survives pictures, window changes and
// model clears.
PlotRecordingData PlotRecording;

enum Keyword { kReco = 1, kHelp, kRetu };

// A failed recording: the plot buffer is detached and the unit given back dropping the new file,
// so that a file the recording was to replace stays as it was.
void ReleaseRecordingUnit() {
  PlotRecordingData& r = PlotRecording;
  std::int32_t ignored = r.status != 0 ? r.status : -1;
  PlotBlkFlush(r.mode, r.unit, ignored);
  FreeTempUnit(r.unit, 2, ignored);
  r.unit = 0;
}

// The end code and the last record; the unit released. A failed write or close is reported.
void EndRecording() {
  PlotRecordingData& r = PlotRecording;
  r.on = kFalse;
  if (r.unit == 0) return;
  std::int32_t end = kRecordingEnd;
  PlotBlkIo4a(&end, 1, r.unit, r.mode, r.status);
  PlotBlkFlush(r.mode, r.unit, r.status);
  // The whole recording takes the file's name at the close; after a failure the new file is dropped.
  std::int32_t closed = 0;
  FreeTempUnit(r.unit, r.status == 0 ? 1 : 2, closed);
  r.unit = 0;
  if (r.status != 0 || closed != 0) SayFileError(fiplot_msg::kSaveError, r.status != 0 ? r.status : closed);
}

// The 13 plot-window words as they stand.
void WindowWords(std::int32_t (&w)[13]) {
  const PlotWindowData& p = PlotWindow;
  for (std::int32_t k = 1; k <= 4; ++k) w[k - 1] = p.ProjectTitle(k);
  const float reals[6] = {p.X1, p.Y1, p.X2, p.Y2, p.GridMax, p.GridMin};
  std::memcpy(&w[4], reals, sizeof reals);
  w[10] = p.NX;
  w[11] = p.NY;
  std::memcpy(&w[12], &p.Scale, 4);
}

// RECO ON: a new file with its header; a recording already on is ended first.
void StartRecording() {
  PlotRecordingData& r = PlotRecording;
  EndRecording();
  std::int32_t status = 0;
  const std::int32_t unit = GetTempUnit(0, status);
  if (unit == 0) return;
  CRFILE(unit, 1, status);
  if (status != 0) {
    std::int32_t ignored = 0;
    FreeTempUnit(unit, 1, ignored);
    return;
  }
  r.unit = unit;
  r.mode = kWriteMode;
  PlotBlkFill(r.mode, r.unit, r.status);
  std::int32_t window[13];
  WindowWords(window);
  const gridkinds::GridSpecWordsData gridWords = gridkinds::PackGridSpec(GridSpec);
  std::int32_t device[5], sizes[4];
  std::memcpy(device, &gridWords.word[0], sizeof device);
  std::memcpy(sizes, &gridWords.word[8], sizeof sizes);
  PlotBlkIo4a(window, 13, r.unit, r.mode, r.status);
  PlotBlkIo4b(device, 5, r.unit, r.mode, r.status);
  PlotBlkIo4b(sizes, 4, r.unit, r.mode, r.status);
  if (r.status == 0) {
    r.on = kTrue;
    return;
  }
  SayFileError(fiplot_msg::kSaveError, r.status);
  ReleaseRecordingUnit();
}

// A failed item write: the recording ends without its end code and its file is dropped.
void AbortRecording() {
  PlotRecordingData& r = PlotRecording;
  r.on = kFalse;
  ReleaseRecordingUnit();
  Say(3, fiplot_msg::kRecordError);
}

void Banner() {
  MessageLines(1).set(fiplot_msg::kBanner1);
  MessageLines(2).set(fiplot_msg::kBanner2);
  TermIo(2, 2);
}

}  // namespace

// [SECTION] Codes
void RecordCode(std::int32_t code) {
  PlotRecordingData& r = PlotRecording;
  if (!IsTrue(r.on)) return;
  PlotBlkIo4a(&code, 1, r.unit, r.mode, r.status);
  if (r.status != 0) AbortRecording();
}

void RecordWindow(std::int32_t code) {
  PlotRecordingData& r = PlotRecording;
  if (!IsTrue(r.on)) return;
  const GridSpecData& g = GridSpec;
  std::int32_t words[5] = {code, g.DeviceOffsetX, g.DeviceOffsetY, g.DeviceMaxX, g.DeviceMaxY};
  PlotBlkIo4a(words, 5, r.unit, r.mode, r.status);
  if (r.status != 0) AbortRecording();
}

void CloseRecording() {
  if (IsTrue(PlotRecording.on)) EndRecording();
}

// [SECTION] FIPLOT menu
void FiplotMenu() {
  const MenuSetup setup{.prompt = {},
                        .illegalParameters = fiplot_msg::kIllegalParameters,
                        .illegalCommand = fiplot_msg::kIllegalCommand,
                        .keywords = fiplot_msg::kKeywords,
                        .banner = Banner,
                        // RECO ON name
                        .lineAnswers = [](std::int32_t index) { return index == kReco ? LineAnswerWords{3, 1} : LineAnswerWords{}; }};
  RunMenuFrame(setup, [](std::int32_t index) {
    switch (index) {
      case kReco: {
        std::int32_t onOff = 0;
        MatchKeyword("ON OFF $", 2, onOff);
        if (Failed()) break;
        if (onOff == 1) {
          StartRecording();
        } else {
          EndRecording();
        }
        break;
      }
      case kHelp: ShowHelpFile(fiplot_msg::kHelpFile); break;
      case kRetu: return MenuNext::kLeave;
      default: break;
    }
    return MenuNext::kPass;
  });
}

}  // namespace engine
