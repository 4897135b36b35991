/*
 * Builds, edits, measures and draws runs of characters kept in one box. Edits go through replace,
 * which changes the buffer in place while the result fits and otherwise puts a larger word in this
 * one's place, so callers must go on with the pointer it returns. Typing, pasting and restyling
 * part of a word split it into neighbouring boxes through ePutInRow, which may likewise return
 * another row. In-place changes clear sized; size then sets the widths and padleft that caret,
 * click and draw rely on.
 */
#include "boxes/word.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/assert.h"
#include "base/reals.h"
#include "base/window.h"
#include "boxes/driver.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "eqedit/command.h"
#include "platform/fonts.h"
#include "platform/textmeasure.h"

namespace {
constexpr int32_t kLargestGrowth = 255;

// A word of the text in the style and colour of model.
eWord* wordLike(const char* text, const eWord* model, uint8_t colorbyte) {
  eWord* w = eNewWord(text, 0, &TheZeroTypeStyle, colorbyte);
  w->abstractstyle = model->abstractstyle;
  return w;
}

int classOf(char c, const char* family) { return oGetCharType(static_cast<unsigned char>(c), family); }

void caretAtEnd(eExpr* box) {
  esel end = {};
  box->getEndSel(&end);
  eSelectSel(&end);
}
}  // namespace

eString* ePutInRow(eExpr* row, int i, int n, std::initializer_list<eExpr*> boxes) {
  eString* r = static_cast<eString*>(row)->replace(i, i + n, static_cast<int>(boxes.size()));
  int at = i;
  for (eExpr* b : boxes) r->set(at++, b);
  return r;
}

void eInitWord(eWord* w, char tag, const char* contents, int32_t alloc, const tsts* ts, uint8_t colorb) {
  InitExpr(w);
  w->init(0);
  w->debugclass = tag;
  PackTypeStyle(ts, &w->abstractstyle);
  w->colorbyte = colorb;
  // Until size has run, this keeps draw from using a font that has not been chosen.
  w->actualindex = kNotLaidOut;
  w->actualvert = 0;
  w->alloc = alloc;
  w->charcount = static_cast<int32_t>(std::strlen(contents));
  w->padleft = 0;
  // Copies the zero too, so alloc must be at least the length plus one; eAllocWord sees to that.
  std::memcpy(w->text, contents, w->charcount + 1);
}

eWord* eNewWord(const char* contents, int allocation, const tsts* ts, uint8_t colorb) {
  return eAllocWord<eWord>('w', contents, allocation, ts, colorb);
}

eWord* eWord::giveWayTo(eWord* w) {
  w->abstractstyle = abstractstyle;
  w->tweak = tweak;
  // Where it was laid out last, so that a repaint finds its place.
  w->where = where;
  w->eversized = eversized;
  // Selections must move first: the destructor clears those that still point at the old word.
  eReplaceSel(this, w);
  if (parent) {
    parent->set(parentindex, w);
  } else {
    delete this;
  }
  return w;
}

eWord::~eWord() { eReplaceSel(this, nullptr); }

eWord* eWord::replace(int from, int to, const char* s) {
  from = std::clamp(from, 0, charcount);
  to = std::clamp(to, 0, charcount);
  const auto inserted = static_cast<int32_t>(std::strlen(s));
  const int32_t length = charcount - (to - from) + inserted;
  if (length + 1 <= alloc) {
    // The tail moves with its zero before s is copied in: for "abcd", from 1, to 3 and "x", the
    // "d" goes to 2 and the result is "axd" of length 3.
    std::memmove(text + from + inserted, text + to, charcount - to + 1);
    std::memcpy(text + from, s, inserted);
    charcount = length;
    sized = 0;
    return this;
  }
  const std::string result = std::string(text, from) + s + (text + to);
  // Doubling leaves room for further typing: 10 characters in 11 bytes plus one more give max(20,
  // 12) = 20 bytes.
  const int32_t grown = std::max(std::min(2 * charcount, kLargestGrowth), length + 1);
  return giveWayTo(eNewWord(result.c_str(), grown, &TheZeroTypeStyle, colorbyte));
}

eExpr* eWord::extract(esel* sel) {
  if (sel->left >= sel->right) return nullptr;
  const std::string part(text + sel->left, sel->right - sel->left);
  return wordLike(part.c_str(), this, colorbyte);
}

bool eWord::alphabetic() { return charcount && classOf(text[0], ClassFamily(&abstractstyle)) == 0; }

void eWord::getEndSel(esel* sel) { *sel = {this, charcount, charcount, 0, 0}; }

