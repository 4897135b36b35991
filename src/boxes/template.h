// Templates hold rows in a fixed set of slots arranged in a fixed figure.
// Here what they share: the slot storage, the layout of the slots before
// a kind places them (with the zones of the first four kept for the
// kind's own rules), the drawing in the template's own colour, the click
// rule, the template codes (family << 12 | variant << 4 | slot count)
// with eNewTemplate, the expandable templates whose slot count can change,
// and the header: the one-slot root box of an equation tree with a
// pointer to whatever owns the tree.
#pragma once

#include "base/objmem.h"
#include "boxes/expr.h"

class eString;

class eTemplate : public eExpr {
 public:
  int32_t info;    // the kind's variant
  eExpr* subs[1];  // count slots

  void init(int n) override;
  ~eTemplate() override;
  eExpr* get(int i) override { return subs[i]; }
  eExpr* take(int i) override;
  void set(int i, eExpr* e) override;
  // Sizes the slots and records the first four; the kind then places them.
  void size() override;
  // Draws the slots and switches the port to the template's colour for
  // the kind's own strokes, which end with finishdraw.
  void draw() override;
  void click(oPoint* from, oPoint* to, esel* sel) override;
  void rclick(oPoint* from, oPoint* to, esel* sel) override;
  bool isTemplate() override { return true; }
  // The row in slot n stacks into a two-line grid (or splits into a
  // two-field grid) at TheSel's caret.
  void newLine(int n) override;
  void newField(int n) override;
  bool equal(eExpr* pattern, int how) override;
  void encodeText() override;
  // The code eNewTemplate remakes the template from.
  virtual void getTCode(int* code);
  virtual void finishdraw();

 protected:
  // Sets the template's zone at the origin.
  void setZone(int32_t width, int32_t height, int32_t axis, int32_t baseline);

 private:
  void clickAt(oPoint* from, oPoint* to, esel* sel, bool (*locate)(eExpr*, oPoint*, oPoint*, esel*));
};

// The zones, heights, widths and font sizes of slots 0 ... 3 of the
// template sized or drawn last.
extern oZone kidWheres[4];
extern int32_t kidHeights[4];
extern int32_t kidWidths[4];
extern int32_t kidSizes[4];

// Tensors and tree nodes: templates that gain and lose slots, rebuilt
// with another slot count by makenew.
class eExpandable : public eTemplate {
 public:
  void size() override {}
  void firstPosBackspace(int slot) override;
  // A new slot after slot n holds the text after the caret; beeps at 15.
  void newField(int n) override;
  // Slot 0 passes the request on; an index slot becomes raised or lowered
  // (bit 2^slot of info).
  void raiseLower(bool raise, int slot) override;
  void getTCode(int*) override {}
  // A box of the same kind with count slots and first in slot 0.
  virtual eExpandable* makenew(eExpr* first, int count);
  // A box like this one with slots from .. to - 1 replaced by n empty
  // ones, each moved slot keeping its info bit; it takes this one's place.
  eExpandable* replace(int from, int to, int n);
};

class eHeader : public eTemplate {
 public:
  void size() override;
  // The root row only: the header has no strokes and no colour of its own.
  void draw() override { eExpr::draw(); }
  void getTCode(int* code) override { *code = 0; }
  // The owner of the tree, kept in the word after the slot.
  void* extra() { return subs[1]; }
};

eHeader* eNewHeader(eString* child, void* extra);

// A new template of the kind the code names with empty slots, null for a
// code that names none.
eTemplate* eNewTemplate(int code);

// Allocates a template of a kind with n empty slots.
template <class T>
T* eAllocTemplate(int n, char tag, int32_t info) {
  mObjectExtraSize = static_cast<int32_t>((n > 1 ? n - 1 : 0) * sizeof(eExpr*));
  T* t = new T;
  InitExpr(t);
  t->init(n);
  t->debugclass = tag;
  t->info = info;
  return t;
}

// A sized slot's own measures: width, height, axis and baseline (from its
// top) and font size.
struct eKid {
  int32_t w, h, m, b, fs;
};
inline eKid eMeasure(const eExpr* e) {
  return {e->where.right - e->where.left, e->where.bottom - e->where.top, e->where.math, e->where.base, e->fontsize};
}
// Division rounding down.
inline int32_t eFloorDiv(int32_t a, int32_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
