// Props as sentences: the slots of a sentence's text, wrapping into lines
// at the target width, the line starts kept in the record, and the
// declarations' sentences of the application.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "layout/engine.h"
#include "layout/parens.h"
#include "layout/propicons.h"
#include "layout/sentences.h"
#include "layout/updateprefs.h"
#include "layout_fixture.h"
#include "output/printstate.h"
#include "support/fixture_resources.h"

namespace {
// The fixture's sentences 400 to 404.
constexpr int32_t kOfAnd = 400;     // "&1i of &2t and &3t"
constexpr int32_t kTwelfth = 401;   // "&1i pick &12t"
constexpr int32_t kLongRun = 402;   // "&2t then a long final run ... of the page"
constexpr int32_t kAfter = 403;     // "&2t after"
constexpr int32_t kAmpersand = 404; // "a & b &2t"

class Sentences : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useFixtureResources());
    prop = NewObj('A', 0);
  }
  void TearDown() override {
    for (Obj** e : exprs) DispObj(e);
    DispObj(prop);
    LayoutTest::TearDown();
  }

  // An expression of the sentence, a child of the prop as sentences'
  // expressions are.
  Obj** expr(const std::string& tree) {
    Obj** e = Tree(tree);
    (*e)->parent = prop;
    exprs.push_back(e);
    return e;
  }

  // A sum of n names: wider than 16 main sizes for n = 20.
  Obj** wideSum(int n) {
    std::string t = "(+";
    for (int i = 0; i < n; ++i) t += " x";
    return expr(t + ")");
  }

  static std::vector<int32_t> offsets(const LineStart* starts, int n) {
    std::vector<int32_t> o;
    for (int i = 0; i < n; ++i) o.push_back(starts[i].offset);
    return o;
  }

  Obj** prop = nullptr;
  std::vector<Obj**> exprs;
  LineStart starts[4] = {};
};

TEST_F(Sentences, ASentenceThatFitsTakesOneLine) {
  Obj** a = expr("x");
  Obj** b = expr("y");
  dwSize(1, kOfAnd, 2000, 3, starts, {&kRuleIcons, a, b});
  EXPECT_EQ(offsets(starts, 3), (std::vector<int32_t>{0, -1, -1}));
  EXPECT_EQ(starts[0].top, 1);
  EXPECT_EQ(tMath, starts[0].ymath - 1) << "the axis of the first line, ystart not counted";
  EXPECT_EQ((*a)->where.top + (*a)->where.math, starts[0].ymath) << "expressions on the line's axis";
  EXPECT_EQ((*b)->where.top + (*b)->where.math, starts[0].ymath);
  EXPECT_LT((*a)->where.right, (*b)->where.left);
}

TEST_F(Sentences, TheWrappingWidthIsTheTargetButNeverBelowSixteenMainSizes) {
  struct Case {
    oCoord target, used;
  };
  // 14-point expressions at screen resolution: 16 main sizes are 224
  // units; a target not yet known gives 27 x 16 screen points.
  for (const Case& c : {Case{0, 432}, Case{100, 224}, Case{224, 224}, Case{300, 300}}) {
    dwSize(1, kOfAnd, c.target, 3, starts, {&kRuleIcons, expr("x"), expr("y")});
    EXPECT_EQ(pagewidth, c.used) << c.target;
  }
}

TEST_F(Sentences, AnItemTooWideForTheLineStartsTheNextIndentedByTwoIcons) {
  Obj** wide = wideSum(20);
  dwSize(1, kOfAnd, 224, 3, starts, {&kRuleIcons, expr("x"), wide});
  EXPECT_EQ(offsets(starts, 3), (std::vector<int32_t>{0, 15, -1})) << "the second line starts at &3t";
  EXPECT_EQ((*wide)->where.left, 32);
  EXPECT_GT(starts[1].top, starts[0].ymath);
  EXPECT_EQ((*wide)->where.top + (*wide)->where.math, starts[1].ymath);
  EXPECT_EQ(tHeight, (*wide)->where.bottom + 1);
  EXPECT_EQ(tWidth, (*wide)->where.right) << "the widest line with its indent";
}

TEST_F(Sentences, TheLastAllowedLineNeverWraps) {
  Obj** wide = wideSum(20);
  dwSize(1, kOfAnd, 224, 1, starts, {&kRuleIcons, expr("x"), wide});
  EXPECT_EQ(starts[0].offset, 0);
  EXPECT_GT(tWidth, 224) << "the line grows wide instead";
  EXPECT_EQ((*wide)->where.top + (*wide)->where.math, starts[0].ymath);
}

