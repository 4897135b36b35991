// List boxes: a scrolling one-column list over an item of the running
// dialog. Rows carry no data: the list knows how many rows it has, which
// one is selected, and a procedure that draws row n on request with the
// list box as its drawing port, whose portzone is then the row's zone.
// Headless, the list is an image of its view (the item less room for the
// scroll bar on the right, its height cut to whole rows) that tests read.
#pragma once

#include <cstdint>

#include "base/nativeport.h"

struct oSurface;

class oListBox : public oWidget {
 public:
  int32_t resid = 0;              // the dialog item the list occupies
  oSurface* internallb = nullptr;  // the platform list; headless, the image of its view
  int ncells = 0;
  void (*drawproc)(oListBox*, int) = nullptr;
  int selected = -1;  // -1: none
  ~oListBox() override;
};

// The list box being made, drawn or destroyed; its rows' drawing
// procedure finds it here.
extern oListBox* TheListBox;

// Makes a list box over item itemno of the running dialog with ncells rows
// of cellheight device units, row selcell selected (-1 none) and scrolled
// into view, and draws its visible rows with drawproc. The caller deletes it.
oListBox* oNewListBox(int32_t itemno, int ncells, int selcell, int32_t cellheight,
                      void (*drawproc)(oListBox*, int));
