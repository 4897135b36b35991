/*
 * Drives the equation editor by command codes and compares the tree, the selections and the beeps
 * they leave. A test shows a row of boxes, places selections or carets, sends codes through key()
 * or failing(), and compares the shown tree with an expected one in the same text form. Dialog
 * answers and clipboard contents have to be set before the code that uses them is sent. The hook
 * for notebook commands is global, so the fixture puts it back after each test.
 */
#include <functional>
#include <vector>

#include "base/clipboard.h"
#include "commands_fixture.h"
#include "layout/usercommand.h"
#include "support/clipboardfill.h"
#include "support/resourcefolder.h"

namespace {
// Adds to the command fixture a recorder for codes handed to the notebook and a short way to build
// matrices.
class Commands : public CommandTest {
 protected:
  // Some tests replace this global hook; without the reset their recorder would stay in place for
  // the tests that follow.
  void TearDown() override {
    eNotebookCommand = tUserCommand;
    CommandTest::TearDown();
  }
  // Static because the hook is a plain function pointer and cannot carry the fixture. It therefore
  // outlives a test and has to be cleared before use.
  static std::vector<int32_t> handedOn;
  static void recordHandedOn(int32_t code, int32_t) { handedOn.push_back(code); }

  // The cells are placed by running index, so the list should have rows times cols entries and not
  // more.
  eMatrix* matrixOf(int rows, int cols, std::initializer_list<eExpr*> cells) {
    eMatrix* m = eNewMatrix(rows, cols);
    int i = 0;
    for (eExpr* c : cells) m->set(i++, c);
    return m;
  }
};
std::vector<int32_t> Commands::handedOn;

// One command on a tree and its selections: the tree it leaves, the text
// of the word range selected after it (empty for a caret), the number of
// selections and the beeps.
struct ModelCase {
  const char* name;
  // Trees are built by functions, not stored in the table, so that each is made only when its case
  // runs.
  std::function<void()> setUp;
  // Sent one after another to the same tree; the beeps are added up over all of them.
  std::vector<int> codes;
  std::function<eExpr*()> after;
  // Compared only when exactly one selection is left, so for the case with four carets it says
  // nothing.
  const char* selectedAfter;
  size_t selectionsAfter;
  int beeps;
};

TEST_F(Commands, EveryCommandOfTheTableLeavesItsTreeSelectionsAndBeeps) {
  // Captured by reference in the tab case, so it has to stay declared ahead of the table and live
  // as long.
  const tsts none = zero();
  // Codes 0x0F00 and up type the character in their low byte: 0x0F79 is y, 0x0F63 is c. A
  // selection is a box with a start and an end, and equal ends make a caret, so (2, 2) in "ab"
  // stands after the b. The script cases differ only in what lies before the caret: the word 12,
  // the name sin, or a space, which gives a placeholder as base. The "?" expected as selected is
  // the new superscript's placeholder, ready to be typed over.
  const std::vector<ModelCase> cases = {
      {"a key with nothing selected types at the end of the first box",
       [this] { show({word("x")}); },
       {0x0F79},
       [] { return rowOf({word("xy")}); },
       "",
       1,
       0},
      {"or at the end of the last cell of the one matrix it holds",
       [this] { show({matrixOf(2, 1, {rowOf({word("a")}), rowOf({word("b")})})}); },
       {0x0F63},
       [&] {
         eMatrix* m = eNewMatrix(2, 1);
         m->set(0, rowOf({word("a")}));
         m->set(1, rowOf({word("bc")}));
         return rowOf({m});
       },
       "",
       1,
       0},
      {"backspace at four carets edits all four",
       [this] {
         show({matrixOf(2, 2, {rowOf({word("ab")}), rowOf({word("cd")}), rowOf({word("ef")}), rowOf({word("gh")})})});
         eMatrix* m = static_cast<eMatrix*>(row()->get(0));
         // Each caret stands at the end of its two-letter word, so one backspace leaves a, c, e
         // and g and all four carets.
         for (int i = 0; i < 4; ++i) eSelect(m->get(i)->get(0), 2, 2, 0, 0);
       },
       {0x6602},
       [&] {
         eMatrix* m = eNewMatrix(2, 2);
         const char* left[] = {"a", "c", "e", "g"};
         for (int i = 0; i < 4; ++i) m->set(i, rowOf({word(left[i])}));
         return rowOf({m});
       },
       "",
       4,
       0},
      {"a superscript after x12 takes 12 as its base",
       [this] {
         show({word("x"), word("12")});
         eSelect(row()->get(1), 2, 2, 0, 0);
       },
       {0xC202},
       [] { return rowOf({word("x"), eNewSSScript(rowOf({word("12")}), eNewBlank(), rowOf({word("?")}), 3)}); },
       "?",
       1,
       0},
      {"after sin the whole name",
       [this] {
         show({word("sin")});
         eSelect(row()->get(0), 3, 3, 0, 0);
       },
       {0xC202},
       [] { return rowOf({eNewSSScript(rowOf({word("sin")}), eNewBlank(), rowOf({word("?")}), 3)}); },
       "?",
       1,
       0},
      {"after a space nothing: the base is a placeholder",
       [this] {
         show({word("x"), ecNewSpace()});
         eSelect(row(), 2, 2, 0, 0);
       },
       {0xC202},
       [] {
         return rowOf({word("x"), ecNewSpace(), eNewSSScript(rowOf({word("?")}), eNewBlank(), rowOf({word("?")}), 3)});
       },
       "?",
       1,
       0},
      {"tab puts a tab at the first selection only",
       [this] {
         show({word("ab"), word("+"), word("cd")});
         eSelect(row()->get(0), 1, 1, 0, 0);
         eSelect(row()->get(2), 1, 1, 0, 0);
       },
       {0x6304},
       [&] { return rowOf({word("a"), eNewPseudo('T', &none, 0), word("b"), word("+"), word("cd")}); },
       "",
       1,
       0},
      {"an unknown editing code beeps and keeps the selection",
       [this] {
         show({word("ab")});
         eSelect(row()->get(0), 0, 1, 0, 0);
       },
       {0x6999},
       [] { return rowOf({word("ab")}); },
       "a",
       1,
       1},
      {"an insertion code that names no box beeps",
       [this] {
         show({word("ab")});
         eSelect(row()->get(0), 0, 1, 0, 0);
       },
       {0x4999, 0x5005, 0x5601},
       [] { return rowOf({word("ab")}); },
       "a",
       1,
       3},
  };
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    // The beep counter runs on through the program, so only the difference counts.
    const int64_t beeps = oBeepCount();
    for (int code : c.codes) key(code);
    EXPECT_EQ(shown(), expected(c.after()));
    EXPECT_EQ(selections().size(), c.selectionsAfter);
    if (c.selectionsAfter == 1) {
      EXPECT_EQ(selectedText(), c.selectedAfter);
    }
    EXPECT_EQ(oBeepCount() - beeps, c.beeps);
  }
}

