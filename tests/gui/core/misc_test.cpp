// Text exchange with the engine, comparisons by printed form, text utilities.
#include "gui/core/Misc.hpp"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "engine/shell/textutil.hpp"
#include "gui/core/UserMessages.hpp"

namespace {

// Exercises small helper functions by calling them with chosen inputs and comparing the results
// with fixed values. Text crosses to the engine as one 32-bit integer per byte and is read back by
// the inverse function, also against the engine's own pair of routines. A conversion reports
// trouble through a registered message sink, not its return value, so the fixture registers this
// recorder before each of its tests and the test then inspects the stored messages. The other
// tests share no state and can run in any order.
struct RecordingSink : aem::MessageSink {
  struct Message {
    std::string text, title;
    bool wait, ok;
  };
  std::vector<Message> messages;
  void ShowUserMessage(const std::string& text, const std::string& title, bool wait, bool ok) override {
    messages.push_back({text, title, wait, ok});
  }
};

class TextExchange : public testing::Test {
 protected:
  void SetUp() override { aem::SetMessageSink(&sink); }
  // The sink is a member of the fixture and is destroyed with it, so it is unregistered here;
  // otherwise the registered pointer would dangle after the test.
  void TearDown() override { aem::SetMessageSink(nullptr); }
  RecordingSink sink;
};

TEST_F(TextExchange, ShortTextFitsAndSignExtendsEachByte) {
  std::array<std::int32_t, 80> codes{};
  // In and out: the capacity of the array before the call, the number of codes written after it.
  std::int32_t count = 80;
  aem::ToIString("abc\xE9", codes.data(), count);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(codes[0], 97);
  EXPECT_EQ(codes[1], 98);
  EXPECT_EQ(codes[2], 99);
  // Byte 0xE9 is 233, which as a signed 8-bit value is 233 - 256 = -23.
  EXPECT_EQ(codes[3], -23);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(aem::FromIString(codes.data(), count), "abc\xE9");
}

TEST_F(TextExchange, LongerTextIsCutToTheCapacityWithOneErrorMessage) {
  const std::string text = std::string(80, 'x') + "Y";
  // One element more than the capacity passed in, so that a write at index 80 would overwrite the
  // marker 12345.
  std::array<std::int32_t, 81> codes{};
  codes[80] = 12345;
  std::int32_t count = 80;
  aem::ToIString(text, codes.data(), count);
  EXPECT_EQ(count, 80);
  EXPECT_EQ(codes[80], 12345);  // nothing past the capacity
  ASSERT_EQ(sink.messages.size(), 1u);
  const auto& m = sink.messages[0];
  EXPECT_EQ(m.title, "Error");
  EXPECT_FALSE(m.wait);
  EXPECT_TRUE(m.ok);
  EXPECT_NE(m.text.find("limited to 80 characters"), std::string::npos);
  // The message quotes the text twice, whole with its final Y and then as the 80 characters kept.
  EXPECT_NE(m.text.find("had 81 characters:\n\n" + text + "\n\nand was truncated to:\n" + std::string(80, 'x')),
            std::string::npos);
}

TEST(FromIString, TakesTheLowByteAndNothingForNoCount) {
  // 0x141 is 321; its low byte 0x41 is 'A', so the higher bits are dropped. The low byte of -23 is
  // 0xE9 again.
  const std::int32_t codes[] = {97, 98, 99, -23, 0x141};
  EXPECT_EQ(aem::FromIString(codes, 3), "abc");
  EXPECT_EQ(aem::FromIString(codes + 3, 1), "\xE9");
  EXPECT_EQ(aem::FromIString(codes + 4, 1), "A");
  EXPECT_EQ(aem::FromIString(codes, 0), "");
  EXPECT_EQ(aem::FromIString(codes, -2), "");
}

// Both sides agree on a byte above 127, either way.
TEST(IStringWithTheEngine, BytesAbove127CrossBothWays) {
  const std::string text = "Gr\xFC\xDF\xE9";
  std::array<std::int32_t, 80> codes{};
  std::int32_t count = 80;
  aem::ToIString(text, codes.data(), count);
  char back[8] = {};
  engine::IStringToText(codes.data(), back, count);
  // Built with an explicit length, so the comparison doesn't depend on a terminating zero.
  EXPECT_EQ(std::string(back, static_cast<std::size_t>(count)), text);

  std::array<std::int32_t, 5> fromEngine{};
  engine::TextToIString(text, fromEngine.data(), 5);
  // The engine stores 0xE9 as 233 where ToIString stores -23. Both have the same low byte, which
  // is why reading only that byte restores the text from either side.
  EXPECT_EQ(fromEngine[4], 233);
  EXPECT_EQ(aem::FromIString(fromEngine.data(), 5), text);
}

TEST(DuplicateString, CopiesWithItsZeroAndPassesNull) {
  EXPECT_EQ(aem::DuplicateString(nullptr), nullptr);
  const char* original = "grid.grd";
  char* copy = aem::DuplicateString(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_STREQ(copy, original);
  // The copy belongs to the caller and is released with the array form of delete.
  delete[] copy;
}

TEST(PrintedForm, ComparesAsPrinted) {
  struct Case {
    double a, b;
    bool same, samePrecise;
  };
  // The looser comparison sees five decimals of the mantissa, so its tolerance scales with the
  // value: 123456.4 prints as 1.23456e+05 like 123456.0, while 123457.0 prints as 1.23457e+05.
  // Zeros of opposite sign differ although == would call them equal.
  const Case cases[] = {
      {1.0, 1.000001, true, false},  // both 1.00000e+00
      {1.0, 1.00001, false, false},  // 1.00001e+00
      {0.1, 0.1, true, true},
      {0.1, 0.10000000149011612, true, false},
      {-0.0, 0.0, false, false},  // -0.00000e+00
      {1e-300, 1.0000001e-300, true, false},
      {123456.0, 123457.0, false, false},
      {123456.0, 123456.4, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(aem::IsSameValue(c.a, c.b), c.same) << c.a << " " << c.b;
    EXPECT_EQ(aem::IsSameValuePrecise(c.a, c.b), c.samePrecise) << c.a << " " << c.b;
  }
  EXPECT_TRUE(aem::IsSameFloat(0.1f, 0.1000001f));
  EXPECT_FALSE(aem::IsSameFloat(0.1f, 0.1001f));
  EXPECT_TRUE(aem::IsSamePoint({1.0, 2.0}, {1.000001, 2.000001}));
  // One differing coordinate is enough to make the points differ.
  EXPECT_FALSE(aem::IsSamePoint({1.0, 2.0}, {1.0, 2.1}));
  EXPECT_FALSE(aem::IsSamePointPrecise({1.0, 2.0}, {1.0, 2.000001}));
  EXPECT_TRUE(aem::IsSamePointPrecise({1.0, 2.0}, {1.0, 2.0}));
}

// A label typed in a panel is refused in words when the model file would not give it back whole:
// more than 14 places (bytes, as the engine counts them) are refused, not cut; the label held is
// taken back as it is.
TEST(PanelLabels, LongerThanTheFileKeepsIsRefusedNotCut) {
  namespace msg = aem::label_msg;
  struct Case {
    const char* typed;
    const char* held;
    const char* words;  // nullptr: taken
  };
  const Case cases[] = {
      {"abcdefghijklmn", "W1", nullptr},                  // 14 places
      {"abcdefghijklmno", "W1", msg::kTooLong},           // 15
      {"Brunnen Nord Ost 12", "W1", msg::kTooLong},       // 19
      {"Brunnen Nord \xc3\xbc", "W1", msg::kTooLong},     // 13 letters, 15 places
      {"Brunnen Nord\xc3\xbc", "W1", nullptr},            // 12 letters, 14 places
      {"abcdefghijklm ", "W1", nullptr},                  // a trailing blank within 14
      {"abcdefghijklmn ", "W1", msg::kTooLong},           // the blank past the 14th place too
      {"abcdefghijklmn_[", "W1", msg::kTooLong},          // the length is said first
      {"", "W1", nullptr},
      {"W1", "W1", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // An empty result means the label is taken. The null check is needed because a std::string
    // must not be built from a null pointer.
    EXPECT_EQ(aem::LabelRefusal(c.typed, c.held), c.words != nullptr ? std::string(c.words) : std::string());
  }
}

TEST(TextUtilities, UpperCaseInPlace) {
  std::string s = "grid c12l1b2.grd";
  aem::ToUpperString(s);
  EXPECT_EQ(s, "GRID C12L1B2.GRD");
  // An array, not a pointer to a literal, because the characters are changed in place.
  char chars[] = "Trace 1";
  aem::ToUpperChars(chars);
  EXPECT_STREQ(chars, "TRACE 1");
  bool flag = false;
  aem::ToggleFlag(flag);
  EXPECT_TRUE(flag);
  aem::ToggleFlag(flag);
  EXPECT_FALSE(flag);
  EXPECT_EQ(aem::ToIndex(1), 0);
}

TEST(TextUtilities, FileCategoryCodes) {
  // Kinds 0 to 5 give kind + 1; the values tried on either side of that range give 0.
  const std::pair<int, int> cases[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 0}, {100, 0}};
  for (const auto& [kind, code] : cases) EXPECT_EQ(aem::FileCategoryCode(kind), code) << kind;
}

TEST(AbortSignal, EndsWithExitCodeOne) {
  // The statement runs in a child process, so neither the changed signal handler nor the exit
  // touches the test runner. Had the handler merely returned, abort would still end the process by
  // signal, and the check for exit code 1 would fail.
  EXPECT_EXIT(
      {
        std::signal(SIGABRT, aem::AbortSignalHandler);
        std::abort();
      },
      testing::ExitedWithCode(1), "");
}

}  // namespace
