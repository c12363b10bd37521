// The coordinate fields of the property panels in the running view (hidden window, frames without
// sleeping): every panel that a tool's click opens shows its "x" and "y" fields 24 characters wide,
// room for the whole "%22.15le" text, and stays inside the window; a coordinate typed into the
// reference point's panel shows whole in that form when the panel is opened again. The number
// fields take the number typed or refuse the word in words and keep the value.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <complex>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/GridDialog.hpp"
#include "gui/model/Aquifers.hpp"
#include "gui/model/Aquitards.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Curvilinear.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/StringDataPoints.hpp"
#include "gui/model/Varels.hpp"
#include "gui/model/Wells.hpp"
#include "gui/tools/AquitardTools.hpp"
#include "gui/tools/CurviTools.hpp"
#include "gui/tools/VarelTools.hpp"
#include "gui/tools/WellTools.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/widgets/Widgets.hpp"
#include "tests/gui/view/view_script.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace {

using gui_test::Drive;

using gui_test::Px;

// The widest text the fields show: a sign, sixteen digits and a two-digit exponent.
constexpr const char* kWidestText = "-8.888888888888888e+88";

// The name of the top modal window, empty when none is open.
std::string TopModal() {
  const ImGuiContext* g = ImGui::GetCurrentContext();
  for (int i = g->OpenPopupStack.Size - 1; i >= 0; --i) {
    const ImGuiWindow* w = g->OpenPopupStack[i].Window;
    if (w != nullptr && (w->Flags & ImGuiWindowFlags_Modal) != 0) return w->Name;
  }
  return {};
}

class PanelFields : public gui_test::ViewScript {
 protected:
  void SetUp() override {
    ViewScript::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Wait(20);
    Do([this] {
      ASSERT_TRUE(Drive(view).EngineInitialised());
      aem::ExternalSettingsOf().showLayerDialog = false;
      aem::SetItemLocator(true);
    });
  }
  void TearDown() override {
    aem::SetItemLocator(false);
    ViewScript::TearDown();
  }

  // The tool's click at a window pixel, its options window closed.
  void ToolClick(const char* tool, std::function<void(aem::Tool_c*)> kind, Px at) {
    Do([this, tool, kind, at] {
      ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel(tool)) << tool;
      aem::Tool_c* t = view->CurrentToolkit()->CurrentTool();
      if (kind) kind(t);
      t->SetOptionsOpen(false);
      const std::complex<double> p = ToolPoint(at);
      view->ToolMouseDown(p.real(), p.imag(), 1);
      view->ToolMouseUp(p.real(), p.imag(), 1);
    });
    // The panel opens and its automatic size settles.
    Wait(12);
  }

  // The panel on top is the one named; its coordinate fields are 24 characters wide, show the
  // widest text whole and the panel lies inside the window.
  static void CheckFields(const std::string& title) {
    ASSERT_EQ(TopModal(), title);
    const float width = aem::CharWidth(24.0f);
    const float text = ImGui::CalcTextSize(kWidestText).x + 2.0f * ImGui::GetStyle().FramePadding.x;
    EXPECT_LE(text, width);
    for (const char* field : {" x", " y"}) {
      ImVec2 min, max;
      ASSERT_TRUE(aem::FindItemRect(title + field, min, max)) << title << field;
      EXPECT_EQ(max.x - min.x, width) << title << field;
    }
    const ImGuiWindow* w = ImGui::FindWindowByName(title.c_str());
    ASSERT_NE(w, nullptr);
    const ImVec2 screen = ImGui::GetMainViewport()->Size;
    EXPECT_GE(w->Pos.x, 0.0f) << title;
    EXPECT_GE(w->Pos.y, 0.0f) << title;
    EXPECT_LE(w->Pos.x + w->Size.x, screen.x) << title << " is " << w->Size.x << " wide";
    EXPECT_LE(w->Pos.y + w->Size.y, screen.y) << title << " is " << w->Size.y << " high";
  }

  // The text of a field while it has the keyboard (empty when no field has it).
  static std::string ActiveText() {
    const ImGuiContext* g = ImGui::GetCurrentContext();
    if (g->ActiveId == 0 || g->InputTextState.ID != g->ActiveId) return {};
    return std::string(g->InputTextState.TextA.Data);
  }
};

