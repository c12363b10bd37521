// A model entered through the wrappers, solved by the engine's run mode with typed lines from the
// headless host, gives the same solution and CHECK report as the same model typed as a script; the
// getters give back the values that CHECK prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Misc.hpp"
#include "host/host.hpp"
#include "tests/gui/core/engine_setup.hpp"
#include "tests/support/fixtures.hpp"

namespace {

using bridge_testing::Label;

using testing_support::TrimRight;

using C = std::complex<double>;

// The model as typed lines.
const std::vector<std::string> kModelScript = {
    "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU",
    "WELL", "HEAD", "0 0 25 0.5 [pump]", "RETU",
    "WELL", "GIVE", "300 0 50 0.2 [east]", "RETU",
    "POLY", "INPUT SQ", "-600 400", "-500 400", "-500 500", "-600 500", "RETU",
    "REFE", "1000 0 30", "RETU",
};

// Solve, then CHECK: heads, the wells' input and discharges, the reference point, the polygons.
const std::vector<std::string> kSolveAndCheck = {
    "SOLV", "CHEC", "HEAD 100 50", "HEAD -550 450", "WELL", "RANG HEAD 1", "INPU", "DISC", "RANG GIVE 1", "INPU",
    "RETU", "REFE", "CONT", "RETU", "POLY", "POLY 1", "RETU", "RETU", "STOP",
};

// The lines from the first that equals `from` on.
std::vector<std::string> From(const std::vector<std::string>& lines, const std::string& from) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == from) return {lines.begin() + static_cast<long>(i), lines.end()};
  }
  return {};
}

// The transcript of the headless program for the lines (in this test's working directory).
std::vector<std::string> ScriptTranscript(const std::vector<std::string>& lines) {
  {
    std::ofstream script("model.cmd");
    for (const auto& l : lines) script << l << '\n';
  }
  const std::string command = "'" NURVA_HEADLESS_PATH "' model.cmd > model.out 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in("model.out");
  std::vector<std::string> out;
  for (std::string s; std::getline(in, s);) out.push_back(s);
  return out;
}

// The numbers of a CHECK table row after its first word.
std::vector<double> Numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  std::string word;
  in >> word;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// The line after the one that starts with head.
std::string RowAfter(const std::vector<std::string>& lines, const std::string& head) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].rfind(head, 0) == 0) return lines[i + 1];
  }
  return {};
}

