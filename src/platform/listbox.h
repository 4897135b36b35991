// List boxes: a scrolling one-column list over an item of the running
// dialog. Rows carry no data: the list knows how many rows it has, which
// one is selected, and a procedure that draws row n on request with the
// list box as its drawing port, whose portzone is then the row's zone.
// The rows are drawn on an image of the list's view (the item less room
// for the scroll bar on the right, its height cut to whole rows); when the
// running dialog has an image of its own, the view, its frame and its
// scroll bar are shown on it.
#pragma once

#include <cstdint>

#include "base/nativeport.h"

struct oSurface;

class oListBox : public oWidget {
 public:
  int32_t resid = 0;              // the dialog item the list occupies
  oSurface* internallb = nullptr;  // the image of the list's view
  int ncells = 0;
  void (*drawproc)(oListBox*, int) = nullptr;
  int selected = -1;  // -1: none
  int top = 0;        // the first row shown
  int lastClicked = -1;         // the row of the last press, -1 when it was on none
  uint32_t lastClickWhen = 0;   // and its time
  ~oListBox() override;

  // Draws the frame, the visible rows and the scroll bar.
  void repaint();
  // Handles the press of the shared event record (mTheEvent) in the
  // dialog until the button comes up: the row under the mouse is
  // selected as it moves (the rows scroll when it leaves the view), or
  // the scroll bar scrolls. True when the selection changed or the press
  // was a double click on a row (oDoubleClick).
  bool click();
  int getValue() const { return selected; }
  // Selects the row (-1 none) and scrolls it into view.
  void setValue(int newvalue);
  // Changes the number of rows; a selected row past the end goes.
  void setNCells(int newn);
};

// The list box being made, drawn or destroyed; its rows' drawing
// procedure finds it here.
extern oListBox* TheListBox;

// Makes a list box over item itemno of the running dialog with ncells rows
// of cellheight device units, row selcell selected (-1 none) and scrolled
// into view, and draws its visible rows with drawproc. The caller deletes it.
oListBox* oNewListBox(int32_t itemno, int ncells, int selcell, int32_t cellheight,
                      void (*drawproc)(oListBox*, int));

// A list box of the installed font families (fontconfig's, by the names
// the program gives them, sorted, kept for the run) over the item, with
// the family named selname selected.
oListBox* oListFamilies(int32_t itemno, const char* selname);
// The name of the family in row cellno (a C string of at most 255 bytes).
void oGetFamily(int cellno, char* name);
// The drawing procedure of the font-family list: each family's name in
// the system font, or in Times where the name itself would not read.
void drawfontitem(oListBox* port, int cellno);