// Every kind of property panel a tool's click opens: the objects on a polygon, on ten strings (one
// a data point type) and on the canvas; each panel checked, then its OK.
TEST_F(PanelFields, EveryPanelShowsItsCoordinatesWhole) {
  Do([] { aem::VarelToolSettingsOf().useSurfaceLeakageAquitardData = false; });
  TypeWhenRun([this] {
    auto at = [this](Px p) {
      char text[80];
      const std::complex<double> z = ToolPoint(p);
      std::snprintf(text, sizeof text, "%.17g %.17g", z.real(), z.imag());
      return std::string(text);
    };
    std::vector<std::string> lines = {"STRING", "OPEN"};
    for (int k = 0; k < 10; ++k) {
      const int y = 184 + 14 * k;
      lines.insert(lines.end(), {std::string("INPU S") + static_cast<char>('A' + k), "CU", at({240, y}), at({340, y}), at({440, y}), "R"});
    }
    lines.insert(lines.end(), {"RETU", "POLY", "INPUT SQ", at({20, 40}), at({200, 40}), at({200, 180}), at({20, 180}),
                               "RETU"});
    return lines;
  });
  Do([this] {
    ASSERT_EQ(Drive(view).Lists().Polygons().Count(), 1) << testing::PrintToString(view->Console().Lines());
    ASSERT_EQ(Drive(view).Lists().CurviStrings().size(), 10u) << testing::PrintToString(view->Console().Lines());
  });

  struct Case {
    std::string name;
    const char* tool;
    std::function<void(aem::Tool_c*)> kind;
    Px at;
    std::string title;
    std::vector<std::string> before;  // items clicked before OK
  };
  auto well = [](int type) { return [type](aem::Tool_c* t) { static_cast<aem::AddWellTool_c*>(t)->SetWellType(type); }; };
  auto varel = [](int type) { return [type](aem::Tool_c* t) { static_cast<aem::AddMLTool_c*>(t)->SetKind(type); }; };
  auto aquitard = [](int type) { return [type](aem::Tool_c* t) { static_cast<aem::AddATTool_c*>(t)->SetKind(type); }; };
  std::vector<Case> cases = {
      {"given well", "+WL", well(1), {260, 60}, aem::well_msg::kGivenTitle, {}},
      {"head well", "+WL", well(0), {320, 60}, aem::well_msg::kHeadTitle, {}},
      {"reference point", "+RF", nullptr, {400, 60}, aem::reference_msg::kTitle, {}},
      {"resistance varel", "+VA", varel(13), {60, 70}, aem::varel_msg::kResistanceTitle, {}},
      {"given varel", "+VA", varel(15), {100, 70}, aem::varel_msg::kGivenTitle, {}},
      {"head aquitard point", "+AT", aquitard(21), {60, 120}, aem::aquitard_msg::kHeadTitle, {}},
      {"resistance aquitard point", "+AT", aquitard(19), {100, 120}, aem::aquitard_msg::kResistanceTitle, {}},
      {"aquifer inhomogeneity", "+AQ", nullptr, {150, 150}, aem::aquifer_msg::kInhomogeneityTitle,
       {std::string(aem::aquifer_msg::kInhomogeneityTitle) + " Permeability"}},
  };
  // The same panel for every type; types 1 to 8 on the middle strings.
  for (int type = 1; type <= 8; ++type) {
    const auto kind = [type](aem::Tool_c* t) { static_cast<aem::AddCUTool_c*>(t)->SetDataPointType(type); };
    cases.push_back({"string data point type " + std::to_string(type), "+SD", kind, {290 + 4 * type, 184 + 14 * type},
                     aem::FindCUKind(type)->panelTitle, {}});
  }
  for (const Case& c : cases) {
    ToolClick(c.tool, c.kind, c.at);
    Do([this, c] {
      SCOPED_TRACE(c.name);
      ASSERT_TRUE(view->Messages().MessageTexts().empty()) << testing::PrintToString(view->Messages().MessageTexts());
      CheckFields(c.title);
    });
    for (const std::string& item : c.before) {
      ClickItem(item);
      Wait(3);
    }
    ClickItem(c.title + " OK");
    Wait(5);
    Do([c] { EXPECT_EQ(TopModal(), "") << c.name << ": its OK closes the panel"; });
  }
  Do([] { aem::VarelToolSettingsOf().useSurfaceLeakageAquitardData = true; });
  RunScript();
}

