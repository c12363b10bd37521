// The model lists over the real engine, driven through the window's console protocol: the base of
// the object tests that type a model at the console and push, rebuild or write it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "gui/core/External.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/PanelHost.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "tests/gui/core/engine_setup.hpp"
#include "tests/gui/model/objects_fakes.hpp"
#include "tests/gui/support/console_fakes.hpp"

namespace objects_testing {

// A fresh model (the engine lives for the process) with two layers.
inline const std::vector<std::string> kTwoLayers = {"RESE",   "Y",      "AQUI",   "PERM 10", "THIC 20", "BASE 20",
                                                    "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1",  "RETU"};

class EngineListsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bridge_testing::CreateStorages());
    pump.console = &console;
    aem::ListServices services;
    services.console = &console;
    services.values = &values;
    services.view = &view;
    lists = std::make_unique<aem::ArrayContainer_c>(services);
    aem::arrays = lists.get();
    UseKinds(*lists);
    aem::SetExternalTargets({&console, &view, nullptr, lists.get(), &values});
    console.SetUpEngine();
    view.setupDone = true;
    console.InitializeEngine();
  }
  void TearDown() override { aem::arrays = nullptr; }
  // The panels the tools open are noted in `opened` instead (until the test ends).
  void NotePanels() { lists->Services().panels = &panelNotes; }
  // The kinds whose handlers the lists get.
  virtual void UseKinds(aem::ArrayContainer_c&) {}

  // As a user types: a line while the engine is idle runs on the next update, the lines after it
  // are handed over from the nested loop.
  void Type(const std::vector<std::string>& lines) {
    pump.script.assign(lines.begin(), lines.end());
    while (!pump.script.empty()) {
      const std::string line = pump.script.front();
      pump.script.pop_front();
      console.InputLine() = line;
      console.SubmitInput();
      console.Update();
      if (pump.frame) pump.frame();
      ASSERT_FALSE(console.InsideEngine());
    }
  }

  // A push of the kinds of one change category, and a rebuild, without their stdout lines.
  void PushCategory(std::int32_t category) {
    values.MarkChanged(category);
    testing::internal::CaptureStdout();
    lists->ToNURVA();
    testing::internal::GetCapturedStdout();
  }
  void Rebuild() {
    testing::internal::CaptureStdout();
    lists->FromNURVA();
    testing::internal::GetCapturedStdout();
  }

  RecordingMessages messages;
  console_testing::FakeView view;
  console_testing::ScriptedPump pump;
  aem::NurvaConsole console{pump, view};
  aem::Values_c values{&console, &console};
  // A whole-model save over an old file at `target` that is refused naming `kinds` and, a line
  // each, the elements: one "Error" popup says so and how to keep the model, and the old file stays
  // as it was.
  void ExpectSaveRefused(const std::string& target, const std::string& kinds,
                         const std::vector<std::string>& elements) {
    {
      std::ofstream(target) << "old model\n";
    }
    messages.messages.clear();
    EXPECT_FALSE(lists->WriteModelFile(target));
    ASSERT_EQ(messages.messages.size(), 1u);
    std::string named;
    for (const std::string& e : elements) named += "\n" + e;
    EXPECT_EQ(messages.messages[0].text, "The model holds " + kinds +
                                             " that cannot be written to a model file yet. The file " + target +
                                             " was not written.\n" + named + "\n\n" +
                                             aem::lists_msg::kKeepInSolutionFile);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "old model\n");
  }

  std::unique_ptr<aem::ArrayContainer_c> lists;
  std::vector<aem::AEMObject_c*> opened;  // panels opened while NotePanels() holds

 private:
  struct PanelNotes : aem::PanelHost {
    explicit PanelNotes(std::vector<aem::AEMObject_c*>& into) : opened(into) {}
    void OpenPanel(aem::AEMObject_c* o) override { opened.push_back(o); }
    std::vector<aem::AEMObject_c*>& opened;
  };
  PanelNotes panelNotes{opened};
};

}  // namespace objects_testing
