// PostScript pages in a print job: the chunks a page's text reaches the
// job in, the sections and preamble of each page of a PostScript file, a
// page picked out by psselect, and where a page's drawing lands on paper.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/error.h"
#include "output/psembed.h"
#include "printing_fixture.h"
#include "support/ghostscript.h"

namespace {
// A printer port whose pass-through is recorded.
struct SectionRecorder : PrinterPort {
  std::vector<int32_t> chunks;
  int begins = 0, ends = 0;
  void postScriptBegin() override { ++begins; }
  void postScriptData(const char*, int32_t length) override { chunks.push_back(length); }
  void postScriptEnd() override { ++ends; }
};

using EmbeddedText = PrintingTest;

TEST_F(EmbeddedText, AWriteLongerThanTheBufferSendsWhatIsBufferedThenGrowsTheBuffer) {
  SectionRecorder recorder;
  EmbedStream* stream = NewEmbedStream(&recorder);
  EXPECT_EQ(recorder.begins, 1) << "the page's section is open";
  recorder.chunks.clear();
  const std::string hundred(100, 'a'), long_(3000, 'b');
  stream->putText(hundred.c_str(), 100);
  EXPECT_TRUE(recorder.chunks.empty()) << "100 bytes stay in the buffer";
  EXPECT_EQ(stream->capacity(), 1024);
  stream->putText(long_.c_str(), 3000);
  EXPECT_EQ(recorder.chunks, std::vector<int32_t>{100});
  EXPECT_EQ(stream->capacity(), 4024);
  stream->close();
  EXPECT_EQ(recorder.chunks, (std::vector<int32_t>{100, 3000}));
  EXPECT_EQ(recorder.ends, 1);
}

struct PageDrawing {
  oZone zone = {};
  bool ink = false;
};
PageDrawing drawing;

// A black zone on the page, or nothing.
void drawZonePage(oGraphPort* port, int32_t page) {
  const oZone zone = drawing.zone;
  if (drawing.ink) port->paintZone(&zone, &oBlack);
  (void)page;
}

// Page n: a bar 10 n points long at the top left.
void drawBarPage(oGraphPort* port, int32_t page) {
  const oZone bar = {0, 0, 10 * page * port->sixteenPoints / 16, port->sixteenPoints, 0, 0};
  port->paintZone(&bar, &oBlack);
}

class PostScriptJobs : public PrintingTest {
 protected:
  std::string print(oPageProc proc, int32_t pages, int32_t resolution = 300) {
    oPrintChoice choice = toFile("job.ps", oPrintFormat::postscript);
    choice.resolution = resolution;
    dialogs.scriptPrint(choice);
    EXPECT_TRUE(oDoPrintingDialog(true));
    oPrintPages(true, pages, proc);
    return ReadFile(home.at("job.ps"));
  }
  // The positions of the texts in the document, in order; npos for one
  // missing or out of order.
  static std::vector<size_t> inOrder(const std::string& text, const std::vector<std::string>& parts) {
    std::vector<size_t> at;
    size_t from = 0;
    for (const std::string& part : parts) {
      from = text.find(part, from);
      at.push_back(from);
      if (from == std::string::npos) break;
      from += part.size();
    }
    return at;
  }
};

TEST_F(PostScriptJobs, AnEmptyPageKeepsItsPreambleHeaderAndTrailerInsideItsSections) {
  drawing = {};
  const std::string ps = print(drawZonePage, 1);
  const std::vector<std::string> parts = {"%!PS-Adobe-3.0\n", "%%Pages: (atend)\n", "%%Page: 1 1\n",
                                          " moveto\n", "%%BeginDocument: page\n", "%!PS-Adobe-2.0 EPSF-1.2\n",
                                          "save\n3 1 roll translate currentpoint scale \n", "grestore\n%%Trailer\nrestore\n",
                                          "%%EndDocument\n%%BeginDocument: page\n%%EndDocument\nshowpage\n",
                                          "%%Trailer\n%%Pages: 1\n%%EOF\n"};
  const std::vector<size_t> at = inOrder(ps, parts);
  ASSERT_EQ(at.size(), parts.size()) << ps;
  for (size_t i = 0; i < parts.size(); ++i) EXPECT_NE(at[i], std::string::npos) << parts[i] << "\n" << ps;
  EXPECT_EQ(ps.find('\r'), std::string::npos) << "lines end in line feeds";
  // One inch from the letter paper's top left, one unit 72 / 300 points.
  EXPECT_NE(ps.find("\n72 720 72.24 719.76 moveto\n"), std::string::npos) << ps;
}

TEST_F(PostScriptJobs, PsselectPicksThePagesOfAJob) {
  print(drawBarPage, 3);
  std::string out;
  ASSERT_TRUE(RunTool({"psselect", "-p2", home.at("job.ps"), home.at("two.ps")}, home.at("psselect.log"), &out)) << out;
  std::string boxes;
  ASSERT_TRUE(RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", home.at("two.ps")},
                      home.at("gs.log"), &boxes))
      << boxes;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_EQ(std::sscanf(boxes.c_str(), "%%%%BoundingBox: %d %d %d %d", &x0, &y0, &x1, &y1), 4) << boxes;
  EXPECT_EQ(boxes.find("%%BoundingBox:", 1), std::string::npos) << "one page: " << boxes;
  EXPECT_NEAR(x1 - x0, 20, 1) << "page 2's bar: " << boxes;
  EXPECT_NEAR(x0, 72, 1);
}

TEST_F(PostScriptJobs, AZoneLandsAtThePageRectanglesTopLeft) {
  for (const int32_t resolution : {72, 300}) {
    drawing = {{0, 0, 100, 50, 0, 0}, true};
    print(drawZonePage, 1, resolution);
    const RenderedPage page = RenderPostScript(home.at("job.ps"), true);
    ASSERT_EQ(page.width, 612) << resolution;
    const Ink ink = InkOfPage(page);
    const double points = 72.0 / resolution;
    EXPECT_NEAR(ink.left, 72, 1) << resolution;
    EXPECT_NEAR(ink.top, 72, 1) << resolution;
    EXPECT_NEAR(ink.right - ink.left + 1, 100 * points, 1) << resolution;
    EXPECT_NEAR(ink.bottom - ink.top + 1, 50 * points, 1) << resolution;
  }
}
}  // namespace
