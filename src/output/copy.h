// Copying the active notebook's selection to the clipboard: as notebook
// text (with the equation encoding when it can be made), as the equation
// encoding alone, as a picture, as EPS or PDF. A locked notebook refuses
// every copy (13350); with nothing selected none does anything.
#pragma once

#include <cstdint>

#include "base/zone.h"
#include "expr/selection.h"

struct Obj;

// The selection gathered into a new tree: with a whole line among the
// items, a new main theory (ScrapeUpProps); else the one selected part, or
// a one-row matrix of the selected parts in order (the empty place for a
// part that cannot be taken out); null when nothing is selected.
Obj** BakeUpSelection();
// The selection gathered by BakeUpSelection, released when it goes.
struct GatheredSelection {
  Obj** tree = BakeUpSelection();
  GatheredSelection() = default;
  ~GatheredSelection();
  GatheredSelection(const GatheredSelection&) = delete;
  GatheredSelection& operator=(const GatheredSelection&) = delete;
};
// A new main theory holding, in selection order, copies of each whole
// selected line with the lines indented below it (the outline shifted to
// start from level 0, continuation rows kept; a line that another
// selected line copies is copied once) and an assumption of each selected
// part; maxnprops is the number of props copied (countem).
// Copies rest on the copies of the props they rested on; one that rested
// on a prop left out rests on nothing (a conclusion becomes an
// assumption).
Obj** ScrapeUpProps(int32_t maxnprops);
// The props a node counts for: 1, and for a theory also its props'.
int32_t countem(Obj** node);

// The node in the notebook text format, with the copy's settings (steps
// written, the notebook's choices of graph caches and shown digits, lines
// continued after 45 characters): a new block (oDisposeMem) and its length.
char* ObjToText(Obj** node, int32_t* length);
// The selection as notebook text, or null when nothing is selected.
char* CopySelAsText(int32_t* length);
// The selection's text, then in the same copy its equation encoding (an
// error there is dropped, so the text stands alone); whole lines go as
// notebook text (kind 32) with the readable text of their equations as
// the text other programs read. The answer of ending the copy, false
// when nothing was copied.
bool CopySel();
// The equation encoding of the one selected item (its boxes with the
// notebook's brackets, a transparent background, no pictures) as the
// clipboard's kind 2; 13319 with more.
void CopySelAsExpr();
// A picture of the selected lines, drawn as for output without the
// highlight, on the clipboard (image/x-pict and image/png).
void CopySelAsPict();
// The node's laid-out zone relative to the main theory: its where moved
// by the left and top of every ancestor below the main theory.
void GetGlobalCoords(Obj** node, oZone* zone);
// The union of the selected items' zones relative to the main theory, each
// with its line and the lines below it unless collapsed (hidden lines
// left out).
oZone FindEnclosingZone(const Sel* selection);
// 0x6126 EPS and 0x6128 PDF to the clipboard, 0x6127 EPS and 0x6129 PDF
// to a file chosen in the save dialog (proposed on the desktop; a cancel
// writes nothing). EPS: the selected lines laid out and written at 67
// units to 16 points (upside down), naming the notebook's fonts
// and the symbol font; PDF: that EPS converted (output/pdfconvert.h, code
// text "1"). Afterwards the ports, the visible area, the selection and the
// exports' flag are as before and the notebook is laid out for the screen
// again and redrawn, also after a failure.
void CopySelAsEPSPDF(int code);
