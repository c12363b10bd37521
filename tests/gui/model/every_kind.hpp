// The model lists with the handlers of every kind, as the window's view gives them.
#pragma once

#include "gui/model/Aquifers.hpp"
#include "gui/model/Aquitards.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Curvilinear.hpp"
#include "gui/model/DensityPoints.hpp"
#include "gui/model/Doublets.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Varels.hpp"
#include "gui/model/Warels.hpp"
#include "gui/model/Wells.hpp"

namespace objects_testing {

inline void UseEveryKind(aem::ArrayContainer_c& l) {
  aem::UseWells(l);
  aem::UseReferencePoints(l);
  aem::UsePolygons(l);
  aem::UseAquifers(l);
  aem::UseDoublets(l);
  aem::UseDensityPoints(l);
  aem::UseCurviStrings(l);
  aem::UseVarels(l);
  aem::UseAquitards(l);
  aem::UseWarels(l);
}

}  // namespace objects_testing
