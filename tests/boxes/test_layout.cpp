// Sizing and drawing box trees: rows on one axis, nudges, cohorts, the
// style in force, characters resolved to fonts, and the drawing pass with
// its colour switching and skipping.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "boxes/char.h"
#include "boxes_fixture.h"
#include "platform/events.h"
#include "platform/fonts.h"

namespace {
using Layout = BoxTest;

tsts sized(int32_t points, const char* family = "*") {
  tsts ts;
  ZeroTypeStyle(&ts);
  ts.spec.size = points;
  std::strcpy(ts.spec.family, family);
  return ts;
}

// The character must have been sized first, as sizing is what settles actualindex.
oFontSpec fontOf(const eChar* c) {
  oFontSpec spec;
  oGetFontSpec(c->actualindex, &spec);
  return spec;
}

TEST_F(Layout, AnEmptyRowInGuideModeIsTwelveSquareWithItsAxisHalfway) {
  eString* r = eNewBlank();
  // The third argument turns guide mode on. RetroSizeExpr below replaces that size without an
  // InvalUnder in between.
  SizeExpr(r, &port, 1, 0, 0, 0);
  EXPECT_EQ(r->where.right, 12);
  EXPECT_EQ(r->where.bottom, 12);
  EXPECT_EQ(r->where.math, 6);
  RetroSizeExpr(r, &port);
  EXPECT_EQ(r->where.right, 0);
  EXPECT_EQ(r->where.bottom, 0);
  delete r;
}

TEST_F(Layout, ANudgeMovesBySixtyFourthsOfTheFontSizeTruncated) {
  struct Case {
    oPoint tweak;
    int32_t dx, dy;
  };
  // At font size 12 a nudge of 32 gives 32 x 12 / 64 = 6 and -16 gives -3. 5 gives 60 / 64, cut to
  // 0, and 11 gives 132 / 64, cut to 2. Both negative cases divide evenly, so rounding of negative
  // fractions is not covered.
  for (const Case c : {Case{{32, -16}, 6, -3}, Case{{5, 0}, 0, 0}, Case{{-32, 11}, -6, 2}}) {
    eWord* w = word("x");
    w->fontsize = 12;
    // Zones are listed as left, top, right, bottom, math, base.
    w->where = {0, 0, 10, 10, 5, 8};
    w->tweak = c.tweak;
    eOffsetSub(w, 20, 30);
    EXPECT_EQ(w->where.left, 20 + c.dx);
    EXPECT_EQ(w->where.top, 30 + c.dy);
    EXPECT_EQ(w->where.right, 30 + c.dx);
    delete w;
  }
}

TEST_F(Layout, RowsOfACohortShareTheirAxisAndHeight) {
  const tsts big = sized(36);
  eString* small = rowOf({word("x")});
  eString* tall = rowOf({eNewWord("X", 0, &big, 0)});
  // The rows are joined before either is sized. The small row goes first, yet it must end with the
  // axis, height and font size it shares with the tall one.
  small->coAttach(tall);
  SizeExpr(small, &port, 0, 0, 0, 0);
  SizeExpr(tall, &port, 0, 0, 0, 0);
  // Makes sure the 36 point letter really is taller than ordinary text, or equal heights would
  // prove nothing.
  EXPECT_GT(tall->get(0)->where.bottom - tall->get(0)->where.top, 20);
  EXPECT_EQ(small->where.math, tall->where.math);
  EXPECT_EQ(small->where.bottom, tall->where.bottom);
  EXPECT_EQ(small->fontsize, tall->fontsize);
  // The same row without a cohort, to show that the shared height was larger than the row needs by
  // itself.
  eString* alone = rowOf({word("x")});
  SizeExpr(alone, &port, 0, 0, 0, 0);
  EXPECT_LT(alone->where.bottom, small->where.bottom);
  delete alone;
  delete tall;
  // Deleting a member has to unlink it from the others. A row left by itself is its own cohort, so
  // small->cohort must not go on pointing at the deleted row.
  EXPECT_EQ(small->cohort, small);
  delete small;
}

TEST_F(Layout, ASizedChildIsOnlyBroughtBackToTheOrigin) {
  eString* r = rowOf({word("ab"), word("cd")});
  SizeExpr(r, &port, 0, 0, 0, 0);
  eExpr* second = r->get(1);
  // A copy, because SizeSubExpr rewrites the box's zone in place.
  const oZone placed = second->where;
  ASSERT_GT(placed.left, 0);
  SizeSubExpr(second);
  EXPECT_EQ(second->where.left, 0);
  EXPECT_EQ(second->where.top, 0);
  EXPECT_EQ(second->where.right, placed.right - placed.left);
  EXPECT_EQ(second->where.bottom, placed.bottom - placed.top);
  // The axis and base are measured from the box's own top, so moving the box leaves them
  // unchanged.
  EXPECT_EQ(second->where.math, placed.math);
  EXPECT_EQ(second->where.base, placed.base);
  delete r;
}

TEST_F(Layout, CharactersResolveTheirStyleAgainstTheStyleInForce) {
  const tsts symbol = sized(-1000, "Symbol");
  const tsts huge = sized(8000);
  eWord* plain = word("x");
  eWord* large = eNewWord("x", 0, &huge, 0);
  ePseudo* hbar = eNewPseudo('h', &symbol, 0);
  eString* r = rowOf({plain, large, hbar});
  SizeExpr(r, &port, 0, 0, 0, 0);
  EXPECT_EQ(fontOf(plain).size, 12);
  EXPECT_STREQ(fontOf(plain).family, "Times");
  EXPECT_STREQ(fontOf(hbar).family, "Times") << "an h-bar in Symbol is laid out in Times";
  // Without this the tree would still count as sized, and the magnified pass would not resolve the
  // fonts again.
  InvalUnder(r);
  SizeExpr(r, &port, 0, 1, 0, 0);
  // Magnifying doubles the size: 12 becomes 24, and 8000 reaches the limit of 16000.
  EXPECT_EQ(fontOf(plain).size, 24) << "magnified";
  EXPECT_EQ(fontOf(large).size, 16000) << "half the largest size or more is the largest";
  delete r;
}

TEST_F(Layout, AThinSpaceIsAQuarterOfASpaceAndNeverNothing) {
  struct Case {
    int32_t points, space, thin;
  };
  // A space is a quarter of the size in Times.
  for (const Case c : {Case{8, 2, 1}, Case{48, 12, 3}, Case{4, 1, 1}}) {
    const tsts ts = sized(c.points);
    ePseudo* space = eNewPseudo('s', &ts, 0);
    ePseudo* thin = eNewPseudo('t', &ts, 0);
    eString* r = rowOf({space, thin});
    SizeExpr(r, &port, 0, 0, 0, 0);
    EXPECT_EQ(space->where.right - space->where.left, c.space) << c.points;
    EXPECT_EQ(thin->where.right - thin->where.left, c.thin) << c.points;
    delete r;
  }
}

TEST_F(Layout, ALeadingPrimeWidensAWordByOnePrime) {
  eWord* primed = word("'x");
  eWord* plain = word("x");
  eString* r = rowOf({primed, plain});
  SizeExpr(r, &port, 0, 0, 0, 0);
  // Measured in the font that sizing chose, so it cannot move above SizeExpr.
  const int32_t prime = port.stringWidth("'", primed->actualindex);
  ASSERT_GT(prime, 0);
  EXPECT_EQ(primed->padleft, prime);
  // The prime counts twice: once as a character of the string and once as padding on the left.
  EXPECT_EQ(primed->where.right - primed->where.left, port.stringWidth("'x", primed->actualindex) + prime);
  EXPECT_EQ(plain->padleft, 0);
  delete r;
}

TEST_F(Layout, AnEmptyWordBeeps) {
  eString* r = rowOf({word("")});
  // The counter keeps running, so only the difference made by this sizing is compared.
  const int64_t beeps = oBeepCount();
  SizeExpr(r, &port, 0, 0, 0, 0);
  EXPECT_EQ(oBeepCount(), beeps + 1);
  delete r;
}

TEST_F(Layout, TheHeaderTakesItsRowsZoneEvenWhenTheRowIsNudged) {
  eString* r = show({word("abc")});
  // 64 sixty-fourths is one whole font size, so the row moves by r->fontsize each way. The
  // header's zone has the row's width and height but stays at the origin.
  r->tweak = {64, 64};
  SizeExpr(root, &port, 0, 0, 0, 0);
  EXPECT_EQ(root->where.left, 0);
  EXPECT_EQ(root->where.top, 0);
  EXPECT_EQ(root->where.right, r->where.right - r->where.left);
  EXPECT_EQ(root->where.bottom, r->where.bottom - r->where.top);
  EXPECT_EQ(r->where.left, r->fontsize) << "the row itself is moved by its nudge";
}

TEST_F(Layout, TheZoneOfADeepBoxIsWhereItIsDrawn) {
  eString* r = show({word("ab"), rowOf({word("cd"), word("ef")})});
  eWord* deep = static_cast<eWord*>(r->get(1)->get(1));
  SizePort = &port;
  // The origin must equal the last two arguments of DrawExpr below, or the computed zone and the
  // drawn position would differ.
  eOrigin = {30, 40};
  // The tree has not been sized yet: eSetWhere lays it out itself, which is why SizePort is set
  // before the call.
  eSetWhere(deep);
  // Copied from the global before drawing, which may change it.
  const oZone zone = eWhere;
  EXPECT_TRUE(root->sized);
  DrawExpr(root, &port, 0, 0, 0, 0, 30, 40);
  // Text is drawn at its baseline, so the expected y is the zone's top plus the word's base.
  const std::string expected = "\"ef\" font " + std::to_string(deep->actualindex) + " at " +
                               std::to_string(zone.left) + "," + std::to_string(zone.top + deep->where.base);
  bool found = false;
  for (const std::string& call : port.calls) found |= call.find(expected) != std::string::npos;
  EXPECT_TRUE(found) << expected << "\n" << ::testing::PrintToString(port.calls);
  EXPECT_EQ(zone.right - zone.left, deep->where.right - deep->where.left);
}

// The colour changes the drawing of a tree made.
std::vector<std::string> colourCalls(const oRecordingPort& port) {
  std::vector<std::string> out;
  for (const std::string& c : port.calls) {
    // Skips the ten characters of "setColors " and stops at the next space, which keeps the first
    // of the two colours and drops the background.
    if (c.rfind("setColors", 0) == 0) out.push_back(c.substr(10, c.find(' ', 10) - 10));
  }
  return out;
}

TEST_F(Layout, ARedWordInABlackRowSwitchesTheColourAndBackAndAnEqualColourNever) {
  eString* r = show({word("a"), word("b", 0xE0), word("c", 0xE0), word("d")});
  RetroSizeExpr(root, &port);
  DrawExpr(root, &port, 0, 0, 0, 0, 0, 0);
  const std::string red = "255,0,0,255";
  const std::string black = "0,0,0,255";
  // Each red word switches on its own and then restores the row's black, so two red neighbours
  // give two pairs. The black words give no call.
  EXPECT_EQ(colourCalls(port), (std::vector<std::string>{red, black, red, black}));
  r->colorbyte = 0xE0;
  r->get(1)->colorbyte = 0xE0;
  r->get(2)->colorbyte = 0xE0;
  port.calls.clear();
  DrawExpr(root, &port, 0, 0, 0, 0, 0, 0);
  // The row turns red, "a" switches to black and back to red, "b" and "c" match the row and switch
  // nothing, "d" switches to black and back, and the end of the row restores black: six calls.
  EXPECT_EQ(colourCalls(port), (std::vector<std::string>{red, black, red, black, red, black}));
}

TEST_F(Layout, GuideModeIgnoresColoursAndFramesRows) {
  show({word("a"), word("b", 0xE0)});
  SizeExpr(root, &port, 1, 0, 0, 0);
  DrawExpr(root, &port, 1, 0, 0, 0, 0, 0);
  EXPECT_TRUE(colourCalls(port).empty());
  EXPECT_EQ(Guide1, 2);
  EXPECT_EQ(Guide2, 4);
  EXPECT_EQ(Guide3, 6);
  int strips = 0;
  for (const std::string& c : port.calls) strips += c.rfind("paintZone", 0) == 0;
  EXPECT_EQ(strips, 4) << "the row's bevelled frame";
}

TEST_F(Layout, BoxesOutsideThePortZoneAreSkippedAndOutsideTheClipDrawn) {
  eString* r = show({word("left"), word("right")});
  RetroSizeExpr(root, &port);
  const int32_t split = r->get(1)->where.left;
  // The port ends exactly where the second word begins, so "right" has no part inside it.
  oRecordingPort narrow({0, 0, split, 100, 0, 0}, 16);
  // Far smaller than the first word, which is drawn in full all the same: the port's zone decides
  // what is skipped, not the clip.
  const oZone clip = {0, 0, 2, 2, 0, 0};
  narrow.clipToZone(&clip);
  narrow.calls.clear();
  DrawExpr(root, &narrow, 0, 0, 0, 0, 0, 0);
  int strings = 0;
  for (const std::string& c : narrow.calls) strings += c.rfind("drawDeluxeString \"left\"", 0) == 0;
  EXPECT_EQ(strings, 1);
  for (const std::string& c : narrow.calls) EXPECT_EQ(c.find("\"right\""), std::string::npos) << c;
  narrow.calls.clear();
  // Moving the origin by split puts the tree's left edge on the port's right edge.
  DrawExpr(root, &narrow, 0, 0, 0, 0, split, 0);
  EXPECT_TRUE(narrow.calls.empty()) << "the whole tree lies right of the port";
}

TEST_F(Layout, TheStyleInForceStepsAlongTheLadderBelowSlots) {
  // A template whose slots are drawn one rung smaller.
  class Smaller : public eTemplate {
   public:
    // A step relative to the enclosing style, the same for every slot.
    int getSizeIndex(int) override { return -1; }
    void getTCode(int* code) override { *code = 0; }
  };
  // Set again before each of the two allocations. InitExpr and then init(2) must run before a slot
  // is filled.
  mObjectExtraSize = sizeof(eExpr*);
  auto* outer = new Smaller;
  InitExpr(outer);
  outer->init(2);
  mObjectExtraSize = sizeof(eExpr*);
  auto* inner = new Smaller;
  InitExpr(inner);
  inner->init(2);
  eWord* w = word("x");
  inner->set(0, rowOf({w}));
  inner->set(1, eNewBlank());
  outer->set(0, rowOf({inner}));
  outer->set(1, eNewBlank());
  eString* r = show({outer});
  SetLocalTypeStyle(w);
  // The word sits below two such templates, and each takes one step down from the base size of 12.
  EXPECT_EQ(LocalTypeStyle.spec.size, 9) << "12 two rungs smaller";
  SizeExpr(r, &port, 0, 0, 0, 0);
  EXPECT_EQ(fontOf(w).size, 9);
  // Two steps down from 7 would pass the end of the ladder, so the result stays at its last rung,
  // 6.
  TheTypeStyles[0].spec.size = 7;
  SetLocalTypeStyle(w);
  EXPECT_EQ(LocalTypeStyle.spec.size, 6) << "the bottom of the ladder";
}
}  // namespace

