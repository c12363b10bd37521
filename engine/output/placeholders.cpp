// Interim bodies of the plot, grid and file routines until they are built.
#include "engine/output/output.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

void IoMenu(float*, std::int32_t&, char) { InterimModuleMenu(); }
void GridMenu(float*, std::int32_t&, std::int32_t&) { InterimModuleMenu(); }
void PlotMenu(float*, double*) {}
void MapMenu() { InterimModuleMenu(); }
void DRAWSET() { InterimModuleMenu(); }
void FiplotMenu() { InterimModuleMenu(); }

void DrawContours(float*, double*) {}
void ContourPlot(float*, double*, Lf&, std::int32_t& levels, float& start, float& step, float& end, Lf& failed,
                 std::int32_t&) {
  levels = 0;
  start = step = end = 0.0f;
  failed = kTrue;
}
void DRAWIN() {}
void EndPage() {}
void NewPicture() {}
void DrawMap() {}
void CloseRecording() {}

void ApplyWindow() {}
void ReadWindow() {}
void ReadView() {}
void ShowWindow() {}
void SaveWindow() {}
void RestoreWindow() {}
void ToggleFitWindow(Lf) {}

Lf GridUndefined() { return kTrue; }
void ComputeGridIncrements(float*, std::int32_t&, std::int32_t&) {}
void ClearGridSize() {}
void GridFileIo(GridTransfer, float*, std::int32_t&, char, std::int32_t&, std::int32_t) {}
void GridRecords(float*, std::int32_t&, char, std::int32_t&, std::int32_t&) {}
void GridValues(float*, std::int32_t&, char, std::int32_t&, std::int32_t&) {}
void SetGridKind(std::int32_t) {}

void Beep() {}
void SetColor(std::int32_t) {}
void SetLineType(std::int32_t) {}
void SetTextSize(std::int32_t) {}
void SetMarker(std::int32_t) {}
void SetPen(std::int32_t) {}
void ResetPlotWindow() {}
void ClearMap() {}

void PlotPen(std::complex<float>, std::int32_t) {}

// Interim: the diagonal of a 1000 by 1000 window; the records write nothing yet.
float WindowDiagonal() { return 1414.2136f; }
void BlkFill(char&, std::int32_t&, std::int32_t& status) { status = 0; }
void RestartIo(char&, std::int32_t&, std::int32_t& status) { status = 0; }
void WindowRecords(char&, std::int32_t&, std::int32_t& status) { status = 0; }
void BlkFlush(char&, std::int32_t&, std::int32_t& status) { status = 0; }
void DrawCircleAt(std::complex<float>, float) {}

}  // namespace engine
