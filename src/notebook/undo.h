// Undo of the last user action: what a command is about to change is saved
// before it changes.
#pragma once

#include <cstdint>

struct Obj;
class Notebook;

void ResetUndo();
void UndoSavePropIns(Obj** prop);
void UndoSavePropDel(Obj** prop);
void UndoSave(Obj** parent, int32_t index);
void SingleUndoSave(Obj** obj);
void ElevateUndo(Obj** obj);
// Drops the entries whose parent the action disposed: they cannot be put
// back, and their handles are reused once the action ends (call while
// disposed handles are still recognisable).
void ForgetUndoInDisposedNodes();
// Undoes the recorded action, or redoes it after an undo; a record of
// another notebook does nothing.
void DoUndo();
// Empties the record when it belongs to the notebook (which is closing).
void ForgetUndoOf(Notebook* notebook);
