// The box base class of the equation editor. An equation is a tree of
// boxes: rows lay boxes side by side, templates and matrices hold rows in
// their slots, characters and words are the leaves. Everything that
// differs by kind of box is a virtual operation of eExpr; this class gives
// each its base behaviour.
//
// Boxes come from the object allocator. A class whose last field is a
// variable-length array declares it with one element and is allocated
// with a one-shot extra size (mObjectExtraSize), so that the byte copy of
// dupBytes takes the trailing storage along. A box owns the boxes in its
// slots: set deletes the previous occupant, take hands a child out with a
// null parent, deleting a box deletes its subtree.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "base/objmem.h"
#include "base/zone.h"

class eChar;
class eMatrix;
class eString;
struct esel;

using eTraverseExprProc = void (*)(class eExpr*);
using eTraverseCharProc = void (*)(eChar*);
using eTraverseSelProc = void (*)(esel*);

// The value of whereChar for a character a box does not hold.
constexpr int32_t kNoSuchChar = -7777;

class eExpr : public oObject {
 public:
  eExpr* parent;
  int32_t parentindex;
  int32_t count;  // child slots
  // After sizing left = top = 0, right the width, bottom the height; the
  // parent's layout then moves the edges into its coordinates. math and
  // base are offsets from top.
  oZone where;
  int32_t fontsize;  // in units of the measuring port
  uint8_t sized : 1;
  uint8_t eversized : 1;
  char debugclass;     // the class tag of the factory
  uint8_t colorbyte;   // 3-3-2 colour, 0 black
  oPoint tweak;        // the user's nudge in 1/64 of fontsize
  oColor fgcolorsave;  // the port's colours while a template draws in its own
  oColor bgcolorsave;

  virtual void init(int n);
  ~eExpr() override = default;
  virtual eExpr* dupExpr();
  // The box in the equation encoding; written by the encoder.
  virtual void encodeText();
  virtual eExpr* get(int i);
  virtual eExpr* take(int i);
  virtual void set(int i, eExpr* e);
  virtual void size();
  // Rescales a laid-out tree from the PostScript to the picture resolution.
  virtual void shrink();
  virtual void draw();
  // Narrows eWhere (the box's absolute zone) to a selection inside the box.
  virtual void getHiliteArea(esel* sel);
  virtual void getAccentLoc(int32_t* left, int32_t* right, int32_t* subincurs);
  virtual void click(oPoint* from, oPoint* to, esel* sel);
  virtual void rclick(oPoint* from, oPoint* to, esel* sel);
  // Rungs on the size ladder for the child in a slot, negative smaller.
  virtual int getSizeIndex(int slot);
  virtual void getEndSel(esel* sel);
  virtual void getWholeSel(esel* sel);
  virtual void cursor(int* cursor, int32_t* help);
  virtual void desize();
  virtual eExpr* extract(esel* sel);
  virtual void insert(esel* sel, eExpr* e);
  virtual void insertIntoString(esel* sel, eString* target);
  // Pastes the box into a block of a matrix's cells.
  virtual void insertIntoMatrix(esel* sel, eMatrix* target);
  virtual void traverseSel(esel* sel, bool destructive, bool recurse, eTraverseExprProc exprproc,
                           eTraverseCharProc charproc, eTraverseSelProc selproc);
  virtual void traverseExpr(bool destructive, bool recurse, eTraverseExprProc exprproc, eTraverseCharProc charproc);
  virtual void selectIn(esel* sel);
  virtual void selectOut(esel* sel);
  virtual void selectFirst(esel* sel);
  virtual void escape(esel* sel);
  virtual void selectNext(esel* sel);
  virtual void arrowLeft(esel* sel);
  virtual void arrowRight(esel* sel);
  virtual void arrowUp(esel* sel);
  virtual void arrowDown(esel* sel);
  virtual void arrowFromLeft(esel* sel);
  virtual void arrowFromRight(esel* sel);
  // Types the current command's character at the working selection.
  virtual void keystroke();
  virtual void backspace(int which);
  // Backspace with the caret at the start of one of this box's slots.
  virtual void firstPosBackspace(int slot);
  // The new-line and new-field commands: -1 for the selection itself, a
  // slot index when a row hands the caret in that slot to its holder.
  virtual void newLine(int n);
  virtual void newField(int n);
  virtual void change() {}
  virtual bool isWord() { return false; }
  virtual bool isSpace() { return false; }
  virtual bool isPunctuation() { return false; }
  virtual bool isTab() { return false; }
  virtual bool isUFO() { return false; }
  virtual bool isString() { return false; }
  virtual bool isMatrix() { return false; }
  virtual bool isTemplate() { return false; }
  // The x offset of a character from the box's left, or kNoSuchChar.
  virtual int32_t whereChar(char c);
  // Cuts the cohort links of rows under this box that leave root.
  virtual void severCohorts(eExpr* root, bool resize);
  virtual void raiseLower(bool raise, int slot);
  virtual bool equal(eExpr* pattern, int how);
  virtual bool isDxMatrix() { return false; }
  virtual bool isDxString() { return false; }
  // The box as generated text; written by the text generator.
  virtual void putText() {}
  virtual void asianKeystroke(uint16_t c);

 protected:
  eExpr() = default;
};

// The caret at x (a matrix: column x, row y) in expr; with Shift it
// extends oldsel when the two meet within three levels, else both stay
// selected. A caret outside the pane makes the command scroll to it.
void eArrowSel(eExpr* expr, int32_t x, int32_t y, const esel* oldsel);

// Clears eversized, the left, top and math of where, the nudge and the
// colour.
void InitExpr(eExpr* e);
// The box's whereChar, or the middle of the box when it lacks c.
int32_t WhereChar(eExpr* expr, char c);
// Slot storage of boxes with a trailing array of child pointers: take
// empties the slot and clears the child's parent; set deletes the previous
// occupant and records the owner and index in the new child.
eExpr* eTakeSlot(eExpr** subs, int i);
void eSetSlot(eExpr* owner, eExpr** subs, int i, eExpr* e);
