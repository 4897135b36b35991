// The Transform choice dialog draws the expression and each candidate of
// its page in their items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documentsupport/notebook_fixture.h"
#include "documentsupport/runtime_fixture.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/stepdata.h"
#include "expr/theory.h"
#include "image_fixture.h"
#include "platform/dialogwidget.h"
#include "platform/resources.h"
#include "rewrite/rules.h"
#include "rewrite/transformdialog.h"
#include "rewrite/wild.h"
#include "support/fixture_resources.h"
#include "support/ink.h"
#include "support/trees.h"

namespace {
class TransformChoice : public NotebookCompilingTest {
 protected:
  void SetUp() override {
    NotebookCompilingTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  }
  void TearDown() override {
    FreeWildcards();
    ForgetAdditionalStepData();
    TheConclusion = nullptr;
    oCloseResourceFile();
    NotebookCompilingTest::TearDown();
  }
  // Transform rules (H `p (+ `p k)) for k from 1 to n, and a conclusion
  // line for the step.
  void givenCandidates(int n) {
    std::string props;
    for (int k = 1; k <= n; ++k) props += " (H `p (+ `p " + std::to_string(k) + "))";
    AddProps(theory(), props + " (A (= 1 1))");
    ASSERT_EQ(compile(), 0);
    SetTheory(theory());
    TheConclusion = prop((*theory())->count - 1);
    (*TheConclusion)->type = 'C';
  }
};

Ink inkOfItem(int16_t item) { return inkIn(oDialogImage(821), oDialogItemZone(821, item)); }

// Which of the expression and the four boxes hold ink, as "e1234" with
// a dot for each empty one.
std::string inkedItems() {
  std::string shown = inkOfItem(kTransformOriginalItem).right >= 0 ? "e" : ".";
  for (int i = 0; i < kTransformBoxes; ++i)
    shown += inkOfItem(static_cast<int16_t>(kTransformFirstBoxItem + i)).right >= 0 ? std::to_string(i + 1) : ".";
  return shown;
}

TEST_F(TransformChoice, EachCandidateOfThePageIsDrawnInItsBox) {
  givenCandidates(6);
  std::string firstPage, secondPage;
  dialogs.script({821, [&](oDialogItems&) {
                    firstPage = inkedItems();
                    EXPECT_TRUE(WritePng(oDialogImage(821), "transform_choice.png"));
                  },
                  kTransformNextItem});
  dialogs.script({821, [&](oDialogItems&) { secondPage = inkedItems(); }, kTransformFirstBoxItem + 1});
  Obj** result = TransformInteractive(Tree("(/ x y)"));
  EXPECT_EQ(firstPage, "e1234") << "four candidates at once";
  EXPECT_EQ(secondPage, "e12..") << "the last page's two";
  EXPECT_EQ(PrintTree(result), "(+ (/ x y) 6)");
  DispObj(result);
}

// The same dialog as the program shows it on the display, through the
// dialog runtime (headless, scripted events): the candidates are drawn on
// the dialog's window, a box without one does not take clicks, and a
// click on a box takes its candidate.
class TransformChoiceOnTheRuntime : public OnTheRuntime<TransformChoice> {
 protected:
  static std::string inkedOnWindow() {
    oSurface* store = oGetBackend().windowStore(mTheDialog->window);
    std::string shown = inkIn(store, mDialogItemOf(kTransformOriginalItem).bounds).right >= 0 ? "e" : ".";
    for (int i = 0; i < kTransformBoxes; ++i) {
      const int16_t box = static_cast<int16_t>(kTransformFirstBoxItem + i);
      shown += inkIn(store, mDialogItemOf(box).bounds).right >= 0 ? std::to_string(i + 1) : ".";
    }
    return shown;
  }
};

TEST_F(TransformChoiceOnTheRuntime, TheCandidatesAreDrawnOnTheWindowAndAClickOnOneTakesIt) {
  givenCandidates(3);
  std::string shown;
  int step = 0;
  watching.onIdle = [&]() {
    if (!mTheDialog) return;
    if (step == 0) {
      shown = inkedOnWindow();
      oQueueEvent(clickOn(kTransformFirstBoxItem + 3));
      oQueueEvent(clickOn(kTransformOriginalItem));
    } else if (step == 1) {
      oQueueEvent(clickOn(kTransformFirstBoxItem + 1));
    }
    ++step;
  };
  Obj** result = TransformInteractive(Tree("(/ x y)"));
  EXPECT_EQ(shown, "e123.");
  EXPECT_EQ(PrintTree(result), "(+ (/ x y) 2)") << "the empty box and the expression took no click";
  EXPECT_EQ(mTheDialog, nullptr);
  DispObj(result);
}

// Whether a box shows pressed: its top-left corner, blank when the box is
// drawn as it is, dark when inverted.
bool showsPressed(int16_t item) {
  const oZone& b = mDialogItemOf(item).bounds;
  return inkIn(oGetBackend().windowStore(mTheDialog->window), {b.left + 1, b.top + 1, b.left + 2, b.top + 2, 0, 0})
             .right >= 0;
}

// The mouse pressed over the second box, then moved over the items of the
// path, one each poll of the press, and released over the last; "P" for a
// poll that saw the box pressed, "." unpressed.
struct PressCase {
  std::vector<int16_t> path;
  const char* looks;
  bool stillOpen;
  const char* result;
};

TEST_F(TransformChoiceOnTheRuntime, APressedBoxTakesItsCandidateOnlyWhenReleasedOverIt) {
  const int16_t box = kTransformFirstBoxItem + 1;
  const PressCase cases[] = {
      {{box}, "P", false, "(+ (/ x y) 2)"},
      {{box, kTransformOriginalItem}, "P.", true, "(/ x y)"},
      {{box, kTransformOriginalItem, box}, "P.P", false, "(+ (/ x y) 2)"},
      {{box, kTransformFirstBoxItem, kTransformOriginalItem}, "P..", true, "(/ x y)"},
  };
  givenCandidates(3);
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.looks);
    std::string looks;
    bool openAfter = false, pressedAfter = true;
    size_t next = 0;
    int step = 0;
    watching.onDelay = [&]() {
      if (!oMouse().down || !mTheDialog) return;
      looks += showsPressed(box) ? "P" : ".";
      if (++next == c.path.size()) {
        oMouse().down = false;
        return;
      }
      oMouse().where = clickOn(c.path[next]).where;
    };
    watching.onIdle = [&]() {
      if (!mTheDialog) return;
      if (step == 0) {
        oEventRecord press = clickOn(c.path[0]);
        press.modifiers = 0;
        oMouse().down = true;
        oQueueEvent(press);
      } else if (step == 1) {
        openAfter = true;
        pressedAfter = showsPressed(box);
        oQueueEvent(clickOn(kTransformCancelItem));
      }
      ++step;
    };
    Obj** result = TransformInteractive(Tree("(/ x y)"));
    EXPECT_EQ(looks, c.looks);
    EXPECT_EQ(openAfter, c.stillOpen);
    if (c.stillOpen) EXPECT_FALSE(pressedAfter) << "the box is shown as it was";
    EXPECT_EQ(PrintTree(result), c.result);
    EXPECT_EQ(mTheDialog, nullptr);
    DispObj(result);
    watching.onDelay = nullptr;
    watching.onIdle = nullptr;
  }
}
}  // namespace
