// TrueType to Type 42: a PostScript font dictionary carrying the whole
// TrueType file as hexadecimal strings, with the font's names and its
// glyph names; or only the font's PostScript name.
#pragma once

#include <cstddef>

// With justName: the font's PostScript name as FreeType reads it into
// psName (at most 127 characters, within size), true when the font has
// one; psName is left alone otherwise and no file is written.
// Without: the Type 42 font of dfont into the file psfont, named psName
// when that is given and not empty, else by the font's naming table, else
// "Unknown" (the one case that answers false); names are kept to what
// PostScript names may hold. Only TrueType outlines convert: a CFF font,
// a collection, or a file whose tables, offsets or counts do not hold
// together raises 13136 with the file's name as extra text, leaving
// psfont as it was. The steps go to the trace log.
bool oConvertTTtoPS(const char* dfont, const char* psfont, char* psName, size_t size, bool justName);
