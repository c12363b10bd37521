// Aquifers against the real engine: the global aquifers of each layer, inhomogeneities pushed as
// zones and property points and rebuilt (points of one polygon and layer merged, AREL polygons not
// counted), a reused inhomogeneity that takes only the properties the engine still has, and the
// model file round trip through a fresh engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/External.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/objects/Aquifers.hpp"
#include "gui/objects/ArrayContainer.hpp"
#include "gui/objects/Doublets.hpp"
#include "gui/objects/Polygons.hpp"
#include "tests/gui/objects/engine_lists.hpp"
#include "tests/support/fixtures.hpp"

namespace {

namespace fs = std::filesystem;
using C = std::complex<double>;
using aem::InfAquifer_c;
using aem::PolyAquifer_c;
using objects_testing::kTwoLayers;
using testing_support::ReadFile;

const std::vector<C> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<C> kArel = {{20, 0}, {30, 0}, {30, 10}, {20, 10}};

class Aquifers : public objects_testing::EngineListsTest {
 protected:
  void UseKinds(aem::ArrayContainer_c& l) override {
    aem::UsePolygons(l);
    aem::UseAquifers(l);
    aem::UseDoublets(l);  // the engine makes the zones' doublets when it reads the file
  }
  void Push() {
    values.MarkChanged(aem::kChangeAquifers);
    testing::internal::CaptureStdout();
    lists->ToNURVA();
    pushed = testing::internal::GetCapturedStdout();
  }
  InfAquifer_c* Global(std::size_t i) { return static_cast<InfAquifer_c*>(lists->m_globalAquifers.at(i)); }
  PolyAquifer_c* Inhomogeneity(std::size_t i) { return static_cast<PolyAquifer_c*>(lists->m_aquiferPolygons.at(i)); }
  // An AREL polygon first, then the square with an inhomogeneity of base 5 and porosity 0.2 on
  // layer 1 at (5, 5).
  PolyAquifer_c* AddSquareInhomogeneity() {
    aem::AddPolygon(*lists, kArel.data(), 4, "AREL");
    square = aem::AddPolygon(*lists, kSquare.data(), 4, "SQ");
    PolyAquifer_c* a = aem::NewPolyAquifer(*lists);
    a->SetLayer(1);
    a->Move({5, 5});
    a->SetBase(5.0);
    a->SetBaseSet(1);
    a->SetPorosity(0.2);
    a->SetPorositySet(1);
    a->PutPolygon(square);
    return a;
  }
  // Kind, layer, polygon number and value of every property point of the engine.
  std::vector<std::string> EngineProperties() {
    std::vector<std::string> lines;
    for (std::int32_t i = 1; i <= aem::ENGaqnumproperties(); ++i) {
      std::int32_t kind = 0, layer = 0, polygon = 0;
      double value = 0;
      C at;
      aem::ENGaqgetproperty(kind, layer, polygon, i, value, at);
      char b[100];
      std::snprintf(b, sizeof b, "k%d L%d P%d %g (%g %g)", kind, layer, polygon, value, at.real(), at.imag());
      lines.push_back(b);
    }
    return lines;
  }
  aem::Polygon_c* square = nullptr;
  std::string pushed;
};

TEST_F(Aquifers, OneGlobalAquiferPerLayer) {
  aem::NewInfAquifer(*lists);
  aem::NewInfAquifer(*lists);
  aem::NewInfAquifer(*lists);  // a third left from before goes
  Type(kTwoLayers);
  Rebuild();
  ASSERT_EQ(lists->m_globalAquifers.size(), 2u);
  struct Layer {
    std::int32_t layer;
    double base, conductivity, thickness;
  };
  for (const Layer c : {Layer{1, 20, 10, 20}, Layer{2, 0, 5, 10}}) {
    const InfAquifer_c* g = Global(c.layer - 1);
    EXPECT_EQ(g->GetLayer(), c.layer);
    EXPECT_EQ(g->m_base, c.base);
    EXPECT_EQ(g->m_conductivity, c.conductivity);
    EXPECT_EQ(g->m_thickness, c.thickness);
    EXPECT_EQ(g->m_propertiesSet & 1, 1);
  }
  EXPECT_EQ(aem::FindInfAquifer(*lists, 2), Global(1));

  // Pushed back last to first, and a changed conductivity reaches the engine.
  Global(1)->m_conductivity = 7.5;
  Push();
  EXPECT_NE(pushed.find("     arrays->PutAquifers()\n"), std::string::npos);
  double base = 0, k = 0, h = 0, n = 0;
  std::int32_t set = 0;
  aem::ENGaqgetlayer(2, base, k, h, n, set);
  EXPECT_EQ(k, 7.5);
  EXPECT_FALSE(values.IsChanged(aem::kChangeAquifers));
}

// A file written before any rebuild still holds the engine's layers.
TEST_F(Aquifers, AFileBeforeTheFirstRebuildKeepsTheLayers) {
  Type(kTwoLayers);
  ASSERT_TRUE(lists->m_globalAquifers.empty());
  const std::string path = fs::absolute("aquifers-early.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(path));
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("aquifer\n  layer 2\n  global\n    base 0.000000\n    perm 5.00000e+00\n"), std::string::npos)
      << text;
}

TEST_F(Aquifers, InhomogeneityPushedAndRebuilt) {
  Type(kTwoLayers);
  Rebuild();
  PolyAquifer_c* a = AddSquareInhomogeneity();
  Push();
  // Two of four properties, base before porosity, on the first polygon that is not AREL.
  EXPECT_EQ(EngineProperties(), (std::vector<std::string>{"k3 L1 P1 5 (5 5)", "k4 L1 P1 0.2 (5 5)"}));

  aem::ENGaqsetchanged(1);
  Rebuild();
  ASSERT_EQ(lists->m_aquiferPolygons.size(), 1u);
  EXPECT_EQ(Inhomogeneity(0), a);
  EXPECT_EQ(a->m_baseSet, 1);
  EXPECT_EQ(a->m_porositySet, 1);
  EXPECT_EQ(a->m_conductivitySet + a->m_thicknessSet, 0);
  EXPECT_EQ(a->GetPolygon(), square);

  // The same polygon on layer 2 makes a second object.
  PolyAquifer_c* b = aem::NewPolyAquifer(*lists);
  b->SetLayer(2);
  b->Move({4, 4});
  b->SetThickness(3.0);
  b->SetThicknessSet(1);
  b->PutPolygon(square);
  Push();
  EXPECT_EQ(aem::ENGaqnumproperties(), 3);
  aem::ENGaqsetchanged(1);
  Rebuild();
  ASSERT_EQ(lists->m_aquiferPolygons.size(), 2u);
  EXPECT_EQ(Inhomogeneity(1)->GetLayer(), 2);
  EXPECT_EQ(Inhomogeneity(1)->PropertyCount(), 1);
}

TEST_F(Aquifers, ARebuildDoesNotBringBackAPropertyTheEngineDropped) {
  Type(kTwoLayers);
  Rebuild();
  PolyAquifer_c* a = AddSquareInhomogeneity();
  Push();
  // The engine now holds only the porosity of the zone.
  aem::ENGaqclearzones();
  const std::int32_t zone = aem::ENGaqaddzone(1, 1);
  aem::ENGaqaddproperty(aem::kAquiferPorosity, 1, zone, 0.25, {5, 5});
  aem::ENGaqsetchanged(1);
  Rebuild();
  ASSERT_EQ(lists->m_aquiferPolygons.size(), 1u);
  EXPECT_EQ(Inhomogeneity(0), a);
  EXPECT_EQ(a->m_baseSet, 0);
  EXPECT_EQ(a->m_porositySet, 1);
  EXPECT_EQ(a->m_porosity, 0.25);
}

TEST_F(Aquifers, RereadByAFreshEngine) {
  const char* in = std::getenv("NURVA_MODEL_IN");
  const char* out = std::getenv("NURVA_MODEL_OUT");
  if (in == nullptr || out == nullptr) GTEST_SKIP() << "run by Aquifers.ModelFileRoundTrip";
  console.LoadFileIntoNURVA(in);
  EXPECT_EQ(console.m_errorCount, 0) << testing::PrintToString(console.m_errorLines);
  Rebuild();
  ASSERT_TRUE(lists->WriteModelFile(out)) << (messages.messages.empty() ? "" : messages.messages[0].text);
}

TEST_F(Aquifers, ModelFileRoundTrip) {
  Type(kTwoLayers);
  Rebuild();
  AddSquareInhomogeneity();
  Push();
  const std::string first = fs::absolute("aquifers-first.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(first)) << (messages.messages.empty() ? "" : messages.messages[0].text);
  const std::string written = ReadFile(first);
  EXPECT_NE(written.find("aquifer\n  layer 1\n  global\n    base 20.000000\n    perm 1.00000e+01\n"), std::string::npos)
      << written;
  EXPECT_NE(written.find("aquifer\n  order 6\n  overspec 4\n  layer 1\n  polygon SQ\n"
                         "    base 5.000000 5.000000 5.000000\n    por 5.000000 5.000000 0.200000\n  return\n"),
            std::string::npos)
      << written;
  const std::string second = fs::absolute("aquifers-second.dat").string();
  const std::string command = "NURVA_MODEL_IN='" + first + "' NURVA_MODEL_OUT='" + second + "' '" +
                              fs::read_symlink("/proc/self/exe").string() +
                              "' --gtest_filter=Aquifers.RereadByAFreshEngine > aquifers-child.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << written << ReadFile("aquifers-child.log");
  EXPECT_EQ(ReadFile(second), written);

  aem::g_autoGenerateDoublets = false;
  ASSERT_TRUE(lists->WriteModelFile(first));
  const std::string manual = ReadFile(first);
  aem::g_autoGenerateDoublets = true;
  EXPECT_NE(manual.find("aquifer\n  auto off\n  layer 1\n"), std::string::npos) << manual;
}

}  // namespace
