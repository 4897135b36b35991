/*
 * Shared behaviour of the leaf boxes. size lays the packed style over LocalTypeStyle and turns the
 * result into a font index; imposeTypeStyle changes the packed style and clears sized, so the font
 * has to be resolved again. A click selects in the parent row, beside or around the box, and
 * operations that would need a selection inside the character end in an assertion. The free
 * functions make new boxes and drop the style pending for the next typed character.
 */
#include "boxes/char.h"

#include <cstring>

#include "base/assert.h"
#include "base/window.h"
#include "boxes/driver.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/word.h"
#include "eqedit/command.h"
#include "layout/typestyles.h"
#include "platform/fonts.h"

namespace {
// What a selection inside a character box would need; only words hold one.
[[noreturn]] void noSelectionInside() { oAssertionFailed(__FILE__, __LINE__, "a selection inside a character"); }
}  // namespace

const char* ClassFamily(const char* family) {
  return std::strcmp(family, "*") == 0 ? TheTypeStyles[0].spec.family : family;
}

void eChar::size() {
  tsts own = TheZeroTypeStyle;
  UnpackTypeStyle(&own, &abstractstyle);
  oASSERT(tsVertSqueeze(own.styleflags) <= kSwitchUnset && own.spec.size != kSizeMixed);
  // The surroundings come first and the character's own settings go over them, so whatever it
  // leaves open is inherited.
  tsts style = LocalTypeStyle;
  ImposeTypeStyle(&style, &own);
  // Sizes from half the maximum upwards go straight to the maximum, so doubling never passes it.
  if (MagnifyMode) style.spec.size = style.spec.size >= oMaximumSize / 2 ? oMaximumSize : 2 * style.spec.size;
  const int italic = tsItalic(style.styleflags);
  // Values above 2 are conditional: italic is dropped for a box that is not alphabetic, and for 4
  // also when funcname() holds.
  if (italic > 2 && (!alphabetic() || (italic == 4 && funcname()))) style.spec.italic = 0;
  // Adding 8 rounds to the nearest unit: size 10 with sixteenPoints 21 gives 218 / 16 = 13.
  fontsize = (style.spec.size * SizePort->sixteenPoints + 8) / 16;
  // The resolved switches are 0 or 1; an unset one counts as off.
  for (uint8_t* s : {&style.spec.bold, &style.spec.italic, &style.spec.underline, &style.spec.outline,
                     &style.spec.shadow, &style.spec.condense, &style.spec.extend}) {
    *s = *s == 1;
  }
  actualindex = static_cast<uint8_t>(oCreateFont(&style.spec));
  actualvert = static_cast<uint8_t>(tsVertSqueeze(style.styleflags));
  where.left = where.top = 0;
  eversized = 1;
  sized = 1;
}

void eChar::getHiliteArea(esel*) { noSelectionInside(); }

void eChar::click(oPoint* from, oPoint* to, esel* sel) {
  const int32_t i = parentindex;
  *sel = {parent, i, i, 0, 0};
  // The press picks the side, and the current point decides between caret and box. For a box from
  // 0 to 80 the marks are 30, 40 and 50: pressed at 60, the box is selected once the pointer is at
  // 50 or less, else the caret goes behind it; pressed at 20, it is selected from 30 on, else the
  // caret stays in front. A plain press from 30 to 50 therefore selects the box at once.
  const int32_t width = eWhere.right - eWhere.left;
  const int32_t mid = (eWhere.left + eWhere.right) / 2;
  const int32_t q3 = eWhere.left + 3 * width / 8;
  const int32_t q5 = eWhere.left + 5 * width / 8;
  bool selectBox;
  if (oDoubleClick) {
    selectBox = true;
  } else if (from->x > mid) {
    selectBox = to->x <= q5;
    if (!selectBox) sel->left = sel->right = i + 1;
  } else {
    selectBox = to->x >= q3;
  }
  if (selectBox) sel->right = i + 1;
}

void eChar::rclick(oPoint* from, oPoint* to, esel* sel) { click(from, to, sel); }

eExpr* eChar::extract(esel*) { noSelectionInside(); }

void eChar::insert(esel*, eExpr*) { noSelectionInside(); }

void eChar::traverseSel(esel*, bool, bool, eTraverseExprProc, eTraverseCharProc, eTraverseSelProc) {
  noSelectionInside();
}

void eChar::traverseExpr(bool, bool, eTraverseExprProc exprproc, eTraverseCharProc charproc) {
  if (exprproc) exprproc(this);
  if (charproc) charproc(this);
}

void eChar::keystroke() { noSelectionInside(); }

void eChar::backspace(int) { noSelectionInside(); }

bool eChar::isPunctuation() {
  const char c = firstChar();
  // strchr also finds the terminator, so without the first test a box with no text would count as
  // punctuation.
  return c && std::strchr(".,;:?!)'\"", c);
}

int32_t eChar::whereChar(char) { noSelectionInside(); }

void eChar::imposeTypeStyle(const tsts* typestyle) {
  tsts own = TheZeroTypeStyle;
  UnpackTypeStyle(&own, &abstractstyle);
  // SetLocalTypeStyle works on the global LocalTypeStyle, so the value is kept here and put back
  // once the surroundings have been copied.
  const tsts saved = LocalTypeStyle;
  SetLocalTypeStyle(this);
  const tsts inForce = LocalTypeStyle;
  LocalTypeStyle = saved;
  tsts style = inForce;
  // Later layers win: the surroundings, then the character's own settings, then the new ones. Only
  // the difference from the surroundings is packed again.
  ImposeTypeStyle(&style, &own);
  ImposeTypeStyle(&style, typestyle);
  DiffStyle(&style, &inForce);
  PackTypeStyle(&style, &abstractstyle);
  sized = 0;
}

eChar* eNewChar(char c, const tsts* ts, uint8_t cb) {
  if (c == '\t') return eNewPseudo('T', ts, cb);
  if (c == ' ') return eNewPseudo('s', ts, cb);
  const char text[2] = {c, 0};
  return eNewWord(text, 0, ts, cb);
}

eString* eNewQuest(uint8_t cb, bool pickupfont) {
  tsts style;
  if (pickupfont) {
    GetAbstractFont(&TheSel, &style);
  } else {
    ZeroTypeStyle(&style);
  }
  eWord* quest = eNewWord("?", 0, &style, cb);
  return eNewStr1(quest);
}

void SquelchNextVariation() {
  if (!TheExprContext) return;
  ZeroTypeStyle(&TheExprContext->nextstyle);
  TheExprContext->nextcolorbyte = -1;
}
