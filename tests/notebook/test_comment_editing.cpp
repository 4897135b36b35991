// Making comments and editing them in the notebook: text becomes words and
// spaces, New Comment places a comment of one selected blank, the keys a
// comment turns into notebook commands, two-byte characters always landing
// in a comment, one-letter words as names of the comment's theory, and
// comments of the clipboard's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/clipboard.h"
#include "base/color.h"
#include "base/error.h"
#include "base/backend.h"
#include "base/window.h"
#include "boxes/asian.h"
#include "boxes/char.h"
#include "boxes/dxstring.h"
#include "boxes/hilite.h"
#include "boxes/matrix.h"
#include "boxes/picture.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/word.h"
#include "comment_editing_fixture.h"
#include "comment_fixture.h"
#include "documentsupport/notebook_fixture.h"
#include "eqedit/exprpicture.h"
#include "eqedit/typestyle.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/typing.h"
#include "platform/events.h"
#include "platform/recordport.h"
#include "platform/surface.h"
#include "layout/usercommand.h"
#include "notebook/comment.h"
#include "notebook/commands.h"
#include "notebook/commentedit.h"
#include "notebook/commentpicture.h"
#include "shell/genmenu.h"
#include "support/trees.h"

namespace {
// Commands go through type() in the same list as characters, so one call such as {kNewComment,
// 'a', 'b'} starts a comment and then types into it.
constexpr int32_t kNewComment = 0x6642;
constexpr int32_t kUndo = 0x6111;
constexpr int32_t kNewAssumption = 0x6641;

// The items of a row: each word's text, "_" for a space.
std::string itemsOf(eString* row) {
  std::string text;
  for (int i = 0; i < row->count; ++i) {
    eExpr* box = row->get(i);
    // The bar goes in only once something has been written, so a row of no boxes gives the empty
    // string and a row of one box gives that box alone.
    if (!text.empty()) text += '|';
    // The cast to eWord relies on isWord() having been asked first. A box that is neither word nor
    // space shows as "?", so an unexpected fraction or picture makes a comparison fail visibly.
    text += box->isWord() ? std::string(static_cast<eWord*>(box)->text) : box->isSpace() ? "_" : "?";
  }
  return text;
}

using CommentText = ModelTest;

// The first two cases sit on either side of the limit: 17 letters stay one word, and the 18th
// starts another. Letters and digits do not share a word, so "35ab" gives 35 and ab, and each
// punctuation mark here stands alone.
TEST_F(CommentText, TextBecomesWordsOfAtMostSeventeenLettersOrDigitsAndSpaces) {
  const struct {
    const char* text;
    const char* items;
  } cases[] = {
      {"abcdefghijklmnopq", "abcdefghijklmnopq"},
      {"abcdefghijklmnopqr", "abcdefghijklmnopq|r"},
      {"a b", "a|_|b"},
      {"graph: its ends, then.", "graph|:|_|its|_|ends|,|_|then|."},
      {"x2 = 35ab", "x|2|_|=|_|35|ab"},
      {"ranges'", "ranges|'"},
      {" ", "_"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    eString* dx = AppendText(eNewDxString(0, nullptr), c.text, static_cast<int32_t>(std::string(c.text).size()),
                             &TheZeroTypeStyle, 0);
    EXPECT_EQ(itemsOf(dx), c.items);
    // No comment ever holds this row, so the test frees it itself.
    delete dx;
  }
}

TEST_F(CommentText, ANewCommentWrapsAtTheWidthAskedOrTheDefault) {
  for (const int32_t width : {0, 200}) {
    Obj** comment = NewComment("x y", width, 'c');
    auto* top = static_cast<eDxString*>(CommentTop(comment));
    // A width of 0 asks for the default, 468 here; 200 is kept as given.
    EXPECT_EQ(top->colwidth, width ? width : 468);
    EXPECT_EQ(itemsOf(top), "x|_|y");
    EXPECT_EQ(CommentRecord(comment)->kind, 'c');
    EXPECT_EQ(CommentRecord(comment)->bgcolor, -1);
    DispObj(comment);
  }
}

using CommentWords = ProgramStartTest;

// The first comment of a new notebook is made of a numbered text, whose
// shared buffer the judging of the text looks up another text into.
TEST_F(CommentWords, ACommentOfANumberedTextHoldsThatText) {
  Obj** comment = NewComment(oGetString(600), 0, 'c');
  // The first 18 characters are exactly "A|_|new|_|notebook", so the rest of the numbered text may
  // be reworded without breaking the test.
  EXPECT_EQ(itemsOf(CommentTop(comment)).substr(0, 18), "A|_|new|_|notebook");
  DispObj(comment);
}

// In a theory of its own that defines x.
TEST_F(CommentWords, AOneLetterWordNamingAVariableOfTheTheoryIsNoFunctionName) {
  Obj** theory = NewMainTheory(nullptr);
  AddProps(theory, "(V x)");
  Obj** comment = NewComment("x y sin", 0, 'c');
  InsertObj(theory, (*theory)->count, comment);
  // No layout pass runs here to set the theory, so the test sets it by hand before asking
  // funcname(). The words lie at the even indexes 0, 2 and 4, with spaces between them: x is
  // defined by the theory, y and sin are not.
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
  // The global is cleared before the theory is disposed, since it would otherwise point at an
  // object that is gone.
  commentTheory = nullptr;
  DispObj(theory);
}

// The theory of a comment laid out is not kept once the pass is over: the
// theory may go before the next word is measured.
TEST_F(CommentWords, LayingOutACommentKeepsNoHoldOnItsTheory) {
  Obj** theory = NewMainTheory(nullptr);
  Obj** comment = NewComment("x", 0, 'c');
  InsertObj(theory, (*theory)->count, comment);
  // Laying out needs a port to measure with. This one lives on the stack, so the draw port has to
  // be set back to null before the function returns.
  oRecordingPort measure{{0, 0, 10, 10, 0, 0}, 16};
  SetDrawPort(&measure);
  SizeTree(theory, 0);
  EXPECT_EQ(commentTheory, nullptr);
  SetDrawPort(nullptr);
  DispObj(theory);
}

// In the string from types(), A is an assumption and Q a comment, so "AQA" says that the comment
// landed between the two lines. Two selections are at play: TheSelection holds objects of the
// notebook, while the text of the comment being edited has its own, and entering the comment
// empties the first.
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
  // There are still two lines, so the comment has replaced the empty assumption rather than
  // followed it. The comment is fetched again with prop(1), because the handle in fresh belonged
  // to the replaced line.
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

TEST_F(CommentEditing, SelectAllInACommentSelectsTheWholeComment) {
  Obj** x = add("(A x)");
  Select(Slot(x, 0), kSelWhole);
  type({kNewComment, 'a', 'b'});
  Obj** comment = theComment;
  ASSERT_NE(comment, nullptr);
  // Select All moves the selection out of the text: editing ends, and the comment becomes the
  // single object in TheSelection, selected whole.
  type({kCmdSelAll});
  EXPECT_EQ(theComment, nullptr) << "the text is no longer edited";
  ASSERT_EQ(SelSize(TheSelection), 1);
  EXPECT_EQ(TheSelection[0].obj, comment);
  EXPECT_EQ(TheSelection[0].whole, kSelWhole);
  EXPECT_EQ(itemsOf(CommentTop(comment)), "ab") << "the text stays";
}

TEST_F(CommentEditing, ALimitTypedInACommentGoesIntoItsText) {
  for (const int32_t code : {0x480E, 0x4811, 0x4812}) {
    SCOPED_TRACE(code);
    ZeroTheSel();
    Obj** x = add("(A x)");
    Select(Slot(x, 0), kSelWhole);
    type({kNewComment});
    Obj** comment = theComment;
    ASSERT_NE(comment, nullptr);
    // The beep counter keeps running from one code to the next, so the test compares it with its
    // value just before the key.
    const int64_t beeps = oBeepCount();
    type({code});
    EXPECT_EQ(oBeepCount(), beeps) << "no beep";
    eString* top = CommentTop(comment);
    int templates = 0;
    for (int32_t i = 0; i < top->count; ++i) templates += top->get(i)->isTemplate();
    EXPECT_EQ(templates, 1) << "the limit is in the text";
    // Editing has to end before the next code is tried, so that the next line is selected in the
    // notebook and not while this comment is still open.
    ZeroComment();
  }
}

TEST_F(CommentEditing, ReturnBoundToCommentsStartsOneWithTheKeyTyped) {
  // The preference also decides what an ordinary key does when nothing is selected: w first makes
  // a comment and then becomes its text, although Return itself is never pressed.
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
      {0x6644, "AQH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    view = newNotebook();
    ZeroTheSel();
    // Counting starts at the present end of the theory, so types() and prop() see only the lines
    // this case adds. It has to be set again for each new notebook.
    first = (*MainTheory)->count;
    Obj** x = add("(A x)");
    Select(Slot(x, 0), kSelWhole);
    type({kNewComment, 'a'});
    Obj** comment = theComment;
    ASSERT_NE(comment, nullptr);
    // The command is typed while the caret is in the comment. The new line appears after the
    // comment, as the third letter of each expected string shows, and the text remains "a".
    type({c.code});
    EXPECT_EQ(types(), c.types);
    EXPECT_EQ(itemsOf(CommentTop(comment)), "a") << "the code reaches no text";
  }
}

// Deleting the last line selects the comment before it whole; a key typed
// then goes into the comment, replacing its text as a selection's, rather
// than being lost.
TEST_F(CommentEditing, AKeyTypedAtACommentSelectedWholeAfterDeletingTheLastLineEditsIt) {
  Obj** x = add("(A x)");
  Select(Slot(x, 0), kSelWhole);
  type({kNewComment, 'a', 'b'});
  Obj** comment = theComment;
  ASSERT_NE(comment, nullptr);
  // This adds the last line that is deleted below. The deletion then leaves the comment selected
  // as an object, with no caret in its text.
  type({kNewAssumption});
  ASSERT_EQ(types(), "AQA");
  ZeroTheSel();
  Select(prop(2), kSelWhole);
  type({0x6602});
  EXPECT_EQ(types(), "AQ");
  ASSERT_EQ(TheSelection[0].obj, comment) << "the comment before the deleted line";
  type({'y'});
  EXPECT_EQ(theComment, comment);
  EXPECT_EQ(itemsOf(CommentTop(comment)), "y");
  // The y replaced the whole of "ab" and left a caret behind it, so these keys are added after it
  // instead of replacing it in turn.
  type({'=', '2'});
  EXPECT_EQ(itemsOf(CommentTop(comment)), "y|=|2");
}

TEST_F(CommentEditing, KeyCommentPutsTheCaretAtTheEndWhenTheEditorHasNone) {
  Obj** x = add("(A x)");
  Select(Slot(x, 0), kSelWhole);
  type({kNewComment, 'a'});
  // Clearing the box of the first range leaves the editor without a caret although the comment is
  // still open. KeyComment is called directly, and the result "ab" rather than "ba" shows that the
  // caret was put at the end.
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
  // Despite its name, the call is expected to leave the comment sized, as the next line requires.
  // Without that starting point, the check after the caret move would say nothing about whether
  // the move kept the layout.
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
  // The code 0x8AA0 is stored high byte first, 0x8A and then 0xA0. The casts matter where char is
  // signed, since 0x8A would there read as -118 and never equal 138.
  EXPECT_EQ(static_cast<uint8_t>(word->text[0]), 0x8A);
  EXPECT_EQ(static_cast<uint8_t>(word->text[1]), 0xA0);
  view->notebook->asianKeystroke(0x8AA1);
  EXPECT_EQ(types(), "AQA") << "the next goes into the same comment";
}

// A paint of the comment while its caret is shown leaves the caret whole:
// the blinks after it take the caret away and bring it back without a
// pixel of it left over, as a paint with the caret hidden shows it.
TEST_F(CommentEditing, ACaretBlinkingAfterAPaintLeavesNoPixelBehind) {
  Obj** x = add("(A x)");
  Select(Slot(x, 0), kSelWhole);
  type({kNewComment, 'x', '+', '1'});
  ASSERT_NE(theComment, nullptr);
  const auto pixels = [this] {
    const oSurfacePixels px =
        oGetSurfacePixels(oGetBackend().windowStore(oGetBackend().platformWindowOf(static_cast<oWindow*>(view->parent))));
    // The bytes are copied out, so a snapshot keeps its content when later paints change the
    // window's store.
    return std::vector<uint8_t>(px.data, px.data + static_cast<size_t>(px.stride) * px.height);
  };
  const auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t n = 0;
    // This counts differing bytes, not pixels, over the length both snapshots have in common.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
  };
  const auto paint = [this] {
    view->eraseZone(&view->portzone);
    view->drawZone(&view->portzone);
  };
  paint();  // the port's colours as a window's paint leaves them
  // In this test each call of IdleComment flips the caret between shown and hidden. It is called
  // here only if the caret is hidden, so that the next paint happens with the caret shown.
  if (!BlinkThere) IdleComment();
  ASSERT_TRUE(BlinkThere);
  paint();
  const std::vector<uint8_t> shown = pixels();
  IdleComment();
  ASSERT_FALSE(BlinkThere);
  const std::vector<uint8_t> blinkedOff = pixels();
  // Without this check a caret that drew nothing would pass both comparisons below.
  EXPECT_NE(differing(blinkedOff, shown), 0u);
  // Painting with the caret hidden gives the reference picture: what the blink left on the screen
  // must equal it byte for byte.
  paint();
  EXPECT_EQ(differing(pixels(), blinkedOff), 0u) << "the blink took the whole caret away";
  IdleComment();
  EXPECT_EQ(differing(pixels(), shown), 0u) << "and brings it back whole";
}

// Comments made of text in the notebook, in order, with the caret or a
// range placed in one.
class CommentSplitting : public CommentEditing {
 protected:
  static Obj** comment(const char* text) {
    // The comment is appended to the main theory, so tests using this helper do not dispose it
    // themselves.
    Obj** c = NewComment(text, 0, 'c');
    AppendProp(c, MainTheory);
    return c;
  }
  // Enters the comment with the range of the box's positions selected.
  static void select(Obj** c, eExpr* box, int32_t left, int32_t right) {
    // The comment is entered first and its selection overwritten afterwards; in the other order,
    // entering it could replace the range set here. The null box in the second entry leaves a
    // single range.
    SelectComment(c);
    myContext.sels[0] = {box, left, right, 0, 0};
    myContext.sels[1].expr = nullptr;
  }
  static std::string textOf(Obj** c) { return itemsOf(CommentTop(c)); }
};

TEST_F(CommentSplitting, TheTextBeforeTheCaretBecomesANewCommentBeforeIt) {
  // Positions count characters inside a word and boxes inside the row. In the first case box 4 is
  // "wc" and position 2 its end, the same cut as row position 5 in the second. A range is deleted
  // by the split: 1 to 3 in "a b c" removes the space and b, leaving "a" and "_|c", and 2 to 4 in
  // "abcdef" removes "cd".
  const struct {
    const char* text;
    int word;  // the box selected: a word by its index, or -1 for the row
    int32_t left, right;
    const char* first;
    const char* second;
  } cases[] = {
      {"wa wb wc wd we", 4, 2, 2, "wa|_|wb|_|wc", "_|wd|_|we"},
      {"wa wb wc wd we", -1, 5, 5, "wa|_|wb|_|wc", "_|wd|_|we"},
      {"alpha beta", 2, 2, 2, "alpha|_|be", "ta"},
      {"a b c", -1, 1, 3, "a", "_|c"},
      {"abcdef", 0, 2, 4, "ab", "ef"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.left));
    view = newNotebook();
    ZeroTheSel();
    first = (*MainTheory)->count;
    Obj** edited = comment(c.text);
    (*edited)->level = 1;
    CommentRecord(edited)->bgcolor = 0x00FFFF;
    eString* top = CommentTop(edited);
    select(edited, c.word < 0 ? static_cast<eExpr*>(top) : top->get(c.word), c.left, c.right);
    type({kNewComment});
    ASSERT_EQ(types(), "QQ");
    Obj** half = prop(0);
    EXPECT_EQ(textOf(half), c.first);
    EXPECT_EQ(textOf(edited), c.second);
    // The comment that was being edited keeps the second half and stays open with its caret at the
    // very start; the new object in front of it receives the first half.
    EXPECT_EQ(theComment, edited);
    EXPECT_EQ(eTheSelection[0].expr, CommentTop(edited));
    EXPECT_EQ(eTheSelection[0].left, 0);
    EXPECT_EQ(eTheSelection[0].right, 0);
    EXPECT_EQ((*half)->level, 1);
    EXPECT_EQ(CommentRecord(half)->bgcolor, 0x00FFFF);
    EXPECT_EQ(CommentRecord(half)->kind, 'c');
  }
}

