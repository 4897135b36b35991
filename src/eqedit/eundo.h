// The box editor's own undo: one snapshot of the edited tree with its
// selections, taken before a command changes anything; a run of typing of
// one kind shares one snapshot, and undoing swaps the snapshot with the
// tree, so that undoing again redoes.
#pragma once

#include <cstdint>

class eExpr;
class Notebook;
struct ExprContext;

// Takes a snapshot unless typing (not 0) continues the last command's kind.
void eUndoSave(int typing);
void RealUndoSave();
// Swaps the snapshot with the current tree of its editing context.
void eDoUndo();
void eResetUndo();
// No snapshot and no run of typing, as the program starts.
void eResetUndoState();
// The notebook's Undo asks this first: undoes the last comment edit when
// the snapshot belongs to the active notebook; true when it did.
bool DoCommentUndo();
// The notebook's Undo would undo a comment edit (CommentUndoWaits), and
// that undo would redo what an undo undid (CommentUndoRedoes).
bool CommentUndoWaits();
bool CommentUndoRedoes();
// A snapshot of a notebook that closes, or of an editing context that goes
// away, is discarded.
void eForgetUndoOfNotebook(const Notebook* notebook);
void eForgetUndoOfContext(const ExprContext* context);
// The box of the copy rooted at rootcousin at the place of it under root.
eExpr* eGetCousin(eExpr* it, eExpr* root, eExpr* rootcousin);
