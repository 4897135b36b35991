/*
 * Turns a box tree into a picture that carries its own equation in a comment, and gets the tree
 * back from such a picture. Writing measures the tree at 72 dots per inch for the sizes reported
 * to the caller, then at PictureResolution for the frame and the drawing. Each measuring leaves
 * its results in the tree itself, so the tree is sized once more for the picture's port just
 * before it is drawn. Reading walks the picture's long comments and passes over further equations
 * once one has been taken.
 */
#include "eqedit/exprpicture.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "base/error.h"
#include "base/ostream.h"
#include "base/port.h"
#include "boxes/driver.h"
#include "boxes/expr.h"
#include "boxes/string.h"
#include "eqedit/encoding.h"
#include "eqedit/mathtype.h"
#include "output/printstate.h"
#include "platform/pictcodec.h"
#include "platform/pictport.h"
#include "platform/pictures.h"

// The margins are in 1/72 inch: SetupZones adds them unchanged to the 72-dot zone and scales them
// for the padded one.
oZone PictBorder = {2, 2, 2, 2, 0, 0};
uint8_t PostScriptInPict = 0;
int32_t InfoWindowDescent = 0;

// A value out of range falls back to the default and not to the nearer limit: a picture resolution
// of 1300 becomes 72, not 1200.
void BringPictureResolutionsIntoRange() {
  if (PictureResolution < 36 || PictureResolution > 1200) PictureResolution = 72;
  if (PostScriptResolution < 300 || PostScriptResolution > 2400) PostScriptResolution = 300;
}

void SetupZones(const oZone* uprightzone, oZone* tactilezone, oZone* paddedzone, oZone* destzone,
                int32_t* fontsize) {
  const int32_t r = PictureResolution, h = r / 2;
  const oZone& u = *uprightzone;
  // Division truncates toward zero, so half is subtracted from left and top, which suits values of
  // zero or less, and added to the others. At 300 dots per inch a right edge of 103 gives (7416 +
  // 150) / 300 = 25.
  oZone d = {(u.left * 72 - h) / r, (u.top * 72 - h) / r, (u.right * 72 + h) / r, (u.bottom * 72 + h) / r,
             (u.math * 72 + h) / r, (u.base * 72 + h) / r};
  *fontsize = (*fontsize * 72 + h) / r;
  *tactilezone = d;
  d.left -= PictBorder.left;
  d.top -= PictBorder.top;
  d.right += PictBorder.right;
  d.bottom += PictBorder.bottom;
  // math and base count from the zone's top edge, so raising that edge by the border increases
  // both by the same amount.
  d.math += PictBorder.top;
  d.base += PictBorder.top;
  *destzone = d;
  // At 300 dots per inch a margin of 2 becomes (600 + 36) / 72 = 8 dots.
  auto device = [r](int32_t margin) { return (margin * r + 36) / 72; };
  oZone p = u;
  p.left -= device(PictBorder.left);
  p.top -= device(PictBorder.top);
  p.right += device(PictBorder.right);
  p.bottom += device(PictBorder.bottom);
  p.math += device(PictBorder.top);
  p.base += device(PictBorder.top);
  *paddedzone = p;
}

// Sixteen points in dots, rounded to the nearest: 72 gives 148 / 9 = 16, and 300 gives 604 / 9 =
// 67.
int32_t UnitsAtResolution(int32_t dotsPerInch) { return (2 * dotsPerInch + 4) / 9; }

// The baseline is taken to lie a quarter of the font size below math. A zone 24 high with math at
// 12 and a 12 point font gives 24 - 12 - 3 = 9. Zone and font size must be in the same unit.
int16_t PictureDescent(const oZone& padded, int32_t fontPoints) {
  return static_cast<int16_t>(padded.bottom - padded.top - padded.math - (fontPoints + 2) / 4);
}

