// The equation encoding of a tree as text, as the tests compare trees.
#pragma once

#include <string>

#include "base/error.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "eqedit/encoding.h"

// The block WriteEncoding writes for the tree into a memory stream, with
// both picture components; "error N" when the writer raised N.
inline std::string EncodedText(eExpr* tree, const char* breaker, const oColor* background, bool transparent,
                               bool explicitDefaults) {
  oOMemoryStream* out = oNewOMemoryStream(64);
  const int16_t code = oPROTECT(WriteEncoding(out, tree, breaker, background, transparent, 1, 1, explicitDefaults));
  char* text = nullptr;
  int32_t length = 0;
  out->finish(&text, &length);
  std::string result(text, static_cast<size_t>(length));
  oDisposeMem(text);
  if (code) {
    oDropError();
    return "error " + std::to_string(code);
  }
  return result;
}
