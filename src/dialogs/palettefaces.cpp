/*
 * Draws the face of a palette button according to its code, mostly by the high byte: characters,
 * swatches, title bars, popups, mode switches and, for the rest, the button's own picture.
 * DrawButtonImage makes the choice and is entered again for a popup, whose face is that of its
 * root cell. Fonts and colours are kept in globals: kInitFonts must run before text is drawn, and
 * the colours are those of the latest SetPaletteColors call.
 */
#include "dialogs/palettefaces.h"

#include <algorithm>
#include <cstring>

#include "base/error.h"
#include "base/helplinks.h"
#include "boxes/driver.h"
#include "dialogs/namepalette.h"
#include "dialogs/palettegrid.h"
#include "eqedit/fontcommands.h"
#include "eqedit/typestyle.h"
#include "expr/settings.h"
#include "layout/typestyles.h"
#include "platform/fonts.h"
#include "platform/textmeasure.h"

int PaletteFont12pt = 0;
int TinyPaletteFont = 0;
int MouseOverPaletteFont = 0;
int32_t PALSIZE = 18;
int32_t bPALSIZE = 0;

const oColor cForeChar = {0, 0, 0, 255};
const oColor cForeFont = {0, 50, 100, 255};
const oColor cForeComp = {127, 0, 30, 255};
const oColor cForeMacro = {100, 50, 0, 255};
const oColor cBackColor = {255, 255, 255, 255};
const oColor cBrightBevel = {255, 255, 255, 255};
const oColor cDarkBevel = {51, 51, 51, 255};
const oColor cBorderColor = {204, 204, 204, 255};

const oColor* ForeChar = &cForeChar;
const oColor* ForeFont = &cForeFont;
const oColor* ForeComp = &cForeComp;
const oColor* ForeMacro = &cForeMacro;
const oColor* eBackColor = &cBackColor;
const oColor* DarkBevel = &cDarkBevel;

namespace {
constexpr int32_t kBackgroundPicture = 12992;
constexpr int32_t kFontBoxSizes[4] = {16, 18, 20, 24};
constexpr int32_t kTinySizes[4] = {8, 9, 10, 12};
constexpr int32_t kHelpSizes[4] = {10, 11, 12, 14};
constexpr int32_t kCharacterSizes[4] = {18, 20, 22, 24};

// Clamped so that it can index the four-entry size tables: a mode of 7 reads the last entry, -1
// the first.
int32_t mode() { return std::clamp(PaletteButtonMode, 0, 3); }

int makeFont(oFontSpec spec, int32_t size, bool bold) {
  spec.size = size;
  spec.bold = bold;
  spec.extend = bold;
  return oCreateFont(&spec);
}

void drawLine(oGraphPort* port, const oColor* color, oPoint from, oPoint to) {
  port->startDeluxeLine(port->onePoint, color, oSolid, 0);
  port->moveTo(from.x, from.y);
  port->lineTo(to.x, to.y);
  port->endLine();
}

// An entry past the table still gets its bar, only without a title. The title is centred: in a
// zone from 0 to 96, a width of 40 starts at 28. The colours are set back to black and white at
// the end, because later faces use the same port.
void drawTitleBar(oGraphPort* port, int32_t entry, const oZone* zp) {
  port->setColors(&oWhite, &oBlack);
  port->eraseZone(zp);
  const char* title = entry < kTitleBarCount ? oGetString(PaletteTitleBars[entry].title) : nullptr;
  if (title) {
    const oCoord width = port->stringWidth(title, TinyPaletteFont);
    port->drawDeluxeString(title, TinyPaletteFont, (zp->left + zp->right - width) / 2, zp->bottom - port->onePoint,
                           &oWhite, 1);
  }
  port->setColors(&oBlack, &oWhite);
}

void drawColourSwatch(oGraphPort* port, int32_t colorByte, const oZone* zp) {
  oColor color;
  ByteToColor(static_cast<uint8_t>(colorByte), &color);
  port->paintZone(zp, &color);
  DrawButtonBeveling(port, zp);
}

void drawPopupFace(oGraphPort* port, int32_t entry, const oZone* zp) {
  paldes* popup = entry < kPopupListLength ? PalettePopups[entry] : nullptr;
  if (!popup || popup->rootrow < 0 || popup->rootcol < 0 || popup->rootrow >= popup->nrows ||
      popup->rootcol >= popup->ncols)
    return;
  // The root cell may itself be a popup code, so no chain of roots may lead back to the same
  // design, or the calls would never end. The corner mark comes last so that it lies over the
  // face.
  DrawButtonImage(port, CellOf(popup, popup->rootrow, popup->rootcol), zp);
  DrawButtonCornerMark(port, zp);
}
}  // namespace