// A resistance of 0 typed into a resistance aquitard point's panel is refused there: OK leaves the
// panel open with its message and the point keeps its value; a resistance above 0 is taken.
TEST_F(PanelFields, AResistanceNotAbove0StaysInTheAquitardPanel) {
  const std::string title = aem::aquitard_msg::kResistanceTitle;
  TypeWhenRun([this] {
    std::vector<std::string> lines = {"POLY", "INPUT SQ"};
    for (Px p : {Px{20, 40}, Px{200, 40}, Px{200, 180}, Px{20, 180}}) {
      char text[80];
      const std::complex<double> z = ToolPoint(p);
      std::snprintf(text, sizeof text, "%.17g %.17g", z.real(), z.imag());
      lines.emplace_back(text);
    }
    lines.push_back("RETU");
    return lines;
  });
  ToolClick("+AT", [](aem::Tool_c* t) { static_cast<aem::AddATTool_c*>(t)->SetKind(19); }, {100, 120});
  Do([title] { ASSERT_EQ(TopModal(), title); });
  auto enter = [this, title](const char* value) {
    ClickItem(title + " Resistance");
    Wait(2);
    Key(SDLK_END);
    for (int k = 0; k < 12; ++k) Key(SDLK_BACKSPACE);
    Text(value);
    Wait(2);
    ClickItem(title + " OK");
    Wait(5);
  };
  auto point = [this] {
    const auto& list = Drive(view).Lists().Fixed(aem::FixedKind::kResistanceAquitards).all;
    return list.Count() == 1 ? static_cast<aem::ATSingle_c*>(list[0]) : nullptr;
  };
  enter("0");
  Do([title, point] {
    EXPECT_EQ(TopModal(), title) << "the refused value keeps the panel open";
    ASSERT_NE(point(), nullptr);
    EXPECT_EQ(point()->GetValue(), 1000.0);
  });
  enter("250");
  Do([point] {
    EXPECT_EQ(TopModal(), "");
    ASSERT_NE(point(), nullptr);
    EXPECT_EQ(point()->GetValue(), 250.0);
  });
  RunScript();
}

