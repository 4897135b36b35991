// Making comments and editing them in the notebook: text becomes words and
// spaces, New Comment places a comment of one selected blank, the keys a
// comment turns into notebook commands, two-byte characters always landing
// in a comment, and one-letter words as names of the comment's theory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boxes/asian.h"
#include "boxes/char.h"
#include "boxes/dxstring.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/word.h"
#include "comment_fixture.h"
#include "documentsupport/notebook_fixture.h"
#include "eqedit/typestyle.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/usercommand.h"
#include "notebook/comment.h"
#include "notebook/commentedit.h"
#include "support/trees.h"

namespace {
constexpr int32_t kNewComment = 0x6642;
constexpr int32_t kUndo = 0x6111;
constexpr int32_t kNewAssumption = 0x6641;

// The items of a row: each word's text, "_" for a space.
std::string itemsOf(eString* row) {
  std::string text;
  for (int i = 0; i < row->count; ++i) {
    eExpr* box = row->get(i);
    if (!text.empty()) text += '|';
    text += box->isWord() ? std::string(static_cast<eWord*>(box)->text) : box->isSpace() ? "_" : "?";
  }
  return text;
}

using CommentText = ModelTest;

TEST_F(CommentText, TextBecomesWordsOfAtMostSeventeenLettersAndSpaces) {
  const struct {
    const char* text;
    const char* items;
  } cases[] = {
      {"abcdefghijklmnopq", "abcdefghijklmnopq"},
      {"abcdefghijklmnopqr", "abcdefghijklmnopq|r"},
      {"a b", "a|_|b"},
      {" ", "_"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    eString* dx = AppendText(eNewDxString(0, nullptr), c.text, static_cast<int32_t>(std::string(c.text).size()),
                             &TheZeroTypeStyle, 0);
    EXPECT_EQ(itemsOf(dx), c.items);
    delete dx;
  }
}

TEST_F(CommentText, ANewCommentWrapsAtTheWidthAskedOrTheDefault) {
  for (const int32_t width : {0, 200}) {
    Obj** comment = NewComment("x y", width, 'c');
    auto* top = static_cast<eDxString*>(CommentTop(comment));
    EXPECT_EQ(top->colwidth, width ? width : 468);
    EXPECT_EQ(itemsOf(top), "x|_|y");
    EXPECT_EQ(CommentRecord(comment)->kind, 'c');
    EXPECT_EQ(CommentRecord(comment)->bgcolor, -1);
    DispObj(comment);
  }
}

using CommentWords = ProgramStartTest;

// In a theory of its own that defines x.
TEST_F(CommentWords, AOneLetterWordNamingAVariableOfTheTheoryIsNoFunctionName) {
  Obj** theory = NewMainTheory(nullptr);
  AddProps(theory, "(V x)");
  Obj** comment = NewComment("x y sin", 0, 'c');
  InsertObj(theory, (*theory)->count, comment);
  commentTheory = theory;
  eString* top = CommentTop(comment);
  const struct {
    int index;
    bool function;
  } cases[] = {{0, false}, {2, true}, {4, true}};
  for (const auto& c : cases) {
    auto* word = static_cast<eWord*>(top->get(c.index));
    SCOPED_TRACE(word->text);
    EXPECT_EQ(word->funcname(), c.function);
  }
  commentTheory = nullptr;
  DispObj(theory);
}

// A notebook in its window with lines typed into it.
class CommentEditing : public BlankTemplateTest {
 protected:
  void SetUp() override {
    BlankTemplateTest::SetUp();
    view = newNotebook();
    ZeroTheSel();
    first = (*MainTheory)->count;
  }
  void TearDown() override {
    ZeroTheSel();
    BlankTemplateTest::TearDown();
  }
  // Adds the props in the tree notation; the first new one.
  static Obj** add(const std::string& props) {
    const int32_t before = (*MainTheory)->count;
    AddProps(MainTheory, props);
    return Slot(MainTheory, before);
  }
  // The types of the props after those the new notebook starts with.
  std::string types() const {
    std::string t;
    for (int32_t i = first; i < (*MainTheory)->count; ++i) t += (*Slot(MainTheory, i))->type;
    return t;
  }
  Obj** prop(int32_t i) const { return Slot(MainTheory, first + i); }
  static void type(const std::vector<int32_t>& codes) {
    for (int32_t code : codes) tUserCommand(code, 1);
  }
  // The editor's selection in the comment being edited.
  static bool wholeTopSelected() {
    eString* top = CommentTop(theComment);
    const esel& s = eTheSelection[0];
    return s.expr == top && s.left == 0 && s.right == top->count && !eTheSelection[1].expr;
  }
  FileView* view = nullptr;
  int32_t first = 0;
};

TEST_F(CommentEditing, NewCommentGoesAfterTheFirstSelectedLineWithItsBlankSelected) {
  Obj** x = add("(A x) (A y)");
  Select(Slot(x, 0), kSelWhole);
  type({kNewComment});
  EXPECT_EQ(types(), "AQA");
  Obj** comment = prop(1);
  ASSERT_EQ(theComment, comment);
  EXPECT_EQ(itemsOf(CommentTop(comment)), "_");
  EXPECT_TRUE(wholeTopSelected());
  EXPECT_EQ(TheSelection[0].obj, nullptr) << "the notebook's selection is empty while a comment is edited";
  type({'H', 'i'});
  EXPECT_EQ(itemsOf(CommentTop(comment)), "Hi") << "the first key replaces the blank";
  EXPECT_TRUE(view->notebook->changed);
}

TEST_F(CommentEditing, NewCommentTakesThePlaceAndLevelOfAFreshEmptyAssumption) {
  Obj** line = add("(A x) (A ?)");
  Obj** fresh = prop(1);
  (*fresh)->level = 2;
  Select(Slot(fresh, 0), kSelWhole);
  type({kNewComment});
  EXPECT_EQ(types(), "AQ");
  EXPECT_EQ((*prop(1))->level, 2);
  EXPECT_EQ(theComment, prop(1));
  EXPECT_EQ(prop(0), line);
}

TEST_F(CommentEditing, UndoTakesANewCommentAway) {
  Obj** x = add("(A x)");
  Select(Slot(x, 0), kSelWhole);
  type({kNewComment});
  ASSERT_EQ(types(), "AQ");
  type({kUndo});
  EXPECT_EQ(types(), "A");
  EXPECT_EQ(theComment, nullptr);
}

TEST_F(CommentEditing, ReturnBoundToCommentsStartsOneWithTheKeyTyped) {
  view->notebook->prefs.ReturnKey = kNewComment;
  ZeroTheSel();
  type({'w'});
  ASSERT_EQ(types(), "Q");
  EXPECT_EQ(itemsOf(CommentTop(prop(0))), "w");
}

TEST_F(CommentEditing, KeysOfNotebookCommandsMakeLinesInsteadOfText) {
  const struct {
    int32_t code;
    const char* types;
  } cases[] = {
      {kNewAssumption, "AQA"},
      {0x6645, "AQV"},
      {0x6643, "AQI"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    view = newNotebook();
    ZeroTheSel();
    first = (*MainTheory)->count;
    Obj** x = add("(A x)");
    Select(Slot(x, 0), kSelWhole);
    type({kNewComment, 'a'});
    Obj** comment = theComment;
    ASSERT_NE(comment, nullptr);
    type({c.code});
    EXPECT_EQ(types(), c.types);
    EXPECT_EQ(itemsOf(CommentTop(comment)), "a") << "the code reaches no text";
  }
}

TEST_F(CommentEditing, KeyCommentPutsTheCaretAtTheEndWhenTheEditorHasNone) {
  Obj** x = add("(A x)");
  Select(Slot(x, 0), kSelWhole);
  type({kNewComment, 'a'});
  eTheSelection[0].expr = nullptr;
  KeyComment('b');
  EXPECT_EQ(itemsOf(CommentTop(theComment)), "ab");
}

TEST_F(CommentEditing, ATypedKeyThatWidensTheTextLaysTheNotebookOutAgain) {
  Obj** x = add("(A x)");
  Select(Slot(x, 0), kSelWhole);
  type({kNewComment, 'a'});
  Obj** comment = theComment;
  const int32_t narrow = CommentRecord(comment)->header->where.right;
  type({'m', 'm', 'm'});
  EXPECT_GT(CommentRecord(comment)->header->where.right, narrow);
  EXPECT_FALSE((*comment)->sized) << "laid out again";
  DeSizeObj(comment);
  ASSERT_TRUE((*comment)->sized);
  type({0x6310});
  EXPECT_TRUE((*comment)->sized) << "a caret move keeps the layout";
}

TEST_F(CommentEditing, ATwoByteCharacterWithNoCommentEditedMakesOne) {
  Obj** x = add("(A x) (A y)");
  Select(Slot(x, 0), kSelWhole);
  view->notebook->asianKeystroke(0x8AA0);
  ASSERT_EQ(types(), "AQA");
  Obj** comment = prop(1);
  EXPECT_EQ(theComment, comment);
  eString* top = CommentTop(comment);
  ASSERT_EQ(top->count, 1);
  auto* word = dynamic_cast<eAsian*>(top->get(0));
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(static_cast<uint8_t>(word->text[0]), 0x8A);
  EXPECT_EQ(static_cast<uint8_t>(word->text[1]), 0xA0);
  view->notebook->asianKeystroke(0x8AA1);
  EXPECT_EQ(types(), "AQA") << "the next goes into the same comment";
}

}  // namespace