void kInitFonts() {
  oFontSpec spec;
  oGetFontSpec(oGetDefaultFont('d'), &spec);
  if (oGetLanguageCategory() == 'r') std::strcpy(spec.family, "Helvetica");
  spec.italic = spec.underline = spec.outline = spec.shadow = spec.condense = 0;
  oVerifyFont(&spec);
  PaletteFont12pt = makeFont(spec, kFontBoxSizes[mode()], false);
  TinyPaletteFont = makeFont(spec, kTinySizes[mode()], true);
  MouseOverPaletteFont = makeFont(spec, kHelpSizes[mode()], false);
  RecalcFontSizes();
}

void SetPaletteColors(oGraphPort* port, unsigned char blacknwhite) {
  // Up to 3 greys, or when the caller asks for it, everything is black and white; at 4 or 5
  // ForeComp and ForeMacro turn black and the background light grey; above that the full colours
  // are used.
  const bool bw = blacknwhite || oScreenGrays <= 3;
  const bool greys = !bw && oScreenGrays <= 5;
  ForeChar = bw ? &oBlack : &cForeChar;
  ForeFont = bw ? &oBlack : &cForeFont;
  ForeComp = bw || greys ? &oBlack : &cForeComp;
  ForeMacro = bw || greys ? &oBlack : &cForeMacro;
  eBackColor = bw ? &oWhite : greys ? &oLtGray : &cBackColor;
  DarkBevel = bw ? &oLtGray : &cDarkBevel;
  port->background = *eBackColor;
}

void DrawButtonBackground(oGraphPort* port, const oZone* pzone) { port->stretchImage(kBackgroundPicture, pzone); }

void DrawButtonBeveling(oGraphPort* port, const oZone* pzone) {
  const oCoord p = port->onePoint;
  // Right and bottom are pulled in by one point to keep the lines inside the zone: for 0 to 24 and
  // a point of 1, the bright lines run along 0, the dark ones along 23, and the border frames 1 to
  // 23.
  oZone z = *pzone;
  z.right -= p;
  z.bottom -= p;
  drawLine(port, &cBrightBevel, {z.left, z.bottom}, {z.left, z.top});
  drawLine(port, &cBrightBevel, {z.left, z.top}, {z.right, z.top});
  z.top += p;
  z.left += p;
  drawLine(port, &cDarkBevel, {z.left, z.bottom}, {z.right, z.bottom});
  drawLine(port, &cDarkBevel, {z.right, z.bottom}, {z.right, z.top});
  port->frameZone(&z, p, &cBorderColor, oSolid, 0);
}

void DrawButtonCornerMark(oGraphPort* port, const oZone* pzone) {
  const oCoord r = pzone->right, b = pzone->bottom;
  port->startDeluxeLine(1, &oOutsideButton, oSolid, 0);
  // The rows get shorter upwards, which makes a small triangle with its square corner at r - 3, b
  // - 3.
  port->moveTo(r - 3, b - 3);
  port->lineTo(r - 5, b - 3);
  port->moveTo(r - 3, b - 4);
  port->lineTo(r - 4, b - 4);
  port->endLine();
  port->startDeluxeLine(1, &oOutsideButton, oSolid, 0);
  port->dotAt(r - 3, b - 5);
  port->endLine();
}

void drawIconSafely(oGraphPort* port, int32_t icon, const oZone* zp) {
  if (icon) {
    port->stretchImage(icon, zp);
    return;
  }
  port->drawDeluxeString(" ", TinyPaletteFont, zp->left + 1, (zp->top + 3 * zp->bottom) / 4, ForeComp, 1);
}

