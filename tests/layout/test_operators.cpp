// Operator layouts: sizes and children's places from the layout formulas,
// with the children measured on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layout/text.h"
#include "layout/updateprefs.h"
#include "layout_fixture.h"

namespace {
// Fixture that checks operators against formulas. A test lays out a tree, reads the boxes and
// places its children were given, and computes from those boxes what the parent's box (width,
// height, axis) must be, so the expectations do not depend on the font's actual measures.
class OperatorLayouts : public LayoutTest {
 protected:
  // The child's box and where it was placed.
  struct Placed {
    Box box;
    oCoord x, y;
    int step;
  };
  // Reads what the last layout left in the child, so laidOut must have run first. Places are
  // relative to the parent.
  Placed child(Obj** tree, int i) {
    Obj** c = Slot(tree, i);
    return {BoxOf(c), (*c)->where.left, (*c)->where.top, (*c)->sizeix};
  }
  oCoord runWidth(const char* s, int step) {
    oZone z = {};
    SizeTxt(step, dPlain, s, &z);
    return z.right;
  }
};

TEST_F(OperatorLayouts, QuotientsOfNumbersShrinkToTheTinyStep) {
  struct Case {
    const char* tree;
    int step;        // the node's
    int childStep;   // its children's
  };
  // Two numbers go to step 2 from whatever step the node has, and 2.5 counts as a number. A name
  // in the quotient keeps both parts at the node's own step.
  for (const Case c : {Case{"(/ 1 2)", 0, 2}, Case{"(/ 1 x)", 0, 0}, Case{"(/ 1 x)", 1, 1}, Case{"(/ 1 2.5)", 1, 2}}) {
    Obj** tree = Tree(c.tree);
    const Box q = laidOut(tree, c.step);
    const Placed num = child(tree, 0), den = child(tree, 1);
    EXPECT_EQ(num.step, c.childStep) << c.tree;
    EXPECT_EQ(den.step, c.childStep) << c.tree;
    EXPECT_EQ(num.box, alone("1", c.childStep)) << c.tree;
    // The unit of the fraction bar, at least 1: at size 14 the division gives 0. The bar with its
    // spaces takes 3 g between the parts, and the axis lies g below the numerator.
    const oCoord g = std::max(1, dSize[c.step] / 16);
    EXPECT_EQ(q, (Box{std::max(num.box.w, den.box.w) + 2 * g, num.box.h + den.box.h + 3 * g, num.box.h + g}))
        << c.tree;
    EXPECT_EQ(num.x, (q.w - num.box.w) / 2);
    EXPECT_EQ(num.y, 0);
    EXPECT_EQ(den.x, (q.w - den.box.w) / 2);
    EXPECT_EQ(den.y, num.box.h + 3 * g);
    DispObj(tree);
  }
}

TEST_F(OperatorLayouts, ExponentsAndIndexesGoOneStepDownTwoForALeaf) {
  struct Case {
    const char* tree;
    int scriptStep;
  };
  // A single name or number as script is set two steps down, a compound one only one step.
  for (const Case c : {Case{"(^ x 2)", 2}, Case{"(^ x (+ n 1))", 1}, Case{"(_ x i)", 2}, Case{"(_ x (+ i 1))", 1}}) {
    Obj** tree = Tree(c.tree);
    const Box node = laidOut(tree, 0);
    const Placed base = child(tree, 0), script = child(tree, 1);
    EXPECT_EQ(script.step, c.scriptStep) << c.tree;
    EXPECT_EQ(base.box, alone("x")) << c.tree;
    if ((*tree)->type == '^') {
      // The exponent raises the axis by half its own, or by more if it is too tall for that. With
      // a base axis of 8 and an exponent 10 high with axis 6, it is max(3 + 8, 10) = 11, and the
      // base moves down by 3.
      const oCoord math = std::max(script.box.m / 2 + base.box.m, script.box.h);
      EXPECT_EQ(node, (Box{base.box.w + script.box.w, base.box.h + math - base.box.m, math})) << c.tree;
      EXPECT_EQ(base.y, math - base.box.m);
      EXPECT_EQ(script.y, 0);
    } else {
      // An index leaves the base and its axis where they are and extends the node downwards; it
      // always ends at the bottom edge.
      const oCoord h = std::max(base.box.h + script.box.h - script.box.m, base.box.m + script.box.h);
      EXPECT_EQ(node, (Box{base.box.w + script.box.w, h, base.box.m})) << c.tree;
      EXPECT_EQ(script.y, h - script.box.h);
    }
    EXPECT_EQ(script.x, base.box.w) << c.tree;
    DispObj(tree);
  }
}

TEST_F(OperatorLayouts, AFunctionCallAlignsItsParts) {
  Obj** tree = Tree("(; f (/ 1 x))");
  const Box node = laidOut(tree, 0);
  const Placed f = child(tree, 0), arg = child(tree, 1);
  // Brackets grow with the argument: one that is 32 high gets 32 / 16 + dFour on each side.
  const oCoord bracket = arg.box.h / 16 + dFour;
  const oCoord math = std::max(f.box.m, arg.box.m);
  // Both parts share one axis, so the height is the larger part above it plus the larger part
  // below it, which may come from different children.
  EXPECT_EQ(node, (Box{f.box.w + arg.box.w + 2 * bracket, math + std::max(f.box.h - f.box.m, arg.box.h - arg.box.m),
                       math}));
  EXPECT_EQ(arg.x, f.box.w + bracket) << "the argument's content after its bracket";
  DispObj(tree);
}

TEST_F(OperatorLayouts, RootsPadShortRadicandsAndGiveWideIndexesTheirRoom) {
  prefs.exprDigitsDescend = 0;
  struct Case {
    const char* tree;
    int step;
    bool shortRadicand, wideIndex;
  };
  const Case cases[] = {{"($ 7 3)", 2, true, false}, {"($ x 3)", 0, false, false},
                        {"($ x (+ a b c d))", 0, false, true}, {"($ (/ x (+ y 1)) n)", 0, false, false}};
  for (const Case& c : cases) {
    Obj** tree = Tree(c.tree);
    const Box node = laidOut(tree, c.step);
    const Placed e0 = child(tree, 0), e1 = child(tree, 1);
    const oCoord g = std::max(1, dSize[c.step] / 16), t = 2 * g;
    const oCoord h0 = e0.box.h, w0 = e0.box.w, h1 = e1.box.h, w1 = e1.box.w;
    // Here k is the width unit of the root sign, a quarter of the radicand's height but at least
    // 3, and r the share of it left by the index. For h0 = 16 and h1 = 8, k = 4 and r = 64 / 16 =
    // 4.
    const oCoord k = std::max(h0 / 4, 3), r = h0 * k / (h0 / 2 + h1);
    // Over is the part of the index wider than 2 r, drop the part higher than half the radicand;
    // they push the radicand right and down.
    const oCoord over = std::max(0, w1 - 2 * r), drop = std::max(0, h1 - h0 / 2);
    // Guards the table: if the fonts changed and a radicand crossed the limit of 10, the case
    // would no longer test what it says.
    EXPECT_EQ(h0 <= 10, c.shortRadicand) << c.tree << " radicand " << h0 << " high";
    const oCoord pad = c.shortRadicand ? 10 : 0;
    // Both limits must be passed before the index counts as wide and the second set of formulas
    // applies.
    const bool wide = 2 * r + t < w1 && 2 * k < w1;
    EXPECT_EQ(wide, c.wideIndex) << c.tree;
    const oCoord width = wide ? w0 + w1 + (k - r) + 3 * t + dTwo + pad : w0 + 2 * k + k / 2 + 2 * t + over + dTwo + pad;
    const oCoord ix = wide ? k / 2 + k + r - w1 + over : k / 2 + k - w1 / 2 - t + over;
    const oCoord height = h0 / 2 + 2 * t < h1 ? h0 / 2 + h1 + 4 * t : h0 + 3 * t + drop;
    EXPECT_EQ(node, (Box{width, height, height - h0 / 2})) << c.tree;
    // Anything up to 9 becomes 8: k = 3 gives 7 and so 8, while k = 4 gives 10 and stays 10.
    const oCoord hook = std::max(k / 2 + 2 * k, 9) == 9 ? 8 : k / 2 + 2 * k;
    EXPECT_EQ(e0.x, over + hook + 2 * dTwo) << c.tree;
    EXPECT_EQ(e0.y, 2 * t + drop) << c.tree;
    EXPECT_EQ(e1.x, ix + t) << c.tree;
    // A low index is set so that it ends t below half the radicand's height; one too high for that
    // starts at the top.
    EXPECT_EQ(e1.y, h0 / 2 + 2 * t > h1 ? h0 / 2 - h1 + t : 0) << c.tree;
    DispObj(tree);
  }
}

TEST_F(OperatorLayouts, ARootKeepsItsRadicandAndIndexInside) {
  // Compound indexes, wide or high, put the most strain on the formulas, so here just the bounds
  // are checked.
  for (const char* text : {"($ x (+ a b c d e f))", "($ (/ 1 x) (/ (/ a b) (+ c d e f g)))", "($ (/ 1 x) (^ a 2))"}) {
    Obj** tree = Tree(text);
    const Box root = laidOut(tree, 0);
    for (int i = 0; i < 2; ++i) {
      const oZone& z = (*Slot(tree, i))->where;
      EXPECT_GE(z.top, 0) << text << " child " << i;
      EXPECT_LE(z.right, root.w - (i == 0 ? 1 : 0)) << text << " child " << i << ": the bar covers the radicand";
    }
    DispObj(tree);
  }
}

TEST_F(OperatorLayouts, ARootOverNothingHasNoSlope) {
  // Empty sums have no height, so the divisor h0 / 2 + h1 of the slope would be 0.
  Obj** tree = Tree("($ (+) (+))");
  EXPECT_EQ(laidOut(tree, 0).h, 0 + 3 * 2 * 1) << "e0.h + 3t, nothing divided by zero";
  DispObj(tree);
}

TEST_F(OperatorLayouts, BracesAndBarsKeepTheirOffsetsInDeviceUnits) {
  // The same numbers must come out at both resolutions, as these offsets do not scale with the
  // device.
  for (const oCoord sixteenPoints : {16, 64}) {
    oRecordingPort fine({0, 0, 4000, 4000, 0, 0}, sixteenPoints);
    SetDrawPort(&fine);
    VisDrawArea = fine.portzone;
    for (const char* text : {"({ x)", "(| x)"}) {
      Obj** tree = Tree(text);
      const Box node = laidOut(tree, 0);
      const Placed x = child(tree, 0);
      const bool brace = text[1] == '{';
      // A brace stands on the left alone and takes 9 units there; bars take 5 on each side, hence
      // 10 in the width.
      EXPECT_EQ(x.x, brace ? 9 : 5) << text << " at " << sixteenPoints;
      EXPECT_EQ(x.y, dOne);
      EXPECT_EQ(node, (Box{x.box.w + (brace ? 9 : 10), x.box.h + dTwo, x.box.m + dOne})) << text;
      // Drops the calls recorded so far, so the lines found below come from this drawing.
      fine.calls.clear();
      DrawTree(tree);
      const std::vector<std::string> lines = CallsOf(fine.calls, "lineTo");
      ASSERT_FALSE(lines.empty());
      if (brace) {
        EXPECT_EQ(lines.back(), "lineTo " + std::to_string(dFour) + "," + std::to_string(node.h - 3))
            << "the brace's foot 3 units above the bottom";
      } else {
        const oCoord g = std::max(1, dSize[0] / 16);
        // One vertical line per bar, each ending g above the bottom; the right one is inset by its
        // thickness g and 1 unit more.
        EXPECT_EQ(lines, (std::vector<std::string>{"lineTo 1," + std::to_string(node.h - g),
                                                    "lineTo " + std::to_string(node.w - g - 1) + "," +
                                                        std::to_string(node.h - g)}));
      }
      DispObj(tree);
    }
  }
}

TEST_F(OperatorLayouts, PartialDerivativesInFractionAndOperatorForm) {
  const oCoord g = 1;  // 14 / 16, at least 1
  oZone sign = {};
  SizeTxt(0, dPlain, "\xA4", &sign);
  // Room for one sign and the space after it.
  const oCoord pw = sign.right + g;

  Obj** fraction = WithStyleWord(Tree("(p x f)"), 'v');
  const Box node = laidOut(fraction, 0);
  const Placed x = child(fraction, 0), f = child(fraction, 1);
  EXPECT_EQ(node, (Box{std::max(f.box.w, x.box.w) + pw, x.box.h + f.box.h + 3 * g, f.box.h + g}));
  // Slot 0 is the variable, which goes below the bar, and slot 1 the function above it. Each is
  // centred in the width to the right of the sign, so pw is added before halving.
  EXPECT_EQ(x.x, (node.w + pw - x.box.w) / 2);
  EXPECT_EQ(x.y, 3 * g + f.box.h);
  EXPECT_EQ(f.x, (node.w + pw - f.box.w) / 2);
  const std::vector<std::string> signs = CallsOf(drawnAt(fraction, 0, 0), "drawDeluxeString \"\xB6\"");
  ASSERT_EQ(signs.size(), 2u) << "a partial sign before the function and before the variable";
  EXPECT_NE(signs[0].find(" at " + std::to_string(f.x - pw) + ","), std::string::npos) << signs[0];
  EXPECT_NE(signs[1].find(" at " + std::to_string(x.x - pw) + ","), std::string::npos) << signs[1];
  DispObj(fraction);

  // The style word changes the sign but not the form: u draws a letter d in both places.
  Obj** withD = WithStyleWord(Tree("(p x f)"), 'u');
  SizeTree(withD, 0);
  EXPECT_EQ(CallsOf(drawnAt(withD, 0, 0), "drawDeluxeString \"d\"").size(), 2u);
  DispObj(withD);

  Obj** op = Tree("(p x)");
  const Box opBox = laidOut(op, 0);
  const Placed v = child(op, 0);
  // Without a function the sign alone stands over the bar, so the axis is its height plus g. Below
  // the bar the second sign and the variable share an axis at m.
  const oCoord Ph = sign.bottom - sign.top, Pm = sign.math, math = Ph + g, m = std::max(Pm, v.box.m);
  EXPECT_EQ(opBox, (Box{v.box.w + pw + g, 2 * g + math + m + std::max(math - dOne - Pm, v.box.h - v.box.m), math}));
  EXPECT_EQ(v.x, pw);
  EXPECT_EQ(v.y, 2 * g + math + m - v.box.m);
  const std::vector<std::string> opSigns = CallsOf(drawnAt(op, 0, 0), "drawDeluxeString \"\xB6\"");
  ASSERT_EQ(opSigns.size(), 2u) << "one over the bar, one before the variable";
  DispObj(op);
}

TEST_F(OperatorLayouts, FactorialAndAdjointFollowTheirOperand) {
  Obj** fact = Tree("(! n)");
  // The sign is set at the operand's right and adds to the width alone; height and axis stay the
  // operand's.
  const Box f = laidOut(fact, 0);
  EXPECT_EQ(f, (Box{alone("n").w + runWidth("!", 0), alone("n").h, alone("n").m}));
  DispObj(fact);
  Obj** adj = Tree("(a A)");
  const Box a = laidOut(adj, 0);
  // The adjoint's mark gets a fixed half of the size, not the measured width of a text.
  EXPECT_EQ(a, (Box{alone("A").w + dHalfSize[0], alone("A").h, alone("A").m}));
  DispObj(adj);
}
}  // namespace
