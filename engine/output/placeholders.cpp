// Interim bodies of the plot, grid and file routines until they are built.
#include "engine/output/output.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

void IoMenu(float*, std::int32_t&, char) { InterimModuleMenu(); }
void GridMenu(float*, std::int32_t&, std::int32_t&) { InterimModuleMenu(); }
void PlotMenu(float*, double*) {}
void MapMenu() { InterimModuleMenu(); }
void FiplotMenu() { InterimModuleMenu(); }

void DrawContours(float*, double*) {}
void ContourPlot(float*, double*, Lf&, std::int32_t& levels, float& start, float& step, float& end, Lf& failed,
                 std::int32_t&) {
  levels = 0;
  start = step = end = 0.0f;
  failed = kTrue;
}
void DrawMap() {}
void CloseRecording() {}

void ToggleFitWindow(Lf) {}

void ComputeGridIncrements(float*, std::int32_t&, std::int32_t&) {}
void GridFileIo(GridTransfer, float*, std::int32_t&, char, std::int32_t&, std::int32_t) {}
void GridRecords(float*, std::int32_t&, char, std::int32_t&, std::int32_t&) {}
void GridValues(float*, std::int32_t&, char, std::int32_t&, std::int32_t&) {}
void SetGridKind(std::int32_t) {}

void ClearMap() {}

// Interim: no plot recording is ever on, so nothing is recorded.
void RecordCode(std::int32_t) {}
void RecordWindow(std::int32_t) {}

// Interim: the records write nothing yet.
void BlkFill(char&, std::int32_t&, std::int32_t& status) { status = 0; }
void RestartIo(char&, std::int32_t&, std::int32_t& status) { status = 0; }
void WindowRecords(char&, std::int32_t&, std::int32_t& status) { status = 0; }
void BlkFlush(char&, std::int32_t&, std::int32_t& status) { status = 0; }
// Interim: no record stream yet; a transfer fails as at the end of a file.
void BlkIo4b(std::int32_t*, std::int32_t, std::int32_t&, char&, std::int32_t& status) {
  if (status == 0) status = -1;
}
void BlkIo8b(double*, std::int32_t, std::int32_t&, char&, std::int32_t& status) {
  if (status == 0) status = -1;
}

}  // namespace engine
