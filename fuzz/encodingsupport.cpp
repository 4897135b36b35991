/*
 * Prepares the type styles once per process and writes a box tree into a string through a memory
 * stream. The default styles are copied before the font sizes are recalculated and the first style
 * is packed.
 */
#include "fuzz/encodingsupport.h"

#include "base/error.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "eqedit/compactstyle.h"
#include "eqedit/encoding.h"
#include "fuzz/support.h"
#include "layout/typestyles.h"

void StartEncodingFuzzRuntime() {
  static bool started = false;
  if (started) return;
  started = true;
  StartFuzzRuntime();
  CopyDefaultTypeStyles();
  RecalcFontSizes();
  // The family pool is made by the first style packed, and kept.
  eStyle packed;
  PackTypeStyle(&TheZeroTypeStyle, &packed);
}

int16_t WrittenBlock(eExpr* tree, std::string* text) {
  oOMemoryStream* out = oNewOMemoryStream(256);
  const int16_t code = oPROTECT(WriteEncoding(out, tree, nullptr, &oWhite, 0, 1, 1, 0));
  if (code) oDropError();
  char* bytes = nullptr;
  int32_t length = 0;
  // The stream is finished after an error too, so text then receives whatever was written before
  // it.
  out->finish(&bytes, &length);
  text->assign(bytes, static_cast<size_t>(length));
  oDisposeMem(bytes);
  return code;
}
