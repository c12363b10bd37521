// Whole-model sequences over the element families: draw them all, clear the model, mark every
// module changed, bring in the front end's pending edits, check that every layer is ready for a
// solve, and count elements for the tracer. The order of each sequence is part of the design.
// Declared here so that the solver, check, trace and output may call them; defined at the top of
// the engine (engine/main/dispatch.cpp), which includes every family.
#pragma once

#include <cstdint>
#include <string>

#include "engine/shell/core.hpp"

namespace engine {

void DrawAllElements(std::int32_t layer);
void DrawSection(std::int32_t firstLayer, std::int32_t lastLayer, float x1, float y1, float x2, float y2, Lf baseOn,
                 Lf pointBaseOn, Lf topOn, Lf waterOn, Lf reversed);
// The model reset (RESE): every element family, zones and layers back to a new model, layer 1
// active, the map, solver state and check ranges gone; settings stay. quiet leaves out the
// leakage-boundary message (a solution-file read starts from here).
void ClearModel(bool quiet = false);
void MarkElementCounts(Lf flag);
void SyncFromGui();
// The solve's set-up: every element that derives values from the aquifer (the transient wells'
// Theis coefficients, the modes of the wells of the well area elements and Bessel wells) takes
// the aquifer in force.
void TakeAquiferInForce();
// Before a solution from zero (ZSOL): every solved strength, the heads and marks the iterations
// carry from pass to pass and the layer constants back to those of the same model just entered,
// so that the solve gives what it gives in a new program, whatever was solved before.
void ZeroSolvedState();
// TRUE when every layer has its reference point and global properties; otherwise FALSE, with two
// lines on the error channel when report is TRUE.
Lf CheckLayersInitialized(Lf report);
// The first layer that is not ready; the layer count + 2 when every layer is ready.
std::int32_t LayersInitialized();
std::int32_t TrWellCount();
std::int32_t TrLineCount();
std::int32_t TrCurveCount();
std::int32_t EvaluationCount();
// The plan positions the model holds (elements, polygons with the varels and aquitard points in them,
// zone points, measured heads, density points, reference points), relative to the origin: how many,
// and the largest |x| or |y| of them (0 without any).
struct ModelPositionReach {
  std::int32_t count = 0;
  double reach = 0.0;
};
ModelPositionReach ModelPositionsHeld();
// The first element of another family built on a store polygon (variable area elements, well area
// elements, aquitard polygons), which a removal of the polygon would leave on a polygon that is no
// more: the polygon (0 when it is unknown) and the element named for a message, e.g. "WELL AREA
// ELEMENT 2"; an empty name when there is none. polygon 0 asks for any polygon.
struct PolygonUse {
  std::int32_t polygon = 0;
  std::string user;
};
PolygonUse FirstPolygonUser(std::int32_t polygon);
// The elements a stack of `more` layers solves and one of `fewer` does not (in a layer below the
// fewer, or leaky between layers it lacks), named for a message, e.g. "3 WELLS, 1 REFERENCE POINT";
// empty without any.
std::string ElementsBetweenStacks(std::int32_t fewer, std::int32_t more);

}  // namespace engine
