// The recorded session of the curvilinear tools (tests/gui/recordings/strings-session.actions):
// "+S" draws a string of three elements and answers the question of an element bent back on
// itself, "+SD" puts a head data point on the first element, "SD" slides it, "S" bends the first
// element by its mid point and drags the selected third element away from its joint (the string
// splits), Solve, and the capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/modelwide.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Markers.hpp"
#include "gui/model/Curvilinear.hpp"
#include "gui/model/StringDataPoints.hpp"
#include "gui/widgets/Widgets.hpp"
#include "tests/gui/support/display.hpp"
#include "tests/gui/support/images.hpp"
#include "tests/gui/view/played_session.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace {

using gui_test::Drive;

TEST(StringsSession, DrawsSlidesSplitsAndSolves) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::PlayedSession session("strings-session", "\"testing\": true, \"auto-toggle results mode\": false");
  ASSERT_TRUE(session.view);
  const bool ended = session.PlayToTheEnd();
  aem::NurvaView& view = *session.view;
  ASSERT_TRUE(ended) << "the recording ends with the close request";
  aem::ArrayContainer_c& lists = Drive(view).Lists();

  // Two strings: the first two elements, and the third on its own, moved away from the joint.
  ASSERT_EQ(lists.CurviStrings().size(), 2u);
  const aem::CurviString_c* first = aem::CurviStringAt(lists, 0);
  const aem::CurviString_c* second = aem::CurviStringAt(lists, 1);
  EXPECT_STREQ(first->Key(), "STRING_#1");
  EXPECT_STREQ(second->Key(), "STRING_#2");
  ASSERT_EQ(first->Elements().size(), 2u);
  ASSERT_EQ(second->Elements().size(), 1u);
  EXPECT_EQ(first->Elements()[0]->End(), first->Elements()[1]->Start());
  EXPECT_GT(std::abs(second->Elements()[0]->Start() - first->Elements()[1]->End()), 50.0);
  for (const aem::CurviString_c* s : {first, second}) {
    for (const aem::CurviElement_c* e : s->Elements()) {
      EXPECT_EQ(e->Stage(), 3);
      EXPECT_FALSE(e->IsStraight()) << "the clicks bent every element";
    }
  }
  // The first element, drawn with its anchor 30 pixels off a chord of 200, bent further by its mid
  // point.
  auto bend = [](const aem::CurviElement_c* e) {
    std::complex<double> foot = e->Anchor();
    aem::NearestPointOnLine(foot, e->Start(), e->End());
    return std::abs(e->Anchor() - foot) / std::abs(e->End() - e->Start());
  };
  EXPECT_GT(bend(first->Elements()[0]), 0.17);
  // The question's Yes took the fourth element away.
  EXPECT_EQ(lists.EditedCurviElement(), nullptr);

  // One head data point, slid along the first element past its middle.
  ASSERT_EQ(first->CountAllDataPoints(), 1);
  const aem::CU_c* point = first->Elements()[0]->DataPoints().at(0);
  EXPECT_EQ(point->GetTypeId(), 6);
  EXPECT_EQ(point->GetLabel(), "#1");
  EXPECT_GT(point->GetFraction(), 0.6);
  std::complex<double> nearest;
  EXPECT_TRUE(first->Elements()[0]->IsNearPoint(point->GetPosition(), nearest, 1e-3));

  // The engine has both geometries and one head string, and solved.
  std::int32_t strings = 0, curvilinear = 0;
  aem::ENGstrcount(strings);
  aem::ENGcusendnumstr(curvilinear);
  EXPECT_EQ(strings, 2);
  EXPECT_EQ(curvilinear, 1);
  const auto& lines = view.Console().Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "grid 100"), lines.end()) << "the Solve button grids";

  Drive(view).ShowConsole(false);
  session.view.reset();
  EXPECT_TRUE(gui_test::MatchesNamedReference(session.dir->file("capture1.png"), "strings-session.png"));
}

// A recorded session in which the panel of the model's one head-specified string data point opens:
// for each opening, the point's head and whether the panel drew a Label field; saved: the s.dat the
// session wrote. Each session starts from the engine's cleared model.
struct Opening {
  double head;
  bool label;
};
std::vector<Opening> PlayDataPointPanels(const std::string& name, const std::optional<std::string>& startUp,
                                         std::string* saved) {
  std::vector<Opening> openings;
  engine::ClearModel(true);
  gui_test::PlayedSession session(name, "\"testing\": true, \"auto-toggle results mode\": false", startUp);
  if (!session.view) return openings;
  aem::NurvaView& view = *session.view;
  const std::string label = std::string(aem::FindCUKind(6)->panelTitle) + " Label";
  aem::SetItemLocator(true);
  bool open = false;
  sre::SDLRenderer& r = view.Renderer();
  const auto update = r.frameUpdate;
  r.frameUpdate = [&](float dt) {
    update(dt);
    const aem::ArrayContainer_c& lists = Drive(view).Lists();
    const aem::CurviString_c* string = lists.CurviStrings().size() == 1 ? aem::CurviStringAt(lists, 0) : nullptr;
    const aem::CU_c* point =
        string != nullptr && string->Elements().size() == 1 && string->Elements()[0]->DataPoints().size() == 1
            ? string->Elements()[0]->DataPoints()[0]
            : nullptr;
    const bool now = point != nullptr && point->IsPanelOpen();
    if (now && !open) openings.push_back({point->Value(aem::kCUHead), false});
    ImVec2 min, max;
    if (now && aem::FindItemRect(label, min, max)) openings.back().label = true;
    open = now;
  };
  EXPECT_TRUE(session.PlayToTheEnd()) << "the recording ends with the close request";
  aem::SetItemLocator(false);
  if (saved != nullptr && std::filesystem::exists(session.dir->file("s.dat"))) *saved = session.dir->read("s.dat");
  return openings;
}

// tests/gui/recordings/string-data-point-panel.actions and string-data-point-panel-reopened.actions:
// the panel of a head-specified string data point offers what the model file keeps of the point and
// nothing else (no label: the file's data point line keeps none). The head typed in it is saved,
// and the saved model, the start-up file of a fresh window, shows it in the same panel.
TEST(StringsSession, ADataPointPanelOffersWhatTheSavedFileGivesBack) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  std::string saved;
  const std::vector<Opening> edited = PlayDataPointPanels("string-data-point-panel", std::nullopt, &saved);
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0].head, 28.0);
  EXPECT_FALSE(edited[0].label) << "a field the model file does not keep";
  ASSERT_NE(saved.find("\n    -300 150 31.5 1\n"), std::string::npos) << saved;

  const std::vector<Opening> reopened = PlayDataPointPanels("string-data-point-panel-reopened", saved, nullptr);
  ASSERT_EQ(reopened.size(), 1u);
  EXPECT_EQ(reopened[0].head, 31.5) << "the head typed, from the saved file";
  EXPECT_FALSE(reopened[0].label) << "a field the model file does not keep";
}

}  // namespace
