/*
 * Gathers the style that the selected characters share, edits it through dialogs and writes it
 * back to the characters. SectFont walks a selection and intersects the styles it meets in
 * file-level state, so one walk has to finish before another starts. FSSPrep fills
 * SelectedTypeStyle from such walks, FSSDialog rewrites it, PrepChangeFont makes it pending
 * together with RemoveAbstractStyle, and SetFont applies the two. On a separate path
 * SetFSSTypeStyle computes fsstypestyle, which DrawFSSBox paints and SetExprPaneFont passes to the
 * keyboard.
 */
#include "eqedit/fontcommands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/fonttable.h"
#include "base/integers.h"
#include "base/port.h"
#include "base/reals.h"
#include "boxes/char.h"
#include "boxes/driver.h"
#include "boxes/expr.h"
#include "boxes/selection.h"
#include "dialogs/fontdialogs.h"
#include "eqedit/command.h"
#include "layout/typestyles.h"
#include "platform/fonts.h"
#include "platform/listbox.h"
#include "shell/keyboard.h"

tsts SelectedTypeStyle = {};
uint8_t RemoveAbstractStyle = 0;
tsts fsstypestyle = {};

namespace {
constexpr int kLegendSize = 256;
constexpr int32_t kFewestSteps = -20, kMostSteps = 50, kSmallestSize = 6;
constexpr int16_t kMsgFSSLegend = 110, kMsgStyleLetters = 133, kMsgSlippery = 134, kMsgOn = 135, kMsgOff = 136;
constexpr int kConfirmed = 33;
constexpr int32_t kAbsoluteSize = 0, kStepsSmaller = 1, kStepsLarger = 2;

char legend[kLegendSize];
tsts lastShown = {};
bool anyShown = false;

// The gathering state of SectFont.
tsts gathered;
bool firstBox;
bool removeSlippery;
bool caretFlag;

// Takes out of the gathered style any slippery named style that it wholly includes. Entry 0 is
// passed over, being the one PrepChangeFont reads as a request to clear styles.
void removeSlipperyStyles() {
  if (!removeSlippery) return;
  for (int n = 1; n < kTypeStyleCount; ++n) {
    if (TheTypeStyles[n].slippery && IncludesTypeStyle(&gathered, &TheTypeStyles[n])) {
      DiffStyle(&gathered, &TheTypeStyles[n]);
    }
  }
}

// The first style is copied and later ones are intersected with it. With clearFirst false the copy
// leaves firstBox set, so the next style replaces this one instead of being intersected.
void takeStyle(const tsts* style, bool clearFirst) {
  if (firstBox) {
    gathered = *style;
    if (clearFirst) firstBox = false;
  } else {
    SectTypeStyle(&gathered, style);
  }
}

void sectCharacter(eChar* c) {
  // With a caret in a word the character's style is not taken here but left to sectAtCaret.
  if (!caretFlag) {
    tsts own = TheZeroTypeStyle;
    UnpackTypeStyle(&own, &c->abstractstyle);
    takeStyle(&own, true);
  }
  removeSlipperyStyles();
}

void sectAtCaret(esel* sel);

// A caret at the start of row: the style before the row.
void sectBeforeRow(eExpr* row) {
  eExpr* holder = row->parent;
  if (!holder || row->count == 0) return;
  // A first child has nothing before it inside the holder, so the search moves out to the place
  // before the holder in its own row. A later child looks at the end of the sibling before it, if
  // that is a row.
  if (row->parentindex == 0) {
    if (holder->parent && holder->parent->isString()) {
      esel before = {holder->parent, holder->parentindex, holder->parentindex, 0, 0};
      sectAtCaret(&before);
    }
    return;
  }
  eExpr* previous = holder->get(row->parentindex - 1);
  esel atEnd = {previous, previous->count, previous->count, 0, 0};
  if (previous->isString()) sectAtCaret(&atEnd);
}

void sectWhole(eExpr* box) {
  // The flag has to be down during this walk, or sectCharacter would skip the characters of the
  // box; the caret's own walk then gets it back.
  const bool saved = caretFlag;
  caretFlag = false;
  box->traverseExpr(false, true, nullptr, sectCharacter);
  caretFlag = saved;
}

// A caret takes the style of what stands to its left: the word it is in, the box before it in a
// row, or a whole matrix. At offset 0 of a word it becomes a caret in the row before that word,
// and at offset 0 of a row sectBeforeRow looks further out.
void sectAtCaret(esel* sel) {
  eExpr* box = sel->expr;
  if (box->isWord()) {
    if (sel->left == 0 && box->parent && box->parent->isString()) {
      esel before = {box->parent, box->parentindex, box->parentindex, 0, 0};
      return sectAtCaret(&before);
    }
    tsts own = TheZeroTypeStyle;
    UnpackTypeStyle(&own, &static_cast<eChar*>(box)->abstractstyle);
    takeStyle(&own, false);
  } else if (box->isString()) {
    if (sel->left == 0) return sectBeforeRow(box);
    sectWhole(box->get(sel->left - 1));
  } else if (box->isMatrix()) {
    sectWhole(box);
  } else {
    return;
  }
  removeSlipperyStyles();
  // Imposed last, so a style that PrepChangeFont made pending for the next typing wins over what
  // the neighbouring text gave.
  if (TheExprContext) ImposeTypeStyle(&gathered, &TheExprContext->nextstyle);
}

void setCharacterStyle(eChar* c) {
  PreModify(c);
  if (RemoveAbstractStyle) {
    PackTypeStyle(&TheZeroTypeStyle, &c->abstractstyle);
    c->sized = 0;
  } else {
    c->imposeTypeStyle(&SelectedTypeStyle);
  }
  PostModify(c);
  PleaseSquelch = 1;
}

// Bulk mode as it was before, also when an error leaves.
struct BulkModeOn {
  uint8_t before = kBulkMode;
  BulkModeOn() { kBulkMode = 1; }
  ~BulkModeOn() { kBulkMode = before; }
};

// A switch value the dialog's popups offer: 0 off, 1 on, 2 unchanged.
int32_t shownSwitch(uint8_t value) { return value > 5 ? 0 : value; }

// The number in a dialog's text, beyond 32 bits the nearest 32-bit value;
// no number reads as 0.
int32_t readNumber(const char* text) { return oSaturateToInt32(std::strtod(text, nullptr)); }

void clampWithBeep(int32_t* value, int32_t lowest, int32_t highest) {
  if (*value < lowest || *value > highest) {
    *value = *value < lowest ? lowest : highest;
    oBeep();
  }
}

// Turns the dialog's size into a stored size: an absolute one as it is, a relative one as
// kSizeInForce plus steps. When relative is set, the former steps are subtracted: from 3 larger to
// an answer of 5 larger gives 5 - 3 = 2, stored as kSizeInForce + 2.
int32_t chosenSize(const FSSAnswers& answers, int32_t before, bool relative) {
  int32_t k = readNumber(answers.Size);
  if (answers.Absolute == kAbsoluteSize) {
    clampWithBeep(&k, kSmallestSize, oMaximumSize);
    return k;
  }
  // Widened first, since negating the lowest 32-bit number would overflow.
  int64_t steps = answers.Absolute == kStepsSmaller ? -static_cast<int64_t>(k) : k;
  if (relative && before < 0 && before != kSizeMixed) steps -= before - kSizeInForce;
  // Cut to one past each limit, so the value fits 32 bits but clampWithBeep still notices the
  // excess: 70 steps become 51 here, then 50 with a beep.
  int32_t clamped = static_cast<int32_t>(steps < kFewestSteps - 1 ? kFewestSteps - 1
                                         : steps > kMostSteps + 1 ? kMostSteps + 1
                                                                  : steps);
  clampWithBeep(&clamped, kFewestSteps, kMostSteps);
  return kSizeInForce + clamped;
}

void appendLetter(std::string* out, const char* letters, int position) {
  if (static_cast<int>(std::strlen(letters)) > position) out->push_back(letters[position]);
}

bool anySwitch(const tsts* ts, uint8_t value) { return FormatStyleBits(ts, value)[0] != 0; }
}  // namespace