// "+RF" places the reference point; "-2000" typed into its "x" field and OK move it there. Opened
// again, the field shows the coordinate in the "%22.15le" form, whole, and so does "y".
TEST_F(PanelFields, TypedCoordinateShowsWholeWhenThePanelOpensAgain) {
  const std::string title = aem::reference_msg::kTitle;
  ToolClick("+RF", nullptr, {330, 250});
  Do([title] { CheckFields(title); });
  ClickItem(title + " x");
  Wait(2);
  Do([] { EXPECT_NE(ActiveText(), "") << "the click gives the field the keyboard"; });
  Text("-2000");
  Key(SDLK_RETURN);
  Wait(2);
  ClickItem(title + " OK");
  Wait(5);
  Do([this] {
    EXPECT_EQ(TopModal(), "");
    ASSERT_EQ(Drive(view).Lists().ReferencePoints().size(), 1u);
    auto* point = static_cast<aem::ReferencePoint*>(Drive(view).Lists().ReferencePoints()[0]);
    EXPECT_EQ(point->GetPosition().real(), -2000.0);
    view->OpenPropertyDialog(point);
  });
  Wait(12);
  Do([title] { CheckFields(title); });
  for (const char* field : {" x", " y"}) {
    ClickItem(title + field);
    Wait(2);
    Do([this, field, title] {
      auto* point = static_cast<aem::ReferencePoint*>(Drive(view).Lists().ReferencePoints()[0]);
      const double value = field[1] == 'x' ? point->GetPosition().real() : point->GetPosition().imag();
      char expected[64];
      std::snprintf(expected, sizeof expected, "%22.15le", value);
      const std::string shown = ActiveText();
      EXPECT_EQ(shown, expected) << field;
      if (field[1] == 'x') {
        EXPECT_EQ(shown, "-2.000000000000000e+03");
      }
      // All of it inside the field's frame.
      ImVec2 min, max;
      ASSERT_TRUE(aem::FindItemRect(title + field, min, max));
      EXPECT_LE(ImGui::CalcTextSize(shown.c_str()).x + 2.0f * ImGui::GetStyle().FramePadding.x, max.x - min.x);
    });
  }
  ClickItem(title + " OK");
  Wait(5);
  Do([] { EXPECT_EQ(TopModal(), ""); });
  RunScript();
}

// Words typed into a well's "x" field and Return: a number read whole (D exponents too) within the
// single range moves the well on OK; any other word is refused under the field in words and the
// well keeps its place. The same for a float field, the "+WL" options' "Default Radius".
TEST_F(PanelFields, NumberFieldsTakeTheNumberTypedOrRefuseTheWord) {
  const std::string title = aem::well_msg::kGivenTitle;
  struct Case {
    const char* word;
    bool taken;
    double value;  // taken: the new value
  };
  const Case coordinates[] = {
      {"1.5D3", true, 1500.0},     {"1e400", false, 0.0}, {"1e39", false, 0.0},   {"1,5", false, 0.0},
      {"2x", false, 0.0},          {"*2", false, 0.0},    {"inf", false, 0.0},    {"nan", false, 0.0},
      {" -2.5e2 ", true, -250.0},  {"+3", true, 3.0},    {"2-3", false, 0.0},    {"1e5e5", false, 0.0},
      {"452600.4", true, 452600.4}, {"", false, 0.0},
  };
  ToolClick("+WL", [](aem::Tool_c* t) { static_cast<aem::AddWellTool_c*>(t)->SetWellType(1); }, {260, 60});
  auto well = [this]() -> aem::Well_c* {
    const auto& list = Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells).all;
    return list.Count() == 1 ? static_cast<aem::Well_c*>(list[0]) : nullptr;
  };
  auto held = std::make_shared<double>(0.0);
  Do([well, held] {
    ASSERT_NE(well(), nullptr);
    *held = well()->GetPosition().real();
  });
  for (const Case& c : coordinates) {
    const std::string word = c.word;
    ClickItem(title + " x");
    Wait(2);
    Key(SDLK_END);
    for (int k = 0; k < 24; ++k) Key(SDLK_BACKSPACE);
    Text(word);
    Key(SDLK_RETURN);
    Wait(2);
    Do([c, word, title] {
      SCOPED_TRACE(word);
      EXPECT_EQ(TopModal(), title);
      const std::vector<std::string> shown = aem::ShownNumberRefusals();
      if (c.taken) {
        EXPECT_TRUE(shown.empty()) << testing::PrintToString(shown);
      } else {
        EXPECT_EQ(shown, std::vector<std::string>{"x: '" + word + "' is not a number."});
      }
    });
    ClickItem(title + " OK");
    Wait(5);
    Do([this, c, word, well, held] {
      SCOPED_TRACE(word);
      EXPECT_EQ(TopModal(), "");
      ASSERT_NE(well(), nullptr);
      if (c.taken) *held = c.value;
      EXPECT_EQ(well()->GetPosition().real(), *held);
      EXPECT_TRUE(aem::ShownNumberRefusals().empty());
      view->OpenPropertyDialog(well());
    });
    Wait(12);
  }
  ClickItem(title + " OK");
  Wait(5);

  const std::string radius = "Select Well Type Default Radius";
  Do([this] {
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("+WL"));
    view->CurrentToolkit()->CurrentTool()->SetOptionsOpen(true);
  });
  Wait(12);
  const Case radii[] = {{"1.5D-1", true, 0.15}, {"1e39", false, 0.0}, {"2x", false, 0.0}, {"/4", false, 0.0},
                        {"1e-400", false, 0.0}, {"2.5", true, 2.5}};
  auto defaultRadius = [this] {
    return static_cast<aem::AddWellTool_c*>(view->CurrentToolkit()->CurrentTool())->Defaults().radius;
  };
  auto heldRadius = std::make_shared<float>(0.0f);
  Do([defaultRadius, heldRadius] { *heldRadius = defaultRadius(); });
  for (const Case& c : radii) {
    const std::string word = c.word;
    ClickItem(radius);
    Wait(2);
    Key(SDLK_END);
    for (int k = 0; k < 24; ++k) Key(SDLK_BACKSPACE);
    Text(word);
    Key(SDLK_RETURN);
    Wait(2);
    Do([c, word, defaultRadius, heldRadius] {
      SCOPED_TRACE(word);
      if (c.taken) *heldRadius = static_cast<float>(c.value);
      EXPECT_EQ(defaultRadius(), *heldRadius);
      const std::vector<std::string> shown = aem::ShownNumberRefusals();
      if (c.taken) {
        EXPECT_TRUE(shown.empty()) << testing::PrintToString(shown);
      } else {
        EXPECT_EQ(shown, std::vector<std::string>{"Default Radius: '" + word + "' is not a number."});
      }
    });
  }
  RunScript();
}

