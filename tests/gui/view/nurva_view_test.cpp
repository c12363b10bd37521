// The application view in this process with a hidden window: start-up from the settings and the
// start-up command file, frames without sleeping, capture at exit, the stored-command queue,
// saving over an existing file, through links and into pipes, and when Save asks first.
#include "gui/view/NurvaView.hpp"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Settings.hpp"
#include "tests/gui/support/display.hpp"
#include "tests/gui/support/file_permissions.hpp"
#include "tests/gui/support/images.hpp"
#include "tests/gui/support/pipe_watch.hpp"
#include "tests/gui/support/workdir.hpp"
#include "tests/gui/view/played_session.hpp"
#include "tests/gui/view/view_script.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace {

using gui_test::Drive;

namespace fs = std::filesystem;

// The start-up command file begins in the SWITCH menu.
constexpr const char* kWellModel =
    "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nWELL\nGIVE\n0 0 400 0.3 [well]\nRETU\n";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The view with the questions answered and the process dialog's texts kept.
class TestView : public aem::NurvaView {
 public:
  bool AskQuestion(const std::string& title, const std::string& text) override {
    questions.push_back(title + ": " + text);
    SetLastAnswer(answer);
    return answer == 0;
  }
  // Each time the dialog comes up.
  void ShowProcessDialog(const std::string& text) override {
    if (!IsProcessDialogShown()) processTexts.push_back(text);
    NurvaView::ShowProcessDialog(text);
  }
  void ShowCalculatingDialog() override {
    ++calculatingDialogs;
    NurvaView::ShowCalculatingDialog();
  }
  int answer = 0;
  int calculatingDialogs = 0;
  std::vector<std::string> questions;
  std::vector<std::string> processTexts;
};

// A model writer that fails half-way (reading a stream open for writing sets its error flag).
class FailingModel : public aem::ArrayContainer_c {
 protected:
  void WriteBlocks(std::FILE* file, bool) override {
    std::fputs("half a model", file);
    (void)std::fgetc(file);
  }
};

// The well of the test model is written by a stand-in: the writer refuses kinds it cannot write.
void WriteWellsWithAStandIn(aem::ArrayContainer_c& lists) {
  lists.Handlers(aem::ModelKind::kWells).write = [](aem::ArrayContainer_c&, std::FILE* file, std::int32_t layer,
                                                     bool) {
    if (layer == 1) std::fputs("well\n  layer 1\n  return\n", file);
  };
}

class ViewTest : public testing::Test {
 protected:
  void SetUp() override {
    gui_test::RequireDisplay();
    if (IsSkipped() || HasFailure()) return;
    dir = std::make_unique<gui_test::WorkDir>("{}", initialModel);
    dir->enter();
    std::ostringstream out, err;
    aem::Settings settings = aem::ReadSettings("settings.json", out, err).settings;
    settings.hidden = true;  // a hidden window; no confirmation at exit
    view = std::make_unique<TestView>();
    aem::view = view.get();
    ASSERT_TRUE(gui_test::SetUpView(*view, settings));
  }
  void TearDown() override {
    view.reset();
    if (dir) dir->leave();
  }

  bool ConsoleHas(const std::string& text) const {
    const auto& lines = view->Console().Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    const aem::MessageQueue& q = view->Messages();
    for (std::size_t i = 0; i < q.MessageTexts().size(); ++i) texts.push_back(q.MessageNames()[i] + ": " + q.MessageTexts()[i]);
    return texts;
  }

  const char* initialModel = kWellModel;  // the engine reads it at its initialisation
  std::unique_ptr<gui_test::WorkDir> dir;
  std::unique_ptr<TestView> view;
};

// A model of line sinks, ponds, rain and uniform flow: kinds the engine alone holds.
class LineSinkViewTest : public ViewTest {
 protected:
  LineSinkViewTest() {
    initialModel =
        "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nLINE\nHEAD\n500 -100 500 100 28 [river]\nGIVE\n"
        "-500 -100 -500 100 0.5\nRETU\nGIVE\nRAIN 3e-9 10 20 100 50 30\nUNIF 1 15\nPOND\n0 0 10 0.001\nRETU\n"
        "REFE\n0 0 30\nRETU\n";
  }
};

// [SECTION] A window that cannot be made
// The fixtures when the display refuses the window (as a server does while it resets): each fails
// the test with the view's reason and leaves the widget library alone, which has no context then
// (a test body is not run after a fatal failure in its set-up).
template <class Fixture>
class WithoutAWindow : public Fixture {
 public:
  void TestBody() override {}
  static void SetUpAndTearDown() {
    WithoutAWindow test;
    test.SetUp();
    test.TearDown();
  }
};

void PlayWithoutAWindow() {
  gui_test::PlayedSession session("console-session");
  if (session.view) ADD_FAILURE() << "a view without a window was kept";
}

