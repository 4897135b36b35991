#include "notebook/outline.h"

#include "base/assert.h"
#include "expr/obj.h"
#include "expr/theory.h"

namespace {
uint8_t levelAt(Obj** theory, int32_t slot) { return (*Slot(theory, slot))->level; }
}  // namespace

int32_t PropAndInlaws(Obj** theory, int32_t headindex) {
  int32_t i = headindex + 1;
  while (i < (*theory)->count && levelAt(theory, i) == kContinuesRow) ++i;
  return i;
}

int32_t PropAndKids(Obj** theory, int32_t headindex) {
  const uint8_t level = levelAt(theory, headindex);
  int32_t i = PropAndInlaws(theory, headindex);
  if (level == kContinuesRow) return i;
  while (i < (*theory)->count) {
    const uint8_t l = levelAt(theory, i);
    if (l != kContinuesRow && l <= level) break;
    ++i;
  }
  return i;
}

Obj** StartOfRowProp(Obj** obj) {
  Obj** prop = GetObjProp(obj);
  Obj** theory = (*prop)->parent;
  int32_t i = (*prop)->parentindex;
  while (i > FirstProp(theory) && levelAt(theory, i) == kContinuesRow) --i;
  oASSERT(levelAt(theory, i) != kContinuesRow);
  return Slot(theory, i);
}