// Words typed into the Grid dialog's "Grid Size", a whole-number field: a number read whole that
// is a whole one in range becomes the size; any other word is refused under the field in words and
// the size kept.
TEST_F(PanelFields, AWholeNumberFieldTakesAWholeNumberOrRefusesTheWord) {
  struct Case {
    const char* word;
    const char* refusal;  // empty: taken
    std::int32_t size;    // the size held after the word
  };
  const Case cases[] = {
      {"1.5D2", "", 150},
      {"2.5", "Grid Size: '2.5' is not a whole number.", 150},
      {"1e400", "Grid Size: '1e400' is not a number.", 150},
      {"3e9", "Grid Size: '3e9' is not a whole number.", 150},
      {"2x", "Grid Size: '2x' is not a number.", 150},
      {"*2", "Grid Size: '*2' is not a number.", 150},
      {"nan", "Grid Size: 'nan' is not a number.", 150},
      {"12", "", 12},
  };
  Do([this] { view->OpenGridDialog(); });
  Wait(8);
  for (const Case& c : cases) {
    const std::string word = c.word;
    ClickItem("Grid Size and Type Grid Size");
    Wait(2);
    Key(SDLK_END);
    for (int k = 0; k < 24; ++k) Key(SDLK_BACKSPACE);
    Text(word);
    Key(SDLK_RETURN);
    Wait(2);
    Do([this, c, word] {
      SCOPED_TRACE(word);
      const std::vector<std::string> shown = aem::ShownNumberRefusals();
      if (c.refusal[0] == '\0') {
        EXPECT_TRUE(shown.empty()) << testing::PrintToString(shown);
      } else {
        EXPECT_EQ(shown, std::vector<std::string>{c.refusal});
      }
      EXPECT_EQ(Drive(view).GridDialog()->Data().m_size, c.size);
    });
  }
  RunScript();
}

}  // namespace
