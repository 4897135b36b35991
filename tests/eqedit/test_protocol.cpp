/*
 * Checks the steps around an editing command: when it repaints at once, which sized flags it
 * clears, which colour it uses and when it takes an undo snapshot. Repaint tests call show, then
 * paint, and compare the pane's pixels before and after a key, so the tree has to be painted
 * before the first comparison. Undo tests type into a small row and send 0x6111, which undoes and,
 * sent again, redoes. Some tests change globals such as mUserAnxious and ActiveNotebook, which are
 * put back afterwards.
 */
#include "base/breath.h"
#include "commands_fixture.h"
#include "eqedit/edit.h"
#include "notebook/notebook.h"

namespace {
// Colour bytes: they go into a word when it is built, or into the low byte of key code 0x6700 to
// colour a selection.
constexpr uint8_t kRed = 0xE0, kBlue = 0x03;

class Protocol : public CommandTest {
 protected:
  void TearDown() override {
    // A global that would otherwise leave input pending for the tests that follow.
    mUserAnxious = 0;
    CommandTest::TearDown();
  }
  // The pane's zone of a box.
  oZone zoneOf(eExpr* box) {
    // eSetWhere leaves its result in the global eWhere, so the zone is copied out at once; the
    // next call for another box replaces it.
    SizePort = pane;
    eSetWhere(box);
    return eWhere;
  }
};

TEST_F(Protocol, ThreeCaretsRepaintEachWordAtOnceFourOnlyAtTheEnd) {
  for (const int carets : {3, 4}) {
    SCOPED_TRACE(carets);
    show({word("a"), word("+"), word("b"), word("+"), word("c"), word("+"), word("d")});
    paint();
    const oZone first = zoneOf(row()->get(0));
    const oZone third = zoneOf(row()->get(4));
    // The letters are the even children 0, 2, 4 and 6, with a + between them, so each caret ends a
    // different word.
    for (int i = 0; i < carets; ++i) eSelect(row()->get(2 * i), 1, 1, 0, 0);
    const std::vector<uint8_t> before = pixels();
    // The low byte is the character typed: 0x61 is a, which goes in at every caret.
    key(0x0F61);
    const Changed c = changed(before, pixels());
    if (carets == 3) {
      ASSERT_TRUE(c.any());
      // One rectangle encloses all changes, so reaching from the first word to the third shows
      // that both ends were drawn.
      EXPECT_LE(c.left, first.right) << "the first word drawn again";
      EXPECT_GE(c.right, third.right) << "and the third";
    } else {
      EXPECT_FALSE(c.any()) << "nothing drawn until the host lays the tree out";
    }
  }
}

TEST_F(Protocol, WithInputPendingOnlyTheFirstOfFourCommandsRepaints) {
  show({word("a")});
  paint();
  eSelect(row()->get(0), 1, 1, 0, 0);
  // Stands for input waiting. The first command still draws, the next three are skipped and the
  // fifth draws again, so a fast typist sees progress.
  mUserAnxious = 1;
  std::vector<bool> drawn;
  for (int i = 0; i < 5; ++i) {
    const std::vector<uint8_t> before = pixels();
    key(0x0F61);
    drawn.push_back(changed(before, pixels()).any());
  }
  EXPECT_EQ(drawn, (std::vector<bool>{true, false, false, false, true}));
}

TEST_F(Protocol, ANewFirstChildIsNotPaintedOneAfterASizedSiblingStandsBesideIt) {
  show({});
  paint();
  eSelect(row(), 0, 0, 0, 0);
  std::vector<uint8_t> before = pixels();
  key(0x0F78);
  EXPECT_FALSE(changed(before, pixels()).any()) << "nothing beside it is sized";

  show({word("x")});
  paint();
  const oZone x = zoneOf(row()->get(0));
  eSelect(row(), 1, 1, 0, 0);
  before = pixels();
  key(0x0F2B);
  // The new + has the sized x to its left, which supplies a right edge and a baseline to draw at
  // before the tree is laid out.
  const Changed c = changed(before, pixels());
  ASSERT_TRUE(c.any());
  EXPECT_GE(c.left, x.right) << "drawn at the right edge of x";
  EXPECT_LE(c.bottom, x.bottom + 1) << "on its baseline";
  EXPECT_GE(c.top, x.top);
}

TEST_F(Protocol, BulkModifyingTakesOneSnapshot) {
  show({word("x")});
  eSelect(row()->get(0), 1, 1, 0, 0);
  // The three keys between the two calls add a letter, an operator and another word, yet a single
  // undo below takes all of them back.
  PreBulkModify();
  key(0x0F61, 0);
  key(0x0F2B, 0);
  key(0x0F62, 0);
  PostBulkModify();
  EXPECT_EQ(shown(), expected(rowOf({word("xa"), word("+"), word("b")})));
  key(0x6111);
  EXPECT_EQ(shown(), expected(rowOf({word("x")})));
}

TEST_F(Protocol, TheColourOfAnInsertionIsThePendingOneElseTheOneBefore) {
  show({word("x", kRed), word("+")});
  esel afterRed = {row()->get(0), 1, 1, 0, 0};
  EXPECT_EQ(GetSelColor(&afterRed), kRed);
  // At offset 0 the word has no character before the caret, so the colour comes from the box
  // before it in the row.
  esel startOfPlus = {row()->get(1), 0, 0, 0, 0};
  EXPECT_EQ(GetSelColor(&startOfPlus), kRed) << "what precedes the word in its row";
  // A pending colour outranks the red of the character before the caret.
  context.nextcolorbyte = kBlue;
  EXPECT_EQ(GetSelColor(&afterRed), kBlue);
}

TEST_F(Protocol, SettingAColourOnPartOfAWordSplitsIt) {
  show({word("abc")});
  eSelect(row()->get(0), 1, 2, 0, 0);
  key(0x6700 | kRed);
  EXPECT_EQ(shown(), expected(rowOf({word("a"), word("b", kRed), word("c")})));
}

TEST_F(Protocol, InvalidationClearsTheSizedFlagsItNames) {
  show({eNewFraction(rowOf({word("a")}), rowOf({word("b")}))});
  paint();
  eExpr* fraction = row()->get(0);
  eExpr* a = fraction->get(0)->get(0);
  eExpr* b = fraction->get(1)->get(0);
  // Clears the flags from the parent up to the root. The other branch, with b, keeps its size
  // because nothing in it changed.
  eInvalOver(a);
  EXPECT_TRUE(a->sized) << "not the box itself";
  EXPECT_FALSE(fraction->sized);
  EXPECT_FALSE(root->sized);
  EXPECT_TRUE(b->sized);
  // Works in the other direction, on the boxes below the one given.
  InvalUnder(fraction);
  EXPECT_FALSE(b->sized);
}

// Adds nothing to the fixture; a separate class gives the undo tests a suite name of their own.
class EditorUndo : public CommandTest {};

TEST_F(EditorUndo, UndoRestoresTheTreeBeforeTheRunAndRedoesIt) {
  show({word("x")});
  eSelect(row()->get(0), 1, 1, 0, 0);
  // Three letters typed in a run share one snapshot, taken before the first, so one undo removes
  // them all.
  typeKeys("abc");
  key(0x6111);
  EXPECT_EQ(shown(), expected(rowOf({word("x")})));
  key(0x6111);
  EXPECT_EQ(shown(), expected(rowOf({word("xabc")})));
}

TEST_F(EditorUndo, EachChangeOfKindTakesItsOwnSnapshot) {
  show({});
  eSelect(row(), 0, 0, 0, 0);
  typeKeys("ab");
  // Deletes the b. Typing, deleting and typing again are three runs, and the last snapshot holds
  // the "a" that the undo brings back.
  key(0x6602);
  typeKeys("c");
  EXPECT_EQ(shown(), expected(rowOf({word("ac")})));
  key(0x6111);
  EXPECT_EQ(shown(), expected(rowOf({word("a")}))) << "only c undone";
}

TEST_F(EditorUndo, TheKeyAfterAnUndoTakesAFreshSnapshot) {
  show({word("x")});
  eSelect(row()->get(0), 1, 1, 0, 0);
  typeKeys("ab");
  key(0x6111);
  // After the undo, "xab" is what is held for redo. Typing c has to replace it with a snapshot of
  // "x", or the next 0x6111 would bring "xab" back.
  typeKeys("c");
  EXPECT_EQ(shown(), expected(rowOf({word("xc")})));
  key(0x6111);
  EXPECT_EQ(shown(), expected(rowOf({word("x")})));
}

TEST_F(EditorUndo, SelectionsComeBackInPlace) {
  show({word("ab"), word("+"), word("cd")});
  eSelect(row()->get(0), 1, 1, 0, 0);
  eSelect(row()->get(2), 0, 2, 0, 0);
  // The x goes in at the caret and replaces "cd". The undo must restore both selections along with
  // the tree, so they are compared with boxes fetched anew from row().
  key(0x0F78);
  key(0x6111);
  const std::vector<esel> s = selections();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].expr, row()->get(0));
  EXPECT_EQ(s[0].left, 1);
  EXPECT_EQ(s[1].expr, row()->get(2));
  EXPECT_EQ(s[1].left, 0);
  EXPECT_EQ(s[1].right, 2);
}

