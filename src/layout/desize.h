// Marking laid-out nodes for re-layout and redrawing them.
#pragma once

struct Obj;
class Notebook;

// Clears sized on the node and up its parent chain; the main theory is laid
// out again and what moved is redrawn.
void DeSizeObj(Obj** obj);
// Clears sized from the node up to the root without redrawing.
void LiteDeSize(Obj** obj);
// Re-lays out after an edit and redraws the enclosing expression at once.
void DeSizeNDraw(Obj** obj);
// Marks every node of a notebook unsized and undrawn (null: nothing).
void DeSizeNotebook(Notebook* notebook);
// Invalidates the node's zone in the views of the active notebook.
void DeDrawObj(Obj** obj);