TEST(ViewFixtures, AWindowThatCannotBeMadeFailsTheTestWithTheReason) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  std::vector<std::pair<std::string, std::string>> kept;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    if (const char* value = std::getenv(name)) kept.emplace_back(name, value);
    unsetenv(name);
  }
  setenv("DISPLAY", ":987", 1);
  const char* const reason = "no window: Cannot open the display :987: ";
  EXPECT_FATAL_FAILURE(WithoutAWindow<ViewTest>::SetUpAndTearDown(), reason);
  EXPECT_FATAL_FAILURE(WithoutAWindow<gui_test::ViewScript>::SetUpAndTearDown(), reason);
  EXPECT_NONFATAL_FAILURE(PlayWithoutAWindow(), reason);
  unsetenv("DISPLAY");
  for (const auto& [name, value] : kept) setenv(name.c_str(), value.c_str(), 1);
}

TEST_F(ViewTest, StartsRunsFramesAndWritesTheCaptureAtExit) {
  sre::SDLRenderer& r = view->Renderer();
  EXPECT_TRUE(Drive(view).SetupDone());
  EXPECT_FALSE(Drive(view).EngineInitialised()) << "the engine is initialised on the first frame";
  EXPECT_EQ(aem::ENGwlcountgiven(), 0);
  r.runEventLoopPasses(30);
  ASSERT_TRUE(Drive(view).EngineInitialised());
  EXPECT_TRUE(view->IsInputMode());
  EXPECT_EQ(view->WindowTitle(), "NURVA (Input Mode) -- New File");
  EXPECT_EQ(aem::ENGwlcountgiven(), 1) << "the start-up command file entered the well";

  view->RequestCapture();
  view->RequestCapture();  // twice in one frame: one image
  r.runEventLoopPasses(3);
  EXPECT_EQ(r.numCapturedImages(), 1);
  EXPECT_EQ(view->Console().Lines().back(), "CAPTURED IMAGE #1");
  EXPECT_FALSE(dir->exists("capture1.png")) << "captures are written at exit";

  view->RequestExit();
  r.runEventLoopPasses(5);
  EXPECT_TRUE(Drive(view).ExitWhenIdle());
  EXPECT_FALSE(r.isRunning());
  EXPECT_EQ(view->ExitCode(), 0);
  ASSERT_TRUE(dir->exists("capture1.png"));
  EXPECT_FALSE(dir->exists("capture2.png"));

  std::string error;
  const auto image = gui_test::LoadPng(dir->file("capture1.png"), &error);
  ASSERT_TRUE(image) << error;
  const glm::ivec2 drawable = r.getDrawableSize();
  EXPECT_EQ(image->width, drawable.x);
  EXPECT_EQ(image->height, drawable.y);
  // The canvas's grey left of the console window, the console window's title bar at the bottom right.
  EXPECT_TRUE(gui_test::ProbePixels(*image, {{20, drawable.y / 2, {150, 150, 150, 255}, 2, "canvas background"}}));
  EXPECT_TRUE(gui_test::MatchesNamedReference(dir->file("capture1.png"), "first-frame.png"));
}

TEST_F(ViewTest, ClosingAnsweredNoKeepsTheProgramRunning) {
  sre::SDLRenderer& r = view->Renderer();
  Drive(view).ConfirmExit(true);
  r.runEventLoopPasses(2);
  view->answer = 1;
  SDL_Event quit;
  SDL_memset(&quit, 0, sizeof quit);
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  r.runEventLoopPasses(3);
  ASSERT_EQ(view->questions, std::vector<std::string>{"Exit NURVA: Are you sure you want to exit NURVA?"});
  EXPECT_FALSE(Drive(view).ExitRequested());
  EXPECT_FALSE(Drive(view).ExitWhenIdle());

  view->answer = 0;  // a second close asks again
  SDL_PushEvent(&quit);
  r.runEventLoopPasses(3);
  EXPECT_EQ(view->questions.size(), 2u);
  EXPECT_TRUE(Drive(view).ExitWhenIdle());
  EXPECT_EQ(view->ExitCode(), 0);
}

TEST_F(ViewTest, StoredCommandsRunInOrderUnderOneCalculatingDialog) {
  sre::SDLRenderer& r = view->Renderer();
  r.runEventLoopPasses(2);
  view->StoreNURVACommand("TITL");
  r.runEventLoopPasses(2);
  EXPECT_EQ(view->calculatingDialogs, 0) << "one command runs without the dialog";

  view->processTexts.clear();
  view->StoreNURVACommand("WELL");
  view->StoreNURVACommand("AQUI");
  r.runEventLoopPasses(2);
  EXPECT_EQ(view->calculatingDialogs, 1);
  EXPECT_EQ(view->processTexts, std::vector<std::string>{"        Calculating...        "})
      << "the dialog stays up for the whole batch";
  EXPECT_TRUE(ConsoleHas("Module=WELL"));
  EXPECT_TRUE(ConsoleHas("MODULE=AQUIFER"));
  EXPECT_FALSE(Drive(view).ProcessDialogShown());
  EXPECT_FALSE(Drive(view).CalculatingShown());
  EXPECT_EQ(Drive(view).RunningStoredCommand(), 0);
}

