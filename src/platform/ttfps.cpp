#include "platform/ttfps.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace {
bool readPostScriptName(const char* dfont, char* psName, size_t size) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  bool found = false;
  if (FT_New_Face(library, dfont, 0, &face) == 0) {
    const char* name = FT_Get_Postscript_Name(face);
    found = name && *name;
    if (found) std::snprintf(psName, size, "%s", name);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return found;
}
}  // namespace

bool oConvertTTtoPS(const char* dfont, const char*, char* psName, size_t size, bool justName) {
  return justName && readPostScriptName(dfont, psName, size);
}
