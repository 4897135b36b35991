// The declaration dialog as the program shows it on the display, through
// the dialog runtime (headless, scripted events): the name it asks about
// is drawn in its item, and the class is chosen from its popup.
#include <gtest/gtest.h>

#include <string>

#include "base/breath.h"
#include "base/cursors.h"
#include "base/dialoghost.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/vardef.h"
#include "platform/eventqueue.h"
#include "platform/headlessmenus.h"
#include "platform/resources.h"
#include "platform/surface.h"
#include "platform/ticks.h"
#include "platform/windowrecord.h"
#include "shell/dialogitems.h"
#include "shell/dialogs.h"
#include "shell/modalhost.h"
#include "support/fixture_resources.h"
#include "support/ink.h"
#include "support/watchingbackend.h"

namespace {
constexpr int16_t kDeclare = 1, kName = 4, kClassPopup = 16;

class DeclaringOnTheRuntime : public NotebookCompilingTest {
 protected:
  void SetUp() override {
    NotebookCompilingTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    oSetBackend(&watching);
    oSetFakeTicks(1000);
    mInitCursorRegion();
    oSetDialogHost(&host);
  }
  void TearDown() override {
    oSetDialogHost(&dialogs);
    oScriptPopupChoice(0);
    oFlushQueuedEvents(kEveryEvent);
    oInstallHeadlessBackend();
    oCloseResourceFile();
    NotebookCompilingTest::TearDown();
  }
  // A click at the centre of an item of the running dialog.
  static oEventRecord clickOn(int16_t item) {
    const oZone& b = mDialogItemOf(item).bounds;
    const oZone& frame = mTheDialog->window->frame;
    oEventRecord e;
    e.what = kMouseDown;
    e.modifiers = kButtonUp;
    e.window = mTheDialog->window;
    e.part = kInContent;
    e.where = {frame.left + (b.left + b.right) / 2, frame.top + (b.top + b.bottom) / 2};
    e.when = static_cast<uint32_t>(oGetTicks());
    oMouse().where = e.where;
    return e;
  }
  WatchingBackend watching;
  oRuntimeDialogHost host;
};

// Menu 180's item 2 is Scalar (value 2) and 3 Matrix or Vector (value 3).
TEST_F(DeclaringOnTheRuntime, TheNameIsDrawnAndTheClassIsChosenFromThePopup) {
  AddProps(theory(), "(A (= t 1))");
  Ink name;
  std::string shownClass;
  int step = 0;
  watching.onIdle = [&]() {
    if (!mTheDialog) return;
    if (step == 0) {
      name = inkIn(oGetBackend().windowStore(mTheDialog->window), mDialogItemOf(kName).bounds);
      char title[kMenuTitleSize];
      oGetMenuTitle(mPopupOn(kClassPopup)->popup.item, title);
      shownClass = title;
      oScriptPopupChoice(180 << 16 | 3);
      oQueueEvent(clickOn(kClassPopup));
    } else if (step == 1) {
      oQueueEvent(clickOn(kDeclare));
    }
    ++step;
  };
  ASSERT_EQ(compile(), 0);
  EXPECT_GE(name.right, 0) << "the name is drawn in its item";
  EXPECT_EQ(shownClass, "Scalar") << "the proposed class";
  ASSERT_EQ((*prop(2))->type, 'V');
  EXPECT_EQ(VarDefOf(prop(2))->classpop.value, 3) << "declared with the class chosen";
}
}  // namespace