TEST_F(Sentences, AFinalRunTooWideForAnEmptyLineGoesOnLeavingThatLineOnePointHigh) {
  dwSize(1, kLongRun, 224, 3, starts, {kNoIcon, expr("x")});
  EXPECT_EQ(offsets(starts, 3), (std::vector<int32_t>{0, 3, 3}));
  EXPECT_EQ(starts[2].top, starts[1].top + 1) << "the empty line";
  EXPECT_GT(tWidth, 224);
}

TEST_F(Sentences, ADrawnSentenceFollowsItsLinesAndItems) {
  Obj** wide = wideSum(20);
  Obj** x = expr("x");
  dwSize(1, kOfAnd, 224, 3, starts, {&kRuleIcons, x, wide});
  (*prop)->sized = 1;
  tWhere = {50, 100, 50 + tWidth, 100 + tHeight, tMath, 0};
  here = {50, 100};
  port.calls.clear();
  dwDrawUncached(prop, kOfAnd, 3, starts, {&kRuleIcons, x, wide});
  const std::vector<std::string> images = CallsOf(port.calls, "stretchImage");
  ASSERT_EQ(images.size(), 1u) << "the icon triple of argument 1";
  const oCoord iconTop = 100 + starts[0].ymath - 8;
  EXPECT_EQ(images[0], "stretchImage 13632 51," + std::to_string(iconTop) + ",67," + std::to_string(iconTop + 16));
  const std::vector<std::string> of = CallsOf(port.calls, "drawDeluxeString \" of \"");
  ASSERT_EQ(of.size(), 1u);
  // After the icon, its baseline a quarter of 12 points below the axis.
  EXPECT_NE(of[0].find("at 67," + std::to_string(100 + starts[0].ymath + 3)), std::string::npos) << of[0];
  const std::vector<std::string> andRun = CallsOf(port.calls, "drawDeluxeString \" and \"");
  ASSERT_EQ(andRun.size(), 1u);
  EXPECT_NE(andRun[0].find("at " + std::to_string(50 + (*x)->where.right) + ","), std::string::npos) << andRun[0];
  EXPECT_TRUE((*x)->drawn && (*wide)->drawn);
}

TEST_F(Sentences, TextAfterABracketedExpressionStartsAfterItsClosingBracket) {
  Obj** m = expr("(m 2 2 a b c d)");
  dwSize(1, kAfter, 2000, 2, starts, {kNoIcon, m});
  ASSERT_TRUE(UnSizeParens(prop, m)) << "as the engine does after a prop's size handler";
  (*prop)->sized = 1;
  tWhere = {0, 0, tWidth, tHeight, tMath, 0};
  here = {0, 0};
  port.calls.clear();
  dwDrawUncached(prop, kAfter, 2, starts, {kNoIcon, m});
  // A bracket is the content's height / 16 + 4 points wide.
  const oZone& w = (*m)->where;
  const oCoord bracket = (w.bottom - w.top) / 16 + 4;
  const std::vector<std::string> after = CallsOf(port.calls, "drawDeluxeString \" after\"");
  ASSERT_EQ(after.size(), 1u);
  EXPECT_NE(after[0].find("at " + std::to_string(w.right + bracket) + ","), std::string::npos) << after[0];
  EXPECT_EQ(w.left, 1 + bracket) << "the first line is indented one point";
}

TEST_F(Sentences, TwoDigitsNameTheTwelfthArgument) {
  std::vector<Obj**> others;
  for (int i = 0; i < 10; ++i) others.push_back(expr("y"));
  Obj** twelfth = expr("z");
  const SentenceArgs args = {&kRuleIcons, others[0], others[1], others[2], others[3], others[4], others[5],
                             others[6],   others[7], others[8], others[9], twelfth};
  dwSize(1, kTwelfth, 2000, 2, starts, args);
  EXPECT_TRUE((*twelfth)->sized);
  EXPECT_GT((*twelfth)->where.left, 1 + 16);
  for (Obj** o : others) EXPECT_FALSE((*o)->sized);
}

TEST_F(Sentences, AnAmpersandWithoutADigitIsPlainText) {
  dwSize(1, kAmpersand, 2000, 2, starts, {kNoIcon, expr("x")});
  (*prop)->sized = 1;
  tWhere = {0, 0, tWidth, tHeight, tMath, 0};
  port.calls.clear();
  dwDrawUncached(prop, kAmpersand, 2, starts, {kNoIcon, exprs.back()});
  EXPECT_EQ(CallsOf(port.calls, "drawDeluxeString \"a & b \"").size(), 1u);
}