// With firsttime false the incoming ts counts as the style so far, which lets FSSPrep fold several
// selections into one. InsertedSel is put back after the walk, so asking for a style does not
// disturb the place of the last insertion.
void SectFont(const esel* sel, tsts* ts, bool firsttime, bool doingslippery) {
  gathered = firsttime ? TheZeroTypeStyle : *ts;
  firstBox = firsttime;
  removeSlippery = doingslippery;
  caretFlag = sel->left == sel->right && sel->expr->isWord();
  const esel inserted = InsertedSel;
  esel s = *sel;
  s.expr->traverseSel(&s, false, true, nullptr, sectCharacter, sectAtCaret);
  InsertedSel = inserted;
  *ts = gathered;
}

void GetAbstractFont(const esel* sel, tsts* ts) {
  if (!sel->expr) return ZeroTypeStyle(ts);
  SectFont(sel, ts, true, true);
}

void GetTheCommandFont(tsts* ts, uint8_t* colorbyte) {
  GetAbstractFont(&TheSel, ts);
  CertifyTypeStyle(ts);
  PleaseSquelch = 1;
  if (TheCommand >= 0x1000 && TheCommand <= 0x2FFF) {
    // The high byte picks the named style and TheCommandWord uses the low byte as the character:
    // 0x1241 gives 0x12 - 16 = 2, hence TheTypeStyles[2] with character 0x41. A high byte of 0x10
    // gives 0, the zero style.
    const int s = ((TheCommand >> 8) - 16) % 32;
    if (s == 0) {
      ZeroTypeStyle(ts);
    } else {
      ImposeTypeStyle(ts, &TheTypeStyles[s]);
    }
  }
  *colorbyte = TheSel.expr ? GetSelColor(&TheSel) : 0;
}

