// A comment of the clipboard's picture: a picture of this program's
// equation becomes that equation's boxes, any other picture a picture
// character; the comment comes after the object asked, selected as a
// whole, and no clipboard picture makes nothing.
#include <gtest/gtest.h>

#include <string>

#include "base/clipboard.h"
#include "base/color.h"
#include "boxes/dxstring.h"
#include "boxes/picture.h"
#include "boxes/string.h"
#include "boxes/templates.h"
#include "comment_fixture.h"
#include "documentsupport/notebook_fixture.h"
#include "eqedit/exprpicture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/usercommand.h"
#include "notebook/comment.h"
#include "notebook/commentedit.h"
#include "notebook/commentpicture.h"
#include "platform/mufo.h"
#include "support/trees.h"

namespace {
constexpr int32_t kUndo = 0x6111;

class PictureComments : public BlankTemplateTest {
 protected:
  void SetUp() override {
    BlankTemplateTest::SetUp();
    view = newNotebook();
    emptyClipboard();
    ZeroTheSel();
    first = (*MainTheory)->count;
  }
  void TearDown() override {
    ZeroTheSel();
    emptyClipboard();
    BlankTemplateTest::TearDown();
  }
  // A copy of nothing leaves the clipboard empty.
  static void emptyClipboard() {
    ASSERT_TRUE(oStartToCopy());
    oFlushCopy();
  }
  static Obj** add(const std::string& props) {
    const int32_t before = (*MainTheory)->count;
    AddProps(MainTheory, props);
    return Slot(MainTheory, before);
  }
  std::string types() const {
    std::string t;
    for (int32_t i = first; i < (*MainTheory)->count; ++i) t += (*Slot(MainTheory, i))->type;
    return t;
  }
  Obj** prop(int32_t i) const { return Slot(MainTheory, first + i); }
  // Puts the picture on the clipboard; the picture stays the test's.
  static void copy(mUFO* picture) {
    oSetClipboardUFO(picture, false, kClipPicture);
    oDisposeUFO(picture);
  }

  FileView* view = nullptr;
  int32_t first = 0;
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
  tUserCommand(kUndo, 1);
  EXPECT_EQ(types(), "AQA") << "there is nothing to undo";
}

// The program's picture of 1 over 2 gives back the fraction, not the
// picture.
TEST_F(PictureComments, APictureOfThisProgramsEquationBecomesTheEquation) {
  Obj** x = add("(A x)");
  eString* row = RowOfWord("a");
  row = row->replaceString(1, 1, eNewFraction(RowOfWord("1"), RowOfWord("2")));
  copy(ExprToUFO(row, row, &oWhite, 0));
  ASSERT_TRUE(DoNewPict(x));
  ASSERT_EQ(types(), "AQ");
  eDxString* expected = Paragraph({StyledWord("a", 0, 0), eNewFraction(RowOfWord("1"), RowOfWord("2"))});
  EXPECT_TRUE(SameBoxes(CommentTop(prop(1)), expected));
  EXPECT_EQ(TheSelection[0].obj, prop(1));
  delete expected;
  delete row;
}
}  // namespace
