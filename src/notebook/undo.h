// Undo of the last user action: what a command is about to change is saved
// before it changes.
#pragma once

#include <cstdint>

struct Obj;
class Notebook;

void ResetUndo();
void UndoSavePropIns(Obj** prop);
void UndoSavePropDel(Obj** prop);
// Records the deletion of a prop that is about to be taken out of its
// theory, keeping the prop itself, so that what rested on it rests on it
// again after undo. False when the record cannot take it (full, or another
// notebook's): the caller then disposes of it with its slot.
bool UndoKeepPropDel(Obj** prop);
// A conclusion resting on a prop whose deletion the record keeps is about
// to be cut loose: the record takes its steps, its dependencies and its
// waiting to be derived again, and gives them back when undo has put the
// prop in place again. Nothing for any other cutting loose.
void UndoSaveCutLoose(Obj** conclusion, Obj** gone);
void UndoSave(Obj** parent, int32_t index);
// Records the props of the theory's slots from start to end, with their
// levels and folds, before an outline move rearranges them among those
// slots; undo puts them back as they were.
void UndoSaveOutline(Obj** theory, int32_t start, int32_t end);
void SingleUndoSave(Obj** obj);
void ElevateUndo(Obj** obj);
// Drops the entries whose parent the action disposed, and the conclusions
// cut loose whose dependencies hold a prop it disposed (one a full record
// could not keep): they cannot be put back, and the handles are reused once
// the action ends (call while disposed handles are still recognisable).
void ForgetUndoInDisposedNodes();
// Undoes the recorded action, or redoes it after an undo; a record of
// another notebook does nothing.
void DoUndo();
// The next DoUndo would redo what the last one undid.
bool UndoWouldRedo();
// The Edit menu's first item says Undo, or Redo when the next DoUndo
// would redo.
void MarkUndoItem();
// Empties the record when it belongs to the notebook (which is closing).
void ForgetUndoOf(Notebook* notebook);
