/*
 * Supplies the default behaviour of the document hooks and the pointer through which the engine
 * reaches those in force. Calls go through DocumentHooks, which always has an object to return
 * because a null installation falls back to doNothing. Most defaults ignore the call, but a few
 * still do the work the engine depends on.
 */
#include "expr/hooks.h"

#include "expr/obj.h"
#include "expr/settings.h"
#include "expr/variables.h"

namespace {
ExprDocumentHooks doNothing;
ExprDocumentHooks* installed = &doNothing;
}  // namespace

void ExprDocumentHooks::reLayOut(Obj**) {}
void ExprDocumentHooks::markForReLayout(Obj**) {}
void ExprDocumentHooks::reLayOutAndDraw(Obj**) {}
void ExprDocumentHooks::reLayOutDocument() {}
void ExprDocumentHooks::redraw(Obj**) {}
void ExprDocumentHooks::highlightSelection(bool) {}
void ExprDocumentHooks::hideCaret() {}
void ExprDocumentHooks::scrollToShow(Obj**, int32_t, oZone*) {}
void ExprDocumentHooks::measureVarName(Obj**) {}
void ExprDocumentHooks::drawErrorObj(Obj**, oGraphPort*, oZone*) {}
bool ExprDocumentHooks::drawDialogObj(oGraphPort*) { return false; }
int ExprDocumentHooks::shownDigits() { return kDefaultDigits; }
void ExprDocumentHooks::variablesChanged() {}
void ExprDocumentHooks::activeDocumentChanged() {}
void ExprDocumentHooks::documentChanged(oObject*) {}
void ExprDocumentHooks::elevateUndo(Obj**) {}
void ExprDocumentHooks::undoSavePropInsert(Obj**) {}
void ExprDocumentHooks::undoSavePropDelete(Obj**) {}
void ExprDocumentHooks::resetUndo() {}
void ExprDocumentHooks::endCommentEditing() {}
void ExprDocumentHooks::invalidateDependents(Obj**, Obj**, bool) {}
void ExprDocumentHooks::releaseCachedPicture(Obj**) {}
void ExprDocumentHooks::conclusionDisposing(Obj**) {}
void ExprDocumentHooks::gridCacheCopied(Obj**) {}
// The cache block still has to be freed when no document layer is installed.
void ExprDocumentHooks::releaseGridCache(Obj** grid) { DisposePlotCache(grid); }
void ExprDocumentHooks::graphDisposing(Obj**) {}
Obj** ExprDocumentHooks::duplicateComment(Obj** comment) {
  Obj** copy = nullptr;
  duX(comment, &copy);
  // The duplicated node carries the source's word 0; clearing it keeps the two comments from
  // sharing one record.
  ObjWord(copy, 0) = nullptr;
  return copy;
}
void ExprDocumentHooks::disposeComment(Obj**) {}
// The class proposed by the caller is left as it was.
int ExprDocumentHooks::askDeclaration(int32_t, int32_t*) { return kDeclareStopAsking; }
bool ExprDocumentHooks::askPredefName(int32_t, Obj**, char*) { return false; }

ExprDocumentHooks& DocumentHooks() { return *installed; }

// The pointer is kept, not a copy, so hooks must be uninstalled before they are destroyed.
void InstallDocumentHooks(ExprDocumentHooks* hooks) { installed = hooks ? hooks : &doNothing; }
