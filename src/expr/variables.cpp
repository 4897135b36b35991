#include "expr/variables.h"

#include <cstring>

#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/vardef.h"
#include "layout/desize.h"

// Symbols stay symbols until declarations are looked up by name.
uint8_t EncodeVar(Obj** sym) { return (*sym)->type; }

void DecodeVar(Obj** ref) {
  Obj** name = Slot((*ref)->data.varrefdummy.varref, 0);
  if ((*name)->type != '\'') {
    (*ref)->type = '?';
    DeSizeObj(ref);
    return;
  }
  char text[kStrvalSize];
  std::memcpy(text, (*name)->data.strval, kStrvalSize);
  MakeItA('\'', ref);
  std::memcpy((*ref)->data.strval, text, kStrvalSize);
}

// Independence declarations are read with the knowledge of theories; until
// then no two variables are independent.
bool IsIndependent(Obj**, Obj**) { return false; }