TEST_F(Commands, TheNotebookCommandsGoToTheNotebookAndLeaveTheSelection) {
  show({word("ab")});
  eSelect(row()->get(0), 0, 1, 0, 0);
  // Left over from an earlier run in the same process otherwise.
  handedOn.clear();
  eNotebookCommand = recordHandedOn;
  for (int code : {0x6101, 0x6102, 0x6103, 0x6104}) key(code);
  // The codes do not map by a fixed distance: 0x6102 gives 0x7561 but 0x6103 gives 0x7563, so
  // 0x7562 is not used by these four.
  EXPECT_EQ(handedOn, (std::vector<int32_t>{0x7560, 0x7561, 0x7563, 0x7564}));
  EXPECT_EQ(selectedText(), "a");
  EXPECT_EQ(shown(), expected(rowOf({word("ab")})));
}

TEST_F(Commands, ACancelledDialogChangesNothing) {
  // Each code opens a dialog of its own, 809 or 813, and the scripted answer 2 cancels it. The
  // word sits in a matrix cell because 0x5401 raises an error outside a matrix, which would hide
  // what cancelling does.
  for (int code : {0x6400, 0x5401}) {
    show({matrixOf(1, 1, {rowOf({word("ab")})})});
    eExpr* cell = static_cast<eMatrix*>(row()->get(0))->get(0);
    eSelect(cell->get(0), 0, 1, 0, 0);
    const std::string before = shown();
    dialogs.script({static_cast<int16_t>(code == 0x6400 ? 809 : 813), nullptr, 2});
    key(code);
    EXPECT_EQ(shown(), before) << std::hex << code;
    EXPECT_EQ(selectedText(), "a");
  }
}

