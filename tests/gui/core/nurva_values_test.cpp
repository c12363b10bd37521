// The layer value cache: change categories with their cascade, marks while the engine runs, the
// layer state read from the engine, and its assertions.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/main/entry.hpp"
#include "gui/core/ConsoleState.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "host/host.hpp"
#include "tests/gui/core/engine_setup.hpp"

namespace {

// A test flips busy by hand to play the running engine. It starts false, so marks are taken until
// a test sets it.
struct BusyStub : aem::EngineBusy {
  bool busy = false;
  bool InsideEngine() const override { return busy; }
};

// Counts the prompts, so a test can tell a layer change that asks for one from a change that does
// not.
struct PromptStub : aem::CommandPrompt {
  int prompts = 0;
  void DisplayCommandPrompt() override { ++prompts; }
};

// Ascending, and without 1 and 11, which the cases below expect to have no flag of their own.
const std::vector<int> kCategories = {2, 3, 4, 5, 6, 7, 8, 9, 10, 12};

// The result follows the order of kCategories, so the lists it is compared with must be ascending
// too.
std::vector<int> FlagsSet(const aem::Values_c& v) {
  std::vector<int> set;
  for (int c : kCategories) {
    if (v.IsChanged(c)) set.push_back(c);
  }
  return set;
}

TEST(ChangeCategories, MarkingSetsTheCategoryAndItsCascade) {
  struct Case {
    int marked;
    std::vector<int> set;
  };
  // A cascade carries further cascades with it: 2 brings in 5 with its 4 and 10, and 8 with its 7,
  // which gives {2, 4, 5, 7, 8, 10}. Numbers without a flag, negative ones included, must change
  // nothing.
  const Case cases[] = {
      {2, {2, 4, 5, 7, 8, 10}}, {3, {3, 10}}, {4, {4}},  {5, {4, 5, 10}}, {6, {6}},  {7, {7}},
      {8, {7, 8}},              {9, {9}},     {10, {10}}, {12, {12}},     {0, {}},   {1, {}},
      {11, {}},                 {13, {}},     {-2, {}},
  };
  for (const Case& c : cases) {
    // A new object for each row, since flags stay set until they are cleared.
    aem::Values_c v;
    v.MarkChanged(c.marked);
    EXPECT_EQ(FlagsSet(v), c.set) << "marked " << c.marked;
    EXPECT_EQ(v.AnyChanged(), !c.set.empty()) << "marked " << c.marked;
  }
}

TEST(ChangeCategories, ClearingClearsOnlyTheCategorysOwnFlag) {
  aem::Values_c v;
  v.MarkChanged(2);
  v.ClearChanged(2);
  // Clearing does not cascade: the five flags that marking 2 also set outlive it.
  EXPECT_EQ(FlagsSet(v), (std::vector<int>{4, 5, 7, 8, 10}));
  v.ClearChanged(11);
  v.ClearChanged(1);
  EXPECT_EQ(FlagsSet(v), (std::vector<int>{4, 5, 7, 8, 10}));
  for (int c : kCategories) v.ClearChanged(c);
  EXPECT_FALSE(v.AnyChanged());
}

TEST(ChangeCategories, MarksAreIgnoredWhileTheEngineRuns) {
  BusyStub busy;
  aem::Values_c v(&busy);
  v.MarkChanged(3);
  busy.busy = true;
  for (int c : kCategories) v.MarkChanged(c);
  // 3 and 10 date from before the run. The ten marks made during it leave no trace, and they do
  // not disturb the earlier flags either.
  EXPECT_EQ(FlagsSet(v), (std::vector<int>{3, 10}));
  busy.busy = false;
  // Marks made during the run are dropped, not kept for later: afterwards only 6 is added.
  v.MarkChanged(6);
  EXPECT_EQ(FlagsSet(v), (std::vector<int>{3, 6, 10}));
}

TEST(ValuesDefaults, AsGiven) {
  const aem::Values_c v;
  const double defaults[] = {0.001, 5.0, 1000.0, 20.0, 1000.0, 0.3, 0.0, 0.0, 1000.0, 20.0, 1000.0};
  // ElementDefault counts from 1 and the array from 0, hence i - 1. A larger kElementDefaults
  // needs more values in the array.
  for (int i = 1; i <= aem::Values_c::kElementDefaults; ++i) EXPECT_EQ(v.ElementDefault(i), defaults[i - 1]) << i;
  EXPECT_EQ(v.DoubletOrder(), 6);
  EXPECT_EQ(v.DoubletOverspec(), 4.0);
  EXPECT_EQ(v.CurviOrder(), 6);
  EXPECT_EQ(v.CurviOverspec(), 4.0);
  EXPECT_EQ(v.CurviToolActive(), 0);
  EXPECT_EQ(v.CurviDetails(), 0);
  EXPECT_FALSE(v.AnyChanged());
}

TEST(LayerPairs, TopAndBedsOfALayer) {
  // A layer is bounded by the boundary of its own number and the next one: for layer 3 these are
  // 3, its top, and 4, its bottom. Other pairs throw.
  EXPECT_EQ(aem::ATop(3, 3), "top");
  EXPECT_EQ(aem::ATop(3, 4), "bottom");
  EXPECT_THROW(aem::ATop(3, 5), std::runtime_error);
  EXPECT_THROW(aem::ATop(3, 2), std::runtime_error);
  // The first number is a bed as SBed gives it, the second a layer: bed 2 lies above layer 3, so
  // 1, and bed 3 gives 0.
  EXPECT_EQ(aem::LTop(2, 3), 1);
  EXPECT_EQ(aem::LTop(3, 3), 0);
  EXPECT_THROW(aem::LTop(1, 3), std::runtime_error);
}

// The layer state through the engine, after its set-up run.
class LayerState : public testing::Test {
 protected:
  // The storages come first. If they fail, the assertion leaves SetUp before the engine is
  // started, and gtest skips the test body.
  void SetUp() override {
    ASSERT_TRUE(bridge_testing::CreateStorages());
    engine::guisetup(engine::kModeSetup);
  }
  // Three layers, the third active.
  void ThreeLayers() {
    std::int32_t layer = 3;
    aem::ENGsetactivelayer(layer, false, false);
    ASSERT_EQ(aem::ENGlayercount(), 3);
    ASSERT_EQ(aem::ENGactivelayer(), 3);
  }
  // Both stubs are declared before values, which is given their addresses, so they are built
  // before it and destroyed after it.
  BusyStub busy;
  PromptStub prompt;
  aem::Values_c values{&busy, &prompt};
};

TEST_F(LayerState, BoundaryAndBedOnEitherSideOfTheActiveLayer) {
  ThreeLayers();
  values.PutBoundary(3);
  EXPECT_EQ(values.Layer(), 3);
  EXPECT_EQ(values.Boundary(), 3);
  EXPECT_TRUE(values.IsBoundaryTop());
  EXPECT_EQ(values.BoundarySide(), "top");
  // With the top in force the bed is one less than the layer, 3 - 1 = 2. With the bottom in force
  // it is the layer's number, 3.
  EXPECT_EQ(values.SBed(), 2);
  EXPECT_EQ(values.LastSBed(), 2);

  values.PutBoundary(4);
  EXPECT_EQ(values.Boundary(), 4);
  EXPECT_FALSE(values.IsBoundaryTop());
  EXPECT_EQ(values.BoundarySide(), "bottom");
  EXPECT_EQ(values.SBed(), 3);
  EXPECT_EQ(values.LastSBed(), 3);
  EXPECT_EQ(values.INumOfLayers(), 3);
  EXPECT_EQ(values.IMaxNumOfLayers(), 6);
}

TEST_F(LayerState, PutBoundaryInForceMakesNoEngineCall) {
  ThreeLayers();
  values.PutBoundary(4);
  // The engine reports a boundary that is already in force on its console; none may appear.
  auto& console = host::Host().console;
  const std::size_t before = console.size();
  values.PutBoundary(4);
  EXPECT_EQ(console.size(), before);
  // With layer 3 active only boundaries 3 and 4 can be put. 2 and 5 are the nearest numbers
  // outside that pair.
  EXPECT_THROW(values.PutBoundary(2), std::runtime_error);
  EXPECT_THROW(values.PutBoundary(5), std::runtime_error);
  EXPECT_THROW(values.PutBoundary(0), std::runtime_error);
}

TEST_F(LayerState, PutILayerChangesTheLayerAndPrompts) {
  ThreeLayers();
  // Layer 3 is already active, so there is no change to prompt for.
  values.PutILayer(3);
  EXPECT_EQ(prompt.prompts, 0);
  values.PutILayer(1);
  EXPECT_EQ(values.Layer(), 1);
  EXPECT_EQ(prompt.prompts, 1);
  // A layer the engine does not take as given fails the assertion.
  EXPECT_THROW(values.PutILayer(7), std::runtime_error);
}

TEST_F(LayerState, SBedOfALayerOutsideTheTableFails) {
  // The outermost beds of six layers: the top of layer 1 gives 1 - 1 = 0 and the bottom of layer 6
  // gives 6.
  EXPECT_EQ(aem::SBed(true, 1), 0);
  EXPECT_EQ(aem::SBed(false, 6), 6);
  EXPECT_THROW(aem::SBed(true, 0), std::runtime_error);
  EXPECT_THROW(aem::SBed(false, 7), std::runtime_error);
}

TEST_F(LayerState, LayersToShowStayWithinTheEnginesMaximum) {
  const std::pair<int, int> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {3, 3}, {6, 6}, {7, 6}, {8, 6}, {1000, 6}};
  for (const auto& [n, shown] : cases) EXPECT_EQ(aem::ClampLayersToShow(n), shown) << n;
}

}  // namespace
