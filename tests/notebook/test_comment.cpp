// Comments: their box tree copied and freed with the prop, their size
// beside the icon column, their text drawn on their background, and their
// layout forgotten when asked.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/outputport.h"
#include "boxes/template.h"
#include "comment_fixture.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "repaint_counter.h"
#include "expr/theory.h"
#include "layout/engine.h"
#include "layout/desize.h"
#include "layout/image_fixture.h"
#include "layout/ports.h"
#include "platform/recordport.h"
#include "support/trees.h"

namespace {
using Comments = ModelTest;

// A copied comment has its own record and box tree with the same words,
// styles and colours, kind and background, at the same outline level with
// the same flags; disposing both releases everything.
TEST_F(Comments, ACopyHasItsOwnTreeAndRecordAndTheSourcesLevelAndFlags) {
  const struct {
    char kind;
    int32_t bgcolor;
    uint8_t level;
    bool collapsed, locked;
  } cases[] = {
      {'c', -1, 0, false, false},
      {'c', 0x00FF8040, 2, true, false},
      {'m', 0x000000FF, 255, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const int32_t blocks = ObjBlocksInUse();
    Obj** comment = NewCommentFromExprWithBGColor(FixtureParagraph(), c.kind, c.bgcolor);
    EXPECT_EQ(CommentRecord(comment)->header->extra(), comment) << "the root box points at its prop";
    (*comment)->level = c.level;
    (*comment)->collapsed = c.collapsed;
    (*comment)->locked = c.locked;
    Obj** copy = DupObj(comment);
    ASSERT_EQ((*copy)->type, 'Q');
    const ComBlock* record = CommentRecord(copy);
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record, CommentRecord(comment));
    EXPECT_NE(record->header, CommentRecord(comment)->header);
    EXPECT_EQ(record->header->extra(), copy);
    EXPECT_EQ(record->kind, c.kind);
    EXPECT_EQ(record->bgcolor, c.bgcolor);
    EXPECT_EQ((*copy)->level, c.level);
    EXPECT_EQ((*copy)->collapsed, c.collapsed);
    EXPECT_EQ((*copy)->locked, c.locked);
    EXPECT_EQ((*copy)->parent, nullptr);
    DispObj(comment);
    eString* top = CommentTop(copy);
    eDxString* pattern = FixtureParagraph();
    EXPECT_TRUE(SameBoxes(top, pattern));
    delete pattern;
    ASSERT_EQ(top->count, 7) << "the copy outlives its source";
    auto* large = static_cast<eWord*>(top->get(0));
    EXPECT_STREQ(large->text, "Large");
    EXPECT_EQ(large->colorbyte, kRedByte);
    EXPECT_EQ(static_cast<eWord*>(top->get(2))->colorbyte, kBlueByte);
    EXPECT_TRUE(top->get(4)->isTemplate()) << "the fraction";
    EXPECT_TRUE(top->get(6)->isUFO()) << "the picture";
    DispObj(copy);
    EXPECT_EQ(ObjBlocksInUse(), blocks);
  }
}

// A comment in a notebook's main theory, laid out and painted on an image
// as a view paints it, at screen resolution.
class CommentLayout : public ProgramStartTest {
 protected:
  void SetUp() override {
    ProgramStartTest::SetUp();
    theory = NewMainTheory(nullptr);
  }
  void TearDown() override {
    SetDrawPort(nullptr);
    DispObj(theory);
    ProgramStartTest::TearDown();
  }
  Obj** add(eDxString* top, int32_t bgcolor) {
    Obj** comment = NewCommentFromExprWithBGColor(top, 'c', bgcolor);
    InsertObj(theory, (*theory)->count, comment);
    return comment;
  }
  // The theory laid out and drawn from (8, 8) on a new image; the image.
  std::unique_ptr<oPixMap> paint() {
    SetDrawPort(&measure);
    SizeTree(theory, 0);
    const oZone all = (*theory)->where;
    auto image = NewImage({0, 0, all.right + 16, all.bottom + 16, 0, 0}, 16);
    SetDrawPort(image.get());
    VisDrawArea = image->portzone;
    const oPoint origin = {8, 8};
    DrawMainTheory(theory, &origin);
    return image;
  }
  // A box's zone on the image, from the root box placed in its prop.
  static oZone absolute(Obj** comment, eExpr* box) {
    SettWhere(comment);
    oZone z = box->where;
    for (eExpr* p = box->parent; p; p = p->parent) oOffsetZone(&z, p->where.left, p->where.top);
    oOffsetZone(&z, tWhere.left, tWhere.top);
    return z;
  }
  // Pixels of the colour inside the zone.
  static int count(oPixMap* map, const oZone& z, uint32_t colour) {
    return countWhere(map, z, [colour](uint32_t p) { return p == colour; });
  }
  template <class Test>
  static int countWhere(oPixMap* map, const oZone& z, Test test) {
    int n = 0;
    for (oCoord y = z.top; y < z.bottom; ++y)
      for (oCoord x = z.left; x < z.right; ++x) n += test(PixelOf(map, x, y));
    return n;
  }


