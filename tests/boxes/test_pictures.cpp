// Picture characters: pictures sized to the port, drawn, copied.
#include <gtest/gtest.h>

#include <string>

#include "base/memory.h"
#include "base/istream.h"
#include "base/ostream.h"
#include "boxes/picture.h"
#include "eqedit/ufostream.h"
#include "pane_fixture.h"
#include "support/pictures.h"

namespace {
mUFO* redPicture(int w, int h) { return SolidPicture(w, h, 0xFF0000); }

using Pictures = PaneTest;

TEST_F(Pictures, APictureKeepsItsPixelSizeOnTheScreenAndDoublesAtTwiceTheResolution) {
  struct Case {
    oCoord sixteenPoints;
    oZone zone;
  };
  // The axis a quarter of the font size (12 points) above the baseline.
  const Case cases[] = {
      {16, {0, 0, 20, 10, 10 - 3, 10}},
      {32, {0, 0, 40, 20, 20 - 6, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sixteenPoints);
    // Each case makes a new picture, because show replaces the tree that held the last one.
    show({eNewUFO(redPicture(20, 10), nullptr, 0)});
    // The second number is the port's units per 16 points. The 20 x 10 picture keeps its size at
    // 16 and becomes 40 x 20 at 32, and the axis distance doubles with it, from 3 to 6.
    oRecordingPort at({0, 0, 400, 100, 0, 0}, c.sixteenPoints);
    RetroSizeExpr(root, &at);
    const oZone& z = row()->get(0)->where;
    EXPECT_EQ(z.right - z.left, c.zone.right);
    EXPECT_EQ(z.bottom - z.top, c.zone.bottom);
    EXPECT_EQ(z.base, c.zone.base);
    EXPECT_EQ(z.math, c.zone.math);
  }
}

TEST_F(Pictures, APictureIsDrawnInItsZoneAndTakesNoClickOfItsOwn) {
  show({word("a"), eNewUFO(redPicture(20, 10), nullptr, 0)});
  paint();
  eSetWhere(row()->get(1));
  const oZone z = eWhere;
  EXPECT_EQ(pixel(z.left + 10, z.top + 5), 0xFF0000u);
  // A pixel just right of the zone is still white, so the picture has not spilled over its edge.
  EXPECT_EQ(pixel(z.right + 2, z.top + 5), 0xFFFFFFu);
  // The click is 2 short of the right edge, which puts the caret after the picture: offset 2 in
  // the row, as the picture is child 1.
  oPoint p = {z.right - 2, z.top + 5};
  esel sel = {};
  row()->get(1)->click(&p, &p, &sel);
  EXPECT_EQ(sel.expr, row()) << "the character's click rule";
  EXPECT_EQ(sel.left, 2);
}

TEST_F(Pictures, APictureReadFromItsObjectStreamIsDrawnFromItsBitmap) {
  mUFO* written = redPicture(6, 3);
  oOMemoryStream* out = oNewOMemoryStream(64);
  // The native form is switched off for this one write, so that reading has to go through the
  // bitmap. The flag is global and is set back to 1 straight after.
  oufoWriteNative = 0;
  oWriteUFO(out, nullptr, written);
  oufoWriteNative = 1;
  // The written picture is gone before the reading starts, so what is drawn later can come only
  // from the stream's bytes.
  oDisposeUFO(written);
  char* text = nullptr;
  int32_t length = 0;
  out->finish(&text, &length);
  oIMemoryStream in(text, length);
  mUFO* read = oReadUFO(&in);
  // finish hands the buffer to the caller. It can be freed only once oReadUFO is done with it.
  oDisposeMem(text);
  ASSERT_TRUE(read->png);
  show({eNewUFO(read, nullptr, 0)});
  paint();
  eSetWhere(row()->get(0));
  EXPECT_EQ(eWhere.right - eWhere.left, 6);
  EXPECT_EQ(eWhere.bottom - eWhere.top, 3);
  EXPECT_EQ(pixel(eWhere.left, eWhere.top), 0xFF0000u);
  // The right and bottom edges are exclusive: the last red pixel is one inside them, and the pixel
  // at the right edge is already white.
  EXPECT_EQ(pixel(eWhere.right - 1, eWhere.bottom - 1), 0xFF0000u);
  EXPECT_EQ(pixel(eWhere.right, eWhere.top), 0xFFFFFFu);
}

TEST_F(Pictures, DeletingACopyLeavesTheOriginalsPicture) {
  eUFO* original = eNewUFO(redPicture(4, 4), nullptr, 0);
  show({original});
  auto* copy = static_cast<eUFO*>(original->dupExpr());
  EXPECT_NE(copy->ufo, original->ufo);
  // The picture is held through two levels, and both must be separate. If the copy had its own ufo
  // but the same pict, deleting it would free the original's data.
  EXPECT_NE(copy->ufo->pict, original->ufo->pict);
  // The bytes are copied out before the delete, to be compared with what the original's handle
  // holds afterwards.
  const std::string bytes(*original->ufo->pict, mGetHandleSize(original->ufo->pict));
  delete copy;
  EXPECT_EQ(std::string(*original->ufo->pict, mGetHandleSize(original->ufo->pict)), bytes);
  paint();
  eSetWhere(original);
  EXPECT_EQ(pixel(eWhere.right - 1, eWhere.bottom - 1), 0xFF0000u) << "the original still draws";
  EXPECT_TRUE(original->isUFO());
  // Even a picture compared with itself gives false, so equal cannot be used to recognise one.
  EXPECT_FALSE(original->equal(original, 0)) << "pictures never compare equal";
}
}  // namespace
