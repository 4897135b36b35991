// Scripts and tensors on slots of fixed measures: a base 10 wide and 12
// high (axis 6, baseline 9) at font size 12 puts superscripts' axes
// offSuper = min(3, 4) - 2 = 1 and subscripts' offSub = max(9, 9) - 0 = 9
// below its top.
#include <gtest/gtest.h>

#include "kinds_fixture.h"

namespace {
using Scripts = KindTest;

eSSScript* scripts(eString* base, eString* sub, eString* sup) { return eNewSSScript(base, sub, sup, 3); }

TEST_F(Scripts, ASubscriptStartsAnEighthOfItsSizeAfterTheBaseLessTheTuck) {
  struct Case {
    uint8_t guide;
    int32_t subLeft;
  };
  // Tucked 3 under the base, but never in guide mode.
  for (const Case c : {Case{0, 10 + 1 - 3}, Case{1, 10 + 2 * 6 + 1}}) {
    eSSScript* s = scripts(block(10, 12, 6, 12, 9, 3), block(6, 4, 2, 8), block(7, 4, 2, 8));
    show({s});
    SizeExpr(root, &port, c.guide, 0, 0, 0);
    const int32_t baseRight = s->get(0)->where.right;
    EXPECT_EQ(s->get(1)->where.left, c.subLeft) << int(c.guide);
    EXPECT_EQ(s->get(2)->where.left, baseRight + 1) << int(c.guide);
    EXPECT_EQ(s->where.right - s->where.left, std::max(s->get(1)->where.right, s->get(2)->where.right));
  }
}

TEST_F(Scripts, CollidingScriptsArePushedApartByHalfTheOverlap) {
  struct Case {
    int32_t h, m;
    int32_t supTop, subTop, height;
  };
  // Small scripts (4 high, axis 2): no overlap, the superscript 1 above
  // the base; tall ones (10 high, axis 5) overlap by 2: each moves 1.
  const Case cases[] = {{4, 2, 0, 9 + 1 - 2 - 0, 12 + 1 + 0}, {10, 5, 0, 10, 20}};
  for (const Case& c : cases) {
    eSSScript* s = scripts(block(10, 12, 6, 12, 9), block(6, c.h, c.m, 8), block(6, c.h, c.m, 8));
    show({s});
    RetroSizeExpr(root, &port);
    const int32_t headroom = s->get(0)->where.top;
    EXPECT_EQ(s->get(2)->where.top, c.supTop) << c.h;
    EXPECT_EQ(s->get(1)->where.top, c.subTop) << c.h;
    EXPECT_EQ(s->where.bottom, c.height) << c.h;
    EXPECT_EQ(s->where.math, 6 + headroom);
  }
}

TEST_F(Scripts, ABigOperatorCentresItsLimitsAndSetsTheAfterExpressionOnItsAxis) {
  eSSScript* s = eNewSSScript(block(10, 12, 6), block(16, 20, 10, 16), nullptr, 4);
  s->set(2, block(8, 6, 3, 8));
  s->set(3, block(12, 6, 3, 8));
  s->info = 14;
  show({s});
  RetroSizeExpr(root, &port);
  // gap max(1, 20 / 16) = 1: headroom and footroom 7, the limits centred
  // in the operator's 16.
  EXPECT_EQ(s->fontsize, 12);
  EXPECT_EQ(s->where.bottom, 34);
  EXPECT_EQ(s->get(1)->where.left, 0);
  EXPECT_EQ(s->get(1)->where.top, 7);
  EXPECT_EQ(s->get(2)->where.left, 4);
  EXPECT_EQ(s->get(2)->where.top, 28);
  EXPECT_EQ(s->get(3)->where.left, 2);
  EXPECT_EQ(s->get(3)->where.top, 0);
  // A quarter of 12 after the operator, its axis on the operator's.
  EXPECT_EQ(s->get(0)->where.left, 19);
  EXPECT_EQ(s->get(0)->where.top + 6, 7 + 10);
  EXPECT_EQ(s->where.right, 29);
  EXPECT_EQ(s->getSizeIndex(1), 2);
}

TEST_F(Scripts, AVariantOneBoxWithoutItsPreSuperscriptPlacesNeitherPreScript) {
  eSSScript* s = eNewSSScript(block(10, 12, 6), block(6, 4, 2, 8), block(6, 4, 2, 8), 4);
  s->set(3, block(5, 4, 2, 8));
  s->info = 1;
  show({s});
  RetroSizeExpr(root, &port);
  EXPECT_EQ(s->get(0)->where.left, 0);
  EXPECT_EQ(s->get(3)->where.left, 0);
}

TEST_F(Scripts, AttachingAScriptPutsItsOnePlaceholderWhereTheCommandSays) {
  struct Case {
    int command;
    int slot;
  };
  for (const Case c : {Case{0x4206, 6}, Case{0x4207, 4}, Case{0x4208, 5}, Case{0x4209, -1}}) {
    eSSScript* s = eAttachThisScript(c.command);
    EXPECT_EQ(s->info, 7);
    ASSERT_EQ(s->count, 8);
    EXPECT_EQ(s->get(0)->count, 0);
    EXPECT_EQ(children(s->get(1)), (std::vector<std::string>{"?"}));
    for (int i = 2; i < 8; ++i) EXPECT_EQ(s->get(i)->count, i == c.slot ? 1 : 0) << c.command << " slot " << i;
    delete s;
  }
  eSSScript* full = eNewFullBlock();
  for (int i = 1; i < 8; ++i) EXPECT_EQ(children(full->get(i)), (std::vector<std::string>{"?"}));
  delete full;
}

TEST_F(Scripts, ARaisedLoweredRaisedTensorHasThreeColumnsTheRaisedOnOneAxis) {
  eTensor* t = eNewTensor(block(10, 12, 6, 12, 9), 4);
  t->set(1, block(6, 4, 2, 8));
  t->set(2, block(5, 6, 3, 8));
  t->set(3, block(7, 8, 5, 8));
  t->info = 2 | 8;
  show({t});
  RetroSizeExpr(root, &port);
  // Slide floor(8 / 8) = 1 after the base, then each index after the last.
  EXPECT_EQ(t->get(1)->where.left, 11);
  EXPECT_EQ(t->get(2)->where.left, t->get(1)->where.right);
  EXPECT_EQ(t->get(3)->where.left, t->get(2)->where.right);
  EXPECT_EQ(t->where.right, t->get(3)->where.right);
  // superh = max(2, 5) = 5: both raised axes 5 below the top.
  EXPECT_EQ(t->get(1)->where.top + 2, 5);
  EXPECT_EQ(t->get(3)->where.top + 5, 5);
  // headroom max(0, 5 - 1) = 4; the lowered one's axis subh = 3 above the bottom.
  EXPECT_EQ(t->get(0)->where.top, 4);
  EXPECT_EQ(t->get(2)->where.top + 3, t->where.bottom - 3);
}
}  // namespace