namespace {
TEST_F(Layout, ShrinkingScalesTheAbsoluteAxisFromPostScriptToPictureResolution) {
  eWord* w = word("x");
  eString* r = rowOf({w});
  r->where = {0, 0, 300, 150, 75, 100};
  r->fontsize = 50;
  w->where = {100, 25, 200, 125, 50, 75};
  w->fontsize = 50;
  // The absolute position starts from eWhere, so it is zeroed here. shrink must leave it as it
  // found it.
  eWhere = {0, 0, 0, 0, 0, 0};
  r->shrink();
  // (v x 72 + 150) / 300 of the absolute axis and of the offsets from it.
  const oZone row = r->where;
  EXPECT_EQ(row.left, 0);
  EXPECT_EQ(row.top, 0);
  EXPECT_EQ(row.right, 72);
  EXPECT_EQ(row.bottom, 36);
  EXPECT_EQ(row.math, 18);
  EXPECT_EQ(row.base, 24);
  // The word's absolute axis is 25 + 50 = 75, which scales to 18. Its ascent and descent of 50
  // each scale to 12, giving top 18 - 12 = 6 and bottom 30. The base lies 25 below the axis, which
  // scales to (1800 + 150) / 300 = 6, so it ends at 12 + 6 = 18.
  const oZone z = w->where;
  EXPECT_EQ(z.left, 24);
  EXPECT_EQ(z.top, 6);
  EXPECT_EQ(z.right, 48);
  EXPECT_EQ(z.bottom, 30);
  EXPECT_EQ(z.math, 12);
  EXPECT_EQ(z.base, 18);
  EXPECT_EQ(w->fontsize, 12);
  EXPECT_EQ(eWhere.right, 0) << "eWhere is given back";
  delete r;
}
}  // namespace

