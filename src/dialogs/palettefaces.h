// The faces of palette buttons, drawn into any port by the button's code:
// characters in a type style, pictures, colour swatches, title bars, the
// faces of popups with their corner mark, the font box, names, wildcards
// and the pictures of the mode switches; the palette's fonts and colours.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "base/port.h"
#include "dialogs/paldesigns.h"

extern int PaletteFont12pt;
extern int TinyPaletteFont;
extern int MouseOverPaletteFont;
// The size of character faces by the button mode, and its override (the
// quick-reference card's) when not 0.
extern int32_t PALSIZE;
extern int32_t bPALSIZE;

extern const oColor cForeChar, cForeFont, cForeComp, cForeMacro, cBackColor, cBrightBevel, cDarkBevel,
    cBorderColor;
extern const oColor* ForeChar;
extern const oColor* ForeFont;
extern const oColor* ForeComp;
extern const oColor* ForeMacro;
extern const oColor* eBackColor;
extern const oColor* DarkBevel;

void kInitFonts();
// Chooses the colour variables for the screen's greys (or black and white)
// and gives the port the background colour.
void SetPaletteColors(oGraphPort* port, unsigned char blacknwhite);
// The face of the button over the zone of its whole block.
void DrawButtonImage(oGraphPort* port, const PaletteButton* button, const oZone* zp);
void DrawCharacterImage(oGraphPort* port, char chr, int font, const oColor* fgcolor, const oZone* zp);
void DrawButtonBeveling(oGraphPort* port, const oZone* pzone);
void DrawButtonBackground(oGraphPort* port, const oZone* pzone);
void DrawButtonCornerMark(oGraphPort* port, const oZone* pzone);
void drawIconSafely(oGraphPort* port, int32_t icon, const oZone* zp);
// Copies the current modes into the mode switches' table.
void SetTMSettings();
// The mode switch's on or off picture.
void DrawTMImage(oGraphPort* port, int32_t cmd, const oZone* zp);