void eWord::getWholeSel(esel* sel) {
  sel->expr = this;
  sel->left = 0;
  sel->right = charcount;
}

// The outer carets sit on the box edges, so the padding belongs to the word; inner ones are
// measured from the first glyph.
int32_t eWord::getCaret(int i) {
  if (i <= 0) return eWhere.left;
  if (i >= charcount) return eWhere.right;
  return eWhere.left + padleft + oGetCharPosition(text, actualindex, i);
}

void eWord::getHiliteArea(esel* sel) {
  // Both carets are read before eWhere changes, as getCaret computes from it.
  const int32_t a = getCaret(sel->left);
  const int32_t b = getCaret(sel->right);
  eWhere.left = std::min(a, b);
  eWhere.right = std::max(a, b);
}

void eWord::getAccentLoc(int32_t* left, int32_t* right, int32_t* subincurs) {
  SizePort->getAccentLoc(text, actualindex, left, right, subincurs);
  *left += padleft;
  *right += padleft;
  *subincurs += padleft;
}

void eWord::click(oPoint* from, oPoint* to, esel* sel) {
  if (oDoubleClick) {
    *sel = {this, 0, charcount, 0, 0};
    return;
  }
  const int32_t x0 = eWhere.left + padleft;
  const int32_t slack = fontsize / 16;
  const int32_t lo = std::min(from->x, to->x);
  const int32_t hi = std::max(from->x, to->x);
  *sel = {this, oGetCharOffset(text, actualindex, lo - x0 - slack), oGetCharOffset(text, actualindex, hi - x0 + slack),
          0, 0};
}

void eWord::rclick(oPoint* from, oPoint* to, esel* sel) { click(from, to, sel); }

void eWord::keystroke() {
  const char c = static_cast<char>(TheCommand & 0xFF);
  tsts commandStyle;
  uint8_t commandColor = 0;
  GetTheCommandFont(&commandStyle, &commandColor);
  tsts wordStyle = TheZeroTypeStyle;
  UnpackTypeStyle(&wordStyle, &abstractstyle);
  const int cclass = classOf(c, ClassFamily(commandStyle.spec.family));
  // A character of class 3 never joins a word, even one of its own class.
  const bool matches = cclass != 3 && cclass == classOf(text[0], ClassFamily(&abstractstyle)) &&
                       SameTypeStyle(&commandStyle, &wordStyle) && commandColor == colorbyte;
  const int left = TheSel.left;
  // The length is tested before the insertion, so a word of 16 can still grow to 17; the next key
  // then goes to splitAt.
  if (charcount <= kJoinLimit && matches) {
    const char typed[2] = {c, 0};
    eWord* w = replace(left, TheSel.right, typed);
    eSelect(w, left + 1, left + 1, 0, 0);
    PostModify(w);
    return;
  }
  splitAt(left, TheSel.right, c, &commandStyle, commandColor, matches);
}

// Cuts the word at the selection's start and puts the typed character
// (and the text after the selection) after it as boxes of their own.
eWord::Cut eWord::cutForTyping(int left, int right) {
  // The tail is copied before the zero at left cuts it off. With left 0 the word itself is
  // replaced (over 1); for "abcd" cut from 1 to 3, "d" comes back, "a" stays and the gap is after
  // it.
  Cut cut = {text + right, parent, left == 0 ? parentindex : parentindex + 1, left == 0 ? 1 : 0};
  charcount = left;
  text[left] = 0;
  sized = 0;
  return cut;
}

void eWord::splitAt(int left, int right, char c, const tsts* style, uint8_t colorbyte, bool matches) {
  // With left 0 the word gives way to the new boxes, so its style and colour are copied before
  // ePutInRow and nothing of it is used after.
  const auto [tail, row, at, over] = cutForTyping(left, right);
  eExpr* caretBox;
  if (!tail.empty() && matches) {
    eWord* rest = wordLike((std::string(1, c) + tail).c_str(), this, colorbyte);
    ePutInRow(row, at, over, {rest});
    eSelect(rest, 1, 1, 0, 0);
    caretBox = rest;
  } else if (!tail.empty()) {
    eWord* rest = wordLike(tail.c_str(), this, this->colorbyte);
    eExpr* typed = TheCommandWord();
    ePutInRow(row, at, over, {typed, rest});
    caretAtEnd(typed);
    caretBox = typed;
  } else {
    eExpr* typed = eNewChar(c, style, colorbyte);
    ePutInRow(row, at, over, {typed});
    caretAtEnd(typed);
    caretBox = typed;
  }
  PostModify(caretBox);
}

