/*
 * Editing and drawing of words whose text is pairs of bytes. ProcessAsianKeystroke makes each
 * saved selection current in TheSel and calls asianKeystroke on its box. Rows and ordinary words
 * insert a new two-byte word through DoInsertion; a two-byte word takes the character in place or
 * is cut and rebuilt in its row. Positions count bytes, so the caret moves in twos, and an edit
 * that may put another word in place of the old one must go on with the one it gets back.
 */
#include "boxes/asian.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/assert.h"
#include "base/breath.h"
#include "base/fonttable.h"
#include "boxes/driver.h"
#include "boxes/matrix.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "eqedit/command.h"
#include "eqedit/edit.h"
#include "layout/boxhooks.h"
#include "layout/typestyles.h"

namespace {
constexpr int32_t kLargestGrowth = 256;

// High byte first: 0x82A0 becomes 0x82, 0xA0. Callers hand the result on as a C string, so neither
// byte may be zero.
std::string bytesOf(uint16_t ac) { return {static_cast<char>(ac >> 8), static_cast<char>(ac & 0xFF)}; }

bool even(int32_t n) { return n % 2 == 0; }

// A family without two-byte glyphs gives way to the two-byte family.
void twoByteFamily(tsts* ts) {
  // ClassFamily turns an undecided "*" into the family of style 0 before the lookup, so "*" is
  // kept when that family already serves.
  if (oGetFontMapping(ClassFamily(ts->spec.family)) == 'f') return;
  std::snprintf(ts->spec.family, sizeof ts->spec.family, "%s", kTwoByteFamilyName);
}

eAsian* asianLike(const std::string& text, const eWord* model, uint8_t colorbyte) {
  // Built in the neutral style, then given the model's packed style as it stands, so nothing is
  // unpacked or resolved on the way.
  eAsian* w = eNewAsian(text.c_str(), 0, &TheZeroTypeStyle, colorbyte);
  w->abstractstyle = model->abstractstyle;
  return w;
}

}  // namespace

eAsian* eNewAsian(const char* contents, int allocation, const tsts* ts, uint8_t colorb) {
  return eAllocWord<eAsian>('a', contents, allocation, ts, colorb);
}

eAsian* TheAsianWord(uint16_t ac) {
  tsts style;
  uint8_t colorbyte = 0;
  GetTheCommandFont(&style, &colorbyte);
  twoByteFamily(&style);
  return eNewAsian(bytesOf(ac).c_str(), 4, &style, colorbyte);
}

void ProcessAsianKeystroke(uint16_t ac) {
  if (!TheExprContext) return;
  PrePreModify(1);
  esel* saved = eSaveSel();
  // Nothing was saved: the end selection of the root's first child fills the slot, and EndSavedSel
  // moves one past it so that the loop below runs once.
  if (saved == EndSavedSel) {
    TheExprContext->expr->get(0)->getEndSel(saved);
    EndSavedSel = saved + 1;
    EndSavedSel->expr = nullptr;
  }
  OnTheSavedSel(saved, [saved, ac] {
    for (esel* s = saved; s != EndSavedSel; ++s) {
      if (!s->expr) continue;
      // The box methods read their selection from TheSel, not from an argument, so it must be set
      // before the call.
      TheSel = *s;
      TheSel.expr->asianKeystroke(ac);
      oTakeABreath();
    }
  });
  if (!kBulkMode) UnifyWords();
  PostPostModify();
}

void eString::asianKeystroke(uint16_t ac) { DoInsertion(TheAsianWord(ac), 0); }

void eWord::asianKeystroke(uint16_t ac) { DoInsertion(TheAsianWord(ac), 0); }

void eMatrix::asianKeystroke(uint16_t ac) {
  typeBox(TheAsianWord(ac), [ac](eString* row) { row->asianKeystroke(ac); });
}

