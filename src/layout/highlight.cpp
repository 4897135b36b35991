#include "layout/highlight.h"

#include <algorithm>
#include <cstring>

#include "base/assert.h"
#include "base/pane.h"
#include "base/window.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/selection.h"
#include "expr/variables.h"
#include "layout/engine.h"
#include "layout/leaves.h"
#include "layout/parens.h"
#include "layout/ports.h"
#include "layout/text.h"
#include "layout/updateprefs.h"
#include "notebook/notebook.h"

uint8_t hiliteon = 0;
oEraseArea* BlinkRgn = nullptr;
MsgTable<HiliteRectHandler> HiliteRectMsg;

namespace {
constexpr int kExponentStep = 2;
// How far below a folded outline child a prop's highlight reaches.
constexpr oCoord kFoldedDrop = 3;

using PartWidth = long (*)(Obj** obj, int index);

oCoord nodeWidth(Obj** obj) { return (*obj)->where.right - (*obj)->where.left; }

bool isWholeCode(int32_t whole) { return !IsSelRange(whole); }

// The whole-node codes: the node's zone, widened over its brackets for
// -2, -3 and -4; -3 and -4 shrink it to the caret before or after it.
// Answers 0, leaving the zone alone, for a range.
uint8_t hrAnyExpr(Obj** obj, int32_t whole, oZone* zonep) {
  if (!isWholeCode(whole)) return 0;
  *zonep = tWhere;
  if (whole == kSelWhole) return 1;
  if (NeedsParens((*obj)->parent, obj)) {
    const oCoord w = ParenWidth(zonep->bottom - zonep->top);
    zonep->left -= w;
    zonep->right += w;
  }
  if (whole == kSelCaretAfter) zonep->left = zonep->right;
  if (whole == kSelCaretBefore) zonep->right = zonep->left;
  return 1;
}

// A range start << 16 | end of characters or operands, its boundaries
// from partproc.
uint8_t hrAllStrTypes(oZone* zonep, Obj** obj, int32_t whole, PartWidth partproc) {
  *zonep = tWhere;
  if (hrAnyExpr(obj, whole, zonep)) return 1;
  const auto code = static_cast<uint32_t>(whole);
  const int end = static_cast<int>(code & 0x7FFF), start = static_cast<int>(code >> 16);
  const oCoord left = zonep->left;
  zonep->right = left + static_cast<oCoord>(partproc(obj, end));
  zonep->left = left + static_cast<oCoord>(partproc(obj, start));
  return 1;
}

// An operand range covers its operands and the operators between them;
// at its ends it stops at the edges of its first and last operands, so
// that no operator beside it is cut in two. A caret between operands stays
// in the middle of their gap.
uint8_t hrNary(Obj** obj, int32_t whole, oZone* zonep) {
  hrAllStrTypes(zonep, obj, whole, partNaryWidth);
  if (isWholeCode(whole) || (*obj)->collapsed) return 1;
  const int32_t count = (*obj)->count;
  const auto code = static_cast<uint32_t>(whole);
  const int32_t start = static_cast<int32_t>(code >> 16), end = static_cast<int32_t>(code & 0x7FFF);
  if (start >= end) return 1;
  if (start > 0) zonep->left = tWhere.left + (*Slot(obj, start))->where.left;
  if (end < count) zonep->right = tWhere.left + (*Slot(obj, end - 1))->where.right;
  return 1;
}
uint8_t hrStr(Obj** obj, int32_t whole, oZone* zonep) { return hrAllStrTypes(zonep, obj, whole, partStrWidth); }
uint8_t hrNum(Obj** obj, int32_t whole, oZone* zonep) { return hrAllStrTypes(zonep, obj, whole, partNumWidth); }
uint8_t hrInt(Obj** obj, int32_t whole, oZone* zonep) { return hrAllStrTypes(zonep, obj, whole, partIntWidth); }
uint8_t hrReal(Obj** obj, int32_t whole, oZone* zonep) { return hrAllStrTypes(zonep, obj, whole, partRealWidth); }
uint8_t hrVarRef(Obj** obj, int32_t whole, oZone* zonep) { return hrAllStrTypes(zonep, obj, whole, partVarWidth); }

// The range 0..1 of an empty slot is where typing goes: a caret in its
// middle.
uint8_t hrUnk(Obj** obj, int32_t whole, oZone* zonep) {
  *zonep = tWhere;
  if (whole != 1) return hrAnyExpr(obj, whole, zonep);
  zonep->left = zonep->right = (zonep->left + zonep->right) / 2;
  return 1;
}

// A block of cells, or between rows or columns a line of zero height or
// width. The elements of a one-row matrix are operands; a matrix without
// rows or columns has no cells to divide, so any block of it is its whole
// zone.
uint8_t hrMatrix(Obj** obj, int32_t whole, oZone* zonep) {
  if (hrAnyExpr(obj, whole, zonep)) return 1;
  oZone block = {};
  GetSelMat(obj, whole, &block);
  int rows = 0, cols = 0;
  GetDimensions(obj, &rows, &cols);
  *zonep = tWhere;
  if (rows < 1 || cols < 1) return 1;
  if (rows == 1 && block.top == 0 && block.bottom == 1)
    return hrAllStrTypes(zonep, obj, block.left << 16 | block.right, partNaryWidth);
  const oCoord rh = (tWhere.bottom - tWhere.top) / rows, cw = (tWhere.right - tWhere.left) / cols;
  zonep->top = tWhere.top + block.top * rh;
  zonep->bottom = tWhere.top + block.bottom * rh;
  zonep->left = tWhere.left + block.left * cw;
  zonep->right = tWhere.left + block.right * cw;
  return 1;
}

void includeZone(oZone* into, const oZone& z) {
  into->left = std::min(into->left, z.left);
  into->top = std::min(into->top, z.top);
  into->right = std::max(into->right, z.right);
  into->bottom = std::max(into->bottom, z.bottom);
}

// A prop with its visible outline children; a folded child reaches a
// little further down, where its fold mark is.
uint8_t hrProp(Obj** obj, int32_t, oZone* zonep) {
  oZone zone = tWhere;
  if (Obj** container = (*obj)->parent) {
    const int32_t end = PropAndKids(container, (*obj)->parentindex);
    for (int32_t i = (*obj)->parentindex + 1; i < end; ++i) {
      Obj** kid = Slot(container, i);
      if ((*kid)->hidden) continue;
      SettWhere(kid);
      if ((*kid)->collapsed) tWhere.bottom += kFoldedDrop;
      includeZone(&zone, tWhere);
    }
  }
  tWhere = zone;
  *zonep = zone;
  return 1;
}

uint8_t hrMissing(Obj**, int32_t, oZone*) {
  oASSERT(!"a kind without a highlight reached the selection");
  return 0;
}

bool fillTable() {
  FillMsgTable<HiliteRectHandler>(HiliteRectMsg, hrMissing,
                                  {{"!#$%()-/:;<=>[\\]^_acdfjlsx{|p", hrAnyExpr},
                                   {"?", hrUnk},
                                   {"*+", hrNary},
                                   {"'`", hrStr},
                                   {"n", hrNum},
                                   {"i", hrInt},
                                   {"r", hrReal},
                                   {"v", hrVarRef},
                                   {"m", hrMatrix},
                                   {"ABCDFGHILMOPQRSTVXYZN", hrProp}});
  return true;
}

const bool tableFilled = fillTable();

// The entry's zone at the node's current place.
oZone entryZone(Obj** obj, int32_t whole) {
  SettWhere(obj);
  oZone z = tWhere;
  HiliteRectMsg[TypeIndex(obj)](obj, whole, &z);
  return z;
}

// Where the first index characters of a name drawn lead in end, in a font
// at the name's own size step, and the whole width past its last
// character.
long nameWidth(const char* text, const int* fonts, int step, int index, oCoord whole, oCoord lead) {
  if (index < 1) return 0;
  if (index < static_cast<int>(std::strlen(text))) return TxtWidth(step, fonts, text, index) + lead;
  return whole;
}

const int* nameFonts(const char* text) { return OneCharSym(text) ? dItalic : dPlain; }

// What an entry shows: nothing (a node not laid out), a caret one unit
// wide beside its boundary or one unit high above it (between the rows of
// a matrix), or its zone inverted.
enum class Mark { kNothing, kCaret, kZone };

// A caret stands just left of its boundary, but at the node's right edge
// (after its last glyph, or after the node) just right of it, so that it
// never covers the last glyph's ink.
bool caretLeftOfBoundary(oCoord at) { return at < tWhere.right; }

Mark markOf(const Sel* sel, oZone* z) {
  Obj** obj = sel->obj;
  oASSERT((*obj)->parent && (*obj)->type > ' ');
  *z = entryZone(obj, sel->whole);
  if (z->right < z->left || z->bottom < z->top) return Mark::kNothing;
  if (z->left == z->right) {
    if (caretLeftOfBoundary(z->left)) --z->left;
    else ++z->right;
    return Mark::kCaret;
  }
  if (z->top == z->bottom) {
    --z->top;
    return Mark::kCaret;
  }
  return Mark::kZone;
}
}  // namespace

