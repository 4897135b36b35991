// TrueType to Type 42: the PostScript name of a TrueType or OpenType file,
// read with FreeType. Writing the Type 42 font itself is not done yet: a
// conversion writes nothing and answers false.
#pragma once

#include <cstddef>

// With justName: the font's PostScript name into psName (at most size - 1
// bytes and a NUL), true when the font has one. Without: no file is
// written, the result is false.
bool oConvertTTtoPS(const char* dfont, const char* psfont, char* psName, size_t size, bool justName);
