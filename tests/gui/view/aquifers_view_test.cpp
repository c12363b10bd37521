// The recorded aquifer session (tests/gui/recordings/aquifers-session.actions): polygons typed at
// the console, "+AQ" inside the circle opens the inhomogeneity panel with the zone's values, the
// conductivity is ticked and typed and OK adds the inhomogeneity, a second "+AQ" in the circle is
// refused with its "Information" text, "AQ" drags the inhomogeneity within the circle, Solve, and
// CHECK's heads at the console against the closed form of a circular inhomogeneity in uniform flow.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gui/view/NurvaView.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/model/Aquifers.hpp"
#include "gui/model/Polygons.hpp"
#include "tests/gui/support/display.hpp"
#include "tests/gui/support/images.hpp"
#include "tests/gui/view/played_session.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace {

using gui_test::Drive;

using C = std::complex<double>;

// The head CHECK reports after "head X Y" (the line "layer x y head ..." that follows it).
double ReportedHead(const std::vector<std::string>& lines, C at) {
  char asked[64];
  std::snprintf(asked, sizeof asked, "head %g %g", at.real(), at.imag());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != asked) continue;
    for (std::size_t j = i + 1; j < lines.size() && j < i + 6; ++j) {
      std::istringstream fields(lines[j]);
      double layer = 0, x = 0, y = 0, h = 0;
      if (fields >> layer >> x >> y >> h && x == at.real() && y == at.imag()) return h;
    }
  }
  return std::nan("");
}

TEST(AquifersSession, AddsAnInhomogeneityWithTheToolMovesItAndSolves) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::PlayedSession session("aquifers-session", "\"testing\": true, \"auto-toggle results mode\": false");
  ASSERT_TRUE(session.view);
  aem::NurvaView& view = *session.view;
  // The view makes the first global aquifer when it sets the engine up.
  ASSERT_EQ(Drive(view).Lists().GlobalAquifers().size(), 1u);
  EXPECT_EQ(static_cast<aem::InfAquifer_c*>(Drive(view).Lists().GlobalAquifers()[0])->GetLayer(), 1);

  // The messages queued during the session, and what the new inhomogeneity held when its panel
  // first showed (the values that apply at the click, nothing set).
  std::vector<std::string> messages;
  std::string atFirstPanel;
  {
    sre::SDLRenderer& r = view.Renderer();
    const auto update = r.frameUpdate;
    r.frameUpdate = [&view, &messages, &atFirstPanel, update](float dt) {
      update(dt);
      const aem::MessageQueue& q = view.Messages();
      for (std::size_t i = 0; i < q.MessageTexts().size(); ++i) {
        const std::string m = q.MessageNames()[i] + "|" + q.MessageTexts()[i];
        if (messages.empty() || messages.back() != m) messages.push_back(m);
      }
      const ImGuiWindow* panel = ImGui::FindWindowByName(aem::aquifer_msg::kInhomogeneityTitle);
      if (atFirstPanel.empty() && panel != nullptr && panel->Active && !Drive(view).Lists().AquiferPolygons().empty()) {
        const auto* a = static_cast<aem::PolyAquifer_c*>(Drive(view).Lists().AquiferPolygons()[0]);
        char text[128];
        std::snprintf(text, sizeof text, "set %d k %g H %g b %g", a->PropertyCount(), a->GetConductivity(),
                      a->GetThickness(), a->GetBase());
        atFirstPanel = text;
      }
    };
  }
  const bool ended = session.PlayToTheEnd();
  ASSERT_TRUE(ended) << "the recording ends with the close request";

  EXPECT_EQ(atFirstPanel, "set 0 k 10 H 20 b 0");
  // The refusal, then "Please Wait" over the solve and over the writing of the captures (the
  // start-up file's work is over before it would show).
  EXPECT_EQ(messages, (std::vector<std::string>{"Information|Only one AQ element may be added per polygon per layer",
                                                "Please Wait|        Calculating...        ",
                                                "Please Wait|Saving 2 captured images"}));

  // One inhomogeneity of conductivity 50 on the circle, dragged from where "+AQ" put it.
  ASSERT_EQ(Drive(view).Lists().Polygons().Count(), 2);
  const auto* circle = static_cast<aem::Polygon_c*>(Drive(view).Lists().Polygons()[0]);
  EXPECT_STREQ(circle->Key(), "CIRC");
  ASSERT_EQ(Drive(view).Lists().AquiferPolygons().size(), 1u);
  const auto* a = static_cast<aem::PolyAquifer_c*>(Drive(view).Lists().AquiferPolygons()[0]);
  EXPECT_EQ(a->GetPolygon(), circle);
  EXPECT_EQ(a->GetConductivitySet(), 1);
  EXPECT_EQ(a->GetConductivity(), 50.0);
  EXPECT_EQ(a->PropertyCount(), 1);
  EXPECT_GT(a->GetPosition().real(), 50.0) << "moved by \"AQ\" from about (-100, 80)";
  EXPECT_TRUE(circle->IsPointInside(a->GetPosition()));
  ASSERT_EQ(aem::ENGaqnumproperties(), 1);

  // CHECK's heads: conductivity 10 outside and 50 inside a circle of radius 200 (32 sides),
  // thickness 20, uniform flow 10 along x, head 100 at (0, 1000).
  const double k1 = 10.0, k2 = 50.0, gradient = 10.0 / (k1 * 20.0), radius = 200.0, contrast = (k1 - k2) / (k1 + k2);
  const auto& lines = view.Console().Lines();
  for (const C p : {C(0, 0), C(100, 0), C(-120, 50), C(300, 0), C(-250, 200), C(0, 300)}) {
    const double r2 = std::norm(p);
    const double expected = r2 < radius * radius
                                ? 100.0 - gradient * p.real() * 2.0 * k1 / (k1 + k2)
                                : 100.0 - gradient * p.real() * (1.0 + contrast * radius * radius / r2);
    // A 32-sided polygon for the circle: 5 cm in heads that the circle changes by up to 3.3 m.
    EXPECT_NEAR(ReportedHead(lines, p), expected, 0.05) << "at " << p;
  }
  if (testing::Test::HasFailure()) {
    for (const auto& l : lines) std::fprintf(stderr, "%s\n", l.c_str());
  }

  Drive(view).ShowConsole(false);
  session.view.reset();
  EXPECT_TRUE(gui_test::MatchesNamedReference(session.dir->file("capture2.png"), "aquifers-session.png"));
  EXPECT_TRUE(gui_test::MatchesNamedReference(session.dir->file("capture1.png"), "aquifers-panel.png"));
}

}  // namespace