namespace {
// The tree's zone and font size measured at a resolution.
void measure(eExpr* tree, oCoord sixteenPoints, uint8_t isPostScript, oZone* zone, int32_t* fontsize) {
  std::unique_ptr<oMeasurePort> port(oNewMeasurePort(sixteenPoints, isPostScript));
  RetroSizeExpr(tree, port.get());
  *zone = tree->where;
  *fontsize = tree->fontsize;
}


// With PostScript in pictures the zone also covers the tree as PostScript
// measures it, brought to the picture resolution.
void widenForPostScript(eExpr* tree, oZone* upright) {
  oZone z;
  int32_t f;
  measure(tree, UnitsAtResolution(PostScriptResolution), 1, &z, &f);
  const int32_t pr = PictureResolution, psr = PostScriptResolution;
  // Rounds up, so the converted zone does not cut off a part of a dot: from 300 to 72, 101 gives
  // (7272 + 299) / 300 = 25.
  auto up = [pr, psr](int32_t v) { return (v * pr + psr - 1) / psr; };
  // The parts above and below the baseline are converted separately, each rounded up, so that the
  // baseline itself falls on a whole dot.
  const int32_t b = z.math + (f + 2) / 4;
  oZone converted = {0, 0, up(z.right), 0, 0, up(b)};
  converted.bottom = converted.base + up(z.bottom - b);
  const int32_t fs = (f * pr + psr / 2) / psr;
  // Read before the union, which writes its result into the same zone.
  const int32_t firstBase = upright->base;
  oUnionZone(upright, &converted, upright);
  upright->base = (firstBase + converted.base) / 2;
  upright->math = converted.base - (fs + 2) / 4;
}

constexpr int16_t kProgramComment = 100;
constexpr uint8_t kEncodingSignature[4] = {'E', 'x', 0xB9, 'r'};
constexpr uint8_t kDescentSignature[4] = {0xB7, 'x', 'p', 'r'};
constexpr uint8_t kMathTypeSignature[4] = {'M', 'A', 'T', 'H'};
constexpr int32_t kCommentHead = 6;

// The program's comment: its signature, its id, then the data.
void programComment(oPictPort* port, const uint8_t* signature, int16_t id, const std::string& data) {
  // Head and data together stay within 32767, the largest signed 16-bit number. Data of more than
  // 32761 bytes is left out without an error, and the picture is still made.
  if (data.size() > 32767 - kCommentHead) return;
  std::string bytes(reinterpret_cast<const char*>(signature), 4);
  bytes += static_cast<char>(id >> 8);
  bytes += static_cast<char>(id & 0xFF);
  bytes += data;
  port->internalpict->comment(kProgramComment, bytes.data(), static_cast<int32_t>(bytes.size()));
}

std::string encodingOf(eExpr* tree, const oColor* back, uint8_t transparent) {
  oOMemoryStream* out = oNewOMemoryStream(256);
  const int16_t code = oPROTECT(WriteEncoding(out, tree, nullptr, back, transparent, 0, 0, 0));
  char* text = nullptr;
  int32_t length = 0;
  // The stream is finished and its text freed whether or not the writing failed. A failure is
  // dropped here, so it costs the picture its equation but not its drawing.
  out->finish(&text, &length);
  std::string result(text, static_cast<size_t>(length));
  oDisposeMem(text);
  if (code) {
    oDropError();
    return "";
  }
  return result;
}


mRect rectOf(const oZone& z) {
  return {static_cast<int16_t>(z.top), static_cast<int16_t>(z.left), static_cast<int16_t>(z.bottom),
          static_cast<int16_t>(z.right)};
}
}  // namespace

mHandle mTreeToPict(eExpr* graexpr, eExpr*, const oColor* back, uint8_t txparent, int16_t* descent,
                    mRect* tactile) {
  BringPictureResolutionsIntoRange();
  const int32_t resolution = PictureResolution;
  oZone upright, tactileZone, padded, dest;
  int32_t fontsize;
  // At 72 dots per inch device units are points, so the tactile zone and the descent do not depend
  // on the chosen resolution.
  PictureResolution = 72;
  const int16_t measured = oPROTECT({
    measure(graexpr, UnitsAtResolution(72), 0, &upright, &fontsize);
    if (PostScriptInPict) widenForPostScript(graexpr, &upright);
    SetupZones(&upright, &tactileZone, &padded, &dest, &fontsize);
  });
  // Restored before oCheck, which passes an error on and would otherwise leave the global at 72.
  PictureResolution = resolution;
  oCheck(measured);
  const int16_t below = PictureDescent(padded, fontsize);
  if (tactile) *tactile = rectOf(tactileZone);
  if (descent) *descent = below;
  InfoWindowDescent = dest.bottom - dest.top - dest.math;

  measure(graexpr, UnitsAtResolution(resolution), 0, &upright, &fontsize);
  oZone frame;
  SetupZones(&upright, &tactileZone, &frame, &dest, &fontsize);
  oPictPort* port = oNewPictPort(frame, occXRGB, 1, below, resolution);
  // Errors are held back until the port has been finished; the unfinished picture is then disposed
  // of before oCheck passes the error on.
  const int16_t drawn = oPROTECT({
    port->startNonPostScript();
    std::string descentBytes = {static_cast<char>(below >> 8), static_cast<char>(below & 0xFF)};
    programComment(port, kDescentSignature, 0, descentBytes);
    programComment(port, kEncodingSignature, 1, encodingOf(graexpr, back, txparent));
    RetroSizeExpr(graexpr, port);
    port->setColors(&port->foreground, back);
    if (!txparent) port->eraseZone(&port->portzone);
    {
      OutputDrawingFlags flags;
      DrawExpr(graexpr, port, 0, 0, 0, 0, 0, 0);
    }
    port->endNonPostScript();
  });
  mHandle pict = port->finish();
  if (drawn) mDisposeHandle(pict);
  oCheck(drawn);
  return pict;
}

