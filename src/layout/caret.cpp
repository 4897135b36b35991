#include "layout/caret.h"

// The caret comes with the views and their drawing; until then none is
// shown and there is nothing to remove.
void ResetBlink() {}
