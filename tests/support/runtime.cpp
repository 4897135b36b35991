/*
 * Plays the user's part in tests of the model: a test queues answers beforehand, and what the
 * program asks for is recorded for later checks. Each request is recorded before its answer is
 * looked up, so an unscripted one still leaves a trace, then adds a test failure and comes back as
 * a cancel. A described dialog goes a longer way: its items are filled from the record, react to
 * the closing item and are read back. The other functions set up process-wide state once and put
 * it back between tests. ModelTest joins the two, installing the host in SetUp and removing it in
 * TearDown.
 */
#include "support/runtime.h"

#include "support/programs.h"

#include <cstdio>
#include <memory>

#include "algebra/integrate.h"
#include "base/error.h"
#include "base/helplinks.h"
#include "expr/errors.h"
#include "base/memory.h"
#include "base/objmem.h"
#include "base/reals.h"
#include "platform/desktop.h"
#include "platform/eventqueue.h"
#include "platform/events.h"
#include "platform/resources.h"
#include "platform/sysmem.h"
#include "platform/textmeasure.h"
#include "platform/ticks.h"
#include "base/breath.h"
#include "base/errordialog.h"
#include "platform/describeditems.h"
#include "platform/dialogwidget.h"
#include "platform/listbox.h"

int ScriptedDialogHost::showMessage(int16_t dialogId, const char* text, const char* extra,
                                    const oDialogItemPainter& paintExtra) {
  messages.push_back({dialogId, text ? text : "", extra ? extra : ""});
  if (paintExtra) paintExtra();
  return 1;
}

int ScriptedDialogHost::runDialog(int16_t dialogId, oDialogItems& items) {
  // The copy is taken before the answer's edit runs, so it keeps what the program proposed and not
  // what the scripted user changed.
  shown.emplace_back(dialogId, items);
  // On a mismatch the front answer stays in the queue, where it can still serve a later dialog or
  // be reported as unused by TearDown.
  if (answers.empty() || answers.front().dialogId != dialogId) {
    ADD_FAILURE() << "dialog " << dialogId << " was not scripted next";
    return 2;
  }
  // The answer leaves the queue before its edit runs, so a dialog opened from inside the edit
  // would find the next answer at the front.
  Answer answer = std::move(answers.front());
  answers.pop_front();
  if (answer.edit) answer.edit(items);
  // Returned untranslated: only runDescribed gives kOkItem and kCancelItem a meaning, so an answer
  // for this kind of dialog names a real item number.
  return answer.closingItem;
}

