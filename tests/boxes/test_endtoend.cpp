// A formula typed, laid out, drawn on the pane and selected with the mouse.
#include <gtest/gtest.h>

#include <algorithm>

#include "boxes/click.h"
#include "pane_fixture.h"
#include "support/ink.h"

namespace {
using EndToEnd = PaneTest;

// The same formula passes through typing, layout, drawing and mouse selection, each stage relying
// on the one before. Zones are in pane coordinates, whereas ink is measured in the store, so
// pane->offset is added or subtracted whenever the two are compared.
TEST_F(EndToEnd, TypedWordsAreDrawnInTheirZonesAndADragSelectsTwoOfThem) {
  show({});
  type("sin2x");
  ASSERT_EQ(words(), (std::vector<std::string>{"sin", "2", "x"}));
  paint();
  oZone zones[3];
  for (int i = 0; i < 3; ++i) {
    // eSetWhere overwrites the global eWhere on each call, so every zone is copied out at once.
    eSetWhere(row()->get(i));
    zones[i] = eWhere;
    const Ink ink = inkIn(store(), {zones[i].left + pane->offset.x, zones[i].top + pane->offset.y,
                                    zones[i].right + pane->offset.x, zones[i].bottom + pane->offset.y, 0, 0});
    EXPECT_GE(ink.right, ink.left) << "ink of word " << i;
  }
  const Ink all = inkOf(store());
  EXPECT_GE(all.left - pane->offset.x, zones[0].left);
  EXPECT_LT(all.right - pane->offset.x, zones[2].right + 1);
  EXPECT_GE(all.top - pane->offset.y, std::min({zones[0].top, zones[1].top, zones[2].top}));

  const std::vector<uint8_t> before = pixels();
  // The press is one unit inside the second word and the release one unit inside the right edge of
  // the third, so the range covers both words whole: children 1 to 3 of the row.
  const oPoint down = {zones[1].left + 1, zones[1].top + 3};
  const oPoint over = {zones[2].right - 1, zones[2].top + 3};
  pane->path = {over, over};
  oPoint press = down;
  ExprClick(&press);
  const esel s = selected();
  EXPECT_EQ(s.expr, row());
  EXPECT_EQ(s.left, 1);
  EXPECT_EQ(s.right, 3);
  const Changed c = changed(before, pixels());
  EXPECT_EQ(c.left, zones[1].left);
  EXPECT_EQ(c.right, zones[2].right - 1);
  const uint32_t white = 0xFFFFFF;
  const int32_t y = zones[1].top + 1;
  EXPECT_NE(pixel(zones[1].left, y), white) << "inverted";
  EXPECT_EQ(pixel(zones[1].left - 1, y), white);
  // The right edge is exclusive, so the column at right already lies outside the highlight.
  EXPECT_EQ(pixel(zones[2].right, y), white);
}
}  // namespace
