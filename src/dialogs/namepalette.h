// The popups of names: five designs built from the variable definitions of
// the active notebook, one per variable class, opened by the main
// palette's class buttons; the faces of name and wildcard buttons; the
// palette's text fonts.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "base/port.h"
#include "dialogs/paldesigns.h"

struct Obj;

// Entry c for class c = 1 to 5; made at the first rebuild and kept.
extern paldes* varRefDesigns[6];
extern const int32_t varRefIcons[6];
// Point sizes of the palette's three size steps, and its fonts by step.
extern const oCoord PaletteSizes[3];
extern int PalPlainFont[3];
extern int PalWildFont[3];
extern int PalSymbolFont[3];

// The name of the definition whose key number (counted over the main
// theory's definitions from 0) is cmd's low byte, isfunc set for class 5;
// null when there are fewer definitions or no main theory.
Obj** GetNameFromKeyNum(int32_t cmd, unsigned char* isfunc);
// The text of that name into nbuf (empty when there is none).
void GetNameFromKey(int32_t cmd, char* nbuf, unsigned char* isfunc);
void DrawVarRefBox(const oZone* pboxzone, const oColor* fcolor, int32_t cmd);
void DrawWildcardButton(oGraphPort* port, const oZone* pboxzone, const oColor* fcolor, int32_t cmd);

// Makes the palette fonts (once) and port the drawing port, the fonts and
// sizes of layout the palette's until the scope ends, when layout's own
// come back.
class PalDrawingScope {
 public:
  explicit PalDrawingScope(oGraphPort* port);
  ~PalDrawingScope();
  PalDrawingScope(const PalDrawingScope&) = delete;
  PalDrawingScope& operator=(const PalDrawingScope&) = delete;

 private:
  oGraphPort* drawPort;
  oMeasurePort* sizePort;
  const oCoord* size;
  const int* plain;
  const int* wild;
  const int* symbol;
};
