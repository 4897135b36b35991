#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "layout/engine.h"
#include "layout/text.h"
#include "layout/updateprefs.h"
#include "notebook/prefs.h"
#include "platform/recordport.h"
#include "support/runtime.h"
#include "support/trees.h"

namespace {
// Quotients stand for any laid-out expression of a chosen size.
oPoint fixedSize = {};
void sFixedSize(Obj**) {
  tWidth = fixedSize.x;
  tHeight = fixedSize.y;
  tMath = fixedSize.y / 2;
}

class LayoutPasses : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    SetDrawPort(&port);
    savedQuotient = SizeMsg['/' - kFirstTypeCode];
    savedEquation = SizeMsg['=' - kFirstTypeCode];
    SetMsgHandler<LayoutHandler>(SizeMsg, "/=", sFixedSize);
  }
  void TearDown() override {
    SizeMsg['/' - kFirstTypeCode] = savedQuotient;
    SizeMsg['=' - kFirstTypeCode] = savedEquation;
    SetDrawPort(nullptr);
    ModelTest::TearDown();
  }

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
  for (const Case& c : {Case{{0, 0, 400, 200, 0, 0}, true}, Case{{w.right, 0, 400, 200, 0, 0}, false},
                        Case{{0, 0, w.left, 200, 0, 0}, false}, Case{{0, 0, w.left + 1, w.top + 1, 0, 0}, true}}) {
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
  SizeTree(b, 0);
  OffsetObj(b, 30, 4);
  OffsetObj(tree, 100, 50);
  SettWhere(b);
  EXPECT_EQ(tWhere.left, 130);
  EXPECT_EQ(tWhere.top, 54);
  EXPECT_EQ(tWhere.right, 130 + nameWidth("b"));
  (*tree)->sized = 0;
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
  for (oCoord i = 0; i < dDoubleSize[0]; i += 5) expected.push_back("dotAt " + std::to_string(10 + i) + "," + std::to_string(v));
  expected.push_back("endLine");
  EXPECT_EQ(port.calls, expected);
  DispObj(tree);
}
}  // namespace
