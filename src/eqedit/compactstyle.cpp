/*
 * Converts a full type style to a fixed-size record and back, and reads the full form from a
 * stream of numbers ending in a family name. Packing interns the family name in one shared,
 * growing pool and stores its offset; unpacking copies the name back out of that pool. An offset
 * therefore has meaning only against the pool that PackTypeStyle filled, where names are added and
 * never removed.
 */
#include "eqedit/compactstyle.h"

#include <cstring>

#include "base/istream.h"
#include "base/memory.h"

char* familytab = nullptr;
int32_t familyalloc = 0;
int32_t familylast = 0;

namespace {
constexpr int32_t kFirstPoolSize = 10;

int32_t findFamily(const char* name) {
  // Steps over each name and its closing zero, so the search compares only at the start of names.
  for (int32_t at = 0; at < familylast; at += static_cast<int32_t>(std::strlen(familytab + at)) + 1) {
    if (std::strcmp(familytab + at, name) == 0) return at;
  }
  return -1;
}

int32_t addFamily(const char* name) {
  const auto length = static_cast<int32_t>(std::strlen(name));
  // With 10 bytes allocated, "Times" goes to offset 0 and 6 bytes are in use; "Arial" would bring
  // that to 12, so the pool grows to 6 + 10 + 5 = 21 and the name goes to offset 6. Growth moves
  // the block, so keep offsets, not pointers.
  if (familylast + length + 1 >= familyalloc) {
    const int32_t capacity = familylast + familyalloc + length;
    auto* block = static_cast<char*>(oAllocMem(capacity));
    if (familytab) {
      std::memcpy(block, familytab, familylast);
      oDisposeMem(familytab);
    }
    familytab = block;
    familyalloc = capacity;
  }
  const int32_t at = familylast;
  std::memcpy(familytab + at, name, length + 1);
  familylast += length + 1;
  return at;
}

int32_t familyOffset(const char* name) {
  if (!familytab) {
    familytab = static_cast<char*>(oAllocMem(kFirstPoolSize));
    familyalloc = kFirstPoolSize;
  }
  const int32_t at = findFamily(name);
  return at >= 0 ? at : addFamily(name);
}
}  // namespace

void PackTypeStyle(const tsts* ts, eStyle* sy) {
  // The adjustments below are made on a copy, so the caller's style stays as it was.
  tsts style = *ts;
  CertifyTypeStyle(&style);
  if (tsVertSqueeze(style.styleflags) > kSwitchUnset) tsSetVertSqueeze(&style, kSwitchUnset);
  *sy = {};  // equal styles are equal bytes
  sy->family = static_cast<uint32_t>(familyOffset(style.spec.family));
  sy->size = style.spec.size;
  sy->bold = style.spec.bold & 3;
  sy->underline = style.spec.underline & 3;
  sy->outline = style.spec.outline & 3;
  sy->shadow = style.spec.shadow & 3;
  sy->condense = style.spec.condense & 3;
  sy->extend = style.spec.extend & 3;
  sy->styleflags = style.styleflags;
}

tsts* UnpackTypeStyle(tsts* ts, const eStyle* sy) {
  std::strcpy(ts->spec.family, familytab + sy->family);
  ts->spec.size = sy->size;
  ts->spec.bold = static_cast<uint8_t>(sy->bold);
  ts->spec.underline = static_cast<uint8_t>(sy->underline);
  ts->spec.outline = static_cast<uint8_t>(sy->outline);
  ts->spec.shadow = static_cast<uint8_t>(sy->shadow);
  ts->spec.condense = static_cast<uint8_t>(sy->condense);
  ts->spec.extend = static_cast<uint8_t>(sy->extend);
  ts->styleflags = static_cast<uint8_t>(sy->styleflags);
  // The packed record has no italic field of its own; the switch is derived from the nibble in
  // styleflags.
  ts->spec.italic = tsItalic(ts->styleflags) != 0;
  return ts;
}

void ReadATypeStyle(oIStream* infile, tsts* ts) {
  ts->logo = static_cast<char>(infile->getInt());
  ts->slippery = static_cast<uint8_t>(infile->getInt());
  tsSetVertSqueeze(ts, infile->getInt());
  // Three numbers of the record are read and dropped to bring the stream to the bold switch.
  for (int unused = 0; unused < 3; ++unused) infile->getInt();
  ts->spec.bold = static_cast<uint8_t>(infile->getInt());
  tsSetItalic(ts, infile->getInt() & 15);
  ts->spec.italic = tsItalic(ts->styleflags) != 0;
  // The order of this list is the order of the numbers in the stream.
  for (uint8_t* s : {&ts->spec.underline, &ts->spec.outline, &ts->spec.shadow, &ts->spec.condense,
                     &ts->spec.extend}) {
    *s = static_cast<uint8_t>(infile->getInt());
  }
  ts->spec.size = infile->getInt();
  // 127 characters are kept; a 128th is read and dropped.
  char name[kFontFamilyNameSize + 1];
  infile->getLine(name, sizeof name, '\n');
  name[kFontFamilyNameSize - 1] = 0;
  std::strcpy(ts->spec.family, name);
}