void SetHiliteFlag() { hiliteon = 1; }
void ResetHiliteFlag() { hiliteon = 0; }

// A zone is inverted rather than given the highlight colour behind its
// text: the text's antialiased edges invert with it, so the selected text
// stays as sharp as it was.
void InvertSel(Sel* sel) {
  oZone z;
  switch (markOf(sel, &z)) {
    case Mark::kNothing:
      if (BlinkThere) ResetBlink();
      break;
    case Mark::kCaret: AppBlink(&z); break;
    case Mark::kZone:
      if (ActiveView) ActiveView->invertZone(&z, nullptr);
      break;
  }
}

void HiliteAfterPaint() {
  if (!ActiveView) return;
  if (hiliteon && TheSelection) {
    SetDrawPort(ActiveView);
    oZone z;
    for (Sel* sel = TheSelection; sel->obj; ++sel)
      if (markOf(sel, &z) == Mark::kZone) ActiveView->invertZone(&z, nullptr);
  }
  if (BlinkThere && BlinkRgn) ActiveView->invertRegion(BlinkRgn);
}

void HiliteThem() {
  if (!TheSelection || !ActiveView) return;
  SetDrawPort(ActiveView);
  for (Sel* sel = TheSelection; sel->obj; ++sel) InvertSel(sel);
}

