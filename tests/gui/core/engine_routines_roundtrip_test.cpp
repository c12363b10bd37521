// Plain wrappers against the real engine: what goes in through a wrapper comes back through its
// getter.
#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <string>
#include <utility>

#include "engine/main/entry.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Misc.hpp"
#include "host/host.hpp"
#include "tests/gui/core/engine_setup.hpp"

namespace {

using bridge_testing::Label;

using C = std::complex<double>;

// Each test gets storages and an engine set up anew, and the tests lean on that: a count of 1
// after a single add, and entry 1 being the one just stored, hold only if the family started
// empty.
class PlainWrapper : public testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion ends SetUp at once and googletest then skips the test body, so no wrapper
    // is called without its storages.
    ASSERT_TRUE(bridge_testing::CreateStorages());
    engine::guisetup(engine::kModeSetup);
  }
};

TEST_F(PlainWrapper, WellGoesInAndComesBack) {
  // Text crosses to the engine as one 32-bit code per character, hence the label array here and
  // FromIString on the way back.
  const auto label = Label("[east]");
  aem::ENGwladd(1, 1, 1, 300.0, -20.5, 0.2, 50.0, label.data());
  ASSERT_EQ(aem::ENGwlcountgiven(), 1);
  // Entries are numbered from 1. The outputs start at values the test does not expect, so a getter
  // that leaves one untouched is noticed.
  std::int32_t layer = 0, index = 1, count = 0;
  double x = 0, y = 0, radius = 0, discharge = 0;
  std::array<std::int32_t, 16> back{};
  aem::ENGwlgetgiven(layer, index, x, y, radius, discharge, back.data(), count);
  EXPECT_EQ(layer, 1);
  EXPECT_EQ(x, 300.0);
  EXPECT_EQ(y, -20.5);
  // 0.2 has no exact binary form, so the stored float widens to about 0.20000000298 and a
  // comparison with 0.2 would fail. 300, -20.5 and 50 are exact in either precision.
  EXPECT_EQ(radius, static_cast<double>(0.2f));  // held in single precision
  EXPECT_EQ(discharge, 50.0);
  EXPECT_EQ(aem::FromIString(back.data(), 6), "[east]");
  EXPECT_EQ(aem::ENGwlcounthead(), 0);
}