void eAsian::asianKeystroke(uint16_t ac) {
  const int32_t left = TheSel.left, right = TheSel.right;
  oASSERT(even(left) && even(right));
  PreModify(this);
  tsts command;
  uint8_t commandColor = 0;
  GetTheCommandFont(&command, &commandColor);
  twoByteFamily(&command);
  // Both styles are laid over style 0 before they are compared, so a setting left open in one and
  // spelled out in the other still counts as the same look.
  tsts a = TheTypeStyles[0];
  ImposeTypeStyle(&a, &command);
  twoByteFamily(&a);
  tsts own = TheZeroTypeStyle;
  UnpackTypeStyle(&own, &abstractstyle);
  tsts b = TheTypeStyles[0];
  ImposeTypeStyle(&b, &own);
  const bool sameLook = SameTypeStyle(&a, &b) && commandColor == colorbyte;
  const std::string typed = bytesOf(ac);
  // A word of 250 bytes can take two more and reach the limit of 252; a longer one is cut instead,
  // even when the look matches.
  if (charcount <= kAsianJoinLimit && sameLook) {
    eWord* w = replace(left, right, typed.c_str());
    // replace may return a new word, so the selection and PostModify use w and not this.
    eSelect(w, left + 2, left + 2, 0, 0);
    PostModify(w->parent);
    return;
  }
  // Bytes returned in tail have to go back into the row. With the same look they follow the typed
  // character in one word; otherwise they get a word of their own after it, in this word's style
  // and colour. The caret goes to 2, just behind the typed character, in all three cases.
  const auto [tail, row, at, over] = cutForTyping(left, right);
  eString* r = nullptr;
  if (tail.empty()) {
    eAsian* w = eNewAsian(typed.c_str(), 4, &command, commandColor);
    r = ePutInRow(row, at, over, {w});
    eSelect(w, 2, 2, 0, 0);
  } else if (sameLook) {
    eAsian* w = asianLike(typed + tail, this, commandColor);
    r = ePutInRow(row, at, over, {w});
    eSelect(w, 2, 2, 0, 0);
  } else {
    eAsian* character = TheAsianWord(ac);
    eAsian* rest = asianLike(tail, this, colorbyte);
    r = ePutInRow(row, at, over, {character, rest});
    eSelect(character, 2, 2, 0, 0);
  }
  PostModify(r);
}

void eAsian::keystroke() { DoInsertion(TheCommandWord(), 0); }

void eAsian::backspace(int which) {
  PreModify(this);
  int32_t left = TheSel.left;
  const int32_t right = TheSel.right;
  if (left == right && which < 0) {
    // A caret removes the whole character before it. Below 0 it stood at the start of the word, so
    // the selection moves to the row, in front of this word, and the row handles the key.
    left -= 2;
    if (left < 0) {
      eExpr* row = parent;
      TheSel = {row, parentindex, parentindex, 0, 0};
      row->backspace(which);
      return;
    }
  }
  eExpr* row = parent;
  const int i = parentindex;
  // The extra byte is the terminator. With charcount 6, left 2 and right 4, three bytes move and
  // charcount becomes 4; the ranges may overlap, hence memmove.
  std::memmove(text + left, text + right, charcount - right + 1);
  charcount -= right - left;
  sized = 0;
  if (charcount > 0) {
    eSelect(this, left, left, 0, 0);
    PostModify(this);
    return;
  }
  // A word left without text is taken out of the row, and the caret goes where it stood.
  eString* r = ePutInRow(row, i, 1, {});
  eSelect(r, i, i, 0, 0);
  PostModify(r);
}

// The new text is built at the length it needs, however long the
// inserted bytes.
eWord* eAsian::replace(int from, int to, const char* s) {
  from = std::clamp(from, 0, charcount);
  to = std::clamp(to, 0, charcount);
  const auto inserted = static_cast<int32_t>(std::strlen(s));
  oASSERT(even(from) && even(to) && even(inserted));
  const std::string result = std::string(text, from) + s + (text + to);
  const auto length = static_cast<int32_t>(result.size());
  // Strictly less, because the terminator is copied too and needs its own byte.
  if (length < alloc) {
    std::memcpy(text, result.c_str(), length + 1);
    charcount = length;
    sized = 0;
    return this;
  }
  return giveWayTo(eNewAsian(result.c_str(), std::min(2 * charcount, kLargestGrowth), &TheZeroTypeStyle, colorbyte));
}

eExpr* eAsian::extract(esel* sel) {
  // A caret covers no text, so callers must expect null.
  if (sel->right == sel->left) return nullptr;
  return asianLike(std::string(text + sel->left, sel->right - sel->left), this, colorbyte);
}

void eAsian::click(oPoint* from, oPoint* to, esel* sel) {
  eWord::click(from, to, sel);
  // The ordinary click may land between the two bytes of a character. left rounds down and right
  // up, so 3 to 5 becomes 2 to 6, and a caret at 3 becomes the selection 2 to 4.
  sel->left &= ~1;
  sel->right += sel->right & 1;
}

void eAsian::rclick(oPoint* from, oPoint* to, esel* sel) { click(from, to, sel); }

void eAsian::draw() {
  if (actualindex == kNotLaidOut) return;
  std::vector<UniChar> codes;
  // The bound leaves out an odd last byte. The casts to unsigned char keep a byte such as 0x82
  // from being sign-extended and spoiling the code.
  for (int32_t i = 0; i + 1 < charcount; i += 2) {
    codes.push_back(static_cast<UniChar>(static_cast<unsigned char>(text[i]) << 8 |
                                         static_cast<unsigned char>(text[i + 1])));
  }
  // No length is passed along with the codes, so the closing 0 marks their end.
  codes.push_back(0);
  DrawPort->drawAsianString(codes.data(), actualindex, eWhere.left + padleft, eWhere.top + where.base,
                            &DrawPort->foreground, 1, 0);
}