// The command works through the selections in turn. The first lies in a matrix cell and gets the
// number 7; the second, in the b outside, has no matrix around it and raises the error. The
// finished edit stays and keeps its caret, and the failed selection is dropped.
TEST_F(Commands, AnErrorInsideACommandKeepsTheFinishedSelectionsAndFreesTheCopy) {
  show({matrixOf(1, 1, {eNewBlank()}), word("+"), word("b")});
  eSelect(static_cast<eMatrix*>(row()->get(0))->get(0), 0, 0, 0, 0);
  eSelect(row()->get(2), 1, 1, 0, 0);
  InsertIndex = {7, 0, 1, 1};
  // Answer 1 accepts the dialog, where 2 cancelled it above. Both this and the insertion values
  // have to be in place before the command runs.
  dialogs.script({813, nullptr, 1});
  EXPECT_EQ(failing(0x5401), kErrNoEnclosingMatrix);
  EXPECT_EQ(StartSavedSel, nullptr) << "the private copy is freed";
  EXPECT_EQ(shown(), expected(rowOf({matrixOf(1, 1, {rowOf({word("7")})}), word("+"), word("b")})));
  // An ASSERT, since the next line reads selection 0.
  ASSERT_EQ(selections().size(), 1u) << "the selection outside no longer selected";
  EXPECT_TRUE(eAreNested(row()->get(0), selections()[0].expr)) << "the caret after the number in the cell";
}

// Splitting belongs to comments: in an equation pane the key raises
// nothing and changes nothing.
TEST_F(Commands, OutsideACommentSplittingChangesNothing) {
  for (int code : {0x6641}) {
    show({word("ab")});
    eSelect(row()->get(0), 0, 1, 0, 0);
    // failing() returns the error a command raised, with 0 for none.
    EXPECT_EQ(failing(code), 0) << std::hex << code;
    EXPECT_EQ(shown(), expected(rowOf({word("ab")}))) << std::hex << code;
  }
}

