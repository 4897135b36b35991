#include "layout/desize.h"

#include "expr/obj.h"
#include "notebook/notebook.h"

namespace {
void clearSizedUpward(Obj** obj) {
  for (Obj** n = obj; n; n = (*n)->parent) (*n)->sized = 0;
}

void markUnsized(Obj** obj) {
  (*obj)->sized = 0;
  (*obj)->drawn = 0;
}
}  // namespace

// Views and drawing come with the window layer; until then re-layout is
// only the marking, which the next layout pass reads.
void DeSizeObj(Obj** obj) { clearSizedUpward(obj); }
void LiteDeSize(Obj** obj) { clearSizedUpward(obj); }
void DeSizeNDraw(Obj** obj) { clearSizedUpward(obj); }

void DeSizeNotebook(Notebook* notebook) {
  if (notebook) TravObj(notebook->theory, markUnsized, [](Obj**) {});
}

void DeDrawObj(Obj** obj) { (*obj)->drawn = 0; }
