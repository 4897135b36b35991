/*
 * Keeps one copy of the edited tree with its selections and exchanges it with the live tree on
 * undo. eUndoSave decides whether a new copy is due, and RealUndoSave makes it, using eGetCousin
 * to point each selection into the copy. eDoUndo installs the copy only in the context it was
 * taken from, and can be reversed only if a new snapshot is taken during its own steps. The
 * snapshot also remembers its notebook and comment, by which the notebook's Undo finds it.
 */
#include "eqedit/eundo.h"

#include <cstring>

#include "base/memory.h"
#include "boxes/expr.h"
#include "boxes/selection.h"
#include "boxes/template.h"
#include "eqedit/command.h"
#include "eqedit/edit.h"
#include "layout/boxhooks.h"
#include "notebook/commentedit.h"
#include "notebook/notebook.h"

namespace {
eExpr* undoTree = nullptr;
ExprContext* undoContext = nullptr;
esel* undoSel = nullptr;
int32_t selsallocated = 0;
const void* undoComment = nullptr;
const Notebook* UndoNotebook = nullptr;
int32_t LastWasTyping = 0;
// The snapshot holds the tree before an undo: using it redoes.
bool snapshotRedoes = false;

// LastWasTyping stays as it is; eUndoSave also asks for undoTree, so typing after a discard takes
// a new snapshot.
void discardSnapshot() {
  delete undoTree;
  undoTree = nullptr;
  if (undoSel) oDisposeMem(undoSel);
  undoSel = nullptr;
  selsallocated = 0;
  undoContext = nullptr;
  undoComment = nullptr;
  UndoNotebook = nullptr;
  snapshotRedoes = false;
}

// The comment whose text the context edits: the owner its header keeps.
const void* commentOf(const ExprContext* context) {
  auto* header = dynamic_cast<eHeader*>(context->expr);
  return header ? header->extra() : nullptr;
}
}  // namespace

// A run of one typing kind continues only where its snapshot is still
// there, in the same editing context.
void eUndoSave(int typing) {
  const bool continues = typing != 0 && typing == LastWasTyping && undoTree && undoContext == TheExprContext;
  LastWasTyping = typing;
  if (!continues) RealUndoSave();
}

void RealUndoSave() {
  ExprContext* context = TheExprContext;
  if (!context || !context->expr) return;
  delete undoTree;
  // Cleared before the copy is made, so that an error inside eDuplicate leaves no pointer to the
  // deleted tree.
  undoTree = nullptr;
  undoTree = eDuplicate(context->expr);
  undoContext = context;
  if (context->selsallocated > selsallocated) {
    if (undoSel) oDisposeMem(undoSel);
    undoSel = nullptr;
    undoSel = static_cast<esel*>(oAllocMem(static_cast<int32_t>(context->selsallocated * sizeof(esel))));
    selsallocated = context->selsallocated;
  }
  int32_t i = 0;
  for (; context->sels[i].expr; ++i) {
    undoSel[i] = context->sels[i];
    undoSel[i].expr = eGetCousin(context->sels[i].expr, context->expr, undoTree);
  }
  undoSel[i] = {};
  undoComment = commentOf(context);
  UndoNotebook = ActiveNotebook;
  snapshotRedoes = false;
}

eExpr* eGetCousin(eExpr* it, eExpr* root, eExpr* rootcousin) {
  if (!it) return nullptr;
  if (it == root) return rootcousin;
  // The parent's counterpart is found first, then the child at the same index. A box outside root
  // climbs to a null parent and gives null.
  eExpr* parentCousin = it->parent ? eGetCousin(it->parent, root, rootcousin) : nullptr;
  return parentCousin ? parentCousin->get(it->parentindex) : nullptr;
}

void eDoUndo() {
  ExprContext* context = TheExprContext;
  if (!undoTree || undoContext != context) return;
  const bool redoing = snapshotRedoes;
  eExpr* tree = undoTree;
  esel* sels = undoSel;
  // The locals take ownership first: a RealUndoSave set off by the calls below would otherwise
  // delete the tree being restored. With selsallocated at 0 it also allocates its own array.
  undoTree = nullptr;
  undoSel = nullptr;
  selsallocated = 0;
  PrePreModify(0);
  // The selections point into the tree about to be deleted, so the list is emptied before that.
  context->sels[0].expr = nullptr;
  PreModify(context->expr);
  delete context->expr;
  context->expr = tree;
  InstallComment(tree);
  for (esel* s = sels; s && s->expr; ++s) eSelectSel(s);
  if (sels) oDisposeMem(sels);
  PostModify(tree);
  PostPostModify();
  // RealUndoSave clears the flag, so it is set last: true after a first undo, false after the
  // next.
  if (undoTree) snapshotRedoes = !redoing;
}

void eResetUndo() { discardSnapshot(); }

void eResetUndoState() {
  discardSnapshot();
  LastWasTyping = 0;
}

bool CommentUndoWaits() { return undoTree && UndoNotebook == ActiveNotebook; }

bool CommentUndoRedoes() { return CommentUndoWaits() && snapshotRedoes; }

bool DoCommentUndo() {
  if (!CommentUndoWaits()) return false;
  if (TheExprContext && commentOf(TheExprContext) != undoComment) SelectInComment(static_cast<Obj**>(const_cast<void*>(undoComment)));
  eDoUndo();
  return true;
}

void eForgetUndoOfNotebook(const Notebook* notebook) {
  if (undoTree && UndoNotebook == notebook) discardSnapshot();
}

void eForgetUndoOfContext(const ExprContext* context) {
  // Contexts are compared by address alone, and a later one could be allocated where this one was.
  if (undoContext == context) discardSnapshot();
}