TEST_F(Sentences, ItemsSitOnTheLineAndScriptsAboveAndBelowIt) {
  StartSentence(10, 20);
  oZone a = {0, 0, 30, 12, 8, 0};
  ZoneSentence(&a);
  EXPECT_EQ((oZone{0, -8, 30, 4, 8, 0}).top, a.top);
  EXPECT_EQ(a.left, 0);
  EXPECT_EQ(a.bottom, 4);
  oZone b = {0, 0, 10, 20, 5, 0};
  ZoneSentence(&b);
  EXPECT_EQ(b.left, 30);
  EXPECT_EQ(b.right, 40);
  EXPECT_EQ(WidthSentence(), 40);
  EXPECT_EQ(MathSentence(), 8);
  EXPECT_EQ(HeightSentence(), 8 + 15);
  SpaceSentence(5);
  oZone line = {};
  WholeSentence(&line);
  EXPECT_EQ(line.left, 10);
  EXPECT_EQ(line.top, 20);
  EXPECT_EQ(line.right, 55);
  EXPECT_EQ(line.bottom, 43);
  EXPECT_EQ(line.math, 8);
  PosSentence(&b);
  EXPECT_EQ(b.left, 40);
  EXPECT_EQ(b.top, 20 + 8 - 5);

  // A subscript 6 high with its axis 3 below its top: moved down by
  // max(15 - 3, 7 - (-3) - 3) = 12.
  StartSentence(0, 0);
  oZone base = {0, 0, 10, 23, 8, 0};
  ZoneSentence(&base);
  oZone sub = {0, 0, 4, 6, 3, 0};
  SubSentence(&sub);
  EXPECT_EQ(sub.top, -3 + 12);
  EXPECT_EQ(sub.left, 10);
  // A superscript: moved by -3/2 - (-3) - 8 = -6, its bottom then at -3.
  StartSentence(0, 0);
  ZoneSentence(&base);
  oZone sup = {0, 0, 4, 6, 3, 0};
  SuperSentence(&sup);
  EXPECT_EQ(sup.bottom, 3 - 6);
  // A tall one would end below the axis: its bottom goes onto the axis.
  oZone tall = {0, 0, 4, 30, 2, 0};
  SuperSentence(&tall);
  EXPECT_EQ(tall.bottom, 0);
}

// The application's sentences of declarations.
class DeclarationSentences : public LayoutTest {
 protected:
  void TearDown() override {
    PageWidthScreenUnits = 0;
    LayoutTest::TearDown();
  }
};

TEST_F(DeclarationSentences, ADeclarationFitsOneLineOfThePage) {
  Obj** theory = NewMainTheory(nullptr);
  Obj** def = NewVarDef(NewSym("x"), 2);
  InsertObj(theory, (*theory)->count, def);
  const Box row = laidOut(def);
  const VarDef* vd = VarDefOf(def);
  EXPECT_EQ(vd->lines[0].offset, 0);
  EXPECT_EQ(vd->lines[1].offset, -1);
  EXPECT_EQ(vd->lines[2].offset, -1);
  EXPECT_TRUE(vd->presized) << "the name's sizes were measured";
  EXPECT_EQ(vd->lines[0].top, 1) << "the first line starts a point below the top";
  EXPECT_EQ(vd->classpop.zone.top + vd->classpop.zone.math, vd->lines[0].ymath);
  EXPECT_EQ(vd->behaviorpop.zone.top + vd->behaviorpop.zone.math, vd->lines[0].ymath);
  EXPECT_LE(row.w, 432);

  const std::vector<std::string> calls = drawnAt(def, 0, 0);
  EXPECT_EQ(CallsOf(calls, "stretchImage 13488").size(), 1u) << "the declaration's icon";
  EXPECT_EQ(CallsOf(calls, "drawDeluxeString \" Let \"").size(), 1u);

  // On a narrow page (wrapping at 16 main sizes) the sentence takes more
  // lines, the later ones indented by two icons.
  PageWidthScreenUnits = 100;
  (*def)->sized = 0;
  laidOut(def);
  EXPECT_GT(VarDefOf(def)->lines[1].offset, 0);
  EXPECT_GT(VarDefOf(def)->lines[1].top, VarDefOf(def)->lines[0].top);
  DispObj(theory);
}
}  // namespace
