// The notebook's Paste: text judged a table of numbers becomes a new
// table, mathematics and notebook text are read at the selection, text in
// a matrix block is spread over its cells, equation encodings become
// comments; the reading puts back the stream, the typing mode and the
// version rules it changed, whatever happens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/clipboard.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "comment_editing_fixture.h"
#include "comment_fixture.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/typing.h"
#include "layout/usercommand.h"
#include "notebook/docversion.h"
#include "notebook/fields.h"
#include "notebook/notebook.h"
#include "notebook/paste.h"
#include "notebook/textreader.h"
#include "notebook/textresemblance.h"
#include "numeric/table.h"
#include "support/clipboardfill.h"
#include "support/trees.h"

namespace {
constexpr int32_t kPaste = 0x6115;

class Pasting : public CommentEditing {
 protected:
  // The new props after the notebook's own, in the tree notation.
  std::string added() const {
    std::string text;
    for (int32_t i = first; i < (*MainTheory)->count; ++i) text += (text.empty() ? "" : " ") + PrintTree(prop(i - first));
    return text;
  }
  void paste(const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(PutOnClipboard(kClipText, text));
    tUserCommand(kPaste, 1);
  }
  // The messages shown since the test began, by their texts.
  std::string shownErrors() const {
    std::string text;
    for (const auto& m : dialogs.messages) text += m.text + ";";
    return text;
  }
};

// Two whole lines copied in one notebook, the second resting on the first,
// and pasted into a new one: the lines come with their outline, and the
// pasted second line rests on the pasted first.
TEST_F(Pasting, WholeLinesCopiedFromANotebookArePastedIntoAnotherWithTheirDependency) {
  Obj** x = add("(A (= x 3)) (A (= y 4)) (A (= z 5))");
  Obj** y = prop(1);
  (*y)->type = 'C';
  AppendConting(y, x);
  (*prop(2))->level = 1;
  ZeroTheSel();
  Select(x, kSelWhole);
  Select(y, kSelWhole);
  tUserCommand(kCmdCopy, 1);

  view = newNotebook();
  ZeroTheSel();
  first = (*MainTheory)->count;
  tUserCommand(kPaste, 1);
  ASSERT_EQ(added(), "(A (= $x 3)) (C (= $y 4)) (A (= $z 5))") << "read as names of the notebook";
  EXPECT_EQ((*prop(2))->level, 1) << "z = 5 below y = 4 as it was";
  ASSERT_EQ(ContingCount(prop(1)), 1);
  EXPECT_EQ(ContingAt(prop(1), 0), prop(0)) << "resting on the pasted x = 3";
}

// A table of numbers goes after the selected empty line; anything else is
// read into it, an address too.
TEST_F(Pasting, TextIsJudgedATableMathematicsOrText) {
  const struct {
    const char* text;
    char judgment;
    const char* added;
  } cases[] = {
      {"12\n34\n56\n", 'n', "(A ?) (N ? #0)"},
      {"1\n2\n3\n", 0, "(A 1) (A 2) (A 3) (A ?)"},
      {"x^2+1", 't', "(A (+ (^ $x 2) 1))"},
      {"x^2 ://a", 0, "(A (^ (/ $x (/ $a ?)) 2))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextResemblance(c.text), c.judgment);
    ZeroTheSel();
    DeleteObj(MainTheory, first, (*MainTheory)->count);
    Select(Slot(add("(A ?)"), 0), kSelWhole);
    ASSERT_NO_FATAL_FAILURE(paste(c.text));
    EXPECT_EQ(added(), c.added);
  }
  EXPECT_EQ(shownErrors(), "");
}

TEST_F(Pasting, ATableOfNumbersStartsAtZeroByOneAndIsSelected) {
  Select(Slot(add("(A ?)"), 0), kSelWhole);
  ASSERT_NO_FATAL_FAILURE(paste("12\n34\n56\n"));
  ASSERT_EQ(types(), "AN");
  Obj** table = prop(1);
  ASSERT_EQ(TableOf(table)->domain1.nvalues, 3);
  EXPECT_EQ(TableValues(table)[0], 12);
  EXPECT_EQ(TableValues(table)[2], 56);
  EXPECT_EQ(TableOf(table)->domain1.start, 0);
  EXPECT_EQ(TableOf(table)->domain1.incr, 1);
  EXPECT_EQ(TheSelection[0].obj, TableOf(table)->funcname);
  EXPECT_EQ(TheSelection[1].obj, nullptr);
}

TEST_F(Pasting, SpreadsheetTextBecomesTheMatrixTypingForm) {
  const struct {
    std::string text;
    std::string converted;
  } cases[] = {
      {"1\t2\r3\t4\r", "1,2;3,4 "},
      {"1\t2\t\r\r", "1,2   "},
      {"1.5e3\t-2\n", "1.5e3,-2 "},
      {"Hello\tWorld\r", "Hello\tWorld\r"},
      {"1\t", "1\t"},
  };
  for (const auto& c : cases) {
    std::string buf = c.text;
    SpreadsheetConvert(buf.data(), static_cast<int32_t>(buf.size()));
    EXPECT_EQ(buf, c.converted);
  }
}

TEST_F(Pasting, ReadTextGoesWhereTheSelectionIs) {
  const struct {
    const char* props;
    std::vector<int> selected;  // the path from the first new prop; empty: the prop
    int32_t whole;
    int level;
    const char* text;
    const char* result;
  } cases[] = {
      {"(A (* a b))", {0, 1}, kSelWhole, 0, "x^2+1", "(A (* $a (+ (^ $x 2) 1)))"},
      {"(A ?)", {0}, kSelWhole, 0, "x^2+1", "(A (+ (^ $x 2) 1))"},
      {"(A ?)", {0}, kSelCaretBefore, 0, "x^2+1", "(A (+ (^ $x 2) 1))"},
      {"(A ?)", {0}, kSelCaretAfter, 0, "x^2+1", "(A (+ (^ $x 2) 1))"},
      {"(A ?)", {0}, 0x00010001, 0, "x^2+1", "(A (+ (^ $x 2) 1))"},
      {"(A ?)", {0}, 0, 0, "x^2+1", "(A (+ (^ $x 2) 1))"},
      {"(A (= a 1))", {}, kSelWhole, 1, "~A(c=3)~p0\n0 ", "(A (= $a 1)) (A (= $c 3))"},
      {"(A ?)", {0}, kSelWhole, 1, "~A(c=3)~p0\n0 ", "(A (= $c 3))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ZeroTheSel();
    DeleteObj(MainTheory, first, (*MainTheory)->count);
    Obj** line = add(c.props);
    (*line)->level = static_cast<uint8_t>(c.level);
    Obj** at = line;
    for (int i : c.selected) at = Slot(at, i);
    Select(at, c.whole);
    ASSERT_NO_FATAL_FAILURE(paste(c.text));
    EXPECT_EQ(added(), c.result);
    for (int32_t i = first; i < (*MainTheory)->count; ++i) EXPECT_EQ((*Slot(MainTheory, i))->level, c.level);
  }
  EXPECT_EQ(shownErrors(), "");
}

TEST_F(Pasting, SpreadsheetTextFillsTheSelectedBlockOfAMatrixOrReplacesTheWholeOne) {
  const struct {
    const char* matrix;
    int32_t whole;
    const char* result;
  } cases[] = {
      {"(A (m 3 3 5 6 7 8 9 10 11 12 13))", 0x00000202, "(A (m 3 3 1 2 7 3 4 10 11 12 13))"},
      {"(A (m 3 3 5 6 7 8 9 10 11 12 13))", 0x01010303, "(A (m 3 3 5 6 7 8 1 2 11 3 4))"},
      {"(A (m 2 2 5 6 7 8))", kSelWhole, "(A (m 2 2 1 2 3 4))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    ZeroTheSel();
    DeleteObj(MainTheory, first, (*MainTheory)->count);
    Select(Slot(add(c.matrix), 0), c.whole);
    ASSERT_NO_FATAL_FAILURE(paste("1\t2\n3\t4\n"));
    EXPECT_EQ(added(), c.result);
  }
  EXPECT_EQ(shownErrors(), "");
}

TEST_F(Pasting, AnEncodingBecomesACommentAfterTheSelection) {
  const std::string encoded = EncodedHalf();
  const struct {
    int32_t kind;
    std::string bytes;
  } cases[] = {{kClipText, "see " + encoded}, {kClipEncoding, encoded}};
  for (const auto& c : cases) {
    ZeroTheSel();
    DeleteObj(MainTheory, first, (*MainTheory)->count);
    Select(add("(A (= a 1))"), kSelWhole);
    ASSERT_NO_FATAL_FAILURE(PutOnClipboard(c.kind, c.bytes));
    tUserCommand(kPaste, 1);
    ASSERT_EQ(types(), "AQ");
    EXPECT_EQ(TextOf(CommentTop(prop(1))), "?");
  }
}

// Empty text pastes nothing; a movie whose data cannot be read pastes
// nothing either, and says why.
TEST_F(Pasting, EmptyTextOrAnUnreadableMoviePastesNothing) {
  Select(Slot(add("(A (= a 1))"), 0), kSelWhole);
  ASSERT_NO_FATAL_FAILURE(paste(""));
  EXPECT_EQ(shownErrors(), "");
  ASSERT_TRUE(oStartToCopy());
  oSetClipboardFlavour("video/quicktime", "moov");
  oFlushCopy();
  tUserCommand(kPaste, 1);
  EXPECT_EQ(added(), "(A (= a 1))");
  EXPECT_EQ(shownErrors(),
            "This movie cannot be played: its data are damaged, or in a form this program cannot show.;");
}

TEST_F(Pasting, PastedTextOpensNoLockedSection) {
  Select(Slot(add("(A ?)"), 0), kSelWhole);
  ASSERT_NO_FATAL_FAILURE(paste("~k12345 ?\n"));
  EXPECT_EQ(shownErrors(), std::string(oErrorString(13136)) + ";");
  EXPECT_EQ(ActiveNotebook->encryptKey, 0);
  EXPECT_EQ(ActiveNotebook->encryptLock, 0);
}

TEST_F(Pasting, AVersionRecordReadInPastedTextEndsWithTheReading) {
  const struct {
    const char* text;
    int16_t error;
  } cases[] = {
      {"~v140\n~A(a=1)~p0\n0 ", 0},
      {"~v140\n~k12345 ?\n", 13136},
  };
  const uint8_t typingMode = Fortranish;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ZeroTheSel();
    Select(Slot(add("(A ?)"), 0), kSelWhole);
    std::string text = c.text;
    EXPECT_EQ(oPROTECT(InsertText(text.data(), static_cast<int32_t>(text.size()))), c.error);
    EXPECT_EQ(GetPreced('d'), 54) << "the current precedences";
    EXPECT_FALSE(Version150);
    EXPECT_EQ(VersionReadIn, 0);
    EXPECT_EQ(ReadingVersion, 0);
    EXPECT_EQ(getstream, nullptr);
    EXPECT_EQ(Fortranish, typingMode);
  }
}
}  // namespace