  Obj** theory = nullptr;
  oRecordingPort measure{{0, 0, 10, 10, 0, 0}, 16};
};

// The text starts right of the icon column with its axis on the prop's:
// the prop is the root box's height and two units, its width the root's
// and two icon columns; a line lower than an icon makes the prop an icon
// and two units high, its axis half an icon and one unit down.
TEST_F(CommentLayout, TheTextSitsRightOfTheIconColumnOnTheAxisAndAtLeastAnIconHigh) {
  Obj** tall = add(FixtureParagraph(), -1);
  Obj** low = add(Paragraph({StyledWord("x", 4, 0)}), -1);
  SetDrawPort(&measure);
  SizeTree(theory, 0);
  for (Obj** comment : {tall, low}) {
    eHeader* root = CommentRecord(comment)->header;
    const oZone& r = root->where;
    const oZone& z = (*comment)->where;
    SCOPED_TRACE(r.bottom - r.top);
    EXPECT_EQ(r.left, dIconSize + dIconHalf);
    EXPECT_EQ(z.right - z.left, r.right - r.left + 2 * dIconSize);
    if (comment == tall) {
      EXPECT_EQ(z.bottom - z.top, r.bottom - r.top + dTwo);
      EXPECT_EQ(z.math, r.math + dOne);
    } else {
      EXPECT_LT(r.bottom - r.top + dTwo, dIconSize);
      EXPECT_EQ(z.bottom - z.top, dIconSize + dTwo);
      EXPECT_EQ(z.math, dIconHalf + dOne);
    }
    EXPECT_EQ(r.top + r.math, z.math) << "the root's axis on the prop's";
  }
}

// A comment measured again while its boxes keep their sizes (its prop
// alone forgotten, as a re-layout of its row does) keeps its zone: the
// row a picture on the last line adds is there once.
TEST_F(CommentLayout, MeasuredAgainACommentKeepsItsZone) {
  Obj** pictured = add(FixtureParagraph(), -1);
  Obj** plain = add(Paragraph({StyledWord("x", 4, 0)}), -1);
  SetDrawPort(&measure);
  SizeTree(theory, 0);
  for (Obj** comment : {pictured, plain}) {
    const oZone first = (*comment)->where, root = CommentRecord(comment)->header->where;
    for (int again = 1; again <= 2; ++again) {
      LiteDeSize(comment);
      SizeTree(theory, 0);
      const oZone& z = (*comment)->where;
      const oZone& r = CommentRecord(comment)->header->where;
      EXPECT_EQ(z.bottom - z.top, first.bottom - first.top) << again;
      EXPECT_EQ(z.math, first.math) << again;
      EXPECT_EQ(r.bottom - r.top, root.bottom - root.top) << again;
    }
  }
}

// On a yellow background: the text zone is yellow where nothing is drawn,
// the large word red, the small one blue, the fraction's bar black, the
// picture's checked pixels exactly at its box, the icon column without it; a
// comment without a background is white.
TEST_F(CommentLayout, ACommentShowsItsStyledTextFractionAndPictureOnItsBackground) {
  Obj** yellow = add(FixtureParagraph(), oPackColor(&oYellow, occBGR));
  Obj** plain = add(Paragraph({StyledWord("plain", 0, 0)}), -1);
  auto image = paint();
  EXPECT_TRUE(WritePng(image.get(), "notebook_comment.png"));
  eString* top = CommentTop(yellow);
  const oZone large = absolute(yellow, top->get(0));
  const oZone small = absolute(yellow, top->get(2));
  const oZone fraction = absolute(yellow, top->get(4));
  const oZone picture = absolute(yellow, top->get(6));
  EXPECT_GT(count(image.get(), large, 0xFF0000), 20);
  EXPECT_EQ(count(image.get(), large, 0x0000FF), 0);
  EXPECT_GT(countWhere(image.get(), small, Bluish), 5);
  EXPECT_EQ(countWhere(image.get(), large, Bluish), 0);
  EXPECT_GT(count(image.get(), large, 0xFFFF00), 20) << "the background between the strokes";
  EXPECT_GT(count(image.get(), fraction, 0x000000), 5);
  EXPECT_GT(large.bottom - large.top, small.bottom - small.top) << "two sizes";
  ASSERT_EQ(picture.right - picture.left, kPictureWidth);
  ASSERT_EQ(picture.bottom - picture.top, kPictureHeight);
  for (oCoord y = 0; y < kPictureHeight; ++y)
    for (oCoord x = 0; x < kPictureWidth; ++x)
      ASSERT_EQ(PixelOf(image.get(), picture.left + x, picture.top + y), (x + y) % 2 ? kPictureSecond : kPictureFirst)
          << x << ", " << y;
  SettWhere(yellow);
  const oZone row = tWhere;
  EXPECT_EQ(PixelOf(image.get(), row.right - 2, (row.top + row.bottom) / 2), 0xFFFF00u) << "right of the text";
  const oZone column = {row.left, row.top, row.left + dIconSize, row.bottom, 0, 0};
  EXPECT_EQ(count(image.get(), column, 0xFFFF00), 0) << "the icon column";
  EXPECT_GT(countWhere(image.get(), column, [](uint32_t p) { return p != 0xFFFFFF; }), 20) << "the icon";
  SettWhere(plain);
  const oZone other = tWhere;
  const oZone text = {other.left + dIconSize + dIconHalf, other.top, other.right, other.bottom, 0, 0};
  EXPECT_EQ(count(image.get(), text, 0xFFFF00), 0);
  EXPECT_GT(count(image.get(), text, 0xFFFFFF), 20);
}

// Forgetting a comment's layout unsizes every box of it and the prop up
// to the root; the next layout sizes them again.
TEST_F(CommentLayout, ForgettingTheLayoutUnsizesTheBoxesAndThePropUpToTheRoot) {
  Obj** comment = add(FixtureParagraph(), -1);
  SetDrawPort(&measure);
  SizeTree(theory, 0);
  eString* top = CommentTop(comment);
  ASSERT_TRUE(top->sized);
  ASSERT_TRUE(top->get(0)->sized);
  DeSizeComment(comment);
  EXPECT_FALSE(CommentRecord(comment)->header->sized);
  EXPECT_FALSE(top->sized);
  EXPECT_FALSE(top->get(0)->sized);
  EXPECT_FALSE(top->get(4)->get(0)->sized) << "inside the fraction";
  EXPECT_FALSE((*comment)->sized);
  EXPECT_FALSE((*theory)->sized);
  SizeTree(theory, 0);
  EXPECT_TRUE(top->get(0)->sized);
}

// The fonts a PostScript document declares for a comment: one for each
// distinct PostScript name its characters were laid out in, none before
// its layout.
TEST_F(CommentLayout, ALaidOutCommentDeclaresEachOfItsFontsOnce) {
  opsResetDocFonts();
  Obj** comment = add(FixtureParagraph(), -1);
  CommentPSFonts(comment);
  EXPECT_EQ(opsDocFonts, nullptr) << "not laid out";
  SetDrawPort(&measure);
  SizeTree(theory, 0);
  CommentPSFonts(comment);
  const auto names = [] {
    std::vector<std::string> listed;
    for (const opsdf* p = opsDocFonts; p; p = p->next) listed.push_back(p->name);
    return listed;
  };
  const std::vector<std::string> first = names();
  CommentPSFonts(comment);
  EXPECT_EQ(names(), first) << "each font once";
  // The sizes 24, 14 and 10 of one face share one name: the first met,
  // the large one, stands for them.
  EXPECT_EQ(first, (std::vector<std::string>{"Times-Roman"}));
  ASSERT_NE(opsDocFonts, nullptr);
  EXPECT_EQ(oFontTable[opsDocFonts->fontix].fontid.size, 24);
  opsResetDocFonts();
}

class AllComments : public NotebookTest {
 protected:
  Obj** theory() { return document->theory; }
  Obj** prop(int32_t slot) { return Slot(theory(), slot); }
};

// Every comment of the notebook, in a case theory too, forgets its
// layout, other props keep theirs, and the view repaints.
TEST_F(AllComments, EveryCommentForgetsItsLayoutAndTheViewRepaints) {
  AddProps(theory(), "(A x) (T (A y))");
  Obj** top = NewCommentFromExprWithBGColor(Paragraph({RowOfWord("a")}), 'c', -1);
  InsertObj(theory(), (*theory())->count, top);
  Obj** cases = prop((*theory())->count - 2);
  Obj** inner = NewCommentFromExprWithBGColor(Paragraph({RowOfWord("b")}), 'c', -1);
  InsertObj(cases, (*cases)->count, inner);
  for (Obj** obj : {top, inner, prop((*theory())->count - 3)}) (*obj)->sized = 1;
  for (Obj** comment : {top, inner}) CommentRecord(comment)->header->sized = 1;
  RepaintCounter view;
  document->marry(&view);
  DeDrawAllComments(document);
  for (Obj** comment : {top, inner}) {
    EXPECT_FALSE((*comment)->sized);
    EXPECT_FALSE(CommentRecord(comment)->header->sized);
  }
  EXPECT_TRUE((*prop((*theory())->count - 3))->sized) << "the assumption keeps its layout";
  EXPECT_EQ(view.wholeViews, 1);
  document->views[0] = nullptr;
  document->nviews = 0;
}
}  // namespace
