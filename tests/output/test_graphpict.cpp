// The picture of a graph on a drawer the test gives: the frame mapping's
// numbers, the PostScript cut into 1024-byte comments, the resolution of
// each form, no PostScript without the setting, the order of comments and
// drawing of each form, and the drawing's error raised.
#include "output/graphpict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/error.h"
#include "platform/pictcodec.h"
#include "support/runtime.h"

namespace {
class GraphPictures : public ModelTest {
 protected:
  // A drawer of a 600 by 400 graph (at 72 dpi) drawing one rectangle, its
  // PostScript `postscript` bytes long.
  GraphPictDrawer drawer(size_t postscript, int16_t code = 0) {
    return {[](oCoord units) { return oZone{0, 0, 600 * units / 16, 400 * units / 16, 0, 0}; },
            [](oGraphPort* port) {
              const oZone box = {10, 10, 50, 40, 0, 0};
              port->paintZone(&box, &oBlack);
            },
            [postscript, code](bool, std::string* text) {
              *text = std::string(postscript, 'p');
              return code;
            }};
  }
  // The picture's comments (kind, and for handles the length) and its
  // own drawing, in order; and its horizontal resolution.
  static std::vector<std::string> contents(mUFO* ufo, int* resolution = nullptr) {
    const auto* p = reinterpret_cast<const uint8_t*>(*ufo->pict);
    std::vector<std::string> seen;
    EXPECT_TRUE(oWalkPicture(p, mGetHandleSize(ufo->pict), [&](const oPictOp& op) {
      const int kind = op.data[0] << 8 | op.data[1];
      if (op.opcode == kOpHeader && resolution) *resolution = op.data[4] << 8 | op.data[5];
      if (op.opcode == kOpShortComment) seen.push_back(kind == 190 ? "begin" : kind == 191 ? "end" : "?");
      if (op.opcode == kOpLongComment) seen.push_back("text " + std::to_string(op.data[2] << 8 | op.data[3]));
      if (op.opcode == kOpPaintRect) seen.push_back("drawing");
      if (op.opcode == kOpPackBitsRect || op.opcode == kOpDirectBitsRect) seen.push_back("bitmap");
      if (op.opcode == kOpLine) seen.push_back("mark");
      return true;
    }));
    oDisposeUFO(ufo);
    return seen;
  }
};

TEST_F(GraphPictures, TheFrameMappingWritesTheGraphsSize) {
  EXPECT_EQ(WordExtrasFrameMapping(600, 400),
            " /exy [ currentpoint ] def\n exy 0 get cxy 0 get sub 600 div exy 1 get cxy 1 get sub 400 div scale\n"
            " 0 -400 translate\n");
  EXPECT_EQ(GraphPictNumber(50), "50 ");
  EXPECT_EQ(FMExtrasFrameMapping(50, 400),
            "currentpoint /meqtop exch def /meqright exch def /meqbottom exch def /meqleft exch def "
            "meqleft meqbottom translate meqright meqleft sub 50  div meqbottom meqtop sub 400 div scale  0 -400 "
            "translate ");
}

TEST_F(GraphPictures, PostScriptIsCutIntoHandlesOf1024Bytes) {
  // At 576 dpi the graph is 4800 by 3200 units: the mapping is 119 bytes.
  const GraphPictSettings word = {true, true, false};
  EXPECT_EQ(contents(mGraphPict(word, drawer(2048))),
            (std::vector<std::string>{"begin", "text 399", "end", "begin", "text 119", "end", "begin", "text 1024",
                                      "text 1024", "end", "begin", "text 106", "end", "drawing"}));
  const std::vector<std::string> longer = contents(mGraphPict(word, drawer(2049)));
  EXPECT_EQ(std::count(longer.begin(), longer.end(), "text 1024"), 2);
  EXPECT_EQ(std::count(longer.begin(), longer.end(), "text 1"), 1);
}

TEST_F(GraphPictures, EachFormHasItsOrderAndResolution) {
  const struct {
    GraphPictSettings settings;
    int resolution;
    std::vector<std::string> contents;
  } cases[] = {
      {{false, true, false}, 576, {"drawing"}},
      {{false, false, false}, 72, {"drawing"}},
      {{true, false, false},
       72,
       {"mark", "begin", "text 13", "end", "mark", "begin", "text 197", "text 10", "drawing", "end"}},
      {{false, true, true}, 72, {"bitmap"}},
  };
  for (const auto& c : cases) {
    int resolution = 0;
    EXPECT_EQ(contents(mGraphPict(c.settings, drawer(10)), &resolution), c.contents);
    EXPECT_EQ(resolution, c.resolution);
  }
}

TEST_F(GraphPictures, AnErrorOfThePostScriptDrawingIsRaised) {
  mUFO* ufo = nullptr;
  EXPECT_EQ(oPROTECT(ufo = mGraphPict({true, true, false}, drawer(10, 13091))), 13091);
  EXPECT_EQ(ufo, nullptr);
}
}  // namespace
