// Keeping the screen up to date after a tree changes: the sizes cached
// along the changed path are dropped, the main theory is measured again
// and exactly the areas that moved are repainted in the views of the
// active notebook. Three strengths: LiteDeSize only forgets, DeSizeObj
// measures now and asks for repaints, DeSizeNDraw also redraws the
// changed expression in the active view at once.
#pragma once

#include <cstdint>

struct Obj;
class Notebook;

// Re-layout after a change at or below start: its old zone is repainted,
// the main theory measured again and what moved repainted; a change 30 or
// more levels deep re-lays out the whole notebook.
void DeSizeObj(Obj** start);
// Clears sized from the node up to the root and drops the picture of the
// nearest prop holding it, without repaint.
void LiteDeSize(Obj** obj);
// DeSizeObj, then the changed expression (up to three levels above the
// node, or its prop) erased and redrawn in the active view at once.
void DeSizeNDraw(Obj** obj);
// Clears drawn and asks every view for the node's zone (the whole view for
// the main theory); an edit inside a variable definition re-lays out the
// whole notebook, and the pictures of the cached nodes above are dropped.
void DeDrawObj(Obj** obj);
// Asks the active view for obj's zone from child index's left edge to its
// right edge; the node and those children are to be drawn again.
void DeDrawToRight(Obj** obj, int32_t index);
// Asks the active view for the area a change of prop index of a theory
// uncovers: everything below its row top (toright 0, it grew taller), or
// the rest of its row (toright 1, it grew wider).
void DeDrawTheory(Obj** theory, int32_t index, uint8_t toright);
// Every node of the notebook unsized and undrawn, its pictures dropped and
// its views repainted (null: nothing).
void DeSizeNotebook(Notebook* notebook);
// The same node walk without repaint requests or dropping pictures.
void DeSizeNotebookKeepCaches(Notebook* notebook);
// Asks each view of the notebook to repaint completely.
void DeDrawNotebook(Notebook* notebook);
// DeDrawNotebook, and the cached pictures of every prop, also inside
// graphs and case theories, dropped.
void DePixNotebook(Notebook* notebook);
// Clears sized and drawn on the node and all below it, without repaint.
void DeSizeDown(Obj** obj);