namespace {
TEST_F(Layout, APanesColoursAreBlackOnItsBackgroundOrOnWhiteInGuideMode) {
  context.backColor = {10, 20, 30, 255};
  SetProperColors(&port, &context);
  EXPECT_EQ(port.calls.back(), "setColors 0,0,0,255 10,20,30,255");
  context.guideMode = 1;
  SetProperColors(&port, &context);
  EXPECT_EQ(port.calls.back(), "setColors 0,0,0,255 255,255,255,255");
}
}  // namespace

namespace {
TEST_F(Layout, AnEmptyRootIsNotDrawn) {
  show({});
  SizeExpr(root, &port, 0, 0, 0, 0);
  ASSERT_EQ(root->where.right, 0);
  // Drops whatever sizing recorded, so the check sees the calls of the drawing alone.
  port.calls.clear();
  DrawExpr(root, &port, 0, 0, 0, 0, 5, 5);
  EXPECT_TRUE(port.calls.empty());
  // The zero size from the first pass would otherwise be kept, and the guide-mode frame would have
  // no extent.
  InvalUnder(root);
  SizeExpr(root, &port, 1, 0, 0, 0);
  DrawExpr(root, &port, 1, 0, 0, 0, 5, 5);
  EXPECT_FALSE(port.calls.empty()) << "in guide mode the empty row has its frame";
}
}  // namespace
