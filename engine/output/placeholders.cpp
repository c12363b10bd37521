// Interim bodies of the plot, grid and file routines until they are built.
#include "engine/output/output.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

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

void ClearMap() {}

// Interim: no plot recording is ever on, so nothing is recorded.
void RecordCode(std::int32_t) {}
void RecordWindow(std::int32_t) {}

// Interim: the records of the families not built yet move nothing, in their place in the order.
void ArelRecords(char&, std::int32_t&, std::int32_t&) {}
void BesselRecords(char&, std::int32_t&, std::int32_t&) {}
void DrootRecords(char&, std::int32_t&, std::int32_t&) {}
void CuRecords(char&, std::int32_t&, std::int32_t&) {}
void WarelRecords(char&, std::int32_t&, std::int32_t&) {}

}  // namespace engine
