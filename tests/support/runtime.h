// What tests of the program's model share: the run-time set up once (memory,
// special reals, the headless screen), a dialog host that records instead of
// showing, and a fake clock and free-memory figure.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expr/settings.h"
#include "platform/dialoghost.h"

// Records every message dialog and answers OK; plays the scripted answers
// of other dialogs in order. A dialog that comes without a scripted answer,
// or other than the one scripted next, fails the test and is cancelled.
// File and colour choosers are recorded and answered from their own
// scripts.
class ScriptedDialogHost final : public oDialogHost {
 public:
  struct Message {
    int16_t dialogId;
    std::string text;
    std::string extra;
  };
  struct Answer {
    int16_t dialogId;
    // Changes the user makes to the items (may be empty), and the item
    // that closes the dialog: kOkItem and kCancelItem stand for the
    // described dialog's own OK and Cancel items.
    std::function<void(oDialogItems&)> edit;
    int closingItem;
  };
  static constexpr int kOkItem = -1000;
  static constexpr int kCancelItem = -1001;

  // Records the message and paints its extra item once, as showing the
  // dialog would.
  int showMessage(int16_t dialogId, const char* text, const char* extra,
                  const oDialogItemPainter& paintExtra) override;
  int runDialog(int16_t dialogId, oDialogItems& items) override;
  // A described dialog follows its description on the items: they are
  // filled from the answers record and the resource, the set-up hook
  // runs and the widgets are drawn once; a message dialog is recorded as
  // a message and answered OK; any other plays the next scripted answer,
  // whose closing item reacts as the description says (a radio run turns,
  // a check box toggles, its hook runs) and must set a status, or, when
  // it is disabled, closes the dialog as its Cancel item; the items are
  // then read back into the record.
  int32_t runDescribed(const oDialogDescription& description, void* answers, oPoint* dialogpos) override;
  // A widget over the item of the dialog's headless image.
  oWidget* newItemWidget(int16_t dialogId, int16_t item) override;
  bool chooseFile(bool save, const std::string& prompt, const std::vector<std::string>& endings,
                  std::string* path) override;
  bool chooseColor(const char* prompt, oColor* color) override;
  // The print dialogs answer from their own scripts; an unscripted one
  // fails the test and is cancelled.
  bool choosePageSetup(oPageSetup* setup) override;
  bool choosePrint(const oPageSetup& setup, oPrintChoice* choice) override;
  // The status dialog is recorded while it is up.
  void showStatus(int16_t dialogId, oPoint* dialogpos) override;
  void hideStatus() override;
  void showStatusProgress(int32_t done, int32_t total) override;

  void script(Answer answer) { answers.push_back(std::move(answer)); }
  // The path the user chooses (UTF-8) in the next file chooser, or
  // nullopt for cancel.
  void scriptFile(std::optional<std::string> path) { fileAnswers.push_back(std::move(path)); }
  // The colour the user chooses in the next colour chooser, or nullopt
  // for cancel.
  void scriptColor(std::optional<oColor> color) { colorAnswers.push_back(color); }
  // The set-up the user makes in the next page set-up dialog, or nullopt
  // for cancel.
  void scriptPageSetup(std::optional<oPageSetup> setup) { pageSetupAnswers.push_back(std::move(setup)); }
  // The choices the user makes in the next print dialog (the proposed file
  // kept when the answer names none), or nullopt for cancel.
  void scriptPrint(std::optional<oPrintChoice> choice) { printAnswers.push_back(std::move(choice)); }

  std::vector<Message> messages;
  // The dialogs run so far, each with its items as the program set them.
  std::vector<std::pair<int16_t, oDialogItems>> shown;
  std::deque<Answer> answers;

  struct FileRequest {
    bool save;
    std::string prompt;
    std::vector<std::string> endings;
    std::string proposed;
  };
  std::vector<FileRequest> fileRequests;
  std::deque<std::optional<std::string>> fileAnswers;

  struct ColorRequest {
    std::string prompt;
    oColor start;
  };
  std::vector<ColorRequest> colorRequests;
  std::deque<std::optional<oColor>> colorAnswers;

  std::vector<oPageSetup> pageSetupRequests;
  std::deque<std::optional<oPageSetup>> pageSetupAnswers;
  // Each print dialog's set-up and the choice it was opened with.
  std::vector<std::pair<oPageSetup, oPrintChoice>> printRequests;
  std::deque<std::optional<oPrintChoice>> printAnswers;
  // The status dialog up (0 for none), and every one shown.
  int16_t statusUp = 0;
  std::vector<int16_t> statusShown;
  // The progress the status dialogs showed, as done and total steps.
  std::vector<std::pair<int32_t, int32_t>> statusProgress;
};

// Base of tests that use the model: sets the run-time up and, for each
// test, a fresh engine settings record (not in force until a test makes it
// so), a recording dialog host, a quiet event queue and real clock and
// memory figures again afterwards.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  EngineSettings settings;
  ScriptedDialogHost dialogs;
};

// Sets the run-time up once per process (memory, special reals, the
// headless screen with its fonts and desktop pane).
void StartTestRuntime();

// Puts back what the run-time and the engine keep from one call to the
// next as the program starts: no event queued, the memory reserves whole,
// no error expression, no resource file open yet, no font warning or
// interface language remembered.
void ResetEngineToStartingState();

// Before every test, the state that persists between tests is put back as
// the program starts, so that no test depends on the ones run before it;
// after it, a program it started and left running is ended.
class StartingStateListener : public ::testing::EmptyTestEventListener {
 public:
  explicit StartingStateListener(void (*reset)()) : reset_(reset) {}
  void OnTestStart(const ::testing::TestInfo&) override { reset_(); }
  void OnTestEnd(const ::testing::TestInfo&) override;

 private:
  void (*reset_)();
};

// Tests of the object allocator itself start from empty object memory:
// the desktop pane and the font table, which start-up put there, go
// first; RestoreStartingObjectMemory empties it again and brings them
// back as start-up made them, with a block of master pointers.
void EmptyObjectMemory();
void RestoreStartingObjectMemory();

// Object memory as start-up left it again when a test's scope ends, even
// when a fatal check ends it early.
struct ObjectMemoryRestorer {
  ~ObjectMemoryRestorer() { RestoreStartingObjectMemory(); }
};