void DrawCharacterImage(oGraphPort* port, char chr, int font, const oColor* fgcolor, const oZone* zp) {
  tsts style = TheTypeStyles[0];
  PALSIZE = kCharacterSizes[mode()];
  ImposeTypeStyle(&style, &TheTypeStyles[font]);
  const int32_t size = bPALSIZE ? bPALSIZE : PALSIZE;
  style.spec.size = size;
  // Set after the type style is imposed, so that style 0 is drawn in Times whatever family the
  // table gives it.
  if (font == 0) std::strcpy(style.spec.family, "Times");
  const int fontix = oCreateFont(&style.spec);
  const char text[2] = {chr, 0};
  const oCoord width = port->stringWidth(text, fontix);
  // Only a size too large for the cell needs the clip: with 24-pixel cells, 18 is drawn unclipped,
  // while an override of 30 is held to the zone grown by one point.
  const bool clipped = size > ButtonIconPixWidth - 2;
  if (clipped) {
    oZone clip = *zp;
    oInsetZone(&clip, -oScreenOnePoint, -oScreenOnePoint);
    port->clipToZone(&clip);
  }
  DrawButtonBackground(port, zp);
  port->drawDeluxeString(text, fontix, (zp->left + zp->right - width) / 2 + ButtonBevelAmount,
                         (zp->top + 3 * zp->bottom) / 4 + ButtonBevelAmount, fgcolor, 1);
  if (clipped) port->clipToZone(nullptr);
}

void SetTMSettings() {
  // Only rows 3, 8 and 9 are refreshed here. The row is the low byte of the switch's code, so
  // reordering the table would break the match. Without engine settings row 9 shows as off.
  ToggleModeImages[3].setting = RulerMode;
  ToggleModeImages[8].setting = AutoSimplifyMode;
  ToggleModeImages[9].setting = TheEngineSettings ? TheEngineSettings->autoCasing : 0;
}

void DrawTMImage(oGraphPort* port, int32_t cmd, const oZone* zp) {
  const int32_t row = cmd & 0xFF;
  if (row >= kToggleModeCount) return drawIconSafely(port, 0, zp);
  const ToggleModeImage& image = ToggleModeImages[row];
  drawIconSafely(port, image.setting ? image.onImage : image.offImage, zp);
}

void DrawButtonImage(oGraphPort* port, const PaletteButton* button, const oZone* zp) {
  const int32_t c = button->command;
  const int32_t family = c & 0xFF00;
  // With both top bits clear the code is a character: the low byte is the character and the high
  // byte less 16 its type style. So 0x1241 is character 0x41 in style 2, and 0x0F31, with neither
  // 0x3000 bit set, is 0x31 in style 0.
  if ((c & 0xC000) == 0) {
    const int style = (c & 0x3000) ? (((c >> 8) - 16) & 31) : 0;
    DrawCharacterImage(port, static_cast<char>(c & 0xFF), style, ForeChar, zp);
  } else if (family == 0x6000) {
    const int style = c & 31;
    DrawCharacterImage(port, TheTypeStyles[style].logo, style, ForeFont, zp);
  } else if (family == 0x5000) {
    return;  // a macro's face: no macro exists, so none is drawn
  } else if (family == 0x6700) {
    drawColourSwatch(port, c & 0xFF, zp);
  } else if (family == 0x6800) {
    drawPopupFace(port, c & 0xFF, zp);
  } else if (family == 0x6900) {
    drawTitleBar(port, c & 0xFF, zp);
  } else if (c == 0x6400) {
    DrawFSSBox(port, zp, ForeFont);
    DrawButtonBeveling(port, zp);
  } else if (family == 0x5600) {
    DrawButtonBackground(port, zp);
    DrawVarRefBox(zp, ForeFont, c);
  } else if (family == 0x5500) {
    DrawButtonBackground(port, zp);
    DrawWildcardButton(port, zp, ForeFont, c);
  } else if (family == 0x6200) {
    SetTMSettings();
    DrawTMImage(port, c, zp);
  } else {
    drawIconSafely(port, button->icon, zp);
  }
}
