// The declaration dialog as the program shows it on the display, through
// the dialog runtime (headless, scripted events): the name it asks about
// is drawn in its item, and the class is chosen from its popup.
#include <gtest/gtest.h>

#include <string>

#include "documentsupport/notebook_fixture.h"
#include "documentsupport/runtime_fixture.h"
#include "expr/obj.h"
#include "expr/vardef.h"
#include "platform/headlessmenus.h"
#include "platform/resources.h"
#include "shell/dialogitems.h"
#include "support/fixture_resources.h"
#include "support/ink.h"

namespace {
constexpr int16_t kDeclare = 1, kName = 3, kClassPopup = 4;

class DeclaringOnTheRuntime : public OnTheRuntime<NotebookCompilingTest> {
 protected:
  void SetUp() override {
    OnTheRuntime::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  }
  void TearDown() override {
    oScriptPopupChoice(0);
    oCloseResourceFile();
    OnTheRuntime::TearDown();
  }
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
      char title[kMenuTitleSize];
      oGetMenuTitle(mPopupOn(kClassPopup)->popup.item, title);
      shownClass = title;
      oScriptPopupChoice(180 << 16 | 3);
      oQueueEvent(clickOn(kClassPopup));
    } else if (step == 1) {
      name = inkIn(oGetBackend().windowStore(mTheDialog->window), mDialogItemOf(kName).bounds);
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
