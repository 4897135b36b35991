// Styled paragraphs: rows laid out as text broken into lines that fit a
// column, each line justified, the elements of a line aligned on a common
// line, with up to ten tab stops of five kinds. A paragraph keeps the line
// table of its last sizing and an offscreen image of itself, dropped
// whenever it is laid out again.
#pragma once

#include <cstdint>

#include "base/objmem.h"
#include "boxes/string.h"

class oGraphPort;
class oPixMap;

// A tab stop: the kind in the top 3 bits (0 left, 1 centre, 2 right,
// 3 decimal, 4 relation), the location in points in the low 13 bits.
struct eTabStop {
  uint16_t bits;
  int kind() const { return bits >> 13; }
  int32_t location() const { return bits & 0x1FFF; }
};

constexpr int32_t kVacantStop = 0x1FFF;
constexpr int kTabStops = 10;

struct LineInfo {
  int32_t first;  // index of the line's first child
  int32_t top;    // the line's top within the paragraph
};

// The line table: nlines lines and a closing entry {count + 1, height}.
class eDxStringInfo : public oObject {
 public:
  int32_t nlines;
  int32_t room;  // entries allocated
  LineInfo line[1];
};

class eDxString : public eString {
 public:
  uint8_t vjust;     // 0 top, 1 middle, 2 bottom, 3 axis, 4 baseline
  uint8_t linejust;  // 0 left, 1 centred, 2 right
  uint8_t lockstepruler;
  uint8_t lockstepping;
  int32_t colwidth;  // points
  eDxStringInfo* info;
  oPixMap* cache;
  eTabStop tabstops[kTabStops];
  eExpr* subs[1];

  void init(int n) override;
  ~eDxString() override;
  eExpr* get(int i) override { return subs[i]; }
  eExpr* take(int i) override;
  void set(int i, eExpr* e) override;
  void size() override;
  void shrink() override;
  void draw() override;
  void getHiliteArea(esel* sel) override;
  void click(oPoint* from, oPoint* to, esel* sel) override;
  void rclick(oPoint* from, oPoint* to, esel* sel) override;
  void desize() override;
  eExpr* extract(esel* sel) override;
  bool isDxString() override { return true; }
  bool equal(eExpr* pattern, int how) override;
  void encodeText() override;
  void putText() override;
  eString* replace(int from, int to, int n) override;

  // The ruler band above the paragraph whose zone is in eWhere: the scale
  // in the ruler unit, the tab stops, the right margin and the icon bar.
  virtual void drawRuler();

 private:
  void sizeZero();
  void drawRaw(oGraphPort* port);
  void clickAt(oPoint* from, oPoint* to, esel* sel, bool (*locate)(eExpr*, oPoint*, oPoint*, esel*));
};

// With similar: its settings, stops, colour and nudge, in its cohort.
eDxString* eNewDxString(int nchildren, eDxString* similar);
// From an element's top to its alignment line for a vjust.
int32_t AscentExpr(eExpr* expr, int vjust);
// The first stop beyond loc (port units), vacant stops included; null
// when none is.
eTabStop* getNextTabStop(eDxString* ds, int32_t loc);
// The caret at the start of the first row reached down first children.
void SelectTheRightThing(eString* str);
// A stop's place in port units from the paragraph's left.
int32_t eTabStopPosition(const eTabStop* stop);
// A press in the ruler band of the paragraph whose zone is in eWhere:
// drags a tab stop in, along or out, drags the right margin, or picks a
// line justification.
void DoRulerClick(eDxString* ds, oPoint* from);
// Sets the paragraph's justification, the icon at leftside inverted.
void ClickJustificaton(eDxString* ds, int newjust, int32_t leftside);
