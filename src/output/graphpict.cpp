/*
 * Records a graph twice in one picture port: as optional PostScript text inside picture comments,
 * then as the graph's own drawing. mGraphPict runs the sequence, and the frame mapping and the own
 * drawing take their sizes from the one zone the drawer answers. The begin and end markers must
 * balance over the whole of mGraphPict, since the two forms close them at different points.
 */
#include "output/graphpict.h"

#include <memory>

#include "base/error.h"
#include "base/pixmap.h"
#include "output/printstate.h"
#include "platform/pictport.h"

namespace {
constexpr int16_t kPostScriptBegin = 190, kPostScriptEnd = 191, kPostScriptHandle = 192;
constexpr size_t kHandleBytes = 1024;

// The counts are taken before the dictionary is begun, so that the epilog can tell what the
// embedded drawing left behind. op_count subtracts 1 because its own name already lies on the
// stack when count runs. showpage is emptied so that the embedded drawing cannot eject the
// surrounding page.
const char* const kWordExtrasProlog[] = {
    "/Quorral_Mivane_context save def",
    "/dict_count countdictstack def",
    "/op_count count 1 sub def",
    "/cxy [ currentpoint ] def",
    "66 dict begin",
    "/showpage {} def",
    "0 setgray 0 setlinecap",
    "1 setlinewidth 0 setlinejoin",
    "10 setmiterlimit [] 0 setdash",
    "/languagelevel where",
    "{pop languagelevel",
    "1 ne",
    " {false setstrokeadjust false  setoverprint",
    "  } if",
    " } if",
    " 0 792 translate",
    " 1 -1 scale",
    " cxy 0 get 792 cxy 1 get sub translate",
};
// Extra operands and dictionaries go first, because restore fails while a stack still holds
// composite objects newer than the save.
const char* const kWordExtrasEpilog[] = {
    "count op_count sub {pop} repeat",
    "countdictstack dict_count sub {end} repeat",
    "Quorral_Mivane_context restore",
};
constexpr const char* kFMExtrasCorner = "currentpoint ";

template <size_t N>
std::string linesOf(const char* const (&lines)[N]) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\n";
  return text;
}

void marker(oPictPort* port, int16_t kind) { port->internalpict->comment(kind, nullptr, 0); }

// The text in handle comments of at most 1024 bytes; none for no text.
void handles(oPictPort* port, const std::string& text) {
  // A text of 2500 bytes goes out in pieces of 1024, 1024 and 452.
  for (size_t at = 0; at < text.size(); at += kHandleBytes) {
    const std::string piece = text.substr(at, kHandleBytes);
    port->internalpict->comment(kPostScriptHandle, piece.data(), static_cast<int32_t>(piece.size()));
  }
}

// Begin, the text, end.
void block(oPictPort* port, const std::string& text) {
  marker(port, kPostScriptBegin);
  handles(port, text);
  marker(port, kPostScriptEnd);
}

// A white line of width 0 from the point to one unit right and below.
void whiteMark(oPictPort* port, oCoord x, oCoord y) {
  port->startDeluxeLine(0, &oWhite, oSolid, 0);
  port->moveTo(x, y);
  port->lineTo(x + 1, y + 1);
  port->endLine();
}


void drawOwn(oPictPort* port, const GraphPictSettings& settings, const GraphPictDrawer& drawer, oZone bounds) {
  if (!settings.bitmapPict) {
    port->setColors(&port->foreground, &oWhite);
    OutputDrawingFlags flags;
    drawer.draw(port);
    return;
  }
  std::unique_ptr<oPixMap> map(oNewPixMap(&bounds, port->sixteenPoints, occXRGB));
  if (!map) oError(kErrOutOfMemory);
  map->setColors(nullptr, &oWhite);
  map->eraseZone(&map->portzone);
  drawer.draw(map.get());
  port->eraseZone(&port->portzone);
  port->restorePix(bounds.left, bounds.top, map.get());
}
}  // namespace

int32_t GraphPictResolution(const GraphPictSettings& settings) {
  return settings.bitmapPict ? 72 : settings.MSWPICTPS ? 576 : 72;
}

std::string GraphPictNumber(int32_t value) {
  std::string text = std::to_string(value);
  if (text.size() < 3) text.append(3 - text.size(), ' ');
  return text;
}

std::string WordExtrasFrameMapping(int32_t width, int32_t height) {
  const std::string w = GraphPictNumber(width), h = GraphPictNumber(height);
  return " /exy [ currentpoint ] def\n exy 0 get cxy 0 get sub " + w + " div exy 1 get cxy 1 get sub " + h +
         " div scale\n 0 -" + h + " translate\n";
}

std::string FMExtrasFrameMapping(int32_t width, int32_t height) {
  const std::string w = GraphPictNumber(width), h = GraphPictNumber(height);
  return "currentpoint /meqtop exch def /meqright exch def /meqbottom exch def /meqleft exch def "
         "meqleft meqbottom translate meqright meqleft sub " +
         w + " div meqbottom meqtop sub " + h + " div scale  0 -" + h + " translate ";
}

mUFO* mGraphPict(const GraphPictSettings& settings, const GraphPictDrawer& drawer) {
  const int32_t resolution = GraphPictResolution(settings);
  // Dots per inch become units per 16 points, which are 2/9 of an inch, rounded to nearest: 72
  // gives 148 / 9 = 16, and 576 gives 1156 / 9 = 128.
  const oZone bounds = drawer.bounds((2 * resolution + 4) / 9);
  const int32_t w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  const bool wordForm = settings.MSWPICTPS;
  oPictPort* port = oNewPictPort(bounds, occColorScreen, 0, 0, resolution);
  const int16_t code = oPROTECT({
    port->startNonPostScript();
    if (settings.postscriptPict) {
      if (wordForm) {
        block(port, linesOf(kWordExtrasProlog));
        block(port, WordExtrasFrameMapping(w, h));
        marker(port, kPostScriptBegin);
      } else {
        // Each mark precedes a currentpoint: the first leaves left and bottom on the PostScript
        // stack, the second, opening the frame mapping, adds right and top. The mapping pops them
        // in reverse, so this order must hold.
        whiteMark(port, 0, bounds.bottom);
        block(port, kFMExtrasCorner);
        whiteMark(port, bounds.right, 0);
        marker(port, kPostScriptBegin);
        handles(port, FMExtrasFrameMapping(w, h));
      }
      std::string postscript;
      oCheck(drawer.drawPostScript(wordForm, &postscript));
      handles(port, postscript);
      // The WordExtras form closes its PostScript here, before the own drawing; the FMExtras form
      // keeps it open until drawOwn has run, so the own drawing lies between its markers.
      if (wordForm) {
        marker(port, kPostScriptEnd);
        block(port, linesOf(kWordExtrasEpilog));
      }
    }
    drawOwn(port, settings, drawer, bounds);
    if (settings.postscriptPict && !wordForm) marker(port, kPostScriptEnd);
    port->endNonPostScript();
  });
  // The port is finished after an error too, since that yields the picture to dispose of before
  // the error is raised again.
  mUFO* ufo = port->finishUFO();
  if (code) {
    oDisposeUFO(ufo);
    oCheck(code);
  }
  return ufo;
}