TEST_F(ViewTest, AFailingStoredCommandDropsTheRestOfTheQueue) {
  sre::SDLRenderer& r = view->Renderer();
  r.runEventLoopPasses(2);
  view->Console().ClearHistory();
  view->StoreNURVACommand("XYZZ");
  view->StoreNURVACommand("WELL");
  r.runEventLoopPasses(2);
  EXPECT_TRUE(ConsoleHas("ILLEGAL COMMAND"));
  EXPECT_FALSE(ConsoleHas("Module=WELL")) << "the command after the failing one did not run";
  EXPECT_TRUE(Drive(view).StoredCommands().empty());
  EXPECT_FALSE(Drive(view).ProcessDialogShown());
}

TEST_F(ViewTest, SavingOverAnExistingFileAsksAndReplacesItWhole) {
  view->Renderer().runEventLoopPasses(2);
  dir->write("model.dat", "old model\n");
  const fs::path target = dir->file("model.dat");

  view->answer = 1;  // "No": nothing happens
  view->SaveWithOverwriteCheck(target, false);
  ASSERT_EQ(view->questions.size(), 1u);
  EXPECT_EQ(view->questions[0], "Overwrite File?: The file '" + target.string() +
                                    "' already exists. Would you like to overwrite it?");
  EXPECT_EQ(dir->read("model.dat"), "old model\n");

  view->answer = 0;
  WriteWellsWithAStandIn(Drive(view).Lists());
  view->SaveWithOverwriteCheck(target, false);
  const std::string written = dir->read("model.dat");
  EXPECT_EQ(written.rfind("  return\n", 0), 0u) << written;
  EXPECT_NE(written.find("well\n  layer 1\n  return\n"), std::string::npos) << written;
  EXPECT_EQ(written.substr(written.size() - 13), "switch\n  end\n") << written;
  EXPECT_EQ(view->WindowTitle(), "NURVA (Input Mode) -- model.dat");
  EXPECT_TRUE(MessageTexts().empty());
}

// A save that fails leaves the old file and says why: a writer that fails, and a folder without
// write permission, over an old file and under a new name. The superuser saves without its
// permission override here, so the folder's permission holds for every user.
TEST_F(ViewTest, AFailedSaveKeepsTheOldFile) {
  view->Renderer().runEventLoopPasses(2);
  Drive(view).Testing(true);  // the question without the path
  struct Case {
    const char* what;
    const char* folder;
    bool failingWriter;
    bool oldFile;
  };
  const Case cases[] = {
      {"the model cannot be written", "plain", true, true},
      {"the folder cannot be written", "readonly", false, true},
      {"a new name in a folder that cannot be written", "readonly-new", false, false},
  };
  gui_test::OwnerPermissionsOnly owner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path sub = dir->file(c.folder);
    fs::create_directories(sub);
    const fs::path target = sub / "model.dat";
    if (c.oldFile) {
      std::ofstream(target) << "old model\n";
    }
    if (!c.failingWriter) fs::permissions(sub, fs::perms::owner_read | fs::perms::owner_exec);
    if (c.failingWriter) {
      Drive(view).ReplaceLists(std::make_unique<FailingModel>());
      aem::arrays = &Drive(view).Lists();
    }
    WriteWellsWithAStandIn(Drive(view).Lists());
    const std::string titleBefore = view->WindowTitle();
    const std::size_t questions = view->questions.size();
    const std::size_t shown = view->Messages().MessageTexts().size();

    view->SaveWithOverwriteCheck(target, false);
    fs::permissions(sub, fs::perms::owner_all);

    if (c.oldFile) {
      EXPECT_EQ(view->questions.back(), "Overwrite File?: The file already exists. Would you like to overwrite it?");
      EXPECT_EQ(ReadFile(target), "old model\n");
    } else {
      EXPECT_EQ(view->questions.size(), questions);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(sub), fs::directory_iterator()), c.oldFile ? 1 : 0)
        << "no file left behind";
    const std::vector<std::string>& messages = view->Messages().MessageTexts();
    ASSERT_EQ(messages.size(), shown + 1);
    EXPECT_EQ(view->Messages().MessageNames().back().rfind("Error", 0), 0u);
    // The system's reason on the line after the text.
    const std::string text = c.failingWriter ? "Could not write the file " + target.string() + "\n"
                                             : "Could not open the file " + target.string() + " \n";
    EXPECT_EQ(messages.back().rfind(text, 0), 0u) << messages.back();
    EXPECT_GT(messages.back().size(), text.size() + 1) << messages.back();
    if (!c.failingWriter) {
      EXPECT_EQ(messages.back(), text + std::strerror(EACCES) + ".");
    }
    EXPECT_EQ(view->WindowTitle(), titleBefore);
  }
}