namespace {
bool hasField(int32_t offset) { return offset != kNoField; }

void fillItems(const oDialogDescription& d, void* a, oDialogItems* items) {
  for (int16_t i = 0; i < d.count; ++i) {
    const oDescribedItem& it = d.items[i];
    // One description entry can cover a run of items: item 4 with last 6 disables 4, 5 and 6.
    if (it.disabled)
      for (int16_t n = it.item; n <= it.last; ++n) items->disabled[n] = true;
    // Ports start as null, so one that makeUserItems does not reach because of an error holds no
    // old pointer when oReleaseDescribed is called.
    if (hasField(it.port)) oAnswerField<void*>(a, it.port) = nullptr;
    if (!hasField(it.field)) continue;
    switch (it.kind) {
      case oDescribedKind::edit:
      case oDescribedKind::statictext: items->text[it.item] = oAnswerText(a, it.field); break;
      case oDescribedKind::check: items->value[it.item] = oAnswerField<uint8_t>(a, it.field) ? 1 : 0; break;
      case oDescribedKind::radio:
        // The field holds the index within the run. With items 5 to 7 and a field of 1, item 6
        // gets 1 and the others 0; a field of -1 leaves the whole run off.
        for (int16_t n = it.item; n <= it.last; ++n)
          items->value[n] = n - it.item == oAnswerField<int32_t>(a, it.field) ? 1 : 0;
        break;
      case oDescribedKind::popup:
        items->value[it.item] = oAnswerField<int32_t>(a, it.field);
        items->popupMenu[it.item] = it.menu;
        break;
      default: break;
    }
  }
}

// The lists and widgets over their items, as the runtime makes them.
void makeUserItems(const oDialogDescription& d, void* a) {
  for (int16_t i = 0; i < d.count; ++i) {
    const oDescribedItem& it = d.items[i];
    if (it.kind == oDescribedKind::list) oAnswerField<oListBox*>(a, it.port) = it.makeList();
    if (it.kind == oDescribedKind::widget && hasField(it.port))
      oAnswerField<oWidget*>(a, it.port) = oNewDlgWidget(d.id, it.item);
  }
}

// Each widget draws once, as showing the dialog would.
void paintWidgets(const oDialogDescription& d) {
  if (!d.repaint) return;
  for (int16_t i = 0; i < d.count; ++i)
    if (d.items[i].kind == oDescribedKind::widget) d.repaint(d.items[i].item);
}

bool disabledItem(const oDialogItems& items, int16_t item) {
  // Looks the item up without inserting it; an item with no entry counts as enabled.
  const auto it = items.disabled.find(item);
  return it != items.disabled.end() && it->second;
}

// The status the hit sets, kNoStatus for none.
int32_t hit(const oDialogDescription& d, oDialogItems* items, int16_t item) {
  // The radio run turns before the hook is called, so the hook already finds the new values.
  // Hitting item 6 in a run from 5 to 7 leaves 0, 1, 0.
  for (int16_t i = 0; i < d.count; ++i) {
    const oDescribedItem& run = d.items[i];
    if (run.kind != oDescribedKind::radio || item < run.item || item > run.last) continue;
    for (int16_t n = run.item; n <= run.last; ++n) items->value[n] = n == item ? 1 : 0;
  }
  const oDescribedItem* it = oDescribedItemOf(d, item);
  if (!it) return kNoStatus;
  // Later sources of the status win over earlier ones: first the button's own, then clickId + 1
  // when the widget accepts the click (a clickId of 3 gives 4), and last an end collected after
  // the hook has run.
  int32_t status = oDescribedButtonStatus(d, *it);
  if (it->kind == oDescribedKind::check) items->value[item] = !items->value[item];
  if (it->kind == oDescribedKind::widget && it->clickable && it->clickable(it->clickId)) status = it->clickId + 1;
  if (it->hook) it->hook(item);
  if (const int32_t end = oTakeDescribedEnd(); end != kNoStatus) status = end;
  return status;
}

// The values as the scripted items hold them.
oDialogItems* valuedItems = nullptr;
// Passed on as a plain function, so it reaches the items through valuedItems, which must be set
// before the read-back. For a radio run it reverses fillItems: item 6 on in a run from 5 to 7
// gives 1, and none on gives -1.
int32_t valueOf(const oDescribedItem& it, void*) {
  if (it.kind != oDescribedKind::radio) return valuedItems->value[it.item];
  for (int16_t n = it.item; n <= it.last; ++n)
    if (valuedItems->value[n]) return n - it.item;
  return -1;
}

// Falls back to 0 when the dialog has no cancel item or that item carries no status, so the caller
// still gets a way to close.
int32_t cancelStatus(const oDialogDescription& d) {
  const oDescribedItem* cancel = oDescribedItemOf(d, d.cancel);
  const int32_t status = cancel ? oDescribedButtonStatus(d, *cancel) : kNoStatus;
  return status == kNoStatus ? 0 : status;
}
}  // namespace

// The read-back is called whichever way the dialog closed, cancel included, unless an error
// stopped the protected block first.
int32_t ScriptedDialogHost::runDescribed(const oDialogDescription& d, void* record, oPoint*) {
  oDialogItems items;
  fillItems(d, record, &items);
  oLoadDialogItems(d.id, &items);
  // The running items and the answer record are global, and a hook may open a dialog inside this
  // one, so the outer values are kept here and put back at the end.
  oDialogItems* outer = oSetRunningDialogItems(&items);
  void* outerAnswers = mTheAnswerStruct;
  mTheAnswerStruct = record;
  int32_t status = kNoStatus;
  // An error in the block comes back as a code, so the release and the restoring below still
  // happen before oCheck gets to see it.
  const int16_t code = oPROTECT({
    makeUserItems(d, record);
    if (d.setup) d.setup();
    paintWidgets(d);
    if (d.message) {
      // Read after the set-up hook, so a text the hook puts into the items is the one recorded.
      messages.push_back({d.id, items.text[kMessageTextItem], oGetErrorAuxString() ? oGetErrorAuxString() : ""});
      status = 1;
    } else {
      shown.emplace_back(d.id, items);
      if (this->answers.empty() || this->answers.front().dialogId != d.id) {
        ADD_FAILURE() << "dialog " << d.id << " was not scripted next";
        status = cancelStatus(d);
      } else {
        Answer answer = std::move(this->answers.front());
        this->answers.pop_front();
        if (answer.edit) answer.edit(items);
        const auto closing = static_cast<int16_t>(answer.closingItem == kOkItem       ? d.ok
                                                  : answer.closingItem == kCancelItem ? d.cancel
                                                                                      : answer.closingItem);
        status = disabledItem(items, closing) ? cancelStatus(d) : hit(d, &items, closing);
        // No second hit follows, so the scripted item has to end the dialog. If it does not, the
        // dialog closes as cancelled, but changes hit made to the items stay.
        if (status < 0) {
          ADD_FAILURE() << "item " << answer.closingItem << " does not close dialog " << d.id;
          status = cancelStatus(d);
        }
      }
    }
    valuedItems = &items;
    oReadBackDescribed(d, record, valueOf);
  });
  oReleaseDescribed(d, record);
  mTheAnswerStruct = outerAnswers;
  oSetRunningDialogItems(outer);
  oCheck(code);
  return status;
}

