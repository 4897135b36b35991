// Styled paragraphs in a 300-point column at 16 units per 16 points: tab
// stops, line breaking with tabs and hanging spaces, the axis of two
// lines, clicks, and the cached image.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/pixmap.h"
#include "boxes/char.h"
#include "boxes/dxstring.h"
#include "boxes/matrix.h"
#include "kinds_fixture.h"
#include "layout/updateprefs.h"
#include "support/ink.h"

namespace {
class Paragraphs : public KindTest {
 protected:
  // One test switches the units to metric, and the setting is global, so it goes back to 0 before
  // the next test makes a paragraph.
  void TearDown() override {
    MetricSystem = 0;
    KindTest::TearDown();
  }
  // A paragraph of the boxes shown alone in the pane and laid out.
  eDxString* paragraph(std::initializer_list<eExpr*> boxes) {
    eDxString* ds = eNewDxString(static_cast<int>(boxes.size()), nullptr);
    int i = 0;
    for (eExpr* b : boxes) ds->set(i++, b);
    // The old tree is deleted with every box in it, so a paragraph from an earlier call must not
    // be used after this one.
    delete root;
    root = eNewHeader(ds, nullptr);
    // The context still refers to the old root until it is reset, so this comes before the layout.
    // The layout then fills in the lines and zones that the tests read.
    ResetContext(&context, root);
    RetroSizeExpr(root, &port);
    return ds;
  }
  // A line is identified by the index of its first box: {0, 3} means two lines, the second
  // starting at box 3.
  static std::vector<int32_t> firsts(const eDxString* ds) {
    std::vector<int32_t> out;
    for (int i = 0; i < ds->info->nlines; ++i) out.push_back(ds->info->line[i].first);
    return out;
  }
  static ePseudo* tab() { return eNewPseudo('T', nullptr, 0); }
  static ePseudo* space() { return eNewPseudo('s', nullptr, 0); }
};

TEST_F(Paragraphs, NewParagraphsHaveStopsEveryInchOrEveryTwoAndAHalfCentimetres) {
  struct Case {
    int32_t metric;
    std::vector<int32_t> stops;
  };
  // Metric stops are multiples of 2.5 cm, or 70.87 points, each rounded from its own total: the
  // fourth is 283.46 and gives 283, where adding up 71s would give 284. Six of the ten slots hold
  // stops and the other four read 8191, the largest value of 13 bits.
  const Case cases[] = {{0, {72, 144, 216, 288, 360, 432, 8191, 8191, 8191, 8191}},
                        {1, {71, 142, 213, 283, 354, 425, 8191, 8191, 8191, 8191}}};
  for (const Case& c : cases) {
    MetricSystem = c.metric;
    eDxString* ds = eNewDxString(0, nullptr);
    std::vector<int32_t> stops;
    for (const eTabStop& s : ds->tabstops) {
      stops.push_back(s.location());
      EXPECT_EQ(s.kind(), 0);
    }
    EXPECT_EQ(stops, c.stops) << c.metric;
    EXPECT_EQ(ds->colwidth, 300);
    EXPECT_EQ(ds->vjust, 3);
    delete ds;
  }
}

TEST_F(Paragraphs, ATabPastTheLastStopEndsTheLineBeforeIt) {
  // The first box ends at 433, one past the last stop at 432, so the tab finds no stop to its
  // right on that line.
  eDxString* ds = paragraph({leaf(433, 10, 5), tab(), leaf(10, 10, 5)});
  EXPECT_EQ(firsts(ds), (std::vector<int32_t>{0, 1}));
  // The tab then starts the next line and reaches the first stop.
  EXPECT_EQ(ds->get(1)->where.right - ds->get(1)->where.left, 72);
  EXPECT_EQ(ds->get(2)->where.left, 72);
}

TEST_F(Paragraphs, WithEveryStopVacantATabStaysAtTheStartOfItsLineWithNoWidth) {
  eDxString* ds = eNewDxString(3, nullptr);
  // All ten stops have to be vacated before the layout, as the paragraph comes with six set.
  for (eTabStop& s : ds->tabstops) s.bits = kVacantStop;
  ds->set(0, leaf(20, 10, 5));
  ds->set(1, tab());
  ds->set(2, leaf(10, 10, 5));
  show({});
  delete root;
  root = eNewHeader(ds, nullptr);
  ResetContext(&context, root);
  RetroSizeExpr(root, &port);
  EXPECT_EQ(firsts(ds), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(ds->get(1)->where.right - ds->get(1)->where.left, 0);
  // The box after the tab starts at 0 as well, since the tab takes up no room.
  EXPECT_EQ(ds->get(2)->where.left, 0);
}

TEST_F(Paragraphs, ARightTabAlignsTheWordsAfterItTogetherAgainstTheStop) {
  eDxString* ds = eNewDxString(3, nullptr);
  // The location is in the low 13 bits and the kind above them, so this is kind 2 at 144.
  ds->tabstops[0].bits = 2 << 13 | 144;
  ds->set(0, tab());
  ds->set(1, leaf(20, 10, 5));
  ds->set(2, leaf(30, 10, 5));
  delete root;
  root = eNewHeader(ds, nullptr);
  ResetContext(&context, root);
  RetroSizeExpr(root, &port);
  EXPECT_EQ(ds->get(2)->where.right, 144);
  // The two boxes are 20 and 30 wide and move as one piece of 50, so the first starts at 94 and
  // the second ends on the stop. Aligning just the first box would put its right edge at 144.
  EXPECT_EQ(ds->get(1)->where.left, 144 - 50);
}

TEST_F(Paragraphs, SpacesHangIntoTheMarginUncounted) {
  // 295 and two spaces would not fit 300 if the spaces counted.
  eDxString* ds = paragraph({leaf(295, 10, 5), space(), space(), leaf(20, 10, 5)});
  // Both spaces stay on the first line behind the 295, and the box of 20, which does not fit in
  // the 5 left over, starts the second line at index 3.
  EXPECT_EQ(firsts(ds), (std::vector<int32_t>{0, 3}));
  // So does punctuation at the break.
  ds = paragraph({leaf(295, 10, 5), word(","), leaf(20, 10, 5)});
  EXPECT_EQ(firsts(ds), (std::vector<int32_t>{0, 2}));
}

TEST_F(Paragraphs, AnElementWiderThanTheColumnGoesOnALineByItself) {
  eDxString* ds = paragraph({leaf(20, 10, 5), leaf(320, 10, 5), leaf(20, 10, 5)});
  // A box of 320 cannot fit the 300 of the column, yet it is placed, and neither neighbour shares
  // its line.
  EXPECT_EQ(firsts(ds), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(Paragraphs, TwoLinesPutTheAxisOnTheirBoundary) {
  // 200 and 200 exceed 300, so each box gets a line. Their different heights and baselines keep
  // the boundary from matching some symmetric position by chance.
  eDxString* ds = paragraph({leaf(200, 10, 5), leaf(200, 14, 9)});
  ASSERT_EQ(ds->info->nlines, 2);
  EXPECT_EQ(ds->where.math, ds->info->line[1].top);
  // Without this the check above would also pass if both values were 0.
  EXPECT_GT(ds->info->line[1].top, 0);
  // Several lines take the whole column, and 20 beyond it.
  EXPECT_EQ(ds->where.right, 300 + 20);
}

TEST_F(Paragraphs, AOneLineParagraphInsideABoxIsAsWideAsItsText) {
  eDxString* ds = eNewDxString(1, nullptr);
  ds->set(0, leaf(40, 10, 5));
  // Inside the fence the paragraph is no longer the root's own child, and with one line its width
  // follows the text: 40 plus the same 20 beyond, not 320.
  eFence* f = eNewFence(ds, 0x11);
  show({f});
  RetroSizeExpr(root, &port);
  EXPECT_EQ(ds->where.right - ds->where.left, 40 + 20);
}

TEST_F(Paragraphs, AClickLeavingAnEndUnmarkedIsReportedThenClamped) {
  eDxString* ds = paragraph({leaf(20, 10, 5), leaf(20, 10, 5), leaf(20, 10, 5)});
  eSetWhere(ds);
  // eWhere is a global that eSetWhere fills for the given box, so the zone is copied before the
  // click can change it.
  const oZone z = eWhere;
  // From above the paragraph to the middle of the second box.
  oPoint from = {z.left + 5, z.top - 30}, to = {z.left + 30, z.top + 5};
  esel sel = {};
  // The report goes to stderr, so capturing has to start before the click and end right after it.
  testing::internal::CaptureStderr();
  ds->click(&from, &to, &sel);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("failed assertion `"), std::string::npos);
  EXPECT_EQ(sel.expr, ds);
  // The press above the paragraph matches no box and leaves the left end unmarked; it is then
  // clamped to 0. The release, 30 from the left, is in the second box, which spans 20 to 40, and
  // gives 2.
  EXPECT_EQ(sel.left, 0);
  EXPECT_EQ(sel.right, 2);
}

TEST_F(Paragraphs, AClickBetweenBoxesPutsTheCaretThere) {
  eDxString* ds = paragraph({leaf(20, 10, 5), leaf(20, 10, 5), leaf(20, 10, 5)});
  eSetWhere(ds);
  // Below the boxes (1 to 11 in a line 12 high), past three quarters of the second.
  oPoint p = {eWhere.left + 39, eWhere.top + 11};
  esel sel = {};
  ds->click(&p, &p, &sel);
  EXPECT_EQ(sel.left, 2);
  EXPECT_EQ(sel.right, 2);
}

TEST_F(Paragraphs, AGalleyStacksItsParagraphsAndPutsTheRowCaretMidwayBetweenThem) {
  // A galley is a matrix of one column whose cells are paragraphs.
  eMatrix* galley = eNewMatrix(2, 1);
  for (int i = 0; i < 2; ++i) {
    eDxString* ds = eNewDxString(1, nullptr);
    ds->set(0, leaf(40, 10, 5));
    galley->set(i, ds);
  }
  show({galley});
  RetroSizeExpr(root, &port);
  const oZone& first = galley->get(0)->where;
  const oZone& second = galley->get(1)->where;
  // Leading 12 / 8 = 1 between them, both at the left.
  EXPECT_EQ(second.top, first.bottom + 1);
  EXPECT_EQ(second.left, 0);
  EXPECT_EQ(galley->where.bottom, second.bottom);
  // Offset 1 is the caret between the two rows, in the middle of the leading; offset 2, past the
  // last row, is the bottom edge.
  EXPECT_EQ(galley->topOffset(1), (first.bottom + second.top) / 2);
  EXPECT_EQ(galley->topOffset(2), galley->where.bottom);
}

// A recording port that also records copies of pixel maps.
class CopyingPort : public oRecordingPort {
 public:
  using oRecordingPort::oRecordingPort;
  // Only the position is recorded, so a call in the list shows that a copy was made, not what was
  // in it.
  void restorePix(oCoord x, oCoord y, oPixMap*) override {
    calls.push_back("restorePix " + std::to_string(x) + "," + std::to_string(y));
  }
};

TEST_F(Paragraphs, TheCacheIsFilledOnceCopiedNextTimeAndDroppedByDesize) {
  eDxString* ds = paragraph({eNewWord("Hello", 0, &TheZeroTypeStyle, 0)});
  CopyingPort screen({0, 0, 400, 100, 0, 0}, 16);
  DrawExpr(root, &screen, 0, 0, 0, 0, 10, 10);
  ASSERT_NE(ds->cache, nullptr);
  // The pointer is kept to tell a reused cache from a newly made one.
  oPixMap* cache = ds->cache;
  auto* pixels = static_cast<oSurface*>(cache->internalport);
  // inkOf gives a right edge below 0 for an image without ink, so 0 or more means something was
  // drawn.
  EXPECT_GE(inkOf(pixels).right, 0) << "the word drawn into the cache";
  EXPECT_EQ(screen.calls.back(), "restorePix 10,10");
  // Drawn again: only copied, not drawn into the image again.
  oZone all = cache->portzone;
  // The image is blanked behind the paragraph's back. If the next draw filled it again, ink would
  // reappear; if it only copies, the image stays blank.
  cache->eraseZone(&all);
  screen.calls.clear();
  DrawExpr(root, &screen, 0, 0, 0, 0, 10, 10);
  EXPECT_EQ(ds->cache, cache);
  EXPECT_LT(inkOf(pixels).right, 0);
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"restorePix 10,10"}));
  ds->desize();
  EXPECT_EQ(ds->cache, nullptr);
  // desize also takes away the layout, so the tree is laid out again before it is drawn.
  RetroSizeExpr(root, &port);
  DrawExpr(root, &screen, 0, 0, 0, 0, 10, 10);
  ASSERT_NE(ds->cache, nullptr);
  EXPECT_GE(inkOf(static_cast<oSurface*>(ds->cache->internalport)).right, 0);
}
}  // namespace
