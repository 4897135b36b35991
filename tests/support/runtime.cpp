#include "support/runtime.h"

#include "support/programs.h"

#include "algebra/integrate.h"
#include "base/error.h"
#include "base/helplinks.h"
#include "expr/errors.h"
#include "base/memory.h"
#include "base/objmem.h"
#include "base/reals.h"
#include "platform/desktop.h"
#include "platform/events.h"
#include "platform/resources.h"
#include "platform/sysmem.h"
#include "platform/textmeasure.h"
#include "platform/ticks.h"
#include "base/breath.h"

int ScriptedDialogHost::showMessage(int16_t dialogId, const char* text, const char* extra,
                                    const oDialogItemPainter& paintExtra) {
  messages.push_back({dialogId, text ? text : "", extra ? extra : ""});
  if (paintExtra) paintExtra();
  return 1;
}

int ScriptedDialogHost::runDialog(int16_t dialogId, oDialogItems& items) {
  shown.emplace_back(dialogId, items);
  if (answers.empty() || answers.front().dialogId != dialogId) {
    ADD_FAILURE() << "dialog " << dialogId << " was not scripted next";
    return 2;
  }
  Answer answer = std::move(answers.front());
  answers.pop_front();
  if (answer.edit) answer.edit(items);
  return answer.closingItem;
}

bool ScriptedDialogHost::chooseFile(bool save, const std::string& prompt, const std::vector<std::string>& endings,
                                    std::string* path) {
  fileRequests.push_back({save, prompt, endings, *path});
  if (fileAnswers.empty()) {
    ADD_FAILURE() << "a file chooser was not scripted";
    return false;
  }
  const std::optional<std::string> answer = std::move(fileAnswers.front());
  fileAnswers.pop_front();
  if (!answer) return false;
  *path = *answer;
  return true;
}

bool ScriptedDialogHost::chooseColor(const char* prompt, oColor* color) {
  colorRequests.push_back({prompt ? prompt : "", *color});
  if (colorAnswers.empty()) {
    ADD_FAILURE() << "a colour chooser was not scripted";
    return false;
  }
  const std::optional<oColor> answer = colorAnswers.front();
  colorAnswers.pop_front();
  if (!answer) return false;
  color->red = answer->red;
  color->green = answer->green;
  color->blue = answer->blue;
  return true;
}

void StartTestRuntime() {
  static bool started = false;
  if (started) return;
  started = true;
  mInitMemory();
  mInitMath();
  mInitGraphics();
}

void StartingStateListener::OnTestEnd(const ::testing::TestInfo&) { EndProgramsLeftRunning(); }

void ResetEngineToStartingState() {
  mResetMemoryWatch();
  ResetErrorNObj();
  oCloseResourceFile();
  oForgetFontWarning();
  oForgetLanguageCategory();
  ResetIntegration();
}

void EmptyObjectMemory() {
  mExitGraphics();
  oFreeAllObjects();
  oInitObjects();
}

void RestoreStartingObjectMemory() {
  EmptyObjectMemory();
  mInitGraphics();
  // The first block of master pointers, which a running program has from
  // its first handle on.
  _DisposeObjHandle(AllocObjHandle(8));
}

void ModelTest::SetUp() {
  StartTestRuntime();
  oSetDialogHost(&dialogs);
  oClearInterruption();
  mResetBreathClock();
}

void ModelTest::TearDown() {
  EXPECT_EQ(ErrorCount, 0) << "an error frame was left open";
  EXPECT_TRUE(dialogs.answers.empty()) << "scripted dialog answers were not used";
  EXPECT_TRUE(dialogs.fileAnswers.empty()) << "scripted file choices were not used";
  EXPECT_TRUE(dialogs.colorAnswers.empty()) << "scripted colour choices were not used";
  mResetErrorCount();
  ResetErrorNObj();
  oClearInterruption();
  oScriptInterruption(0);
  oClearFakeTicks();
  oClearFakeFreeMemory();
  oSetDialogHost(nullptr);
}
