#include "notebook/comment.h"

// Comment editing comes with the equation editor; until then no comment is
// ever being edited.
void ZeroComment() {}
