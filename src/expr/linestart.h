// Where a line of a prop's sentence begins, kept in the prop's record so
// that drawing and clicking need not lay the sentence out again.
#pragma once

#include <cstdint>

struct LineStart {
  int32_t offset;  // index of the line's first character in the text; -1 unused
  int32_t ymath;   // the line's maths axis, from the prop's top
  int32_t top;     // the line's top, from the prop's top
};