// The deletion goes to the row with a caret before or after the word.
void eWord::handToRow(int32_t caret, int which) {
  eExpr* row = parent;
  TheSel = {row, caret, caret, 0, 0};
  row->backspace(which);
}

void eWord::backspace(int which) {
  int left = TheSel.left;
  int right = TheSel.right;
  if (left == right) {
    if (which < 0) {
      if (left == 0) return handToRow(parentindex, which);
      --left;
    } else {
      if (right + 1 > charcount) return handToRow(parentindex + 1, which);
      ++right;
    }
  }
  PreModify(this);
  eExpr* row = parent;
  const int i = parentindex;
  eWord* w = replace(left, right, "");
  if (w->charcount > 0) {
    eSelect(w, left, left, 0, 0);
    PostModify(w);
  } else {
    eString* r = ePutInRow(row, i, 1, {});
    eSelect(r, i, i, 0, 0);
    PostModify(r);
  }
}

void eWord::insert(esel* sel, eExpr* e) {
  eWord* w = replace(sel->left, sel->right, "");
  const int pos = sel->left;
  eExpr* row = w->parent;
  if (w->charcount > 0) {
    oASSERT(row);
    const int i = w->parentindex;
    esel at = {row, i, i, 0, 0};
    if (pos >= w->charcount) {
      at.left = at.right = i + 1;
    } else if (pos > 0) {
      // A position inside splits the word: "abcd" with 1 to 3 selected is now "ad", which becomes
      // "a" and "d" with e between them at i + 1.
      eWord* rest = wordLike(w->text + pos, w, w->colorbyte);
      w->charcount = pos;
      w->text[pos] = 0;
      w->sized = 0;
      row = ePutInRow(row, i + 1, 0, {rest});
      at = {row, i + 1, i + 1, 0, 0};
    }
    e->insertIntoString(&at, static_cast<eString*>(row));
  } else if (row) {
    esel at = {row, w->parentindex, w->parentindex + 1, 0, 0};
    e->insertIntoString(&at, static_cast<eString*>(row));
  } else {
    // Without a row, e stands in for the word, and InsertedSel tells the caller what to go on
    // with.
    delete w;
    e->getWholeSel(&InsertedSel);
  }
}

void eWord::traverseSel(esel* sel, bool destructive, bool recurse, eTraverseExprProc exprproc,
                        eTraverseCharProc charproc, eTraverseSelProc selproc) {
  const bool caret = sel->left == sel->right;
  if (!destructive || (sel->left == 0 && sel->right == charcount)) {
    if (exprproc) exprproc(this);
    if (charproc) charproc(this);
    if (destructive) {
      InsertedSel = *sel;
    } else if (caret && selproc) {
      selproc(sel);
    }
    return;
  }
  // Only the selected piece is to change, so it is taken out as a word of its own, traversed, and
  // put back by insert, which splits the rest around it.
  eExpr* part = extract(sel);
  if (!part) {
    InsertedSel = *sel;
    if (selproc) selproc(sel);
    return;
  }
  part->traverseExpr(true, recurse, exprproc, charproc);
  PreModify(this);
  insert(sel, part);
  PostModify(InsertedSel.expr);
}

void eWord::size() {
  eChar::size();
  if (actualvert) {
    SizePort->stringZone(text, actualindex, &where);
    // A glyph reaching left of the origin moves the text right: a zone from -3 to 40 gives padleft
    // 3 and right 43.
    padleft = where.left < 0 ? -where.left : 0;
    where.left = 0;
    where.right += padleft;
  } else {
    const oFontMetrics m = *oGetMetrics(actualindex, SizePort->sixteenPoints);
    fontsize = m.size;
    where.math = m.ascent - m.math;
    where.bottom = m.ascent + m.descent;
    where.base = m.ascent;
    where.right = SizePort->stringWidth(text, actualindex);
    padleft = 0;
  }
  if (text[0] == '\'') {
    const oCoord prime = SizePort->stringWidth("'", actualindex);
    // Added to the padding just set, which both branches reset, so repeated sizing does not widen
    // the word.
    padleft += prime;
    where.right += prime;
  }
  if (charcount == 0) oBeep();
}

void eWord::draw() {
  if (actualindex == kNotLaidOut) return;
  DrawPort->drawString(text, actualindex, eWhere.left + padleft, eWhere.top + where.base);
}

int32_t eWord::whereChar(char c) {
  const char* at = std::strchr(text, c);
  if (!c || !at) return kNoSuchChar;
  // Measured from the right, so padleft is included: width 50 with 20 from the character on gives
  // 30.
  return (where.right - where.left) - SizePort->stringWidth(at, actualindex);
}
