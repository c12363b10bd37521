// Transfer between the model lists and the engine, with recording kind tables: the push order of
// ToNURVA, the rebuild order of FromNURVA with its reset of the engine's changed flags and of the
// change categories (the real engine's flags), re-entry, the sync callbacks and a push while the
// engine runs in TRACE.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/shell/callbacks.hpp"
#include "gui/core/External.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "tests/gui/model/objects_fakes.hpp"
#include "tests/gui/support/console_fakes.hpp"

namespace {

using aem::ModelKind;

// The table is in the push order that ToNURVA is expected to follow, and the names become the
// labels in the recorded calls, so "put wells" in an expectation comes from the second entry.
// SetUp walks the table to install the recording handlers; a kind left out here would get neither
// a recording push nor a recording rebuild.
const std::pair<ModelKind, const char*> kKinds[] = {
    {ModelKind::kPolygons, "polygons"},      {ModelKind::kWells, "wells"},
    {ModelKind::kAquitards, "aquitards"},    {ModelKind::kWarels, "warels"},
    {ModelKind::kVarels, "varels"},          {ModelKind::kCurviStrings, "strings"},
    {ModelKind::kAquifers, "aquifers"},      {ModelKind::kDoublets, "doublets"},
    {ModelKind::kDensityPoints, "density"},  {ModelKind::kReferencePoints, "reference"},
};
// The same ten numbers that Category returns for the ten kinds; 11 belongs to no kind here.
// MarkAll and the check of cleared categories both walk this list, so a new kind needs its number
// in both places.
const std::int32_t kCategories[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 12};

std::int32_t Category(ModelKind kind) {
  switch (kind) {
    case ModelKind::kPolygons: return 2;
    case ModelKind::kWells: return 3;
    case ModelKind::kAquitards: return 5;
    case ModelKind::kWarels: return 10;
    case ModelKind::kVarels: return 4;
    case ModelKind::kCurviStrings: return 6;
    case ModelKind::kAquifers: return 8;
    case ModelKind::kDoublets: return 7;
    case ModelKind::kDensityPoints: return 9;
    case ModelKind::kReferencePoints: return 12;
  }
  // Reached only by a kind the switch does not name. 0 is not in kCategories, so a recording push
  // built with it would clear none of the categories the tests mark.
  return 0;
}

// The engine's changed flags: setter and reader by name.
struct EngineFlag {
  const char* name;
  void (*set)(std::int32_t);
  bool (*get)();
};
// Eleven flags face ten categories, because both "cu" and "str" clear category 6. The short names
// are what the cases of the reset test use to pick the flags to set.
const EngineFlag kFlags[] = {
    {"bn", aem::ENGbnsetchanged, aem::ENGbnchanged},    {"wl", aem::ENGwlsetchanged, aem::ENGwlchanged},
    {"at", aem::ENGatsetchanged, aem::ENGatchanged},    {"wa", aem::ENGwasetchanged, aem::ENGwachanged},
    {"ml", aem::ENGmlsetchanged, aem::ENGmlchanged},    {"cu", aem::ENGcusetchanged, aem::ENGcuchanged},
    {"str", aem::ENGstrsetchanged, aem::ENGstrchanged}, {"aq", aem::ENGaqsetchanged, aem::ENGaqchanged},
    {"db", aem::ENGdbsetchanged, aem::ENGdbchanged},    {"vd", aem::ENGvdsetchanged, aem::ENGvdchanged},
    {"rf", aem::ENGrfsetchanged, aem::ENGrfchanged},
};

// Records what the container does instead of doing it. Pushes, rebuilds, checks and view updates
// all append to the one list of calls, so a single comparison proves both which handlers ran and
// their order relative to each other.
class Transfer : public testing::Test {
 protected:
  void SetUp() override {
    aem::ListServices services;
    services.values = &values;
    services.beginViewUpdate = [this] { calls.push_back("begin"); };
    services.endViewUpdate = [this] { calls.push_back("end"); };
    lists = std::make_unique<aem::ArrayContainer_c>(services);
    // The global pointer must name this test's container while the test runs; TearDown sets it
    // back to null before the fixture's members, the container among them, are destroyed.
    aem::arrays = lists.get();
    // Each kind's push records itself and clears its category, as the push contract asks.
    for (const auto& [kind, name] : kKinds) {
      auto& h = lists->Handlers(kind);
      const std::string label = name;
      const std::int32_t category = Category(kind);
      // The label and category are captured by value because they are locals of the loop body,
      // while the handler runs long after the loop has ended. Without the ClearChanged call the
      // category would still be pending after the push, and a second ToNURVA would push it again.
      h.put = [this, label, category](aem::ArrayContainer_c&) {
        calls.push_back("put " + label);
        values.ClearChanged(category);
      };
      h.get = [this, label](aem::ArrayContainer_c&) { calls.push_back("get " + label); };
    }
    // Only these four kinds get a check. It records the report argument it was called with, so
    // "check 1" means the container asked for problems to be reported, and it returns true so that
    // the push goes on.
    for (ModelKind kind : {ModelKind::kWarels, ModelKind::kVarels, ModelKind::kCurviStrings, ModelKind::kDoublets}) {
      lists->Handlers(kind).check = [this](aem::ArrayContainer_c&, std::int32_t report) {
        calls.push_back("check " + std::to_string(report));
        return true;
      };
    }
  }
  void TearDown() override { aem::arrays = nullptr; }

