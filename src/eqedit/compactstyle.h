// The compact type style every character box carries: the family as an
// offset into one program-wide pool of family names, each name stored
// once, so offsets compare as names do; and the text form of a full type
// style in catalogue files.
#pragma once

#include <cstdint>

#include "eqedit/typestyle.h"

class oIStream;

struct eStyle {
  uint32_t family;  // offset of the name in the pool
  int32_t size;
  uint32_t bold : 2;
  uint32_t underline : 2;
  uint32_t outline : 2;
  uint32_t shadow : 2;
  uint32_t condense : 2;
  uint32_t extend : 2;
  uint32_t styleflags : 8;
};

// The pool: names laid end to end, its capacity and the bytes in use.
extern char* familytab;
extern int32_t familyalloc;
extern int32_t familylast;

// Mixed attributes and vertical squeezes the sizing code does not know
// (above 2) are packed as unset.
void PackTypeStyle(const tsts* ts, eStyle* sy);
// Fills the font spec and styleflags; logo and slippery stay.
tsts* UnpackTypeStyle(tsts* ts, const eStyle* sy);
void ReadATypeStyle(oIStream* infile, tsts* ts);
