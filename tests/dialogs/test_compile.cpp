// Compiling and the model's commands in a notebook: what they show in the
// error dialog and what they ask through the declaration dialog.
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/conclusion.h"
#include "expr/lookup.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "platform/dialoghost.h"
#include "platform/dialogwidget.h"
#include "platform/resources.h"
#include "support/fixture_resources.h"
#include "support/ink.h"
#include "support/trees.h"

namespace {
using Compiling = NotebookCompilingTest;

// The first prop added here is prop(2), so the two declarations are props 2 and 3 and the
// assumption is prop(4). Its $x shows that the name was resolved in spite of the message.
TEST_F(Compiling, ANameDeclaredTwiceIsShownAndTheCompileCompletes) {
  AddProps(theory(), "(V x) (V x) (A (= x 1))");
  ASSERT_EQ(compile(), 0);
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().dialogId, 803);
  EXPECT_EQ(PrintTree(equation(prop(4))), "(= $x 1)");
}

TEST_F(Compiling, AnUnknownNameIsDeclaredThroughTheDialog) {
  AddProps(theory(), "(A (= t 1))");
  // The scripted answer puts 2 in item 4, the class, and closes dialog 814 with item 12.
  dialogs.script({814, [](oDialogItems& items) { items.value[4] = 2; }, 12});
  ASSERT_EQ(compile(), 0);
  // The new declaration takes slot 2 and pushes the assumption that needed it down to prop(3).
  ASSERT_EQ((*prop(2))->type, 'V') << "the declaration goes to the top";
  EXPECT_EQ(PrintTree(equation(prop(3))), "(= $t 1)");
}

TEST_F(Compiling, TheDeclarationDialogDrawsTheNameItAsksAbout) {
  ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  AddProps(theory(), "(A (= tVEC 1))");
  dialogs.script({814, [](oDialogItems& items) { items.value[4] = 2; }, 12});
  ASSERT_EQ(compile(), 0);
  const oZone item = oDialogItemZone(814, 3);
  const Ink ink = inkIn(oDialogImage(814), item);
  ASSERT_GE(ink.right, 0) << "the name is drawn in its item";
  // Compares the blank margins on both sides, allowing 3 pixels of difference. ink.right is the
  // last inked column while item.right lies just past the item, hence the 1 subtracted.
  EXPECT_NEAR(ink.left - item.left, item.right - 1 - ink.right, 3) << "centred";
  oCloseResourceFile();
}

TEST_F(Compiling, TheDoubleDeclarationMessageIsItsOwnText) {
  // The second declaration sits inside a T prop, and still counts as a repeat of the first.
  AddProps(theory(), "(V x) (T (V x))");
  ASSERT_EQ(compile(), 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].dialogId, 803);
  EXPECT_EQ(dialogs.messages[0].text, "This variable is declared more than once; the first declaration is the one used.");
}
}  // namespace

namespace {
class ModelCommands : public Compiling {};

// The equation (= x 1) can define x, while the sum (+ x 1) has no sides and is refused with one
// message.
TEST_F(ModelCommands, MakingADefinitionMarksWhatDefinesAndRefusesTheRest) {
  AddProps(theory(), "(V x) (A (= x 1)) (A (+ x 1))");
  ASSERT_EQ(compile(), 0);
  Select(Slot(prop(3), 0), kSelWhole);
  DoMakeDefinition(true);
  EXPECT_TRUE(ConclusionOf(prop(3))->definition);
  EXPECT_TRUE(dialogs.messages.empty());
  // Empties the selection so that the next command acts on prop(4) alone.
  ZeroTheSel();
  Select(Slot(prop(4), 0), kSelWhole);
  DoMakeDefinition(true);
  EXPECT_FALSE(ConclusionOf(prop(4))->definition);
  ASSERT_EQ(dialogs.messages.size(), 1u) << "the refusal is shown with the prop";
}
}  // namespace
