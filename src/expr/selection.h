// The selection: items of whole nodes, character or operand ranges, blocks
// of matrix cells and caret positions.
#pragma once

#include <cstdint>

struct Obj;

enum : int32_t {
  kSelWhole = -1,
  kSelWidened = -2,  // whole, reached by widening; treated as kSelWhole
  kSelCaretBefore = -3,
  kSelCaretAfter = -4,
};

constexpr int kMaxSelItems = 250;

struct Sel {
  Obj** obj;
  int32_t whole;
};
