// The default log handler's streams and prefixes, the message cut, assertions and the lights.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "sre/Light.hpp"
#include "sre/Log.hpp"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

TEST(Log, LevelsGoToTheirStreams) {
  // An error is split: its place goes to stderr and its message to stdout. Verbose and Warning put
  // both on stdout, and Info prints the message without a place.
  const struct {
    sre::LogType type;
    std::string out;
    std::string err;
  } cases[] = {
      {sre::LogType::Info, "hello 7\n", ""},
      {sre::LogType::Verbose, "SRE Verbose: f.cpp:12 in fn()\nhello 7\n", ""},
      {sre::LogType::Warning, "SRE Warning: f.cpp:12 in fn()\nhello 7\n", ""},
      {sre::LogType::Error, "hello 7\n", "SRE Error: f.cpp:12 in fn()\n"},
  };
  for (const auto& c : cases) {
    CaptureStdout();
    CaptureStderr();
    sre::defaultLogHandler("fn", "f.cpp", 12, c.type, "hello 7");
    EXPECT_EQ(GetCapturedStdout(), c.out);
    EXPECT_EQ(GetCapturedStderr(), c.err);
  }
  CaptureStdout();
  // Formats its arguments and hands the text to the current handler, here still the default one,
  // so the output matches the Info row.
  sre::logInfo("fn", "f.cpp", 1, "hello %d", 7);
  EXPECT_EQ(GetCapturedStdout(), "hello 7\n");
}

TEST(Log, MessagesAreCutTo1023Characters) {
  std::string received;
  // The handler is a global shared by the tests. It has to be put back before this test returns,
  // because the lambda refers to the local variable received.
  const sre::LogHandler saved = sre::logHandler;
  sre::logHandler = [&](const char*, const char*, int, sre::LogType, std::string m) { received = m; };
  const std::string longText(3000, 'x');
  sre::logWarning("fn", "f.cpp", 1, "%s", longText.c_str());
  sre::logHandler = saved;
  EXPECT_EQ(received, std::string(1023, 'x'));
}

TEST(Log, FatalAndAssertThrow) {
  CaptureStderr();
  try {
    // The place is printed to stderr before the throw, while the message travels only in the
    // exception.
    sre::logFatal("fn", "f.cpp", 3, "broken %s", "thing");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "broken thing");
  }
  EXPECT_EQ(GetCapturedStderr(), "SRE Error: f.cpp:3 in fn()\n");

  CaptureStderr();
  const int index = 3;
  try {
    SRE_ASSERT(index < 2);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "assertion failed");
  }
  const std::string err = GetCapturedStderr();
  // rfind with position 0 looks at the start only, so this is a test for a prefix. The file path
  // and line that follow are left out of the comparison.
  EXPECT_EQ(err.rfind("assertion `index < 2' failed in: ", 0), 0u) << err;
  // TestBody is the name GoogleTest gives the function made from a TEST block.
  EXPECT_NE(err.find(" in TestBody()\n"), std::string::npos) << err;
}

TEST(Lights, AddRemoveAndLookUp) {
  sre::WorldLights lights;
  EXPECT_EQ(lights.getAmbientLight(), glm::vec3(0.2f));
  lights.setAmbientLight({0.5f, 0.4f, 0.3f});
  EXPECT_EQ(lights.ambientLight.w, 0.0f);
  sre::Light a = sre::Light::create().withPointLight({1, 2, 3}).withColor({1, 0, 0}).build();
  sre::Light b = sre::Light::create().withDirectionalLight({0, -1, 0}).withRange(5).build();
  sre::Light c;
  c.lightType = sre::LightType::NoLight;
  EXPECT_EQ(lights.addLight(a), 0);
  EXPECT_EQ(lights.addLight(b), 1);
  // A light of type NoLight takes an index like the others.
  EXPECT_EQ(lights.addLight(c), 2);
  EXPECT_EQ(lights.getLight(3), nullptr);
  EXPECT_EQ(lights.getLight(-1), nullptr);
  // Later lights move down by one: b goes from 1 to 0 and c from 2 to 1. Indices returned earlier
  // by addLight are therefore stale after a removal.
  lights.removeLight(0);
  ASSERT_EQ(lights.lightCount(), 2);
  EXPECT_EQ(lights.getLight(0)->lightType, sre::LightType::Directional);
  EXPECT_EQ(lights.getLight(0)->range, 5.0f);
  EXPECT_EQ(lights.getLight(1)->lightType, sre::LightType::NoLight);
  CaptureStderr();
  // With two lights left, index 2 is just past the end. getLight answers such an index with
  // nullptr, but removeLight asserts and throws.
  EXPECT_THROW(lights.removeLight(2), std::runtime_error);
  EXPECT_EQ(GetCapturedStderr().rfind("assertion `index < lights.size()' failed in: ", 0), 0u);
  sre::WorldLights copy = lights;
  lights.clear();
  EXPECT_EQ(lights.lightCount(), 0);
  // The copy has its own list, so clearing the original leaves its two lights.
  EXPECT_EQ(copy.lightCount(), 2);
}

}  // namespace
