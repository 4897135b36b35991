// The output port: a native port that output of every kind (pictures,
// printing) draws through, and which may hold a PostScript section. Here
// it carries its pixel format and the PostScript hooks, which do nothing
// yet: no PostScript is embedded in the output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// One font a PostScript document names in its header: a font table entry,
// its family's encoding class ('m' the program's Mac Roman) and its
// PostScript name; the kinds of font files of its family for the screen
// and for the printer (-1 until looked up).
struct opsdf {
  opsdf* next = nullptr;
  int32_t fontix = 0;
  char mapping = 0;
  std::string name;
  int32_t fscreen = -1, fprint = -1;
  int32_t sfntid = 0;
};

// The document fonts, newest first; output ports (PostScript headers,
// pictures) read them, the callers fill them before making a port.
extern opsdf* opsDocFonts;
// Empties the list.
void opsResetDocFonts();
// Adds the font of font table entry fontix at the front, unless the entry
// or another entry of the same PostScript name is listed already.
void opsIncludeDocFont(int fontix);

// The longest name PostScript text carries.
constexpr size_t kMaxPSNameLength = 127;
// A name read from a font or a font file as PostScript may carry it after
// "/": its printable ASCII characters other than blanks and ()<>[]{}/%,
// at most 127 of them; fallback when none remains.
std::string oSafePSName(std::string_view name, std::string_view fallback);