TEST_F(PlainWrapper, PolygonGoesInAndComesBack) {
  const C vertices[4] = {C(-10, -10), C(10, -10), C(10, 10), C(-10, 10)};
  // The key has no terminator; its length, 2, is passed beside it.
  std::array<std::int32_t, 2> key = {'S', 'Q'};
  aem::ENGbnstorepolygon(vertices, 4, key.data(), 2);
  ASSERT_EQ(aem::ENGbnpolygoncount(), 1);
  std::array<C, 8> back{};
  std::array<std::int32_t, 40> keyBack{};
  std::int32_t count = 0, keyLength = 0;
  aem::ENGbnfetchpolygon(back.data(), count, keyBack.data(), keyLength, 1);
  // Stops here on a wrong count, since the loop below compares four vertices whatever was fetched.
  ASSERT_EQ(count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(back[i], vertices[i]) << i;
  EXPECT_EQ(aem::FromIString(keyBack.data(), keyLength), "SQ");
}

TEST_F(PlainWrapper, ReferencePointGoesInAndComesBack) {
  aem::ENGrfputpoint(1, 30.0, C(1000, 5), -1);
  double head = 0;
  C position;
  std::int32_t set = 0;
  aem::ENGrfgetpoint(1, head, position, set);
  EXPECT_EQ(head, 30.0);
  EXPECT_EQ(position, C(1000, 5));
  // Flags are integers in which nonzero means true, so the test asks for nonzero and not for the
  // -1 passed in.
  EXPECT_NE(set, 0);
  EXPECT_TRUE(aem::ENGlfrfset(1));
}

TEST_F(PlainWrapper, AquiferLayerGoesInAndComesBack) {
  // Four different values, each exact in binary, so swapped arguments show up and exact comparison
  // is sound.
  aem::ENGaqputlayer(1, -5.0, 12.5, 30.0, 0.25, -1);
  double base = 0, k = 0, H = 0, n = 0;
  std::int32_t set = 0;
  aem::ENGaqgetlayer(1, base, k, H, n, set);
  EXPECT_EQ(base, -5.0);
  EXPECT_EQ(k, 12.5);
  EXPECT_EQ(H, 30.0);
  EXPECT_EQ(n, 0.25);
  EXPECT_NE(set, 0);
  double kz = 0, Hz = 0, bz = 0, nz = 0;
  // The order here is k, H, base, n, while ENGaqgetlayer gives the base first. No polygon is
  // stored, so the point has the layer's own values.
  aem::ENGzonepropsat(1, C(3, 4), kz, Hz, bz, nz);
  EXPECT_EQ(kz, 12.5);
  EXPECT_EQ(Hz, 30.0);
}

TEST_F(PlainWrapper, DoubletGoesInAndComesBack) {
  aem::ENGdbadd(1, C(0, 0), C(5, 5), 6, 4);
  ASSERT_EQ(aem::ENGdbcount(), 1);
  std::int32_t layer = 0, order = 0, overspec = 0;
  C z1, z2;
  aem::ENGdbget(1, layer, z1, z2, order, overspec);
  EXPECT_EQ(layer, 1);
  EXPECT_EQ(z1, C(0, 0));
  EXPECT_EQ(z2, C(5, 5));
  EXPECT_EQ(order, 6);
  EXPECT_EQ(overspec, 4);
}

TEST_F(PlainWrapper, DensityPointGoesInAndComesBack) {
  aem::ENGvdput(1, 10.0, 20.0, 1025.0, -3.0, 0);
  ASSERT_EQ(aem::ENGvdcount(), 1);
  std::int32_t i = 1, layer = 0, suspended = -7;
  double x = 0, y = 0, density = 0, z = 0;
  aem::ENGvdget(i, layer, x, y, density, z, suspended);
  EXPECT_EQ(layer, 1);
  EXPECT_EQ(x, 10.0);
  EXPECT_EQ(y, 20.0);
  EXPECT_EQ(density, 1025.0);
  EXPECT_EQ(z, -3.0);
}

// The limits the engine's CHECK summaries print.
TEST_F(PlainWrapper, LimitsAreTheEnginesFixedTables) {
  EXPECT_EQ(aem::ENGmaxlayers(), 6);
  EXPECT_EQ(aem::ENGwlmaxwells(), 1500);
  EXPECT_EQ(aem::ENGbnmaxpolygons(), 2500);
  EXPECT_EQ(aem::ENGbnmaxvertices(), 100);
}

// Every family's changed flag, set and read back through the wrappers.
TEST_F(PlainWrapper, EachFamilysChangedFlagIsSetAndRead) {
  // Plain function pointers let one loop drive all the families; a wrapper with another signature
  // would not compile in this table.
  struct Flag {
    const char* name;
    bool (*get)();
    void (*set)(std::int32_t);
  };
  const Flag flags[] = {
      {"aquifer", aem::ENGaqchanged, aem::ENGaqsetchanged},   {"aquitard", aem::ENGatchanged, aem::ENGatsetchanged},
      {"polygon", aem::ENGbnchanged, aem::ENGbnsetchanged},   {"curvilinear", aem::ENGcuchanged, aem::ENGcusetchanged},
      {"doublet", aem::ENGdbchanged, aem::ENGdbsetchanged},   {"varel", aem::ENGmlchanged, aem::ENGmlsetchanged},
      {"reference", aem::ENGrfchanged, aem::ENGrfsetchanged}, {"string", aem::ENGstrchanged, aem::ENGstrsetchanged},
      {"density", aem::ENGvdchanged, aem::ENGvdsetchanged},   {"warel", aem::ENGwachanged, aem::ENGwasetchanged},
      {"well", aem::ENGwlchanged, aem::ENGwlsetchanged},
  };
  for (const Flag& f : flags) {
    // Cleared first, so that the true read after -1 must come from the setter and not from an
    // earlier state.
    f.set(0);
    EXPECT_FALSE(f.get()) << f.name;
    f.set(-1);
    EXPECT_TRUE(f.get()) << f.name;
  }
}

// Directory prefixes set at the console come back through the wrapper with their separator.
TEST_F(PlainWrapper, FilePrefixComesBackAsText) {
  host::HostState& h = host::Host();
  // The prefixes are typed as console lines, not set through a wrapper; the queue, entry and
  // stored-command flag must be in place before ENGguisetup runs the engine over them.
  h.queued = {"SWITCH", "PREFIX OUTPUT out/dir", "PREFIX READ ../r", "RETURN"};
  h.entry = host::Entry::kUser;
  h.runningStoredCommand = true;
  aem::ENGguisetup(false, false);
  h.runningStoredCommand = false;
  // "out/dir" typed without a final slash comes back as "out/dir/"; kinds that were given no
  // prefix yield empty text.
  const std::pair<int, std::string> cases[] = {{0, ""}, {1, "out/dir/"}, {2, "../r/"}, {3, ""}, {6, ""}};
  for (const auto& [kind, prefix] : cases) {
    std::array<std::int32_t, 300> codes{};
    // Goes in as the capacity of codes and is afterwards used as the number of codes to convert,
    // so it is set anew for each kind.
    std::int32_t length = 300;
    aem::ENGfileprefix(codes.data(), aem::FileCategoryCode(kind), length);
    EXPECT_EQ(aem::FromIString(codes.data(), length), prefix) << kind;
  }
}

}  // namespace
