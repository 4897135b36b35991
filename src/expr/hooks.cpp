#include "expr/hooks.h"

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
int ExprDocumentHooks::askDeclaration(int32_t, int32_t*) { return kDeclareStopAsking; }
bool ExprDocumentHooks::askPredefName(int32_t, Obj**, char*) { return false; }

ExprDocumentHooks& DocumentHooks() { return *installed; }

void InstallDocumentHooks(ExprDocumentHooks* hooks) { installed = hooks ? hooks : &doNothing; }