  void MarkAll() {
    for (std::int32_t c : kCategories) values.MarkChanged(c);
  }
  // The engine keeps its flags outside the fixture, so a value left by an earlier test would
  // survive into the next one. Tests that depend on the flags therefore start from all zeros.
  static void ResetEngineFlags() {
    for (const EngineFlag& f : kFlags) f.set(0);
  }

  aem::Values_c values;
  std::unique_ptr<aem::ArrayContainer_c> lists;
  std::vector<std::string> calls;
};

TEST_F(Transfer, ToNURVAPushesPendingKindsInTheFixedOrderAndLogsEachRun) {
  MarkAll();
  testing::internal::CaptureStdout();
  lists->ToNURVA();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "# T1 arrays->ToNURVA()\n");
  // Each check stands directly before the push of its own kind: warels, varels, strings and
  // doublets. The other six kinds are pushed without one.
  EXPECT_EQ(calls, (std::vector<std::string>{"put polygons", "put wells", "put aquitards", "check 1", "put warels",
                                             "check 1", "put varels", "check 1", "put strings", "put aquifers",
                                             "check 1", "put doublets", "put density", "put reference"}));
  EXPECT_FALSE(values.AnyChanged());

  // Nothing pending: the checks run, nothing is pushed; the count goes on.
  calls.clear();
  testing::internal::CaptureStdout();
  lists->ToNURVA();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "# T2 arrays->ToNURVA()\n");
  EXPECT_EQ(calls, (std::vector<std::string>{"check 1", "check 1", "check 1", "check 1"}));

  // A kind without a push of its own clears its category and leaves the engine alone.
  lists->Handlers(ModelKind::kWells).put = nullptr;
  // Only the wells are pending now, and their handler is empty. The container has to clear the
  // category itself, otherwise it would stay pending for good.
  values.MarkChanged(aem::kChangeWells);
  lists->ToNURVA();
  EXPECT_FALSE(values.IsChanged(aem::kChangeWells));
}

TEST_F(Transfer, FromNURVARebuildsInOrderAndAPushInsideIsDropped) {
  ResetEngineFlags();
  // Replaces the wells' rebuild with one that calls back into the container in the middle of the
  // transfer. If either nested call got through, "put" entries or a second round of "get" entries
  // would show up among the recorded calls.
  lists->Handlers(ModelKind::kWells).get = [this](aem::ArrayContainer_c& l) {
    calls.push_back("get wells");
    l.ToNURVA();  // dropped: the rebuild is running
    l.FromNURVA();
  };
  // With every category pending, the nested ToNURVA would have something to push, so the absence
  // of any "put" shows that it was dropped and not merely idle.
  MarkAll();
  testing::internal::CaptureStdout();
  lists->FromNURVA();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "# F1 arrays->FromNURVA()\n");
  EXPECT_EQ(calls, (std::vector<std::string>{"get polygons", "get wells", "get aquitards", "get warels", "get varels",
                                             "get strings", "get aquifers", "get doublets", "get density",
                                             "get reference"}));
  // A dropped push is not counted either, so the number in the next "# T" log line does not skip.
  EXPECT_EQ(lists->PushCount(), 0u);
  EXPECT_FALSE(lists->TransferBusy());
  EXPECT_TRUE(values.AnyChanged()) << "no engine flag was set: no category is cleared";
}

