// The message and question queues through a scripted drawer: unique names, order of showing, a
// message and a question never at once, the answers taken once, and a burst of messages cut to
// five and one "Multiple errors occured." message instead of stopping the program; a refusal or an
// error stays until its OK is clicked, however its caller queued it.
#include "gui/core/MessageQueue.hpp"

#include <gtest/gtest.h>

#include <complex>

#include <algorithm>

#include "gui/core/BasemapGeometry.hpp"
#include "gui/core/NurvaConsole.hpp"

#include <deque>
#include <utility>
#include <string>
#include <vector>

namespace {

using aem::MessageQueue;

// Records what is drawn; closes the popup shown when told to.
class ScriptedDrawer : public aem::PopupDrawer {
 public:
  std::vector<std::string> opened;
  std::vector<std::string> shown;  // name of the popup drawn, one per frame
  bool clickOk = false;
  int answer = aem::kAnswerNone;
  std::vector<std::string> lost;  // opened where they are never drawn

  void Open(const std::string& name) override {
    opened.push_back(name);
    lost.erase(std::remove(lost.begin(), lost.end(), name), lost.end());
  }
  bool IsOpen(const std::string& name) override { return std::find(lost.begin(), lost.end(), name) == lost.end(); }
  bool ShowOk(const std::string& name, const std::string&, bool showOk, bool* closeFlag) override {
    shown.push_back(name);
    if (showOk) return std::exchange(clickOk, false);
    return closeFlag != nullptr && !*closeFlag;
  }
  int AskYesNo(const std::string& name, const std::string&) override {
    shown.push_back(name);
    return std::exchange(answer, aem::kAnswerNone);
  }
};

TEST(MessageQueue, UniqueNamesGoOnPastNine) {
  MessageQueue q;
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back(q.AddMessage("text", "Error", false, true, nullptr));
  EXPECT_EQ(names, (std::vector<std::string>{"Error", "Error #2", "Error #3", "Error #4", "Error #5", "Error #6",
                                             "Error #7", "Error #8", "Error #9", "Error #10", "Error #11",
                                             "Error #12"}));
  // Question names are made unique against the messages only.
  EXPECT_EQ(q.AddQuestion("sure?", "Error"), "Error #13");
  EXPECT_EQ(q.AddQuestion("sure?", "Exit"), "Exit");
  EXPECT_EQ(q.AddQuestion("sure?", "Exit"), "Exit");
}

TEST(MessageQueue, MessagesInTurnEachAfterTheOkOfThePrevious) {
  MessageQueue q;
  ScriptedDrawer d;
  q.AddMessage("one", "Error", false, true, nullptr);
  q.AddMessage("two", "Error", false, true, nullptr);
  q.AddMessage("three", "Error", false, true, nullptr);
  q.AddMessage("first", "Information", true, true, nullptr);  // front
  EXPECT_FALSE(q.Show(d));
  EXPECT_FALSE(q.Show(d));
  std::vector<std::string> closedOrder;
  while (!q.Empty()) {
    d.clickOk = true;
    const std::string name = q.MessageNames().front();
    const bool allClosed = q.Show(d);
    closedOrder.push_back(name);
    EXPECT_EQ(allClosed, q.Empty());
  }
  EXPECT_EQ(closedOrder, (std::vector<std::string>{"Information", "Error", "Error #2", "Error #3"}));
  EXPECT_EQ(d.opened, closedOrder);  // each opened once, when it came first
}

// A popup opened while another one was being drawn is open at that one's level and never drawn
// where the queue draws it: opened again, it shows, and the messages behind it come in turn.
TEST(MessageQueue, APopupLostWhereItIsDrawnIsOpenedAgain) {
  for (const bool question : {false, true}) {
    SCOPED_TRACE(question ? "a question" : "a message");
    MessageQueue q;
    ScriptedDrawer d;
    const std::string first = question ? q.AddQuestion("sure?", "Exit") : q.AddMessage("one", "Error", false, true, nullptr);
    EXPECT_FALSE(q.Show(d));
    d.lost.push_back(first);
    EXPECT_FALSE(q.Show(d));
    EXPECT_EQ(d.opened, (std::vector<std::string>{first, first}));
    EXPECT_TRUE(d.lost.empty());
    const std::string second = q.AddMessage("two", "Error", false, true, nullptr);
    if (question) {
      d.answer = aem::kAnswerYes;
    } else {
      d.clickOk = true;
    }
    EXPECT_FALSE(q.Show(d));
    EXPECT_FALSE(q.Show(d));
    d.clickOk = true;
    EXPECT_TRUE(q.Show(d));
    EXPECT_EQ(d.opened.back(), second);
  }
}

TEST(MessageQueue, AMessageAndAQuestionAreNeverShownTogether) {
  MessageQueue q;
  ScriptedDrawer d;
  q.AddMessage("note", "Information", false, true, nullptr);
  EXPECT_EQ(q.AddQuestion("Delete?", "Delete Selected"), "Delete Selected");
  EXPECT_TRUE(q.MessageShown());
  EXPECT_FALSE(q.QuestionShown());
  d.answer = aem::kAnswerYes;  // not asked: the message is up
  q.Show(d);
  EXPECT_EQ(d.shown, (std::vector<std::string>{"Information"}));
  d.answer = aem::kAnswerNone;
  d.clickOk = true;
  q.Show(d);  // the message closes; the question comes up in the same frame
  EXPECT_EQ(d.shown.back(), "Delete Selected");
  EXPECT_EQ(q.TakeAnswer("Delete Selected"), aem::kAnswerNone);
  // A message queued while the question shows waits for the answer.
  q.AddMessage("later", "Information", false, true, nullptr);
  EXPECT_FALSE(q.MessageShown());
  d.answer = aem::kAnswerNo;
  q.Show(d);
  EXPECT_EQ(q.TakeAnswer("Other"), aem::kAnswerNone);
  EXPECT_EQ(q.TakeAnswer("Delete Selected"), aem::kAnswerNo);
  EXPECT_EQ(q.TakeAnswer("Delete Selected"), aem::kAnswerNone);  // once
  d.clickOk = true;
  EXPECT_TRUE(q.Show(d));
  EXPECT_EQ(d.shown.back(), "Information");
}

TEST(MessageQueue, APopupWithoutOkClosesWithItsFlag) {
  MessageQueue q;
  ScriptedDrawer d;
  bool shown = true;
  q.AddMessage(aem::popup_msg::kCalculating, aem::popup_msg::kPleaseWait, true, false, &shown);
  EXPECT_FALSE(q.Show(d));
  shown = false;
  EXPECT_TRUE(q.Show(d));
}

// The refusals of the window as their callers queue them: whether they ask for OK or not, each one
// is drawn frame after frame with an OK button until that is clicked. Only a popup with a close
// flag goes without OK.
TEST(MessageQueue, EveryRefusalWaitsForItsOk) {
  namespace basemap = aem::basemap_msg;
  namespace console = aem::console_msg;
  struct Case {
    std::string text;
    const char* title;
    bool showOk;
  };
  const Case cases[] = {
      {basemap::kLoadInSection, aem::popup_msg::kErrorTitle, false},
      {aem::PathTooLongText(), aem::popup_msg::kErrorTitle, false},
      {basemap::kToggleInSection, aem::popup_msg::kErrorTitle, false},
      {basemap::kNoBasemap, aem::popup_msg::kErrorTitle, false},
      {basemap::kUndefinedScale, aem::popup_msg::kErrorTitle, false},
      {basemap::kNoBasemap, console::kErrorTitle, true},
      {basemap::kBadExtent, aem::popup_msg::kErrorTitle, true},
      {std::string(console::kSectionModeRefusal1) + "SOLV" + console::kSectionModeRefusal2, console::kErrorTitle,
       true},
      {console::kNoRepeatableTraceCommand, console::kErrorTitle, true},
      {"Cannot toggle to Input Mode while in Section Mode.", console::kErrorTitle, true},
      {"The model was checked.", "Information", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MessageQueue q;
    ScriptedDrawer d;
    const std::string name = q.AddMessage(c.text, c.title, false, c.showOk, nullptr);
    EXPECT_TRUE(q.MessagesShowOk().front()) << "shown with an OK button";
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(q.Show(d)) << "frame " << frame;
    EXPECT_EQ(d.shown, std::vector<std::string>(5, name));
    EXPECT_EQ(d.opened, std::vector<std::string>{name}) << "opened once";
    d.clickOk = true;
    EXPECT_TRUE(q.Show(d));
    EXPECT_TRUE(q.Empty());
  }

  // An error given a close flag still waits for its OK; the process popup goes with its flag.
  MessageQueue q;
  ScriptedDrawer d;
  bool up = false;
  q.AddMessage(aem::basemap_msg::kBadExtent, aem::popup_msg::kErrorTitle, false, false, &up);
  q.AddMessage(aem::popup_msg::kCalculating, aem::popup_msg::kPleaseWait, false, false, &up);
  EXPECT_EQ(q.MessagesShowOk(), (std::vector<bool>{true, false}));
  EXPECT_FALSE(q.Show(d));
  d.clickOk = true;
  q.Show(d);
  EXPECT_TRUE(q.Show(d)) << "the flag is down: the process popup closes without OK";
}

TEST(MessageQueue, SevenMessagesInOneFrameLeaveFiveAndTheMultipleErrorsOne) {
  MessageQueue q;
  ScriptedDrawer d;
  for (int i = 1; i <= 7; ++i) q.AddMessage("error " + std::to_string(i), "Error", false, true, nullptr);
  for (int frame = 0; frame < 3; ++frame) q.Show(d);
  EXPECT_EQ(q.MessageTexts(), (std::vector<std::string>{"error 1", "error 2", "error 3", "error 4", "error 5",
                                                   aem::popup_msg::kMultipleErrors}));
  EXPECT_EQ(q.MessageNames().back(), "Error #6");
  // More errors while they wait: still five and one.
  q.AddMessage("error 8", "Error", false, true, nullptr);
  q.Show(d);
  EXPECT_EQ(q.MessageTexts().size(), 6u);
  EXPECT_EQ(q.MessageTexts().back(), aem::popup_msg::kMultipleErrors);
  int oks = 0;
  while (!q.Empty() && oks < 10) {
    d.clickOk = true;
    q.Show(d);
    ++oks;
  }
  EXPECT_EQ(oks, 6);
}

// The error messages of one run of stored commands make one popup: all of them up to seven, else
// the first three, a count of those left out, and the last four (which say why the run failed).
TEST(GatheredErrors, KeepTheFirstAndTheLastMessagesOfARun) {
  struct Case {
    int count;
    std::string expected;
  };
  const Case cases[] = {
      {0, ""},
      {1, "e1"},
      {2, "e1\n\ne2"},
      {7, "e1\n\ne2\n\ne3\n\ne4\n\ne5\n\ne6\n\ne7"},
      {8, "e1\n\ne2\n\ne3\n\n... 1 more error message(s): see the Command Console ...\n\ne5\n\ne6\n\ne7\n\ne8"},
      {30, "e1\n\ne2\n\ne3\n\n... 23 more error message(s): see the Command Console ...\n\ne27\n\ne28\n\ne29\n\ne30"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> texts;
    for (int i = 1; i <= c.count; ++i) texts.push_back("e" + std::to_string(i));
    EXPECT_EQ(aem::GatheredErrorsText(texts), c.expected) << c.count;
  }
}

// The engine writes a message of several lines one error text a line (a blank column first, the
// continuation lines indented, each padded): the popup reads each message as one paragraph.
TEST(GatheredErrors, AnEngineMessageOfSeveralLinesIsOneParagraph) {
  struct Case {
    std::vector<std::string> lines;
    std::string expected;
  };
  const Case cases[] = {
      {{" +++A SIDE OF ZONE POLYGON 2 (ZS) AND A SIDE OF ZONE POLYGON 1 (ZN) OF LAYER 1 ",
        "     RUN 0.005 APART: TOO FAR TO BE TAKEN AS ONE SIDE (UP TO 0.001) AND TOO ",
        "     CLOSE FOR THEIR DOUBLETS (0.04 OR MORE); DRAW THEM AS ONE SIDE OR FARTHER ", "     APART; NOT SOLVED+++ ",
        " +++ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION PROCESS ABORTED.+++ "},
       "+++A SIDE OF ZONE POLYGON 2 (ZS) AND A SIDE OF ZONE POLYGON 1 (ZN) OF LAYER 1 RUN 0.005 APART: TOO FAR TO BE "
       "TAKEN AS ONE SIDE (UP TO 0.001) AND TOO CLOSE FOR THEIR DOUBLETS (0.04 OR MORE); DRAW THEM AS ONE SIDE OR "
       "FARTHER APART; NOT SOLVED+++\n\n+++ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION PROCESS ABORTED.+++"},
      // A blank line within a message stays a paragraph break; a line after the closing "+++" is a
      // message of its own, and so is a text of the window's own.
      {{" +++FIRST PART", "   GOES ON.", "   ", "   SECOND PART.+++", "   NOT PART OF IT", "Could not open x\n\ny"},
       "+++FIRST PART GOES ON.\n\nSECOND PART.+++\n\n   NOT PART OF IT\n\nCould not open x\n\ny"},
      // A message that begins anew before the last one closed; "+++" alone opens one.
      {{"+++ONE", "+++TWO+++", "+++", "THREE+++"}, "+++ONE\n\n+++TWO+++\n\n+++ THREE+++"},
  };
  for (const Case& c : cases) EXPECT_EQ(aem::GatheredErrorsText(c.lines), c.expected);
  // Past seven, the messages are counted, not their lines.
  std::vector<std::string> lines;
  for (int i = 1; i <= 7; ++i) {
    lines.push_back("+++M" + std::to_string(i));
    lines.push_back("  END+++");
  }
  EXPECT_EQ(aem::EngineMessageParagraphs(lines).size(), 7u);
  EXPECT_EQ(aem::GatheredErrorsText(lines).find("more error"), std::string::npos);
}

// Places named in a message: positions written "x,y" (each with a decimal point, E or fixed form),
// in order, each once; other numbers with commas are not places.
TEST(PlacesInText, PositionsAsTheEngineWritesThem) {
  using P = std::complex<double>;
  struct Case {
    std::string text;
    std::vector<P> places;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"+++ZONE ... (AT 5.00000E+05,5999995.053), BEYOND", {P(5e5, 5999995.053)}, {"5.00000E+05,5999995.053"}},
      {"APART AT -1.25000E+01,4.99000E+00 (3 PAIRS)", {P(-12.5, 4.99)}, {"-1.25000E+01,4.99000E+00"}},
      {"AT 1.0,2.0 AND 3.5,-4.5 AND 1.0,2.0 AGAIN", {P(1, 2), P(3.5, -4.5)}, {"1.0,2.0", "3.5,-4.5"}},
      {"LAYERS 1,2; ROWS 10,20; A1.5,2.5; 1.5,2.5X; 1.5,2.5,3.5; 1.5, 2.5", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(aem::PlacesInText(c.text), c.places) << c.text;
    EXPECT_EQ(aem::PlaceTextsInText(c.text), c.texts) << c.text;
  }
}

}  // namespace