mUFO* ExprToUFO(eExpr* entree, eExpr*, const oColor* backgnd, uint8_t txp) {
  return mCreateUFO(mTreeToPict(entree, entree, backgnd, txp, nullptr, nullptr), nullptr);
}

namespace {
// What the comments of one picture gave.
struct Interpreter {
  eExpr* tree = nullptr;
  bool taken = false;
  bool gotDescent = false;

  // A reader's tree, its errors dropped: a damaged equation gives none.
  void take(const std::function<eExpr*()>& read) {
    eExpr* found = nullptr;
    if (oPROTECT(found = read())) oDropError();
    tree = found;
    // A failed read counts as taken too, so no later comment replaces a damaged equation. The text
    // comments of kinds 190 and 192 differ: they count only when they gave a tree.
    taken = true;
  }

  // One comment; the program's comments shorter than their head are
  // skipped, and each reader gets the bytes the comment has.
  void comment(int16_t kind, const uint8_t* data, int32_t size) {
    if (size <= 0) return;
    if (kind == 190 || kind == 192) {
      if (taken) return;
      eExpr* found = nullptr;
      if (oPROTECT(found = TextToTree(reinterpret_cast<const char*>(data), size))) oDropError();
      if (found) {
        tree = found;
        taken = true;
      }
      return;
    }
    if (kind != kProgramComment || size < kCommentHead) return;
    const int16_t id = static_cast<int16_t>(data[4] << 8 | data[5]);
    if (std::memcmp(data, kDescentSignature, 4) == 0 && id == 0) gotDescent = true;
    if (taken) return;
    if (std::memcmp(data, kEncodingSignature, 4) == 0 && id == 1) {
      take([&] {
        return EncodingToTree(reinterpret_cast<const char*>(data + kCommentHead), size - kCommentHead);
      });
    } else if (std::memcmp(data, kMathTypeSignature, 4) == 0 && (id == 0 || id == 1)) {
      // The offset counts from the start of the comment, head included. A comment too short to
      // reach past it is not taken, so a later one may still give the equation.
      const int32_t at = id == 0 ? 8 : 16;
      if (size > at) take([&] { return MathTypeToTree(data + at, size - at); });
    }
  }
};
}  // namespace

eExpr* mPictToTree(mHandle pict) {
  const size_t size = pict ? static_cast<size_t>(mGetHandleSize(pict)) : 0;
  if (size < 30 || size > kLargestPicture) oError(kErrBadStreamData);
  // Set before the walk, so that white and transparent stand unless a reader changes them.
  DecodedBackColor = oWhite;
  DecodedBackTransparent = 1;
  Interpreter interpreter;
  const auto* bytes = reinterpret_cast<const uint8_t*>(*pict);
  oWalkPicture(bytes, size, [&](const oPictOp& op) {
    if (op.opcode == kOpLongComment) {
      // The kind is in the first two bytes, high byte first, and the comment's own data starts at
      // the fifth; a comment without data is skipped by the interpreter.
      interpreter.comment(static_cast<int16_t>(op.data[0] << 8 | op.data[1]), op.data + 4,
                          static_cast<int32_t>(op.length) - 4);
    }
    return true;
  });
  // A picture without a readable equation gives a new string box and not null.
  return interpreter.tree ? interpreter.tree : eNewString(0);
}

eExpr* UFOToExpr(const mUFO* ufo) { return mPictToTree(ufo->pict); }