void HiliteSel(uint8_t turniton) {
  const uint8_t on = turniton ? 1 : 0;
  if (on == hiliteon) return;
  if (ActiveView && ActiveNotebook) {
    SetUpdatePrefs(&ActiveNotebook->prefs);
    HiliteThem();
  }
  hiliteon = on;
}

uint8_t PointInSel(oPoint* downpt, oZone* selzone, Obj*** selobj) {
  if (!ActiveNotebook || !TheSelection) return 0;
  for (Sel* sel = TheSelection; sel->obj; ++sel) {
    oASSERT((*sel->obj)->type >= ' ' && (*sel->obj)->type <= '~');
    const oZone z = entryZone(sel->obj, sel->whole);
    if (!oPtInZone(&z, downpt)) continue;
    if (selzone) *selzone = z;
    if (selobj) *selobj = sel->obj;
    return 1;
  }
  return 0;
}

void OneSelZone(Obj** obj, int32_t whole, oZone* pselzone) { *pselzone = entryZone(obj, whole); }

oEraseArea* NewSelRegion() {
  const oZone none = {};
  oEraseArea* region = oNewEraseArea(&none);
  if (!ActiveNotebook || !TheSelection) return region;
  for (Sel* sel = TheSelection; sel->obj; ++sel) {
    const oZone z = entryZone(sel->obj, sel->whole);
    oXorEraseArea(region, &z);
  }
  return region;
}

void BlinkOnce() {
  if (!ActiveView || !BlinkRgn) return;
  ActiveView->invertRegion(BlinkRgn);
  BlinkThere = !BlinkThere;
}

void AppBlink(oZone* rectp) {
  if (BlinkThere) BlinkOnce();
  if (!BlinkRgn) {
    const oZone none = {};
    BlinkRgn = oNewEraseArea(&none);
  }
  oXorEraseArea(BlinkRgn, rectp);
  BlinkOnce();
  oWindow::restartBlinking();
}

// Without a view the region cannot be on screen any more, but it is
// forgotten all the same so that no later caret combines with it.
void ResetBlink() {
  if (BlinkRgn) {
    if (ActiveView && BlinkThere) ActiveView->invertRegion(BlinkRgn);
    oDisposeRegion(BlinkRgn);
    BlinkRgn = nullptr;
  }
  BlinkThere = 0;
}

long partNaryWidth(Obj** obj, int index) {
  const int count = (*obj)->count;
  const oCoord whole = nodeWidth(obj);
  if (index <= 0) return 0;
  if (index >= count) return whole;
  if (!(*obj)->collapsed) return ((*Slot(obj, index - 1))->where.right + (*Slot(obj, index))->where.left) / 2;
  // Folded: the one shown operand k between the leading and trailing marks.
  const int k = (*obj)->level;
  const long s = dSize[(*obj)->sizeix];
  if (index < k) return s * index / k;
  if (index == k) return (s + (*Slot(obj, k))->where.left) / 2;
  if (index == k + 1) return ((*Slot(obj, k))->where.right + whole - s) / 2;
  return whole - s * (count - index) / (count - k);
}

long partStrWidth(Obj** obj, int index) {
  const char* text = (*obj)->data.strval;
  const int* fonts = (*obj)->type == '`' ? dWild : nameFonts(text);
  return nameWidth(text, fonts, (*obj)->sizeix, index, nodeWidth(obj), NameLead((*obj)->sizeix));
}

long partVarWidth(Obj** obj, int index) {
  Obj** name = Slot(GetVarDef(obj), 0);
  if ((*name)->type != '\'') return 0;
  const char* text = (*name)->data.strval;
  return nameWidth(text, nameFonts(text), (*obj)->sizeix, index, nodeWidth(obj), ReferenceLead(obj, (*obj)->sizeix));
}

long numWidth(char* buf, Obj** obj, int index) {
  const int i = std::clamp(index, 0, static_cast<int>(std::strlen(buf)));
  const int step = (*obj)->sizeix;
  const char* marker = static_cast<const char*>(std::memchr(buf, kExponentMarker, i));
  if (!marker) return TxtWidth(step, dPlain, buf, i);
  const int n = static_cast<int>(marker - buf) + 1;
  return TxtWidth(step, dPlain, buf, n) + TxtWidth(kExponentStep, dPlain, buf + n, i - n);
}

long partNumWidth(Obj** obj, int index) { return numWidth((*obj)->data.strval, obj, index); }

long partIntWidth(Obj** obj, int index) {
  char text[kStrvalSize];
  FormatInt((*obj)->data.intval, text);
  return numWidth(text, obj, index);
}

long partRealWidth(Obj** obj, int index) {
  char text[kStrvalSize + 8];
  FormatReal((*obj)->data.realval, text, false, 0);
  return numWidth(text, obj, index);
}