// Save As, Save and Open on a named pipe: the name is looked at, never opened to learn whether it
// exists, so the window never waits for the pipe's other end; each refusal says why. With a
// program reading the pipe, Save As writes the model into it.
TEST_F(ViewTest, FileActionsOnANamedPipeNeverWaitForItsOtherEnd) {
  view->Renderer().runEventLoopPasses(2);
  WriteWellsWithAStandIn(Drive(view).Lists());
  const std::string noReader = "No program reads from the named pipe, or no such device.";
  struct Case {
    const char* what;
    std::function<void(TestView&, const fs::path&)> act;
    std::string reason;
    std::size_t questions;
  };
  const Case cases[] = {
      {"Save As", [](TestView& v, const fs::path& p) { v.SaveWithOverwriteCheck(p, false); }, noReader, 1},
      {"Save",
       [](TestView& v, const fs::path& p) {
         Drive(v).ModelFileName(p.string());
         v.SaveModel();
       },
       noReader, 0},
      {"Open", [](TestView& v, const fs::path& p) { v.OpenModelFile(p); }, "Not a regular file.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t shown = view->Messages().MessageTexts().size();
    view->questions.clear();
    const fs::path pipe = dir->file(std::string(c.what) == "Save As" ? "saveas.dat" : c.what + std::string(".dat"));
    gui_test::PipeWatch watch(pipe);
    ASSERT_TRUE(watch.ok());
    c.act(*view, pipe);
    EXPECT_FALSE(watch.Stop()) << "the window waited for the pipe";
    EXPECT_EQ(view->questions.size(), c.questions);
    const std::vector<std::string>& messages = view->Messages().MessageTexts();
    EXPECT_EQ(std::vector<std::string>(messages.begin() + static_cast<std::ptrdiff_t>(shown), messages.end()),
              std::vector<std::string>{"Could not open the file " + pipe.string() + " \n" + c.reason});
    EXPECT_TRUE(fs::is_fifo(pipe));
  }
  EXPECT_EQ(view->Console().ErrorCount(), 0) << "the engine never saw the pipe";

  const std::size_t shown = MessageTexts().size();
  const fs::path pipe = dir->file("read.dat");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  view->SaveWithOverwriteCheck(pipe, false);
  std::string received;
  char buffer[4096];
  for (ssize_t n = 0; (n = ::read(reader, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(n));
  ::close(reader);
  EXPECT_EQ(received.rfind("  return\n", 0), 0u) << received;
  EXPECT_NE(received.find("well\n  layer 1\n"), std::string::npos) << received;
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(MessageTexts().size(), shown);
}

// Save As and Save through a symbolic link write the file it points to, beside which the staging
// file was made; the link stays a link and the file its permissions. Nothing else is left.
TEST_F(ViewTest, SavingThroughASymbolicLinkWritesTheFileItPointsTo) {
  view->Renderer().runEventLoopPasses(2);
  WriteWellsWithAStandIn(Drive(view).Lists());
  fs::create_directories(dir->file("data"));
  struct Case {
    const char* what;
    const char* link;
    const char* target;  // relative to the working directory, as the link holds it
    bool targetExists;
    bool viaSave;
  };
  const Case cases[] = {
      {"Save As onto a link", "link.dat", "data/target.dat", true, false},
      {"Save onto the model's link", "model-link.dat", "data/model.dat", true, true},
      {"Save As onto a dangling link", "dangling.dat", "data/new.dat", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.targetExists) {
      dir->write(c.target, "old target\n");
      fs::permissions(dir->file(c.target), fs::perms(0640));
    }
    fs::create_symlink(c.target, dir->file(c.link));
    const std::size_t asked = view->questions.size();
    if (c.viaSave) {
      Drive(view).ModelFileName(dir->file(c.link).string());
      view->SaveModel();
    } else {
      view->SaveWithOverwriteCheck(dir->file(c.link), false);
    }
    EXPECT_EQ(view->questions.size(), asked + (c.viaSave ? 0 : 1)) << "the link's name exists";
    EXPECT_TRUE(fs::is_symlink(dir->file(c.link)));
    const std::string written = dir->read(c.target);
    EXPECT_EQ(written.rfind("  return\n", 0), 0u) << written;
    if (c.targetExists) {
      EXPECT_EQ(fs::status(dir->file(c.target)).permissions() & fs::perms::all, fs::perms(0640));
    }
  }
  std::vector<std::string> data;
  for (const auto& entry : fs::directory_iterator(dir->file("data"))) data.push_back(entry.path().filename().string());
  std::sort(data.begin(), data.end());
  EXPECT_EQ(data, (std::vector<std::string>{"model.dat", "new.dat", "target.dat"})) << "no staging file left";
  EXPECT_TRUE(MessageTexts().empty());
}

// A file the model was not read from whole (Open met errors: a data file opened by mistake) or only
// the selection was saved to is not replaced by Save without "Overwrite File?", even when files are
// overwritten without asking; once the whole model was saved to it, Save asks no more.
TEST_F(ViewTest, SaveAsksBeforeReplacingAFileTheModelWasNotReadFromWhole) {
  view->Renderer().runEventLoopPasses(2);
  WriteWellsWithAStandIn(Drive(view).Lists());
  // Lines of characters above 127: no command of the engine.
  std::string binary;
  std::uint32_t x = 12345u;
  for (int i = 0; i < 4096; ++i) {
    x = x * 1103515245u + 12345u;
    binary.push_back(i % 61 == 60 ? '\n' : static_cast<char>(0x80u | ((x >> 24) & 0x7Fu)));
  }
  struct Case {
    const char* what;
    const char* name;
    bool openData;  // else a selection is saved
    bool overwriteWithoutAsking;
  };
  const Case cases[] = {
      {"a data file opened", "data.dat", true, false},
      {"a data file opened, files overwritten without asking", "data2.dat", true, true},
      {"a selection saved", "selection.dat", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir->file(c.name);
    aem::ENGsetoverwritefiles(c.overwriteWithoutAsking);
    if (c.openData) {
      dir->write(c.name, binary);
      view->OpenModelFile(file);
      view->Renderer().runEventLoopPasses(2);
      EXPECT_GT(view->Console().ErrorCount(), 0);
    } else {
      view->SaveWithOverwriteCheck(file, true);
    }
    ASSERT_EQ(Drive(view).ModelFileName(), file.string());
    const std::string before = dir->read(c.name);
    const std::size_t asked = view->questions.size();

    view->answer = 1;  // "No": the file stays
    view->SaveModel();
    EXPECT_EQ(view->questions.size(), asked + 1);
    EXPECT_EQ(view->questions.back().rfind("Overwrite File?: ", 0), 0u) << view->questions.back();
    EXPECT_EQ(dir->read(c.name), before);

    view->answer = 0;
    view->SaveModel();
    EXPECT_EQ(view->questions.size(), asked + 2);
    const std::string saved = dir->read(c.name);
    EXPECT_EQ(saved.substr(saved.size() - 13), "switch\n  end\n") << saved;
    if (c.openData) {
      EXPECT_NE(saved, before);
    }
    view->SaveModel();
    EXPECT_EQ(view->questions.size(), asked + 2) << "saved whole: no question";
    aem::ENGsetoverwritefiles(false);
  }
  // A model file read whole is saved without the question.
  dir->write("whole.dat", "  return\nwindow 100 200 300 400\nswitch\n  end\n");
  view->OpenModelFile(dir->file("whole.dat"));
  view->Renderer().runEventLoopPasses(2);
  ASSERT_EQ(view->Console().ErrorCount(), 0);
  const std::size_t asked = view->questions.size();
  view->SaveModel();
  EXPECT_EQ(view->questions.size(), asked);
}

// Save writes the model with its report on the console; after the model is cleared, Open of the
// file gives the same engine model, which saves to the same file.
TEST_F(LineSinkViewTest, SaveThenOpenGivesTheSameModel) {
  sre::SDLRenderer& r = view->Renderer();
  r.runEventLoopPasses(2);
  ASSERT_EQ(aem::ENGlscount(), 2);
  const fs::path first = dir->file("first.dat");
  const std::size_t before = view->Console().Lines().size();
  view->SaveWithOverwriteCheck(first, false);
  EXPECT_TRUE(MessageTexts().empty());
  const auto& lines = view->Console().Lines();
  const auto reports = std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end(),
                                     [](const std::string& l) { return l.rfind("Wrote ", 0) == 0; });
  EXPECT_EQ(reports, 29);
  EXPECT_TRUE(ConsoleHas("Wrote 2 linesinks to the file '" + first.string() + "'"));
  EXPECT_NE(ReadFile(first).find("\nwindow "), std::string::npos) << "the canvas window goes with the model";

  dir->write("clear.cmd", "  return\nRESE\nY\nswitch\n  end\n");
  view->OpenModelFile(dir->file("clear.cmd"));
  r.runEventLoopPasses(2);
  ASSERT_EQ(aem::ENGlscount(), 0) << "the model was cleared";
  ASSERT_EQ(aem::ENGgvpondcount(), 0);

  view->OpenModelFile(first);
  r.runEventLoopPasses(2);
  EXPECT_EQ(aem::ENGlscount(), 2);
  EXPECT_EQ(aem::ENGgvpondcount(), 1);
  const fs::path second = dir->file("second.dat");
  view->SaveWithOverwriteCheck(second, false);
  EXPECT_EQ(ReadFile(second), ReadFile(first));
  EXPECT_TRUE(MessageTexts().empty());
}

// tests/gui/recordings/model-file-session.actions: a line-sink model typed at the console, solved
// and checked; Project > Save under a typed name (29 report lines); Project > Open of a file that
// resets the engine, then of the saved file; the same check typed again gives the same lines.
TEST(ModelFileSession, SaveClearAndOpenThroughTheProjectMenuKeepTheModel) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::PlayedSession session("model-file-session", "\"testing\": true, \"auto-toggle results mode\": false");
  ASSERT_TRUE(session.view);
  gui_test::WorkDir& dir = *session.dir;
  std::unique_ptr<aem::NurvaView>& view = session.view;
  dir.write("clear.dat", "  return\nRESE\nY\nswitch\n  end\n");
  sre::SDLRenderer& r = view->Renderer();
  int fewestLineSinks = 99;  // while the recording plays: the reset empties the model
  const auto update = r.frameUpdate;
  r.frameUpdate = [&](float dt) {
    update(dt);
    if (Drive(view).EngineInitialised() && !view->Console().InsideEngine()) fewestLineSinks = std::min(fewestLineSinks, aem::ENGlscount());
  };
  ASSERT_TRUE(session.PlayToTheEnd()) << "the recording ends with the close request";

  ASSERT_TRUE(dir.exists("lines.dat"));
  const std::vector<std::string> lines = view->Console().Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Wrote ", 0) == 0; }), 29);
  EXPECT_EQ(fewestLineSinks, 0) << "the model was cleared in between";
  EXPECT_EQ(aem::ENGlscount(), 3);
  EXPECT_EQ(Drive(view).ModelFileName(), dir.file("lines.dat").string());

  // The two checks: from each typed "chec" to the main menu's banner after it.
  std::vector<std::vector<std::string>> checks;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "chec") continue;
    // From the CHECK banner on: a model read from a file first has its project lines.
    std::vector<std::string> check;
    bool banner = false;
    for (std::size_t j = i; j < lines.size() && lines[j].find("Main Menu") == std::string::npos; ++j) {
      banner = banner || lines[j].find("Module=CHECK") != std::string::npos;
      if (banner) check.push_back(lines[j]);
    }
    checks.push_back(check);
  }
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_GT(checks[0].size(), 10u);
  EXPECT_TRUE(std::any_of(checks[0].begin(), checks[0].end(), [](const std::string& l) { return l.find("HEAD") != std::string::npos; }));
  EXPECT_EQ(checks[1], checks[0]);
  view.reset();
  dir.leave();
}

