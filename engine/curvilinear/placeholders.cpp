// Interim bodies of the curvilinear routines until the curvilinear strings are built.
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/shell/mainmenu.hpp"

namespace engine {

void CurelMenu() { InterimModuleMenu(); }
void StringMenu() { InterimModuleMenu(); }
void DrootMenu() { InterimModuleMenu(); }
void CuZeroStrengths() {}
void CuMakeFactorPositive() {}
void CuArcPoint(std::complex<double>& point, const std::complex<double>&, const std::complex<double>&, double&,
                double&) {
  point = 0.0;
}
void DrReset() {}
void DrDraw(std::int32_t) {}
void CuReset() {}
void CuDraw(std::int32_t) {}
void CuSetChanged(Lf) {}
void StringReset() {}
void StrDrawAll() {}
void StrSetChanged(Lf) {}

}  // namespace engine