TEST_F(EditorUndo, TheCommentUndoOfAnotherNotebookAnswersFalse) {
  int edited = 0, other = 0;
  Notebook* const before = ActiveNotebook;
  // The two ints merely lend distinct addresses to tell the notebooks apart. If undo came to read
  // the notebook's contents, this test would need real ones.
  ActiveNotebook = reinterpret_cast<Notebook*>(&edited);
  show({word("x")});
  eSelect(row()->get(0), 1, 1, 0, 0);
  typeKeys("a");
  ActiveNotebook = reinterpret_cast<Notebook*>(&other);
  EXPECT_FALSE(DoCommentUndo());
  EXPECT_EQ(shown(), expected(rowOf({word("xa")})));
  ActiveNotebook = reinterpret_cast<Notebook*>(&edited);
  EXPECT_TRUE(DoCommentUndo());
  EXPECT_EQ(shown(), expected(rowOf({word("x")})));
  // The pointer refers to a local of this test and must not outlive it.
  ActiveNotebook = before;
}

TEST_F(EditorUndo, ASnapshotGoesWithItsNotebookOrContext) {
  int closing = 0;
  Notebook* const before = ActiveNotebook;
  // Either owner going away is enough to drop the snapshot: the notebook in the first round, the
  // editing context in the second.
  for (const bool notebookCloses : {true, false}) {
    SCOPED_TRACE(notebookCloses);
    ActiveNotebook = reinterpret_cast<Notebook*>(&closing);
    show({word("x")});
    eSelect(row()->get(0), 1, 1, 0, 0);
    typeKeys("a");
    if (notebookCloses) {
      eForgetUndoOfNotebook(ActiveNotebook);
    } else {
      eForgetUndoOfContext(&context);
    }
    key(0x6111);
    EXPECT_EQ(shown(), expected(rowOf({word("xa")}))) << "nothing to undo";
  }
  ActiveNotebook = before;
}

TEST_F(EditorUndo, CousinsAreTheBoxesAtTheSamePlace) {
  show({word("a"), eNewFraction(rowOf({word("b")}), rowOf({word("c")}))});
  eExpr* copy = eDuplicate(root);
  eExpr* c = row()->get(1)->get(1)->get(0);
  // The path from root down to c is followed in the copy, giving a box with equal content but a
  // different address. The root itself maps to the copy's root, and a box outside the tree has no
  // counterpart.
  eExpr* cousin = eGetCousin(c, root, copy);
  ASSERT_NE(cousin, nullptr);
  EXPECT_EQ(encoding(cousin), encoding(c));
  EXPECT_NE(cousin, c);
  EXPECT_EQ(eGetCousin(root, root, copy), copy);
  eExpr* outside = word("z");
  EXPECT_EQ(eGetCousin(outside, root, copy), nullptr);
  // Neither the loose word nor the copy belongs to the shown tree, so the test deletes both
  // itself.
  delete outside;
  delete copy;
}
}  // namespace