eExpr* TheCommandWord() {
  tsts style;
  uint8_t colorbyte = 0;
  GetTheCommandFont(&style, &colorbyte);
  return eNewChar(static_cast<char>(TheCommand & 0xFF), &style, colorbyte);
}

void PrepChangeFont(const tsts* ts) {
  SelectedTypeStyle = *ts;
  // Clearing is recognised by address, not by content: a copy of TheTypeStyles[0] is imposed like
  // any other style.
  RemoveAbstractStyle = ts == &TheTypeStyles[0];
  if (TheExprContext) TheExprContext->nextstyle = RemoveAbstractStyle ? TheZeroTypeStyle : *ts;
}

void SetFont(esel* sel) {
  {
    // The inner block ends bulk mode before the selection is set again below.
    BulkModeOn bulk;
    sel->expr->traverseSel(sel, true, true, nullptr, setCharacterStyle, nullptr);
  }
  eSelectSel(&InsertedSel);
}

int FSSPrep() {
  ZeroTypeStyle(&SelectedTypeStyle);
  bool first = true;
  // The selections end at an entry whose expr is null. The first starts the gathering and the
  // others narrow it down.
  for (esel* s = eTheSelection; s && s->expr; ++s) {
    SectFont(s, &SelectedTypeStyle, first, true);
    first = false;
  }
  CertifyTypeStyle(&SelectedTypeStyle);
  const int r = FSSDialog(true, oGetString(kMsgFSSLegend));
  // Runs after a cancel too, so RemoveAbstractStyle and the context's next style are set on both
  // outcomes.
  PrepChangeFont(&SelectedTypeStyle);
  return r;
}

const char* FSSLegend() { return legend; }

