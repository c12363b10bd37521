// Density points against the real engine: the rebuild and push tables (last to first, highlighted
// points left out and kept highlighted), the "vdens" lines and the model file round trip through a
// fresh engine with the engine's own settings block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/DensityPoints.hpp"
#include "tests/gui/model/engine_lists.hpp"
#include "tests/support/fixtures.hpp"

namespace {

namespace fs = std::filesystem;
using aem::Density_c;
using objects_testing::kTwoLayers;
using testing_support::ReadFile;

const std::vector<std::string> kPoints = {"VDEN", "HSCA 2",          "INPU",  "1 2 -10 1025", "5 5 -12 1030", "",
                                          "LAYE 2", "INPU", "3 4 -25 1015", "RETU"};

class DensityPoints : public objects_testing::EngineListsTest {
 protected:
  void UseKinds(aem::ArrayContainer_c& l) override { aem::UseDensityPoints(l); }
  void Push() { PushCategory(aem::kChangeDensity); }
  Density_c* At(std::size_t i) { return static_cast<Density_c*>(lists->DensityPoints().at(i)); }
  std::vector<std::string> Dump() {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < lists->DensityPoints().size(); ++i) {
      char b[120];
      std::snprintf(b, sizeof b, "L%d (%g %g) z%g d%g", At(i)->GetLayer(), At(i)->GetPosition().real(),
                    At(i)->GetPosition().imag(), At(i)->GetZ(), At(i)->GetDensity());
      lines.push_back(b);
    }
    return lines;
  }
  std::string Written(const char* name) {
    const std::string path = fs::absolute(name).string();
    EXPECT_TRUE(lists->WriteModelFile(path)) << (messages.messages.empty() ? "" : messages.messages[0].text);
    return ReadFile(path);
  }
};

TEST_F(DensityPoints, RebuildAndPushLastToFirst) {
  Type(kTwoLayers);
  Type(kPoints);
  Rebuild();
  const std::vector<std::string> engineOrder = {"L1 (1 2) z-10 d1025", "L1 (5 5) z-12 d1030", "L2 (3 4) z-25 d1015"};
  EXPECT_EQ(Dump(), engineOrder);

  // Pushed last to first: reversed within each layer on the next rebuild.
  Push();
  EXPECT_EQ(aem::ENGvdcount(), 3);
  EXPECT_FALSE(values.IsChanged(aem::kChangeDensity));
  aem::ENGvdsetchanged(1);
  Rebuild();
  EXPECT_EQ(Dump(), (std::vector<std::string>{engineOrder[1], engineOrder[0], engineOrder[2]}));

  // A highlighted point stays out of the push and keeps its highlight through a rebuild.
  Density_c* held = At(0);
  lists->Highlight(held);
  Push();
  EXPECT_EQ(aem::ENGvdcount(), 2);
  aem::ENGvdsetchanged(1);
  Rebuild();
  EXPECT_EQ(Dump().size(), 2u);
  EXPECT_TRUE(lists->IsHighlighted(At(0)));  // the same object, refilled
  lists->Unhighlight(At(0));

  // Deleting every point empties the engine too.
  At(0)->ToggleSelected();
  At(1)->ToggleSelected();
  lists->DeleteSelected();
  EXPECT_TRUE(lists->DensityPoints().empty());
  EXPECT_TRUE(values.IsChanged(aem::kChangeDensity));
  Push();
  EXPECT_EQ(aem::ENGvdcount(), 0);
}

TEST_F(DensityPoints, BlocksOnlyWithPoints) {
  Type(kTwoLayers);
  EXPECT_EQ(Written("density-none.dat").find("vdens"), std::string::npos);
  Type(kPoints);
  Rebuild();
  const std::string text = Written("density-some.dat");
  EXPECT_NE(text.find("vdens\n  layer 1\n  input\n  1 2 -10 1025\n"
                      "  5 5 -12 1030\n  return\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("vdens\n  layer 2\n  input\n  3 4 -25 1015\n"),
            std::string::npos)
      << text;
  // The engine's settings block comes once, before the first global aquifer.
  const auto settings = text.find("vdens\n  dblepoint");
  ASSERT_NE(settings, std::string::npos) << text;
  EXPECT_LT(settings, text.find("aquifer\n"));
  EXPECT_EQ(text.find("vdens\n  dblepoint", settings + 1), std::string::npos);
}

TEST_F(DensityPoints, RereadByAFreshEngine) {
  const char* in = std::getenv("NURVA_MODEL_IN");
  const char* out = std::getenv("NURVA_MODEL_OUT");
  if (in == nullptr || out == nullptr) GTEST_SKIP() << "run by DensityPoints.ModelFileRoundTrip";
  console.LoadFileIntoNURVA(in);
  EXPECT_EQ(console.ErrorCount(), 0) << testing::PrintToString(console.ErrorLines());
  Rebuild();
  ASSERT_TRUE(lists->WriteModelFile(out));
}

TEST_F(DensityPoints, ModelFileRoundTrip) {
  Type(kTwoLayers);
  Type(kPoints);
  Rebuild();
  const std::string first = fs::absolute("density-first.dat").string();
  const std::string written = Written("density-first.dat");
  const std::string second = fs::absolute("density-second.dat").string();
  const std::string command = "NURVA_MODEL_IN='" + first + "' NURVA_MODEL_OUT='" + second + "' '" +
                              fs::read_symlink("/proc/self/exe").string() +
                              "' --gtest_filter=DensityPoints.RereadByAFreshEngine > density-child.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << written << ReadFile("density-child.log");
  EXPECT_EQ(ReadFile(second), written);
}

// The engine's settings of a layer (entered at the console) outlive a push of the points.
TEST_F(DensityPoints, SettingsSurviveAPush) {
  Type(kTwoLayers);
  Type(kPoints);
  Rebuild();
  const std::string before = Written("density-before.dat");
  ASSERT_NE(before.find("  hscale  2.00000E+00"), std::string::npos) << before;
  At(0)->Move({1.5, 2});
  Push();
  const std::string after = Written("density-after.dat");
  const auto settings = [](const std::string& text) {
    const auto from = text.find("vdens\n  dblepoint");
    return text.substr(from, text.find("  return\n", from) - from);
  };
  EXPECT_EQ(settings(after), settings(before));
}

}  // namespace
