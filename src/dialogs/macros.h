// Macros: codes 0x50nn bound to an expression and a small picture, kept in
// a chain. Nothing in the program adds one, so every lookup finds none.
#pragma once

#include <cstdint>

class eExpr;
class oPixMap;

struct kMacro {
  kMacro* next;
  int32_t command;
  eExpr* equiv;   // owned
  oPixMap* image;  // owned
  uint8_t beingedited;
  uint8_t useExpr;  // the face shows the expression, not the picture
};

extern kMacro* TheMacros;
extern kMacro* TheMacro;

// The macro at position i of the chain from 0; null past its end.
kMacro* IndexMacro(int32_t i);
kMacro* FindMacro(int32_t cmd);
// A copy of the macro's expression; null when there is no such macro.
eExpr* FindMacroEquiv(int32_t cmd);
// The code of the macro at the position; 0 when there is none.
int32_t GetMacroCmd(int32_t index);
oPixMap* FindMacroPixMap(int32_t cmd);
