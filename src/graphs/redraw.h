// Graphs are computed only while the program is idle: a paint copies a
// graph's cached picture, or shows the waiting message and queues the
// graph; the notebook's idle work images the most recently queued graph
// into every view and caches the picture. Dedrawing drops a graph's
// picture; dequalifying also drops its plot data and contingencies.
#pragma once

class Notebook;
struct Obj;

// The notebook whose main theory holds the node; null for none.
Notebook* GetObjNotebook(Obj** obj);

void DeDrawGraph(Obj** graph, bool mustredraw);
void DeQualifyGraph(Obj** graph, bool mustredraw);
// Marks the data of every plot in the graph or case theory as not computed.
void DeQualifyGraphTheory(Obj** theory);
void DeQualifyAllGraphs(Obj** theory);
void DeDrawAllGraphs(Notebook* notebook);
// The redraw-all command: graphs of the active notebook without a picture
// are imaged even with automatic redrawing off.
void DoReDrawAll();
// The picture part of a graph's paint, its frame set.
void RePaintGraph(Obj** graph);
void QueueGraphForRedrawing(Obj** graph);
void ImageOneGraph(Obj** graph);
// The graph share of the notebook's idle work; true when it did some.
bool GraphsBackground(Notebook* notebook);
// A graph going away leaves the queue of its notebook.
void ForgetQueuedGraph(Obj** graph);