// Copy as Plain Text and as Styled Text in an editor: the selected text as
// the plain-text catalogue writes it, the styled copy also as RTF; the
// tree stays.
TEST_F(Commands, TextCopiesPutTheSelectedTextAndTheStyledOneAlsoRTF) {
  // The text is written by a catalogue out of the resource folder, so the folder has to be set for
  // the whole loop.
  const ScopedResourceFolder built(ZK_BUILT_RESOURCES);
  const struct {
    int code;
    bool rtf;
  } cases[] = {{0x612B, false}, {0x612A, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Known text goes on the clipboard first, so a copy that did nothing would be found out by
    // "before".
    ASSERT_NO_FATAL_FAILURE(PutOnClipboard(kClipText, "before"));
    show({word("abc")});
    eSelect(row()->get(0), 0, 2, 0, 0);
    EXPECT_EQ(failing(c.code), 0);
    EXPECT_EQ(shown(), expected(rowOf({word("abc")})));
    std::string text, rtf;
    ASSERT_TRUE(oGetClipboardFlavour("UTF8_STRING", &text));
    EXPECT_EQ(text, "ab");
    // The call tells whether the flavour is there. For the plain copy it has to be missing, so RTF
    // must not be offered as well.
    EXPECT_EQ(oGetClipboardFlavour("text/rtf", &rtf), c.rtf);
    if (c.rtf) {
      // Only the opening and the end with the selected text are fixed; what the RTF has between
      // them is left open.
      EXPECT_TRUE(rtf.starts_with("{\\rtf1\\mac")) << rtf;
      EXPECT_TRUE(rtf.ends_with(" ab}")) << rtf;
    }
  }
}

// Outside a comment pasted text is not judged but typed, and an equation
// encoding is not taken from its own flavour.
TEST_F(Commands, PasteOutsideACommentTypesTheClipboardsText) {
  // With the caret after "ab", plain text gives abcd, while a clipboard holding just the equation
  // encoding leaves the word as it was.
  const struct {
    int32_t kind;
    const char* text;
    const char* typed;
  } cases[] = {{kClipText, "cd", "abcd"}, {kClipEncoding, "]|Expr|[]|[", "ab"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_NO_FATAL_FAILURE(PutOnClipboard(c.kind, c.text));
    show({word("ab")});
    eSelect(row()->get(0), 2, 2, 0, 0);
    key(0x6115);
    EXPECT_EQ(shown(), expected(rowOf({word(c.typed)})));
  }
}

TEST_F(Commands, CommentRecordsPastedOutsideACommentAreTypedNotSentToTheNotebook) {
  // Static so that the lambda needs no capture and converts to the hook's function pointer; set to
  // 0 again below in case the test runs more than once in a process.
  static int sent = 0;
  sent = 0;
  eNotebookCommand = [](int32_t, int32_t) { ++sent; };
  ASSERT_NO_FATAL_FAILURE(PutOnClipboard(kClipText, "~Qc"));
  show({word("ab")});
  eSelect(row()->get(0), 2, 2, 0, 0);
  key(0x6115);
  eNotebookCommand = tUserCommand;
  EXPECT_EQ(sent, 0);
  // Asks only that something was typed, not how the two characters after the c or the record mark
  // come out.
  EXPECT_NE(shown(), expected(rowOf({word("ab")}))) << "typed";
}

TEST_F(Commands, ARootWithoutARowGetsAnEmptyRowFirst) {
  show({});
  // take() hands the row over to the caller, who has to delete it; the root is then left with no
  // child at all.
  delete root->take(0);
  key(0x0F78);
  EXPECT_EQ(shown(), expected(rowOf({word("x")})));
}

TEST_F(Commands, CommandKeysTranslateThroughTheKeystrokeTable) {
  // The table index is 0x200 plus the character for a Ctrl key: 0x5E is "^" and 0x5F is "_". A
  // plain character becomes 0x0F00 plus itself, and an index outside the table, such as -1 or
  // 2048, gives 0 and is not looked up.
  EXPECT_EQ(TranslateChar(0x25E), 0xC202) << "Ctrl+^";
  EXPECT_EQ(TranslateChar(0x25F), 0xC203) << "Ctrl+_";
  EXPECT_EQ(TranslateChar('a'), 0x0F61);
  EXPECT_EQ(TranslateChar(-1), 0);
  EXPECT_EQ(TranslateChar(2048), 0);
}

TEST_F(Commands, InsertedTextIsTypedInOneUndoStep) {
  show({word("x")});
  eSelect(row()->get(0), 1, 1, 0, 0);
  eInsertText("abc", 3);
  EXPECT_EQ(shown(), expected(rowOf({word("xabc")})));
  // One undo has to take back all three characters, so the snapshot belongs to the call and not to
  // each character.
  key(0x6111);
  EXPECT_EQ(shown(), expected(rowOf({word("x")}))) << "one snapshot before the three characters";

  show({word("x")});
  eSelect(row()->get(0), 1, 1, 0, 0);
  // The length counts CR, LF and tab too: six bytes go in and three characters are typed.
  eInsertText("a\r\nb\tc", 6);
  EXPECT_EQ(shown(), expected(rowOf({word("xabc")}))) << "line breaks and tabs are not typed";
}
}  // namespace