int FSSDialog(bool relative, const char* text) {
  std::snprintf(legend, sizeof legend, "%s", text ? text : "");
  tsts& ts = SelectedTypeStyle;
  FSSAnswers answers{};
  const bool familyUnset = std::strcmp(ts.spec.family, "*") == 0;
  FamilySelection = familyUnset ? "" : ts.spec.family;
  answers.SameFamily = familyUnset;
  const int32_t before = ts.spec.size;
  if (before < 0) {
    // A negative size holds steps around -1000: -997 is shown as 3 larger, -1002 as 2 smaller.
    const int32_t n = before + 1000;
    answers.Absolute = n < 0 ? kStepsSmaller : kStepsLarger;
    std::snprintf(answers.Size, sizeof answers.Size, "%d", static_cast<int>(n < 0 ? -n : n));
  } else {
    answers.Absolute = kAbsoluteSize;
    std::snprintf(answers.Size, sizeof answers.Size, "%d", static_cast<int>(static_cast<int16_t>(before)));
  }
  answers.BoldChange = shownSwitch(ts.spec.bold);
  answers.ItalicChange = shownSwitch(static_cast<uint8_t>(tsItalic(ts.styleflags)));
  answers.UnderlineChange = shownSwitch(ts.spec.underline);
  const int squeeze = tsVertSqueeze(ts.styleflags);
  answers.CharSqueezeChange = squeeze > 3 ? 0 : squeeze;
  // An answer of 0 cancels and 1 confirms; any other opens the dialog of further switches and then
  // returns to this one, with the answers kept.
  for (;;) {
    const int32_t r = DoFSSDialog(&answers);
    if (r == 0) return 0;
    if (r == 1) break;
    FSSAuxAnswers aux{ts.spec.outline, nullptr, ts.spec.shadow, nullptr, ts.spec.condense, nullptr, ts.spec.extend,
                      nullptr};
    if (DoFSSAuxDialog(&aux)) {
      // Written straight into the selected style, so the further dialog starts from these values
      // when it is opened again.
      ts.spec.outline = static_cast<uint8_t>(aux.OutlineChange);
      ts.spec.shadow = static_cast<uint8_t>(aux.ShadowChange);
      ts.spec.condense = static_cast<uint8_t>(aux.CondensedChange);
      ts.spec.extend = static_cast<uint8_t>(aux.ExtendedChange);
    }
  }
  if (answers.SameFamily || answers.Family < 0) {
    std::strcpy(ts.spec.family, "*");
  } else {
    char name[256] = {};
    oGetFamily(answers.Family, name);
    std::snprintf(ts.spec.family, sizeof ts.spec.family, "%s", name);
  }
  ts.spec.size = chosenSize(answers, before, relative);
  ts.styleflags = tsStyleFlags(answers.ItalicChange, answers.CharSqueezeChange);
  ts.spec.bold = static_cast<uint8_t>(answers.BoldChange);
  // This field just tells whether the choice is nonzero; the exact italic value is kept in
  // styleflags.
  ts.spec.italic = answers.ItalicChange != 0;
  ts.spec.underline = static_cast<uint8_t>(answers.UnderlineChange);
  // A confirmed choice is meant to be imposed, so an earlier request to clear styles is dropped.
  RemoveAbstractStyle = 0;
  return kConfirmed;
}

// Each selection is gathered on its own, without removing slippery styles, and laid over the style
// in force at its expression; the absolute results are then intersected. Gathering them together
// first would hide that two texts without a style of their own can look different in different
// surroundings. With no selections the ambiguous style stays.
void SetFSSTypeStyle() {
  fsstypestyle = TheAmbigTypeStyle;
  if (!eTheSelection) return;
  bool first = true;
  for (esel* s = eTheSelection; s->expr; ++s) {
    tsts chars;
    SectFont(s, &chars, true, false);
    SetLocalTypeStyle(s->expr);
    tsts absolute = LocalTypeStyle;
    ImposeTypeStyle(&absolute, &chars);
    if (first) {
      fsstypestyle = absolute;
    } else {
      SectTypeStyle(&fsstypestyle, &absolute);
    }
    first = false;
  }
}

void DrawFSSBox(oGraphPort* port, const oZone* pboxzone, const oColor* fcolor) {
  if (pboxzone->left == 0 && pboxzone->right == 0) return;
  port->eraseZone(pboxzone);
  // The box has been erased by now, so for this size it stays empty.
  if (fsstypestyle.spec.size == -1) return;
  const char* family = FormatFontName(&fsstypestyle);
  if (oUseQorbel && std::strcmp(fsstypestyle.spec.family, "Symbol") == 0) family = "Qorbel";
  char size[16] = "";
  const int32_t sz = fsstypestyle.spec.size;
  if (sz >= 0) {
    std::snprintf(size, sizeof size, "%hd", static_cast<short>(sz));
  } else if (sz != kSizeMixed) {
    // Relative sizes show their signed steps, such as +3; a mixed size leaves the text blank.
    std::snprintf(size, sizeof size, "%+d", static_cast<int>(sz - kSizeInForce));
  }
  char text[300];
  std::snprintf(text, sizeof text, "%s %s %s", family, size, FormatStyleBits(&fsstypestyle, 1));
  tsts font = TheTypeStyles[1];
  font.spec.size = 12;
  tsts shown = fsstypestyle;
  CertifyTypeStyle(&shown);
  const char mapping = oGetFontMapping(fsstypestyle.spec.family);
  // For these two mapping classes the label keeps the font of TheTypeStyles[1] instead of taking
  // on the style it describes.
  if (mapping != '?' && mapping != 's') ImposeTypeStyle(&font, &shown);
  // Set after the imposing, so the label has the same size whatever size it names.
  font.spec.size = 14;
  for (uint8_t* s : {&font.spec.bold, &font.spec.italic, &font.spec.underline, &font.spec.outline, &font.spec.shadow,
                     &font.spec.condense, &font.spec.extend}) {
    *s = *s == 1;
  }
  const int fontix = oCreateFont(&font.spec);
  const oZone savedClip = port->clipzone;
  port->clipToZone(pboxzone);
  // The text stands three quarters of the way down the box: top 0 and bottom 20 give 15.
  port->drawDeluxeString(text, fontix, pboxzone->left + 4 * port->onePoint, (pboxzone->top + 3 * pboxzone->bottom) / 4,
                         fcolor, 0);
  port->clipToZone(&savedClip);
}

