// Superblocks: the boxes of the solver's far-field series and the tests that put an element into a
// box's series. Families call these while they build their box sums, so this header includes no
// family and not the solver driver.
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

// Switch and reset: SbSet and SbOff change the switch that LfSbOn reports; SbInit builds the boxes
// of the current model, SbReset forgets them.
void SbInit();
void SbOff();
void SbSet(Lf on);
Lf LfSbOn();
void SbReset();
void DrawBoxes();
void SuperblockMenu();

// Number of superblock boxes (at most 10 by 10); box SbBoxCount() + 1 is the outer region.
std::int32_t SbBoxCount();
// TRUE when the line element z1..z2 (margin factor x length) may be represented by the series of box.
Lf LfSbFarLine(std::int32_t box, std::complex<float> z1, std::complex<float> z2, float factor, float length);
// TRUE when a point element at z (margin factor x radius) lies far enough from expansion `box` to
// enter its series.
Lf LfSbFarPoint(std::int32_t box, std::complex<float> z, float factor, float radius);

// The box of a point (SbBoxCount() + 1 outside every box) and the superblock series' terms for a
// point in box `box`, which the superposition adds in place of the far elements.
std::int32_t SbBoxOfPoint(std::complex<float> z);
void SbPotential(std::complex<float>& omega, std::int32_t box, std::int32_t layer, std::complex<float> z);
void SbDischarge(std::complex<float>& w, std::int32_t box, std::int32_t layer, std::complex<float> z);

}  // namespace engine
