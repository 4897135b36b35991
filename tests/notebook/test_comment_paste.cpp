// Pasting into the comment being edited: mathematics as typeset boxes,
// prose as typed characters, equation encodings and pictures as their
// trees, a table of numbers as a new table, comment records to the
// notebook's Paste; and notebook text read through a temporary line that
// leaves nothing behind when the reading fails.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/clipboard.h"
#include "base/error.h"
#include "base/memory.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/templates.h"
#include "boxes/word.h"
#include "comment_editing_fixture.h"
#include "comment_fixture.h"
#include "documentsupport/notebook_fixture.h"
#include "eqedit/command.h"
#include "eqedit/encodedtext.h"
#include "eqedit/exprpicture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/construct.h"
#include "layout/typing.h"
#include "layout/usercommand.h"
#include "notebook/comment.h"
#include "notebook/commentedit.h"
#include "notebook/commentpaste.h"
#include "notebook/docversion.h"
#include "notebook/fields.h"
#include "support/clipboardfill.h"
#include "support/trees.h"

namespace {
constexpr int32_t kPaste = 0x6115;

// A box tree in brief: a word's text, "_" a space, any other box its class
// letter ("_" scripts, "/" fractions, "s" rows) and its children in
// brackets.
std::string brief(eExpr* box) {
  if (box->isWord()) return static_cast<eWord*>(box)->text;
  if (box->isSpace()) return "_";
  std::string text(1, box->debugclass);
  text += '[';
  for (int i = 0; i < box->count; ++i) text += (i ? " " : "") + brief(box->get(i));
  return text + ']';
}

// The items of the comment's top paragraph in brief.
std::string itemsOf(Obj** comment) {
  eString* top = CommentTop(comment);
  std::string text;
  for (int i = 0; i < top->count; ++i) text += (i ? " " : "") + brief(top->get(i));
  return text;
}

class CommentPaste : public CommentEditing {
 protected:
  void TearDown() override {
    eNotebookCommand = tUserCommand;
    CommentEditing::TearDown();
  }
  // A comment of the text after the props there are, being edited with
  // the caret at its end.
  static Obj** editedComment(const char* text, char kind = 'c') {
    Obj** comment = NewComment(text, 0, kind);
    AppendProp(comment, MainTheory);
    SelectComment(comment);
    eString* top = CommentTop(comment);
    myContext.sels[0] = {top, top->count, top->count, 0, 0};
    myContext.sels[1].expr = nullptr;
    return comment;
  }
};
TEST_F(CommentPaste, WhatTheClipboardHoldsGoesIntoTheCommentByWhatItIs) {
  const std::string encoded = EncodedHalf();
  const struct {
    int32_t kind;
    std::string bytes;
    char commentKind;
    const char* items;
  } cases[] = {
      {kClipText, "x^2+1", 'c', "ab _[s[x] s[] s[2]] _ + _ 1"},
      {kClipText, "Hello world", 'c', "ab Hello _ world"},
      {kClipText, "x^2+1", 'o', "ab x ^ 2 + 1"},
      {kClipText, "see " + encoded, 'c', "ab /[s[1] s[2]]"},
      {kClipEncoding, encoded, 'c', "ab /[s[1] s[2]]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    ASSERT_NO_FATAL_FAILURE(PutOnClipboard(c.kind, c.bytes));
    Obj** comment = editedComment("ab", c.commentKind);
    tUserCommand(kPaste, 1);
    EXPECT_EQ(itemsOf(comment), c.items);
    EXPECT_EQ(theComment, comment);
  }
  EXPECT_EQ(types(), "QQQQQ") << "no line is left behind";
}

TEST_F(CommentPaste, ATableOfNumbersBecomesANewTableAndTheCommentStaysAsItWas) {
  ASSERT_NO_FATAL_FAILURE(PutOnClipboard(kClipText, "12\n34\n56\n"));
  Obj** comment = editedComment("ab");
  tUserCommand(kPaste, 1);
  EXPECT_EQ(types(), "QN");
  EXPECT_EQ(itemsOf(comment), "ab");
}

TEST_F(CommentPaste, CommentRecordsGoToTheNotebooksPasteAndEditingEnds) {
  static std::vector<int32_t> sent;
  sent.clear();
  eNotebookCommand = [](int32_t code, int32_t) { sent.push_back(code); };
  ASSERT_NO_FATAL_FAILURE(PutOnClipboard(kClipText, "~Qc\n]|Expr|[]|[\n"));
  Obj** comment = editedComment("ab");
  tUserCommand(kPaste, 1);
  EXPECT_EQ(sent, std::vector<int32_t>{kPaste});
  EXPECT_EQ(theComment, nullptr);
  EXPECT_EQ(itemsOf(comment), "ab");
}

TEST_F(CommentPaste, APictureOfThisProgramBringsItsEquationAndAForeignOneItself) {
  eExpr* half = eNewFraction(RowOfWord("1"), RowOfWord("2"));
  mUFO* own = ExprToUFO(half, nullptr, &oWhite, 0);
  delete half;
  mUFO* foreign = PixelPicture(4, 2, [](int32_t, int32_t) { return 0x0000FFu; });
  const struct {
    mUFO* picture;
    const char* items;
  } cases[] = {{own, "ab /[s[1] s[2]]"}, {foreign, "ab U[]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    oSetClipboardUFO(c.picture, false, 0);
    oDisposeUFO(c.picture);
    Obj** comment = editedComment("ab");
    tUserCommand(kPaste, 1);
    EXPECT_EQ(itemsOf(comment), c.items);
  }
}

TEST_F(CommentPaste, ARecordMakesALineAfterTheCommentAndTheTypedExpressionGoesIn) {
  add("(A (= z 0))");
  Obj** comment = editedComment("ab");
  PasteVoskTextIntoComment("x+~A(c=3)", 9);
  EXPECT_EQ(types(), "AQA");
  EXPECT_EQ(PrintTree(prop(2)), "(A (= $c 3))");
  EXPECT_EQ(itemsOf(comment), "abx _ + _ ?") << "the typed x joins the word before it";
}

// A reading that fails after a version record of an older document and
// after text was typed into the temporary line.
TEST_F(CommentPaste, AFailedReadingLeavesNoLineStreamTypingModeOrOlderPrecedences) {
  Obj** comment = editedComment("ab");
  const std::string text = "~v150 x+~k0 ?\n";
  ASSERT_EQ(GetPreced('d'), 54);
  Fortranish = 0;
  getstream = nullptr;
  const int16_t error = oPROTECT(PasteVoskTextIntoComment(text.data(), static_cast<int32_t>(text.size())));
  EXPECT_EQ(error, 13136);
  oDropError();
  EXPECT_EQ(types(), "Q") << "the temporary line goes";
  EXPECT_EQ(getstream, nullptr);
  EXPECT_EQ(Fortranish, 0);
  EXPECT_EQ(GetPreced('d'), 54);
  EXPECT_FALSE(Version150);
  EXPECT_EQ(itemsOf(comment), "ab");
  EXPECT_EQ(theComment, comment) << "the comment is still edited";
}

TEST_F(CommentPaste, ATreeGoesInWithTheCaretOnItsPlaceholderOrAfterIt) {
  const struct {
    void (*insert)(eExpr*);
    int32_t left, right;  // the selection in the fraction's numerator
    bool inNumerator;
  } cases[] = {{InsertExpr, 0, 1, true}, {InsertExprNoUnify, 2, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inNumerator);
    Obj** comment = editedComment("ab");
    myContext.sels[0].expr = nullptr;
    c.insert(eNewFraction(RowOfWord("?"), RowOfWord("?")));
    EXPECT_EQ(itemsOf(comment), "ab /[s[?] s[?]]");
    const esel& s = eTheSelection[0];
    eExpr* fraction = CommentTop(comment)->get(1);
    EXPECT_EQ(s.expr == fraction->get(0)->get(0), c.inNumerator);
    if (!c.inNumerator) {
      EXPECT_EQ(s.expr, CommentTop(comment));
    }
    EXPECT_EQ(s.left, c.left);
    EXPECT_EQ(s.right, c.right);
  }
}
}  // namespace
