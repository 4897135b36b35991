/*
 * Looks macros up along the chain from TheMacros, by position or by command; a miss ends in null
 * or 0.
 */
#include "dialogs/macros.h"

#include "eqedit/edit.h"

kMacro* TheMacros = nullptr;
kMacro* TheMacro = nullptr;

kMacro* IndexMacro(int32_t i) {
  if (i < 0) return nullptr;
  kMacro* macro = TheMacros;
  for (; macro && i > 0; --i) macro = macro->next;
  return macro;
}

kMacro* FindMacro(int32_t cmd) {
  kMacro* macro = TheMacros;
  while (macro && macro->command != cmd) macro = macro->next;
  return macro;
}

eExpr* FindMacroEquiv(int32_t cmd) {
  kMacro* macro = FindMacro(cmd);
  return macro ? eDuplicate(macro->equiv) : nullptr;
}

int32_t GetMacroCmd(int32_t index) {
  kMacro* macro = IndexMacro(index);
  return macro ? macro->command : 0;
}

oPixMap* FindMacroPixMap(int32_t cmd) {
  kMacro* macro = FindMacro(cmd);
  // Still owned by the macro, unlike the duplicate from FindMacroEquiv, so the caller must not
  // dispose of it.
  return macro ? macro->image : nullptr;
}
