/*
 * Checks how expression trees are measured, placed and drawn. SizeTree measures a node at a size
 * step and leaves its box at the origin, OffsetObj then moves it, and DrawTree sends calls to a
 * recording port whose text the tests compare. Sizing therefore comes before offsetting, and
 * VisDrawArea has to be set before drawing. The size handlers, the draw port and the preferences
 * are globals shared by the tests, so the fixture swaps the handlers and the port in and out
 * around each one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "documentsupport/notebook_fixture.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "layout/engine.h"
#include "layout/text.h"
#include "layout/updateprefs.h"
#include "notebook/prefs.h"
#include "platform/recordport.h"
#include "support/trees.h"

namespace {
// Quotients stand for any laid-out expression of a chosen size.
oPoint fixedSize = {};
// A size handler returns its result in the globals tWidth, tHeight and tMath; this one ignores the
// node and its slots and puts the axis at half the height.
void sFixedSize(Obj**) {
  tWidth = fixedSize.x;
  tHeight = fixedSize.y;
  tMath = fixedSize.y / 2;
}

class LayoutPasses : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    SetDrawPort(&port);
    // Both handlers are saved before they are replaced, because the table is global and outlives
    // the test.
    savedQuotient = SizeMsg['/' - kFirstTypeCode];
    savedEquation = SizeMsg['=' - kFirstTypeCode];
    // Each character of the string is a node type, so this covers quotients and equations at once.
    SetMsgHandler<LayoutHandler>(SizeMsg, "/=", sFixedSize);
  }
  void TearDown() override {
    SizeMsg['/' - kFirstTypeCode] = savedQuotient;
    SizeMsg['=' - kFirstTypeCode] = savedEquation;
    // The port is a member of the fixture, so the global pointer to it is cleared before it goes.
    SetDrawPort(nullptr);
    PrefsTest::TearDown();
  }

  // The expected width at step 0: the text run plus dEighthSize[0] + 1 on either side. The font
  // must match the layout's choice, italic for a one-character symbol like x and plain for xy.
  oCoord nameWidth(const char* name) {
    oZone z = {};
    SizeTxt(0, OneCharSym(name) ? dItalic : dPlain, name, &z);
    return z.right + 2 * (dEighthSize[0] + 1);
  }

  oRecordingPort port{{0, 0, 400, 200, 0, 0}, 16};
  LayoutHandler savedQuotient = nullptr, savedEquation = nullptr;
};

TEST_F(LayoutPasses, ANameIsItsRunWithSpaceOnBothSidesAndIsMeasuredOncePerStep) {
  Obj** x = NewSym("xy");
  SizeTree(x, 0);
  EXPECT_EQ((*x)->where.right, nameWidth("xy"));
  // Moving the node first makes it visible that the second sizing, which returns 0, still resets
  // the position.
  OffsetObj(x, 7, 9);
  EXPECT_EQ(SizeTree(x, 0), 0);
  EXPECT_EQ((*x)->where.left, 0) << "a cached size is put back at the origin";
  EXPECT_EQ((*x)->where.top, 0);
  EXPECT_EQ((*x)->where.right, nameWidth("xy"));
  SizeTree(x, 1);
  EXPECT_EQ((*x)->sizeix, 1);
  EXPECT_LT((*x)->where.right, nameWidth("xy")) << "another step is measured again";
  DispObj(x);
}

TEST_F(LayoutPasses, DrawingIsCulledByTheVisibleAreaButMarksEveryNode) {
  struct Case {
    oZone visible;
    bool drawn;
  };
  Obj** x = NewSym("x");
  SizeTree(x, 0);
  OffsetObj(x, 50, 20);
  const oZone& w = (*x)->where;
  // Edges are half-open: an area that starts at the node's right edge or ends at its left edge
  // shares no column with it, while one reaching a single unit past its left and top does.
  for (const Case& c : {Case{{0, 0, 400, 200, 0, 0}, true}, Case{{w.right, 0, 400, 200, 0, 0}, false},
                        Case{{0, 0, w.left, 200, 0, 0}, false}, Case{{0, 0, w.left + 1, w.top + 1, 0, 0}, true}}) {
    // The log is emptied and both flags are set to the opposite of what drawing should leave, so
    // an old value cannot pass.
    port.calls.clear();
    (*x)->drawn = 0;
    (*x)->hidden = 1;
    VisDrawArea = c.visible;
    DrawTree(x);
    EXPECT_EQ(!port.calls.empty(), c.drawn) << c.visible.left << "," << c.visible.right;
    EXPECT_TRUE((*x)->drawn);
    EXPECT_FALSE((*x)->hidden);
  }
  DispObj(x);
}

TEST_F(LayoutPasses, TheAbsoluteZoneAddsTheAncestorsOffsets) {
  Obj** tree = Tree("(+ a b)");
  Obj** b = Slot(tree, 1);
  SizeTree(tree, 0);
  // Sizing b by itself puts it back at the origin, so its offset inside the sum is exactly 30, 4
  // and the absolute corner is 100 + 30, 50 + 4.
  SizeTree(b, 0);
  OffsetObj(b, 30, 4);
  OffsetObj(tree, 100, 50);
  SettWhere(b);
  EXPECT_EQ(tWhere.left, 130);
  EXPECT_EQ(tWhere.top, 54);
  EXPECT_EQ(tWhere.right, 130 + nameWidth("b"));
  (*tree)->sized = 0;
  // With an ancestor that is not sized there is no position to add up, and the answer is an
  // inverted, empty zone.
  SettWhere(b);
  EXPECT_EQ(tWhere.left, 1);
  EXPECT_EQ(tWhere.top, 1);
  EXPECT_EQ(tWhere.right, -1);
  EXPECT_EQ(tWhere.bottom, -1);
  DispObj(tree);
}

TEST_F(LayoutPasses, AFreshResultTooBigToShowIsCollapsedUnlessItIsARelation) {
  prefs.autoCollapsar = 1;
  struct Case {
    const char* tree;
    oPoint size;
    bool collapsed;
  };
  const oCoord w = 32 * dSixteen, h = 16 * dSixteen;
  // The limits are inclusive: exactly w by h stays open and one unit more in either direction
  // collapses. The equation exceeds both and stays open, yet its maybecollapse flag is used up as
  // well.
  for (const Case& c : {Case{"(/ a b)", {w, h}, false}, Case{"(/ a b)", {w + 1, h}, true},
                        Case{"(/ a b)", {w, h + 1}, true}, Case{"(= a b)", {w + 1, h + 1}, false}}) {
    Obj** tree = Tree(c.tree);
    (*tree)->maybecollapse = 1;
    fixedSize = c.size;
    SizeTree(tree, 0);
    EXPECT_FALSE((*tree)->maybecollapse);
    EXPECT_EQ((*tree)->collapsed, c.collapsed) << c.tree << " " << c.size.x << "x" << c.size.y;
    if (c.collapsed) {
      EXPECT_EQ((*tree)->where.right, dDoubleSize[0]);
      EXPECT_EQ((*tree)->where.bottom, dSize[0]);
      EXPECT_TRUE((*Slot(tree, 0))->hidden);
    }
    DispObj(tree);
  }
}

TEST_F(LayoutPasses, ACollapsedNodeDrawsDotsFiveUnitsApartOnItsAxis) {
  Obj** tree = Tree("(/ a b)");
  (*tree)->collapsed = 1;
  SizeTree(tree, 0);
  OffsetObj(tree, 10, 20);
  VisDrawArea = port.portzone;
  DrawTree(tree);
  const oCoord v = 20 + dHalfSize[0] - dOne;
  std::vector<std::string> expected = {"startDeluxeLine 2 color 0,0,0,255 style 0 mode 1"};
  // Dots start at the node's left edge, 10, and go on at 15, 20 and so forth while they are inside
  // the collapsed width.
  for (oCoord i = 0; i < dDoubleSize[0]; i += 5) expected.push_back("dotAt " + std::to_string(10 + i) + "," + std::to_string(v));
  expected.push_back("endLine");
  EXPECT_EQ(port.calls, expected);
  DispObj(tree);
}
}  // namespace

namespace {
TEST_F(LayoutPasses, SlotsWildcardsAndNumbersTakeTheirOwnBoxes) {
  oZone q = {};
  SizeTxt(0, dWild, "?", &q);
  Obj** slot = NewUnk();
  SizeTree(slot, 0);
  EXPECT_EQ((*slot)->where.right, q.right);
  EXPECT_EQ((*slot)->where.bottom, q.math + dHalfSize[0]) << "half a size step below the axis";
  DispObj(slot);

  oZone a = {};
  SizeTxt(0, dWild, "a", &a);
  Obj** wild = Tree("`a");
  SizeTree(wild, 0);
  EXPECT_EQ((*wild)->where.right, a.right + 3 + 2 * (dEighthSize[0] + 1));
  EXPECT_EQ((*wild)->where.bottom, a.bottom - a.top + 3);
  DispObj(wild);

  // This preference decides whether the box reaches below the baseline, so it is set before the
  // number is sized.
  prefs.exprDigitsDescend = 0;
  Obj** number = NewInt(42);
  SizeTree(number, 0);
  oZone digits = {};
  SizeTxt(0, dPlain, "42", &digits);
  EXPECT_EQ((*number)->where.right, digits.right) << "numbers get no side space";
  EXPECT_EQ((*number)->where.bottom, digits.base) << "the box ends at the baseline";
  DispObj(number);
}

TEST_F(LayoutPasses, ARealsExponentIsRaisedAtTheTinyStep) {
  Obj** real = NewReal(1.5e-7);
  SizeTree(real, 0);
  VisDrawArea = port.portzone;
  DrawTree(real);
  ASSERT_EQ(port.calls.size(), 4u) << "1.5, times ten, the minus of the symbol font, 7";
  EXPECT_NE(port.calls[0].find("\"1.5\" font " + std::to_string(dPlain[0])), std::string::npos) << port.calls[0];
  EXPECT_NE(port.calls[1].find("font " + std::to_string(dSymbol[0])), std::string::npos) << "times ten";
  EXPECT_NE(port.calls[2].find("\"-\" font " + std::to_string(dSymbol[2])), std::string::npos) << port.calls[2];
  EXPECT_NE(port.calls[3].find("\"7\" font " + std::to_string(dPlain[2])), std::string::npos) << port.calls[3];
  int y0 = 0, y2 = 0;
  // The x coordinate is skipped by %*d and not counted, so one converted value means that y was
  // read. Smaller y is higher up.
  ASSERT_EQ(std::sscanf(port.calls[0].c_str() + port.calls[0].find(" at "), " at %*d,%d", &y0), 1);
  ASSERT_EQ(std::sscanf(port.calls[2].c_str() + port.calls[2].find(" at "), " at %*d,%d", &y2), 1);
  EXPECT_LT(y2, y0) << "the exponent stands above the mantissa's baseline";
  DispObj(real);
}
}  // namespace
