// Undo of the last user action: what a command is about to change is saved
// before it changes.
#pragma once

struct Obj;

void ResetUndo();
void UndoSavePropIns(Obj** prop);
void UndoSavePropDel(Obj** prop);
void UndoSave(Obj** parent, int index);
void SingleUndoSave(Obj** obj);
void ElevateUndo(Obj** obj);