TEST(EngineSession, ModelEnteredThroughTheWrappersSolvesLikeTheTypedModel) {
  host::HostState& h = host::Host();
  h.printToStdout = false;
  ASSERT_TRUE(bridge_testing::CreateStorages());
  h.entry = host::Entry::kUser;
  aem::ENGguisetup(true, false);
  h.entry = host::Entry::kReturn;
  aem::ENGguisetup(false, true);
  h.engineInitialised = true;

  // The model through the wrappers: the layer (keeping the default porosity), two wells, a
  // polygon, the reference point.
  double base = 0, k = 0, H = 0, n = 0;
  std::int32_t set = 0;
  aem::ENGaqgetlayer(1, base, k, H, n, set);
  aem::ENGaqputlayer(1, 0.0, 10.0, 20.0, n, -1);
  aem::ENGaqsetchanged(-1);
  const auto pump = Label("[pump]");
  const auto east = Label("[east]");
  aem::ENGwladd(1, 1, 2, 0.0, 0.0, 0.5, 25.0, pump.data());
  aem::ENGwladd(1, 1, 1, 300.0, 0.0, 0.2, 50.0, east.data());
  aem::ENGwlsetchanged(-1);
  const C square[4] = {C(-600, 400), C(-500, 400), C(-500, 500), C(-600, 500)};
  const std::array<std::int32_t, 2> key = {'S', 'Q'};
  aem::ENGbnstorepolygon(square, 4, key.data(), 2);
  aem::ENGbnsetchanged(-1);
  aem::ENGrfputpoint(1, 30.0, C(1000, 0), -1);
  aem::ENGrfsetchanged(-1);

  // Solve and check through the run mode, the lines typed by the host.
  h.console.clear();
  h.queued.assign(kSolveAndCheck.begin(), kSolveAndCheck.end());
  h.entry = host::Entry::kUser;
  while (!h.exitRequested && !h.queued.empty()) aem::ENGguisetup(false, false);
  std::vector<std::string> viaWrappers;
  for (const auto& line : h.console) {
    if (line.shown) viaWrappers.push_back(TrimRight(line.text));
  }

  std::vector<std::string> typed = kModelScript;
  typed.insert(typed.end(), kSolveAndCheck.begin(), kSolveAndCheck.end());
  const std::vector<std::string> viaScript = From(ScriptTranscript(typed), "SOLV");
  ASSERT_FALSE(viaScript.empty());
  EXPECT_EQ(From(viaWrappers, "SOLV"), viaScript);
  EXPECT_NE(std::find(viaScript.begin(), viaScript.end(), "SOLVING     2 EQUATIONS"), viaScript.end());

  // The getters give back what CHECK printed: the head well's input row and the given well's.
  std::int32_t layer = 0, index = 1, count = 0;
  double x = 0, y = 0, radius = 0, value = 0;
  std::array<std::int32_t, 16> label{};
  aem::ENGwlgethead(layer, index, x, y, radius, value, label.data(), count);
  const std::vector<double> headRow = Numbers(RowAfter(viaScript, " NR             XW            YW          HEAD"));
  ASSERT_EQ(headRow.size(), 4u);
  EXPECT_TRUE(aem::IsSameValue(x, headRow[0]));
  EXPECT_TRUE(aem::IsSameValue(y, headRow[1]));
  EXPECT_TRUE(aem::IsSameValue(value, headRow[2]));
  EXPECT_TRUE(aem::IsSameValue(radius, headRow[3]));
  EXPECT_EQ(aem::FromIString(label.data(), 6), "[pump]");

  layer = 0;
  index = 1;
  aem::ENGwlgetgiven(layer, index, x, y, radius, value, label.data(), count);
  std::string givenHeader;
  for (const auto& l : viaScript) {
    if (l.find("DISCHARGE") != std::string::npos && l.find(" NR ") == 0) givenHeader = l;
  }
  const std::vector<double> givenRow = Numbers(RowAfter(viaScript, givenHeader));
  ASSERT_GE(givenRow.size(), 4u) << givenHeader;
  EXPECT_TRUE(aem::IsSameValue(x, givenRow[0]));
  EXPECT_TRUE(aem::IsSameValue(y, givenRow[1]));
  EXPECT_TRUE(aem::IsSameValue(value, givenRow[2]));
  EXPECT_TRUE(aem::IsSameValue(radius, givenRow[3]));

  // The reference point: the row of CHECK's reference control (x, y, computed and given head).
  double head = 0;
  C position;
  aem::ENGrfgetpoint(1, head, position, set);
  const std::vector<double> referenceRow = Numbers(RowAfter(viaScript, "LAYER       X           Y         CALC.HEAD"));
  ASSERT_EQ(referenceRow.size(), 4u);
  EXPECT_TRUE(aem::IsSameValue(position.real(), referenceRow[0]));
  EXPECT_TRUE(aem::IsSameValue(position.imag(), referenceRow[1]));
  EXPECT_TRUE(aem::IsSameValue(head, referenceRow[3]));

  // The polygon's nodes as CHECK lists them ("NODE n X= x Y= y").
  std::array<C, 8> vertices{};
  std::array<std::int32_t, 40> keyBack{};
  std::int32_t vertexCount = 0, keyLength = 0;
  aem::ENGbnfetchpolygon(vertices.data(), vertexCount, keyBack.data(), keyLength, 1);
  ASSERT_EQ(vertexCount, 4);
  EXPECT_EQ(aem::FromIString(keyBack.data(), keyLength), "SQ");
  int node = 0;
  for (const auto& l : viaScript) {
    if (l.rfind("NODE", 0) != 0 || l.find(" X=") == std::string::npos) continue;
    double x = 0, y = 0;
    ASSERT_EQ(std::sscanf(l.c_str(), "NODE %*d X= %lf Y= %lf", &x, &y), 2) << l;
    ASSERT_LT(node, 4);
    EXPECT_TRUE(aem::IsSamePoint(vertices[static_cast<std::size_t>(node)], C(x, y))) << l;
    ++node;
  }
  EXPECT_EQ(node, 4);
}

}  // namespace
