#include "notebook/undo.h"

// The undo record comes with the notebook's commands; until then changes
// are not recorded and undo has nothing to restore.
void ResetUndo() {}
void UndoSavePropIns(Obj**) {}
void UndoSavePropDel(Obj**) {}
void UndoSave(Obj**, int) {}
void SingleUndoSave(Obj**) {}
void ElevateUndo(Obj**) {}
