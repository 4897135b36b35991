// The output port: a native port that output of every kind (pictures,
// printing) draws through, and which may carry a PostScript port whose text
// passes through to the output. This base carries none: its PostScript
// operations make no port and do nothing; the printer's port makes one on
// jobs that take PostScript (output/psembed.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/color.h"
#include "base/fonttable.h"
#include "base/nativeport.h"

class oOStream;

class oOutputPort : public oNativePort {
 public:
  oGraphPort* postScriptPort = nullptr;  // the embedded PostScript port while one is open
  oOStream* postScriptStream = nullptr;  // the stream that carries its text
  oColorConf colorCap = occXRGB;

  // A PostScript port over the zone (device units at sixteenPoints to 16
  // points, its drawing offset moved by origin, turned by rotation in
  // hundredths of a degree) whose text goes to the output; null here.
  virtual oGraphPort* newPostScriptPort(const oZone* /*zone*/, const oPoint* /*origin*/,
                                        int32_t /*sixteenPoints*/, int32_t /*rotation*/) {
    return nullptr;
  }
  // Ends the port: its trailer written, its stream closed and freed.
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
