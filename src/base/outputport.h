// The output port: a native port that output of every kind (pictures,
// printing) draws through, and which may hold a PostScript section. Here
// it carries its pixel format and the PostScript hooks, which do nothing
// yet: no PostScript is embedded in the output.
#pragma once

#include <vector>

#include "base/color.h"
#include "base/fonttable.h"
#include "base/nativeport.h"

class oOutputPort : public oNativePort {
 public:
  oGraphPort* postScriptPort = nullptr;  // the embedded PostScript port while one is open
  void* postScriptStream = nullptr;
  oColorConf colorCap = occXRGB;

  // No PostScript port is made: null.
  virtual oGraphPort* newPostScriptPort() { return nullptr; }
  virtual void closePostScriptPort() {}
  // Bracket drawing that is the output's own, outside any PostScript.
  virtual void startNonPostScript() {}
  virtual void endNonPostScript() {}
};

// The fonts a PostScript document declares, in order; output ports draw
// one space in each before anything else.
extern std::vector<oFontID> opsDocFonts;
// Adds the font of font table entry fontix to opsDocFonts, at the front,
// unless the same font is listed already.
void opsIncludeDocFont(int fontix);
