#include "layout/clicks.h"

#include "expr/selection.h"

// Nothing takes a click until the click handlers of the node kinds exist.
uint8_t ClickSel(Obj**, oPoint*, oPoint*, Sel* sel) {
  *sel = {nullptr, 0};
  return 0;
}

uint8_t RClickSel(Obj**, oPoint*, oPoint*, Sel* sel) {
  *sel = {nullptr, 0};
  return 0;
}