// [SECTION] Questions while the console waits
// The real popups and console in a hidden window: closes answered with the mouse, answers typed.
class ConsoleQuestions : public gui_test::ViewScript {
 protected:
  // A click on a button of the popup on screen: "Yes" and "No" share its last line.
  void ClickAnswer(const std::string& popup, const std::string& button) {
    ClickAt(
        [popup, button](float& x, float& y) {
          if (!ButtonAt(popup, x, y)) return false;
          if (button == "No") x += aem::CharWidth(8.58f) + ImGui::GetStyle().ItemSpacing.x;
          return true;
        },
        button + " of " + popup);
    Wait(5);
  }
  void Close() {
    Push(Blank(SDL_QUIT));
    Wait(5);
  }
  void Check(std::function<void()> check) {
    Do(std::move(check));
  }
};

// "No" to "Exit NURVA" asked while the console waits for a line (in a module, or for the answer to
// a question) keeps the program running with what was typed; "Yes" to a second close ends it.
struct WaitingConsole {
  const char* what;
  std::vector<std::string> typed, after;
  int wells;
  const char* shown;
};

void PrintTo(const WaitingConsole& c, std::ostream* os) { *os << c.what; }

class ExitWhileTheConsoleWaits : public ConsoleQuestions, public testing::WithParamInterface<WaitingConsole> {};

