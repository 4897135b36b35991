#include "eqedit/command.h"

#include "boxes/char.h"
#include "boxes/expr.h"
#include "boxes/selection.h"
#include "shell/keys.h"

esel TheSel = {};
int32_t TheCommand = 0;
esel InsertedSel = {};
uint8_t kBulkMode = 0;

namespace {
tsts sharedStyle;
bool anyCharacter;

void sectCharacter(eChar* c) {
  tsts style = TheZeroTypeStyle;
  UnpackTypeStyle(&style, &c->abstractstyle);
  if (anyCharacter) {
    SectTypeStyle(&sharedStyle, &style);
  } else {
    sharedStyle = style;
    anyCharacter = true;
  }
}
}  // namespace

void PrePreModify(int) {}

void PreModify(eExpr*) {}

void PostModify(eExpr* box) {
  for (eExpr* e = box; e; e = e->parent) e->desize();
}

eExpr* TheCommandWord() {
  tsts style;
  uint8_t colorbyte = 0;
  GetTheCommandFont(&style, &colorbyte);
  return eNewChar(static_cast<char>(TheCommand & 0xFF), &style, colorbyte);
}

void GetTheCommandFont(tsts* ts, uint8_t* colorbyte) {
  eExpr* box = TheSel.expr;
  auto* word = box && box->isWord() ? static_cast<eChar*>(box) : nullptr;
  const bool stylePending = TheExprContext && !SameTypeStyle(&TheExprContext->nextstyle, &TheZeroTypeStyle);
  if (stylePending) {
    *ts = TheExprContext->nextstyle;
  } else if (word) {
    *ts = TheZeroTypeStyle;
    UnpackTypeStyle(ts, &word->abstractstyle);
  } else {
    *ts = TheZeroTypeStyle;
  }
  if (TheExprContext && TheExprContext->nextcolorbyte >= 0) {
    *colorbyte = static_cast<uint8_t>(TheExprContext->nextcolorbyte);
  } else {
    *colorbyte = word ? word->colorbyte : 0;
  }
}

void GetAbstractFont(const esel* sel, tsts* ts) {
  anyCharacter = false;
  if (sel->expr) {
    const esel inserted = InsertedSel;
    esel s = *sel;
    s.expr->traverseSel(&s, false, true, nullptr, sectCharacter, nullptr);
    InsertedSel = inserted;
  }
  if (anyCharacter) {
    CertifyTypeStyle(&sharedStyle);
    *ts = sharedStyle;
  } else {
    ZeroTypeStyle(ts);
  }
}

void SetExprPaneFont(void*, int) {}

int32_t TranslateChar(int key) { return key >= 0 && key < kKeyCodeCount ? KeystrokeCommands[key] : 0; }

void InvalUnder(eExpr* box) {
  box->sized = 0;
  for (int i = 0; i < box->count; ++i) {
    if (eExpr* child = box->get(i)) InvalUnder(child);
  }
}