// A comment of a galley of the rows, in the notebook.
Obj** galleyComment(std::initializer_list<const char*> rows) {
  eMatrix* galley = eNewMatrix(static_cast<int>(rows.size()), 1);
  int i = 0;
  // Each row of text is a paragraph of its own in a matrix one column wide, and the matrix is the
  // only box of the comment's top paragraph.
  for (const char* row : rows) galley->set(i++, AppendText(eNewDxString(0, nullptr), row, static_cast<int32_t>(std::strlen(row)), &TheZeroTypeStyle, 0));
  Obj** c = NewCommentFromExpr(Paragraph({galley}), 'c');
  AppendProp(c, MainTheory);
  return c;
}

// The rows of a comment's galley, or its top paragraph, "/" between rows.
std::string rowsOf(Obj** c) {
  eString* top = CommentTop(c);
  if (!hasgalley(top)) return itemsOf(top);
  std::string text;
  eExpr* galley = top->get(0);
  for (int i = 0; i < galley->count; ++i) text += (i ? "/" : "") + itemsOf(static_cast<eString*>(galley->get(i)));
  return text;
}

TEST_F(CommentSplitting, SplittingInTheSecondOfThreeGalleyRowsCutsTheGalley) {
  Obj** edited = galleyComment({"one", "two three", "four"});
  eExpr* second = CommentTop(edited)->get(0)->get(1);
  // Box 2 of the second row is "three", cut after two letters. The rows above go to the new half
  // along with "two th", while "ree" becomes the first row of what remains.
  select(edited, second->get(2), 2, 2);
  type({kNewComment});
  ASSERT_EQ(types(), "QQ");
  EXPECT_EQ(rowsOf(prop(0)), "one/two|_|th");
  EXPECT_EQ(rowsOf(edited), "ree/four");
  Obj** single = galleyComment({"a b", "c"});
  select(single, CommentTop(single)->get(0)->get(0), 1, 1);
  type({kNewComment});
  EXPECT_FALSE(hasgalley(CommentTop(prop(2)))) << "a half of one row has no galley";
  // The two halves from above are at 0 and 1, so the new half of this split is at 2.
  EXPECT_EQ(rowsOf(prop(2)), "a");
  EXPECT_EQ(rowsOf(single), "_|b/c");
}