TEST_P(ExitWhileTheConsoleWaits, NoKeepsTheProgramAndYesToASecondCloseEndsIt) {
  const WaitingConsole& c = GetParam();
  Type(c.typed);
  Close();
  Check([this] { EXPECT_TRUE(WindowOpen(aem::view_msg::kExitTitle)) << "the question is on screen"; });
  ClickAnswer(aem::view_msg::kExitTitle, "No");
  Check([this] {
    EXPECT_FALSE(WindowOpen(aem::view_msg::kExitTitle));
    EXPECT_FALSE(Drive(view).ExitRequested() || Drive(view).ExitWhenIdle());
    EXPECT_TRUE(view->Renderer().isRunning());
  });
  Type(c.after, true);
  Check([this, &c] {
    EXPECT_EQ(aem::ENGwlcountgiven(), c.wells);
    EXPECT_FALSE(view->Console().AwaitingAnswer());
  });
  Close();
  ClickAnswer(aem::view_msg::kExitTitle, "Yes");
  Check([this] { EXPECT_TRUE(Drive(view).ExitWhenIdle()) << "a second close asks again"; });
  RunScript();
  EXPECT_EQ(view->ExitCode(), 0);
  EXPECT_TRUE(ConsoleHas(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Waits, ExitWhileTheConsoleWaits,
    testing::Values(WaitingConsole{"in_a_module", {"well"}, {"given", "0 0 100 0.3", "return"}, 1, "Module=WELL"},
                    WaitingConsole{"for_an_answer", {"well", "given", "0 0 100 0.3", "return", "rese"}, {"y"}, 0,
                                   "ACTION TAKEN"}),
    [](const testing::TestParamInfo<WaitingConsole>& info) { return std::string(info.param.what); });

// Keys tapped faster than the frames come (each down and up within one frame's events, a line and
// its Return in one frame) reach the console in order: every Return ends its own line, Backspace
// takes the character before it, and the next line may start in the very next frame.
class FastTyping : public ConsoleQuestions, public testing::WithParamInterface<int> {};

TEST_P(FastTyping, LinesTypedFasterThanTheFramesStaySeparate) {
  const int gap = GetParam();
  int before = 0;  // the engine outlives one test when several run in one process
  Do([&before] {
    before = aem::ENGwlcountgiven();
    Drive(aem::view).ShowConsole(true);
    ImGui::SetWindowFocus(aem::kConsoleTitle);
  });
  Wait(3);
  for (const char* line : {"wellx\b\n", "given\n", "0 0 100 0.3\n", "retu\n"}) {
    Do([line] { TapNow(line); });
    Wait(gap);
  }
  Wait(60);
  Check([this, &before] {
    EXPECT_EQ(aem::ENGwlcountgiven(), before + 1);
    EXPECT_FALSE(view->Console().AwaitingAnswer());
  });
  RunScript();
  for (const char* shown : {"well", "given", "0 0 100 0.3", "retu"}) {
    EXPECT_TRUE(std::count(view->Console().Lines().begin(), view->Console().Lines().end(), shown) == 1) << shown;
  }
  EXPECT_FALSE(ConsoleHas("ILLEGAL"));
  EXPECT_EQ(view->ExitCode(), 0);
}

// Frames between one line's Return and the next line's first key.
INSTANTIATE_TEST_SUITE_P(Gaps, FastTyping, testing::Values(0, 1, 2, 25),
                         [](const testing::TestParamInfo<int>& info) { return "frames_" + std::to_string(info.param); });

// A start-up file that ends inside a YES/NO question leaves it to the console: the question is shown
// and the typed answer taken; the program goes on.
class StartupQuestion : public ConsoleQuestions {
 protected:
  std::string Startup() const override { return std::string(kOneLayer) + "WELL\nGIVE\n0 0 100 0.3\nRETU\nRESE\n"; }
};

TEST_F(StartupQuestion, IsAnsweredInTheConsole) {
  Type({"n"});
  Check([this] {
    EXPECT_TRUE(Drive(view).EngineInitialised());
    EXPECT_FALSE(view->Console().AwaitingAnswer());
    EXPECT_EQ(aem::ENGwlcountgiven(), 1);
  });
  RunScript();
  EXPECT_TRUE(ConsoleHas("ARE YOU SURE? PLEASE ANSWER YES OR NO"));
  EXPECT_TRUE(ConsoleHas("NO ACTION TAKEN"));
  EXPECT_EQ(view->ExitCode(), 0);
}

// A model file opened from the Project menu that ends inside a question: the "Calculating" dialog
// goes, the answer is typed in the console, the load ends with the model of the file.
TEST_F(ConsoleQuestions, AnOpenedFileEndingInAQuestionIsAnsweredInTheConsole) {
  dir->write("question.dat", "  return\nwell\n  given\n  0 0 100 0.3\n  return\nLAYE 2\n");
  Wait(3);
  Do([this] {
    Drive(view).QueueFileAction(0, dir->file("question.dat"));
  });
  WaitUntil([this] { return view->Console().AwaitingAnswer(); }, 2000);
  Wait(2);
  Check([this] {
    EXPECT_TRUE(view->Console().AwaitingAnswer());
    EXPECT_FALSE(Drive(view).ProcessDialogShown()) << "the dialog gives way to the console";
    EXPECT_TRUE(Drive(view).ConsoleShown());
  });
  Type({"y"}, true);
  Check([this] {
    EXPECT_FALSE(view->Console().InsideEngine()) << "the load has ended";
    EXPECT_EQ(aem::ENGlayercount(), 2);
    EXPECT_EQ(aem::ENGwlcountgiven(), 1);
    EXPECT_TRUE(view->Messages().Empty());
    EXPECT_EQ(view->WindowTitle(), "NURVA (Input Mode) -- question.dat");
  });
  RunScript();
  EXPECT_TRUE(ConsoleHas("ACTION TAKEN"));
  EXPECT_EQ(view->ExitCode(), 0);
}

// A question that replaces an existing file ("LOG ON" over a log, SAVE over a solution file), left
// open by the start-up file or by a file opened from the Project menu: the question is in the
// console, the typed "yes" replaces the file.
struct FileQuestion {
  const char* what;
  const char* lines;
  const char* file;
  const char* asked;
};

void PrintTo(const FileQuestion& q, std::ostream* os) { *os << q.what; }

const FileQuestion kFileQuestions[] = {
    {"log", "SWIT\nLOG ON old.log\n", "old.log", "FILE ALREADY EXISTS; DELETE ? PLEASE ANSWER YES OR NO"},
    {"solution", "SAVE\nS\nold.sol\n", "old.sol", "ALREADY EXISTS; DELETE? PLEASE ANSWER YES OR PRESS ENTER FOR NO"},
};

class FileQuestionLeftOpen : public ConsoleQuestions,
                             public testing::WithParamInterface<std::tuple<FileQuestion, bool>> {
 protected:
  const FileQuestion& question() const { return std::get<0>(GetParam()); }
  bool atStartup() const { return std::get<1>(GetParam()); }
  std::string Startup() const override { return std::string(kOneLayer) + (atStartup() ? question().lines : ""); }
};

TEST_P(FileQuestionLeftOpen, IsAnsweredInTheConsole) {
  const FileQuestion& q = question();
  dir->write(q.file, "old\n");
  if (!atStartup()) {
    dir->write("question.dat", std::string("  return\n") + q.lines);
    Wait(3);
    Do([this] { Drive(view).QueueFileAction(0, dir->file("question.dat")); });
  }
  // The load reaches its question in a number of frames that the machine's pace may change.
  WaitUntil([this] { return view->Console().AwaitingAnswer(); }, 2000);
  Wait(2);
  Check([this] {
    EXPECT_TRUE(view->Console().AwaitingAnswer());
    EXPECT_FALSE(Drive(view).ProcessDialogShown());
    EXPECT_TRUE(Drive(view).ConsoleShown());
  });
  Type({"yes"}, true);
  Check([this] { EXPECT_FALSE(view->Console().AwaitingAnswer() || view->Console().InsideEngine()); });
  RunScript();
  EXPECT_TRUE(ConsoleHas(q.asked));
  EXPECT_NE(dir->read(q.file), "old\n") << "the file was replaced";
  EXPECT_EQ(view->ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Questions, FileQuestionLeftOpen,
                         testing::Combine(testing::ValuesIn(kFileQuestions), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<FileQuestion, bool>>& info) {
                           return std::string(std::get<0>(info.param).what) +
                                  (std::get<1>(info.param) ? "_startup" : "_opened");
                         });

// Project > Open in results mode of a project saved there (a model file holds no solution): the
// model is read and the window stays in a mode that matches the engine's TRACE menu.
class OpenInResults : public ConsoleQuestions {
 protected:
  std::string Startup() const override {
    return "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nGIVE\nUNIF 0.5 0\nRETU\nREFE\n-2000 0 36\nRETU\n"
           "WIND -1000 -1000 1000 1000\n";
  }
};

TEST_F(OpenInResults, ReadsTheProjectAndKeepsTheModesInStep) {
  // Without the console the engine does not wait for typed lines.
  CanvasOnly();
  for (const bool solved : {true, false}) {
    Wait(3);
    Do([this] {
      if (view->IsResultsMode()) view->ToggleInputMode();
    });
    Wait(3);
    Do([this, solved] {
      ASSERT_FALSE(view->Console().InsideEngine());
      if (solved) view->Console().RunCommand("SOLV");
    });
    Wait(3);
    // Results mode entered from input mode: the engine in its TRACE menu.
    Do([this] {
      if (view->IsResultsMode()) view->ToggleInputMode();
    });
    Wait(3);
    Do([this] { view->ToggleResultsMode(); });
    Wait(3);
    // Project > Save As, then Project > Open of the file: run once the engine is idle.
    Do([this, solved] {
      ASSERT_TRUE(view->IsResultsMode());
      ASSERT_TRUE(view->Console().InTrace());
      Drive(view).QueueFileAction(1, dir->file(solved ? "solved.dat" : "unsolved.dat"));
    });
    Wait(5);
    Do([this, solved] {
      ASSERT_TRUE(dir->exists(solved ? "solved.dat" : "unsolved.dat"));
      Drive(view).QueueFileAction(0, dir->file(solved ? "solved.dat" : "unsolved.dat"));
    });
    Wait(10);
    Check([this, solved] {
      SCOPED_TRACE(solved ? "after a solve" : "without a solve");
      EXPECT_FALSE(view->Console().InsideEngine());
      EXPECT_TRUE(view->Messages().Empty()) << testing::PrintToString(view->Messages().MessageTexts());
      EXPECT_EQ(aem::ENGlayercount(), 1);
      EXPECT_EQ(view->IsResultsMode(), view->Console().InTrace());
      EXPECT_EQ(view->WindowTitle(), std::string(view->IsResultsMode() ? "NURVA (Results Mode) -- "
                                                                        : "NURVA (Input Mode) -- ") +
                                         (solved ? "solved.dat" : "unsolved.dat"));
    });
  }
  RunScript();
  EXPECT_EQ(view->ExitCode(), 0);
}

// The opened project back in TRACE waits for a line there; a RETURN typed leaves TRACE and the
// program goes on.
TEST_F(OpenInResults, AReturnTypedInTraceAfterTheOpenLeavesIt) {
  CanvasOnly();
  Do([this] { view->ToggleResultsMode(); });
  Wait(3);
  Do([this] {
    ASSERT_TRUE(view->Console().InTrace());
    Drive(view).QueueFileAction(1, dir->file("project.dat"));
  });
  Wait(5);
  Do([this] { Drive(view).ShowConsole(true); });
  Wait(3);
  Do([this] {
    ASSERT_TRUE(dir->exists("project.dat"));
    Drive(view).QueueFileAction(0, dir->file("project.dat"));
  });
  Type({"RETU"}, true);
  Wait(5);
  Check([this] {
    EXPECT_FALSE(view->Console().InTrace());
    EXPECT_EQ(aem::ENGlayercount(), 1);
    EXPECT_TRUE(view->Messages().Empty()) << testing::PrintToString(view->Messages().MessageTexts());
  });
  RunScript();
  EXPECT_EQ(view->ExitCode(), 0);
}

}  // namespace