void SetExprPaneFont(void*, int canSkipIt) {
  // anyShown keeps the first call from being skipped because the style happens to equal the
  // initial lastShown.
  if (canSkipIt && anyShown && SameTypeStyle(&fsstypestyle, &lastShown)) return;
  lastShown = fsstypestyle;
  anyShown = true;
  // A relative or mixed size, or a family that is not common to the selections, leaves the
  // keyboard as it is.
  if (fsstypestyle.spec.size >= 0 && std::strcmp(fsstypestyle.spec.family, "*") != 0) {
    oSetKbdFont(fsstypestyle.spec.family);
  }
}

// Builds font name, size, switches on, switches off and the slippery mark, leaving out parts with
// nothing to say. No length is passed, so buf has to hold the whole text with its end mark.
void FormatTypeStyle(char* buf, const tsts* ts) {
  std::string out = FormatFontName(ts);
  out += ' ';
  char size[16] = "";
  const int32_t sz = ts->spec.size;
  if (sz >= 0) {
    std::snprintf(size, sizeof size, "%hd ", static_cast<short>(sz));
  } else if (sz != kSizeInForce && sz != kSizeMixed) {
    const int steps = sz - kSizeInForce;
    std::snprintf(size, sizeof size, "%c%hd ", steps > 0 ? '+' : '-', static_cast<short>(steps > 0 ? steps : -steps));
  }
  out += size;
  if (anySwitch(ts, 1)) out += std::string("(") + oGetString(kMsgOn) + ":" + FormatStyleBits(ts, 1) + ")";
  if (anySwitch(ts, 0)) out += std::string("[") + oGetString(kMsgOff) + ":" + FormatStyleBits(ts, 0) + "]";
  if (ts->slippery) out += std::string("<") + oGetString(kMsgSlippery) + ">";
  std::strcpy(buf, out.c_str());
}

// The result lies in a static buffer that the next call for a named family overwrites.
const char* FormatFontName(const tsts* ts) {
  static char shown[kFontFamilyNameSize];
  const char* family = ts->spec.family;
  if (std::strcmp(family, "*") == 0 || std::strcmp(family, "?") == 0) return "";
  const int length = static_cast<int>(std::strlen(family));
  if (length < 16) {
    std::snprintf(shown, sizeof shown, "%s", family);
  } else {
    // The tail starts at an even offset, so its length varies: 16 letters give offset 10 and keep
    // the last six, 17 give 12 and keep the last five.
    const int tail = (length - 5) / 2 * 2;
    std::snprintf(shown, sizeof shown, "%.6s..%s", family, family + tail);
  }
  return shown;
}

// The result lies in a static string and lasts until the next call, so FormatTypeStyle copies it
// before asking again. Letters are picked by position from one message text; a position past its
// end adds nothing.
const char* FormatStyleBits(const tsts* ts, uint8_t select) {
  static std::string bits;
  bits.clear();
  const char* letters = oGetString(kMsgStyleLetters);
  const int italic = tsItalic(ts->styleflags);
  if (ts->spec.bold == select) appendLetter(&bits, letters, 0);
  // Italic has three values that count as on, each with its own letter, while only 0 counts as
  // off.
  if (select == 1) {
    if (italic == 1) appendLetter(&bits, letters, 1);
    if (italic == 3) appendLetter(&bits, letters, 8);
    if (italic == 4) appendLetter(&bits, letters, 7);
  } else if (select == 0 && italic == 0) {
    appendLetter(&bits, letters, 1);
  }
  const uint8_t switches[] = {ts->spec.underline, ts->spec.outline, ts->spec.shadow, ts->spec.condense,
                              ts->spec.extend};
  for (int i = 0; i < 5; ++i) {
    if (switches[i] == select) appendLetter(&bits, letters, 2 + i);
  }
  if (tsVertSqueeze(ts->styleflags) == select) appendLetter(&bits, letters, 10);
  return bits.c_str();
}
