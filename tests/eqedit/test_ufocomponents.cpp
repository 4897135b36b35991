// A picture object's native components in the embedded-object stream: the
// picture and the movie bytes come back from the stream unchanged, and
// the picture's stream handlers take them in the order they came.
#include "eqedit/ufocomponents.h"

#include <string>
#include <vector>

#include "base/istream.h"
#include "encoding_fixture.h"
#include "platform/pictport.h"

namespace {
class UFOComponents : public EncodingTest {};

std::string bytesOf(mHandle h) { return h ? std::string(*h, static_cast<size_t>(mGetHandleSize(h))) : "none"; }

TEST_F(UFOComponents, PictureAndMovieBytesComeBackUnchanged) {
  oPictPort* port = oNewPictPort({0, 0, 30, 20, 0, 0}, occXRGB, 0, 0, 0);
  const oZone box = {2, 2, 12, 12, 0, 0};
  port->paintZone(&box, &oBlack);
  mUFO* ufo = port->finishUFO();
  const std::string movie("moov\0\1\2\xFF", 8);
  mAttachQuickTime(ufo, movie.data(), static_cast<int32_t>(movie.size()));

  oOMemoryStream* out = oNewOMemoryStream(256);
  oWriteUFOComponents(out, "\r", ufo);
  out->putString("|\r|9");
  char* text = nullptr;
  int32_t length = 0;
  out->finish(&text, &length);

  mUFO* back = nullptr;
  oIMemoryStream* in = oNewIMemoryStream(text, length);
  while (ReadOne(in, &back)) {
  }
  in->close();
  oDisposeMem(text);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(bytesOf(back->pict), bytesOf(ufo->pict));
  EXPECT_EQ(bytesOf(back->movieflat), movie);
  oDisposeUFO(back);
  oDisposeUFO(ufo);
}
}  // namespace
