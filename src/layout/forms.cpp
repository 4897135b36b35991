/*
 * Reads the character kept one slot past a node's operands, once the block proves large enough,
 * and tells derivative forms apart by it.
 */
#include "layout/forms.h"

#include <cstdint>

#include "base/objmem.h"
#include "expr/obj.h"

uint8_t StyleWord(Obj** node) {
  const int32_t size = _GetObjHandleSize(reinterpret_cast<ObjHandle>(node));
  const int32_t count = (*node)->count;
  if (size < kObjHeaderSize + (count + 1) * kSlotSize) return 0;
  return static_cast<uint8_t>(reinterpret_cast<uintptr_t>(ObjWord(node, count)));
}

bool IsFractionPartial(Obj** partial) {
  const uint8_t form = StyleWord(partial);
  return form == 'u' || form == 'v';
}