TEST_F(Transfer, FromNURVAResetsTheFlagsAndClearsTheCategoriesOfWhatChanged) {
  struct Case {
    std::vector<const char*> flags;
    std::set<std::int32_t> cleared;
  };
  // One flag can clear several categories: "bn" clears the polygons' 2 and also 4, 5, 8 and 10,
  // and "wl" clears the wells' 3 together with the warels' 10. In the last case three flags give
  // the union of their sets, {10, 3} with {12} and {7}.
  const Case cases[] = {
      {{"bn"}, {4, 10, 5, 8, 2}},
      {{"wl"}, {10, 3}},
      {{"at"}, {4, 10, 5}},
      {{"ml"}, {4}},
      {{"wa"}, {10}},
      {{"aq"}, {7, 8}},
      {{"db"}, {7}},
      {{"cu"}, {6}},
      {{"str"}, {6}},
      {{"vd"}, {9}},
      {{"rf"}, {12}},
      {{"wl", "rf", "db"}, {10, 3, 12, 7}},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const char* f : c.flags) name += std::string(f) + " ";
    SCOPED_TRACE(name);
    ResetEngineFlags();
    MarkAll();
    for (const char* f : c.flags) {
      for (const EngineFlag& e : kFlags) {
        // Compares the texts, since two equal literals need not share an address.
        if (std::string(e.name) == f) e.set(1);
      }
    }
    ASSERT_EQ(lists->AnyEngineChanged(), 1);
    testing::internal::CaptureStdout();
    lists->FromNURVA();
    (void)testing::internal::GetCapturedStdout();
    EXPECT_EQ(lists->AnyEngineChanged(), 0) << "every flag that was set is reset";
    for (std::int32_t category : kCategories) {
      // Works in both directions: a category in the case's set must be clear, and one outside it
      // must still be pending. For "wl", 3 and 10 are clear while the other eight stay marked.
      EXPECT_EQ(values.IsChanged(category), c.cleared.count(category) == 0) << "category " << category;
    }
  }
}

TEST_F(Transfer, SyncCallbacksPushTheirKindsInsideAViewUpdate) {
  objects_testing::TestElement aquitard("Resistance AT");  // the aquitards are refreshed only when one exists
  // The list holds a pointer to this local object, so it is emptied at the end of the test, before
  // the element goes out of scope and while the container is still alive.
  lists->Fixed(aem::FixedKind::kResistanceAquitards).all.Append(&aquitard);
  struct Case {
    const char* name;
    void (aem::ArrayContainer_c::*sync)();
    std::vector<std::string> calls;
  };
  // The orders differ from that of ToNURVA: the wells' callback pushes wells ahead of polygons,
  // for example. What stands before "begin" is pushed outside the view update, as the polygons and
  // aquifers are in the aquifers' case. Only the strings' callback runs a check.
  const Case cases[] = {
      {"all", &aem::ArrayContainer_c::SyncAll,
       {"begin", "put polygons", "put aquitards", "put varels", "put aquifers", "put doublets", "put wells",
        "put warels", "end"}},
      {"aquifers", &aem::ArrayContainer_c::SyncAquifers,
       {"put polygons", "put aquifers", "begin", "put doublets", "end"}},
      {"atards", &aem::ArrayContainer_c::SyncAtards,
       {"put polygons", "put aquitards", "begin", "put varels", "put warels", "end"}},
      {"varels", &aem::ArrayContainer_c::SyncVarels, {"put polygons", "put aquitards", "begin", "put varels", "end"}},
      {"strings", &aem::ArrayContainer_c::SyncStrings, {"begin", "check 1", "put strings", "end"}},
      {"density", &aem::ArrayContainer_c::SyncDensity, {"begin", "put density", "end"}},
      {"warels", &aem::ArrayContainer_c::SyncWarels,
       {"put wells", "put polygons", "put aquitards", "begin", "put warels", "end"}},
      {"wells", &aem::ArrayContainer_c::SyncWells,
       {"begin", "put wells", "put polygons", "put aquitards", "put warels", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    // Each callback starts with everything pending, because the pushes of the case before have
    // cleared their categories.
    MarkAll();
    (lists.get()->*c.sync)();
    EXPECT_EQ(calls, c.calls);
  }
  lists->Fixed(aem::FixedKind::kResistanceAquitards).all.Clear();
}

// The engine asks for the whole model (a grid or a solution) while its TRACE menu is current: the
// push cannot leave TRACE then, and must not try.
TEST_F(Transfer, APushRequestedByTheEngineInTraceLeavesTraceAlone) {
  console_testing::FakeView view;
  view.setupDone = true;
  console_testing::ScriptedPump pump;
  aem::NurvaConsole console{pump, view};
  pump.console = &console;
  lists->Services().console = &console;
  // The E-routines take no container argument and find their objects through these targets. The
  // targets point at locals of this test, which is why they are reset at its end.
  aem::SetExternalTargets({&console, &view, nullptr, lists.get(), &values});
  console.SetTraceMode(true);
  console.SetInsideEngine(true);
  MarkAll();
  testing::internal::CaptureStdout();
  // Called as the engine would call it, with the console in TRACE and marked as inside the engine.
  // The log line shows that it ends in an ordinary ToNURVA, here wrapped in a view update.
  EPUSHMODEL();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "# T1 arrays->ToNURVA()\n");
  EXPECT_TRUE(console.InTrace());
  EXPECT_EQ(calls.front(), "begin");
  EXPECT_EQ(calls.back(), "end");
  EXPECT_FALSE(values.AnyChanged());
  console.SetInsideEngine(false);
  aem::SetExternalTargets({});
}

}  // namespace