TEST_F(CommentSplitting, BackspaceMergesGalleysAndPlainTextInTheFourWays) {
  const struct {
    bool galleyBefore, galleyAfter;
    const char* merged;
  } cases[] = {
      {true, true, "pa/pb/ca/cb"},
      {false, true, "p/ca/cb"},
      {true, false, "pa/pb/c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.merged);
    view = newNotebook();
    ZeroTheSel();
    first = (*MainTheory)->count;
    Obj** before = c.galleyBefore ? galleyComment({"pa", "pb"}) : comment("p");
    Obj** edited = c.galleyAfter ? galleyComment({"ca", "cb"}) : comment("c");
    // The start of the text is the start of the first row when there is a galley, and of the top
    // paragraph otherwise. Plain text joined to a galley becomes a row of it: "p" before ca and cb
    // gives three rows.
    eString* start = c.galleyAfter ? static_cast<eString*>(CommentTop(edited)->get(0)->get(0)) : CommentTop(edited);
    select(edited, start, 0, 0);
    type({0x6602});
    ASSERT_EQ(types(), "Q");
    EXPECT_EQ(theComment, before);
    EXPECT_EQ(rowsOf(before), c.merged);
  }
}

TEST_F(CommentSplitting, UndoJoinsTheHalvesAgain) {
  Obj** edited = comment("wa wb wc");
  select(edited, CommentTop(edited), 3, 3);
  type({kNewComment});
  ASSERT_EQ(types(), "QQ");
  type({kUndo});
  ASSERT_EQ(types(), "Q");
  EXPECT_EQ(textOf(prop(0)), "wa|_|wb|_|wc");
}

TEST_F(CommentSplitting, InsideAFractionTheKeyAddsALineInstead) {
  Obj** edited = comment("half");
  eString* top = CommentTop(edited);
  select(edited, top, 1, 1);
  type({0x4301, '1'});
  // This confirms that the fraction was made beside the word. The caret is then inside it, where
  // the command does not split the comment.
  ASSERT_EQ(CommentTop(edited)->count, 2) << "the word and the fraction";
  type({kNewComment});
  EXPECT_EQ(types(), "Q") << "no new comment";
}

TEST_F(CommentSplitting, BackspaceAtTheStartMergesIntoTheCommentBefore) {
  Obj** before = comment("ab");
  Obj** edited = comment("cd");
  select(edited, CommentTop(edited), 0, 0);
  type({0x6602});
  ASSERT_EQ(types(), "Q");
  EXPECT_EQ(theComment, before);
  std::string joined = textOf(before);
  // The bars are removed because the test leaves open whether "ab" and "cd" become one word or
  // stay two.
  joined.erase(std::remove(joined.begin(), joined.end(), '|'), joined.end());
  EXPECT_EQ(joined, "abcd");
  type({kUndo});
  EXPECT_EQ(types(), "Q") << "a merge is not undone";
}

TEST_F(CommentSplitting, BackspaceAtTheStartAfterALineSelectsTheComment) {
  add("(A x)");
  Obj** edited = comment("cd");
  select(edited, CommentTop(edited), 0, 0);
  // The line before is an assumption and has no text to merge into, so the key closes the text and
  // selects the comment as an object, deleting nothing.
  type({0x6602});
  EXPECT_EQ(types(), "AQ");
  EXPECT_EQ(theComment, nullptr);
  EXPECT_EQ(TheSelection[0].obj, edited);
  EXPECT_EQ(TheSelection[0].whole, kSelWhole);
}

TEST_F(CommentSplitting, WordsAroundAGalleyBecomeItsRows) {
  eMatrix* galley = eNewMatrix(2, 1);
  galley->set(0, Paragraph({StyledWord("r1", 0, 0)}));
  galley->set(1, Paragraph({StyledWord("r2", 0, 0)}));
  eDxString* top = Paragraph({StyledWord("a", 0, 0), galley, StyledWord("b", 0, 0)});
  Obj** c = NewCommentFromExpr(top, 'c');
  CleanUpComment(CommentTop(c));
  // The top is fetched again after the cleanup, as the rows have been rearranged: a, the two rows
  // of the galley and b make four rows in reading order.
  eString* clean = CommentTop(c);
  ASSERT_TRUE(hasgalley(clean));
  eExpr* rows = clean->get(0);
  ASSERT_EQ(rows->count, 4);
  const char* expected[] = {"a", "r1", "r2", "b"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(itemsOf(static_cast<eString*>(rows->get(i))), expected[i]) << i;
  DispObj(c);
}
using CommentStyles = CommentSplitting;

TEST_F(CommentStyles, TheColourMenusItemsGiveTheirColourBytes) {
  // The expected bytes fit three bits of red, three of green and two of blue. For 145, 0, 255 the
  // red gives 145 / 32 = 4, or 0x80, and the blue 255 / 64 = 3, together 0x83.
  const struct {
    int32_t red, green, blue;
    uint8_t byte;
  } cases[] = {{255, 0, 0, 0xE0}, {145, 0, 255, 0x83}, {0, 0, 0, 0x00}, {255, 255, 255, 0xFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.red);
    Obj** edited = comment("ab");
    select(edited, CommentTop(edited)->get(0), 0, 2);
    SetComColor(c.red, c.green, c.blue);
    EXPECT_EQ(CommentTop(edited)->get(0)->colorbyte, c.byte);
  }
}

// The items of the text colour menu colour the selected word, those of
// the background colour menu the comment.
TEST_F(CommentStyles, TheColourMenusItemsColourTheTextAndTheBackground) {
  const struct {
    int16_t menu, item;
    uint8_t byte;
    int32_t background;
  } cases[] = {{134, 6, 0xE0, -1}, {134, 12, 0x83, -1}, {135, 8, 0x00, oPackColor(&oYellow, occBGR)}};
  // A text colour leaves the background at -1, the value of a new comment, and a background colour
  // leaves the text byte at 0x00.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    Obj** edited = comment("ab");
    select(edited, CommentTop(edited)->get(0), 0, 2);
    genMenu(c.menu, c.item);
    EXPECT_EQ(CommentTop(edited)->get(0)->colorbyte, c.byte);
    EXPECT_EQ(CommentRecord(edited)->bgcolor, c.background);
  }
}

TEST_F(CommentStyles, TheBackgroundCommandRecoloursOnlyASelectedComment) {
  Obj** line = add("(A x)");
  Obj** c = comment("ab");
  Select(c, kSelWhole);
  SetComBGColor(255, 255, 0);
  EXPECT_EQ(CommentRecord(c)->bgcolor, oPackColor(&oYellow, occBGR));
  ZeroTheSel();
  Select(line, kSelWhole);
  // oPROTECT gives the number of the error raised inside it, and 0 when there is none. The error
  // is dropped afterwards so that it does not stay pending.
  EXPECT_EQ(oPROTECT(SetComBGColor(0, 0, 255)), 13330) << "a line selected: no comment, it says";
  oDropError();
  EXPECT_EQ(CommentRecord(c)->bgcolor, oPackColor(&oYellow, occBGR)) << "a line selected: nothing changes";
}

TEST_F(CommentStyles, BoldChangesTheSelectedCommentsAsWholesOnly) {
  Obj** line = add("(A x)");
  // This local hides the starting index that other tests here set under the name first.
  Obj** first = comment("ab cd");
  Obj** second = comment("ef");
  Select(line, kSelWhole);
  Select(first, kSelWhole);
  Select(second, kSelWhole);
  EXPECT_EQ(oPROTECT(SetWholeCommentText(0x6004)), 0);
  for (Obj** c : {first, second}) {
    eString* top = CommentTop(c);
    // Words are at even indexes and the spaces between them at odd ones, so a step of 2 visits
    // only the words. The selected assumption is passed over without an error, since comments are
    // selected too; alone, as below, it raises 13330.
    for (int i = 0; i < top->count; i += 2) EXPECT_TRUE(static_cast<eChar*>(top->get(i))->abstractstyle.bold) << i;
  }
  EXPECT_EQ(theComment, nullptr);
  EXPECT_EQ(PrintTree(Slot(line, 0)), "x");
  EXPECT_EQ(SelSize(TheSelection), 3) << "the selection stays";
  ZeroTheSel();
  Select(Slot(line, 0), kSelWhole);
  EXPECT_EQ(oPROTECT(SetWholeCommentText(0x6004)), 13330);
  oDropError();
}

// New comments of the clipboard's picture: a picture of this program's
// equation becomes that equation's boxes, any other picture a picture
// character; the comment comes after the object asked, selected as a
// whole, and no clipboard picture makes nothing.
class PictureComments : public CommentEditing {
 protected:
  void SetUp() override {
    CommentEditing::SetUp();
    // The clipboard outlives a single test, so it is emptied on both sides, each time while the
    // base fixture is set up.
    emptyClipboard();
  }
  void TearDown() override {
    emptyClipboard();
    CommentEditing::TearDown();
  }
  // A copy of nothing leaves the clipboard empty.
  static void emptyClipboard() {
    ASSERT_TRUE(oStartToCopy());
    oFlushCopy();
  }
  // Puts the picture on the clipboard and disposes it.
  static void copy(mUFO* picture) {
    oSetClipboardUFO(picture, false, kClipPicture);
    // The picture is gone when this returns, so a test that needs its contents has to read them
    // before the call.
    oDisposeUFO(picture);
  }
};

TEST_F(PictureComments, WithoutAPictureOnTheClipboardNothingIsMade) {
  Obj** x = add("(A x)");
  EXPECT_FALSE(DoNewPict(x));
  EXPECT_EQ(types(), "A");
  EXPECT_FALSE(view->notebook->changed);
}

// A picture the program did not make stays a picture: the comment's
// paragraph, at the paragraph's default width of 300, holds it alone.
TEST_F(PictureComments, AForeignPictureBecomesACommentHoldingThePicture) {
  Obj** x = add("(A x) (A y)");
  mUFO* picture = SolidPicture(20, 10, 0xFF0000);
  // The bytes are taken before copy() disposes the picture, and are compared below with those of
  // the picture held by the comment.
  const std::string bytes(*picture->pict, mGetHandleSize(picture->pict));
  copy(picture);
  ASSERT_TRUE(DoNewPict(x));
  ASSERT_EQ(types(), "AQA");
  Obj** comment = prop(1);
  const ComBlock* record = CommentRecord(comment);
  EXPECT_EQ(record->kind, 'c');
  EXPECT_EQ(record->bgcolor, -1);
  auto* top = static_cast<eDxString*>(CommentTop(comment));
  EXPECT_EQ(top->colwidth, 300);
  ASSERT_EQ(top->count, 1);
  ASSERT_TRUE(top->get(0)->isUFO());
  const mUFO* held = static_cast<eUFO*>(top->get(0))->ufo;
  EXPECT_EQ(std::string(*held->pict, mGetHandleSize(held->pict)), bytes);
  EXPECT_EQ(TheSelection[0].obj, comment);
  EXPECT_EQ(TheSelection[0].whole, kSelWhole);
  EXPECT_EQ(TheSelection[1].obj, nullptr);
  EXPECT_EQ(theComment, nullptr) << "selected as a whole, not edited";
  EXPECT_TRUE(view->notebook->changed);
  type({kUndo});
  EXPECT_EQ(types(), "AQA") << "there is nothing to undo";
}

// The program's picture of 1 over 2 gives back the fraction, not the
// picture.
TEST_F(PictureComments, APictureOfThisProgramsEquationBecomesTheEquation) {
  Obj** x = add("(A x)");
  eString* row = RowOfWord("a");
  // The empty range from 1 to 1 inserts the fraction after the word a without replacing anything.
  // The row returned is the one to go on with.
  row = row->replaceString(1, 1, eNewFraction(RowOfWord("1"), RowOfWord("2")));
  copy(ExprToUFO(row, row, &oWhite, 0));
  ASSERT_TRUE(DoNewPict(x));
  ASSERT_EQ(types(), "AQ");
  eDxString* expected = Paragraph({StyledWord("a", 0, 0), eNewFraction(RowOfWord("1"), RowOfWord("2"))});
  // The expected paragraph is built separately, so the comparison is of structure and content, not
  // of identity. The test frees both it and the row the picture was drawn from.
  EXPECT_TRUE(SameBoxes(CommentTop(prop(1)), expected));
  EXPECT_EQ(TheSelection[0].obj, prop(1));
  delete expected;
  delete row;
}

// The font, size and style dialog is scripted once, confirmed with an
// absolute size of 24 points; a second showing would find no answer.
TEST_F(CommentStyles, TheFontDialogOverThreeCommentsAsksOnceAndSetsAllAlike) {
  Obj** comments[] = {comment("ab"), comment("cd ef"), comment("g")};
  for (Obj** c : comments) Select(c, kSelWhole);
  dialogs.script({809,
                  [](oDialogItems& items) {
                    items.text[10] = "24";
                    // Exactly one of the three radio items is switched on, item 7, which goes with
                    // the size typed into item 10.
                    for (int16_t radio = 7; radio <= 9; ++radio) items.value[radio] = radio == 7;
                  },
                  1});
  EXPECT_EQ(oPROTECT(SetWholeCommentText(0x6400)), 0);
  // One showing for three comments means that the answer is taken once and applied to each of
  // them.
  EXPECT_EQ(dialogs.shown.size(), 1u);
  for (Obj** c : comments) {
    eString* top = CommentTop(c);
    for (int i = 0; i < top->count; i += 2) EXPECT_EQ(static_cast<eChar*>(top->get(i))->abstractstyle.size, 24) << i;
  }
}
}  // namespace