oWidget* ScriptedDialogHost::newItemWidget(int16_t dialogId, int16_t item) { return oNewDlgWidget(dialogId, item); }

bool ScriptedDialogHost::chooseFile(bool save, const std::string& prompt, const std::vector<std::string>& endings,
                                    std::string* path) {
  // On entry the path holds the program's proposal, recorded before an answer can overwrite it; a
  // cancel leaves it as it was.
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

namespace {
// The next answer of a script; an empty script fails the test and cancels.
template <class T>
std::optional<T> nextAnswer(std::deque<std::optional<T>>* script, const char* what) {
  if (script->empty()) {
    ADD_FAILURE() << what << " was not scripted";
    return std::nullopt;
  }
  // A scripted cancel is itself a nullopt entry, so callers treat it like an empty script; only
  // the added failure tells them apart.
  std::optional<T> answer = std::move(script->front());
  script->pop_front();
  return answer;
}
}  // namespace

bool ScriptedDialogHost::choosePageSetup(oPageSetup* setup) {
  pageSetupRequests.push_back(*setup);
  const std::optional<oPageSetup> answer = nextAnswer(&pageSetupAnswers, "a page set-up dialog");
  if (!answer) return false;
  *setup = *answer;
  return true;
}

bool ScriptedDialogHost::choosePrint(const oPageSetup& setup, oPrintChoice* choice) {
  printRequests.emplace_back(setup, *choice);
  std::optional<oPrintChoice> answer = nextAnswer(&printAnswers, "a print dialog");
  if (!answer) return false;
  // An answer without a file takes the proposed one, and the proposal is carried over as well,
  // because the assignment below replaces the whole choice.
  if (answer->file.empty()) answer->file = choice->proposedFile;
  answer->proposedFile = choice->proposedFile;
  *choice = *answer;
  return true;
}

void ScriptedDialogHost::showStatus(int16_t dialogId, oPoint*) {
  // Holds a single id: a second status dialog replaces the first here, while statusShown keeps
  // both.
  statusUp = dialogId;
  statusShown.push_back(dialogId);
}

void ScriptedDialogHost::hideStatus() { statusUp = 0; }
void ScriptedDialogHost::showStatusProgress(int32_t done, int32_t total) { statusProgress.emplace_back(done, total); }

void StartTestRuntime() {
  static bool started = false;
  if (started) return;
  started = true;
  // Memory comes first, because start-up puts the desktop pane and the font table into object
  // memory.
  mInitMemory();
  mInitMath();
  mInitGraphics();
}

void StartingStateListener::OnTestEnd(const ::testing::TestInfo&) { EndProgramsLeftRunning(); }

void ResetEngineToStartingState() {
  oFlushQueuedEvents(kEveryEvent);
  mResetMemoryWatch();
  ResetErrorNObj();
  oCloseResourceFile();
  oForgetFontWarning();
  oForgetLanguageCategory();
  ResetIntegration();
}

void EmptyObjectMemory() {
  // Graphics must close while its pane and font table still exist; freeing all objects first would
  // leave it with dangling handles.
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
  // The host is a member of this fixture, so TearDown has to uninstall it before the fixture is
  // destroyed.
  oSetDialogHost(&dialogs);
  oClearInterruption();
  mResetBreathClock();
}

void ModelTest::TearDown() {
  // These are EXPECT checks because a failing ASSERT would return at once and skip the clean-up
  // below, letting this test's state reach the next one.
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
