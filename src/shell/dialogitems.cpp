/*
 * Reads, sets and redraws the items of the dialog in mTheDialog. Setters change the item's record
 * or its edit field and redraw at once; numbers, reals and keystrokes all pass through
 * mSetItemText as text. Popups are caller-owned records linked into the dialog's list, where
 * drawing, clicking and the value calls find them by item number. A popup must therefore be set up
 * by mInitDlgPopup before oGetPopup or oSetPopup is used on its item.
 */
#include "shell/dialogitems.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

#include "base/assert.h"
#include "base/backend.h"
#include "base/color.h"
#include "base/nativeport.h"
#include "platform/dialogdraw.h"
#include "platform/windowrecord.h"
#include "shell/dialogs.h"
#include "shell/keyboard.h"

namespace {
constexpr int kSelectAll = 32000;

// A static text that changes is drawn on a clean background.
void eraseItem(const mDialogItem& item) {
  oWidget port;
  mInitDialogPort(&port);
  oDrawDialogBackground(&port, item.bounds);
}

bool isTextItem(const mDialogItem& item) {
  return item.kind == oDialogItemKind::statictext || item.kind == oDialogItemKind::edit;
}

mDialogItem& itemOfKind(int32_t item, oDialogItemKind kind) {
  mDialogItem& it = mDialogItemOf(item);
  oASSERT(it.kind == kind);
  return it;
}

mDialogItem& textItem(int32_t item) {
  mDialogItem& it = mDialogItemOf(item);
  oASSERT(isTextItem(it));
  return it;
}

void setValue(int32_t item, oDialogItemKind kind, int16_t value) {
  itemOfKind(item, kind).value = value;
  mDrawDialogItem(item);
}

// The C locale, for numbers in texts whatever the user's locale says.
class CNumbers {
 public:
  // uselocale returns the locale it replaces, which the destructor puts back, so the switch lasts
  // for one scope and affects the calling thread only.
  CNumbers() : previous_(uselocale(cLocale())) {}
  ~CNumbers() { uselocale(previous_); }
  CNumbers(const CNumbers&) = delete;
  CNumbers& operator=(const CNumbers&) = delete;

 private:
  static locale_t cLocale() {
    // Created on first use and kept for the life of the process, so each conversion does not
    // allocate a locale.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
  }
  locale_t previous_;
};

// Chooses the item with the value; a value no item has keeps the item
// chosen (at first the first item) and the value.
void choosePopupValue(popm* p, int32_t menu, int32_t value) {
  const int32_t code = oLookupPopupValue(menu, value);
  if (code) oInitPopup(p, menu, code);
  else if (!p->item) oInitPopupValue(p, menu, value);
  // Stored last, so the requested value stands even when no menu item has it.
  p->value = value;
}
}  // namespace

// The value is an offset from the first button: for items 5 to 8, value 2 turns on item 7 and
// turns the others off. A value outside the run, such as -1, turns them all off.
void oSetRadio(int32_t firstradio, int32_t lastradio, int value) {
  for (int32_t item = firstradio; item <= lastradio; ++item)
    setValue(item, oDialogItemKind::radio, item - firstradio == value ? 1 : 0);
}

// Returns the offset of the first button that is on, or -1 when none is.
int oGetRadio(int32_t firstradio, int32_t lastradio) {
  for (int32_t item = firstradio; item <= lastradio; ++item)
    if (itemOfKind(item, oDialogItemKind::radio).value) return item - firstradio;
  return -1;
}

// A hit outside the run changes nothing, so a caller may offer each hit to every run without
// testing it.
void mClickRadio(int32_t firstradio, int32_t lastradio, int32_t itemHit) {
  if (itemHit >= firstradio && itemHit <= lastradio) oSetRadio(firstradio, lastradio, itemHit - firstradio);
}

void oSetCheck(int32_t item, unsigned char state) { setValue(item, oDialogItemKind::check, state ? 1 : 0); }

unsigned char oGetCheck(int32_t item) {
  return static_cast<unsigned char>(itemOfKind(item, oDialogItemKind::check).value & 0xFF);
}

void mClickCheck(int32_t item) { oSetCheck(item, !oGetCheck(item)); }

void mEnableItem(int32_t item, bool enable) {
  mDialogItemOf(item).hilite = enable ? kItemActive : kItemInactive;
  mDrawDialogItem(item);
}

// Hides or shows the field rather than greying it. The item and its field must agree on
// visibility, and the whole dialog is redrawn.
void oEnableEditTextItem(int32_t item, unsigned char state) {
  mDialogItem& it = itemOfKind(item, oDialogItemKind::edit);
  it.visible = state != 0;
  it.field->setVisible(it.visible);
  mDrawDialog();
}

void oEnablePopupMenuItem(int32_t item, unsigned char state) { mEnableItem(item, state != 0); }

// A dialog that is not shown (a scripted one) has no field to select in.
void oSelectDText(int32_t id, int start, int end) {
  if (!mTheDialog) return;
  mDialogItem& it = itemOfKind(id, oDialogItemKind::edit);
  // The keystroke field is selected whole whatever range was asked for.
  if (id == mKeystrokeField) it.field->select(0, kSelectAll);
  else it.field->select(static_cast<int16_t>(start), static_cast<int16_t>(end));
}

void oSetDTextFont(int32_t, const char*) {}

std::string mItemText(int32_t item) {
  mDialogItem& it = textItem(item);
  // An item with an edit field keeps its current text there; it.text serves the items without one.
  return it.field ? it.field->text() : it.text;
}

// Setting the text of the focused field whose caret or selection ends at
// its end selects the whole new text.
void mSetItemText(int32_t item, const char* text) {
  // Null leaves the item as it was; an empty string clears it.
  if (!text) return;
  mDialogItem& it = mDialogItemOf(item);
  const std::string cut(text, std::min(std::strlen(text), kEditFieldBytes));
  if (!it.field) {
    // Unchanged static text is not erased, only drawn again.
    if (it.kind == oDialogItemKind::statictext && it.text != cut) eraseItem(it);
    it.text = cut;
    mDrawDialogItem(item);
    return;
  }
  int start = 0, end = 0;
  it.field->selection(&start, &end);
  // Worked out before setText, which replaces the text that end is measured against. With focus
  // and the caret after "12", end is 2 and equals the size, so the new text is selected; with the
  // caret at 1 it is not.
  const bool selectNew = it.field->hasFocus() && end == static_cast<int>(it.field->text().size());
  it.field->setText(cut);
  if (selectNew) it.field->select(0, kSelectAll);
  mDrawDialogItem(item);
}

void oSetDNum(int32_t id, int32_t num) {
  // Called only for its assertion that the item holds text; mSetItemText does not check the kind.
  textItem(id);
  char text[16];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(num));
  mSetItemText(id, text);
}

int32_t oGetDNum(int32_t id) {
  const std::string text = mItemText(id);
  // Text without a leading number reads as 0. The wider type lets values beyond 32 bits be
  // clamped: "3000000000" gives 2147483647.
  const long long n = std::strtoll(text.c_str(), nullptr, 10);
  if (n > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (n < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(n);
}

void oSetDReal(int32_t id, double num) {
  textItem(id);
  char text[64];
  {
    // The block ends before mSetItemText, so drawing runs under the user's locale again. %Lg keeps
    // six significant digits: 1234567 becomes "1.23457e+06".
    CNumbers c;
    std::snprintf(text, sizeof text, "%Lg", static_cast<long double>(num));
  }
  mSetItemText(id, text);
}

double oGetDReal(int32_t id) {
  const std::string text = mItemText(id);
  // Matches the locale oSetDReal writes in, so a decimal point is read the same way everywhere.
  // Text without a number gives 0.
  CNumbers c;
  return static_cast<double>(std::strtold(text.c_str(), nullptr));
}

void oSetDKeystroke(int32_t id, int key) {
  textItem(id);
  // The key code lives in this one shared variable and the item shows only its description;
  // oGetDKeystroke returns the variable whatever id it is given.
  mKeystrokeValue = static_cast<int16_t>(key);
  char text[kDepictTextSize];
  oDepictKeystroke(key, text);
  mSetItemText(id, text);
}

int oGetDKeystroke(int32_t) { return mKeystrokeValue; }

// The widget is allocated here and handed to the caller, who has to release it. It draws into the
// window's store in its own coordinates: bounds from (40, 30) to (100, 50) give offset (40, 30)
// and a zone of 60 by 20.
oDlgWidget* mInitDlgWidget(int32_t itemno) {
  const oZone bounds = itemOfKind(itemno, oDialogItemKind::user).bounds;
  auto* widget = new oDlgWidget;
  widget->dialogId = mTheDialog->id;
  widget->item = static_cast<int16_t>(itemno);
  widget->internalport = oGetBackend().windowStore(mTheDialog->window);
  widget->offset = {bounds.left, bounds.top};
  const oZone zone = {0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top, 0, 0};
  widget->initWidget(&zone);
  return widget;
}

void mInitDlgPopup(mDialogPopup* pop, int32_t dlgitem, int32_t menu, int32_t startvalue) {
  itemOfKind(dlgitem, oDialogItemKind::user);
  // Clearing the record leaves no item chosen, which lets choosePopupValue fall back to
  // oInitPopupValue for an unknown value.
  pop->popup = {};
  choosePopupValue(&pop->popup, menu, startvalue);
  pop->dlgitem = static_cast<int16_t>(dlgitem);
  pop->next = mTheDialog->popups;
  // The list holds the caller's record itself, so pop must stay at its address for as long as the
  // dialog uses its popups.
  mTheDialog->popups = pop;
  mDrawDlgPopup(pop);
}

void mDrawDlgPopup(mDialogPopup* pop) {
  // Taken afresh from the item at each drawing; mClickDlgPopup relies on this zone to erase the
  // box.
  pop->popup.zone = mDialogItemOf(pop->dlgitem).bounds;
  char title[kMenuTitleSize];
  oGetMenuTitle(pop->popup.item, title);
  oWidget port;
  mInitDialogPort(&port);
  oDrawPopupBox(&port, pop->popup.zone, title);
}

// The box is erased while its menu is up; the menu opens over it at the
// mouse, and the box shows the choice afterwards.
void mClickDlgPopup(mDialogPopup* pop) {
  oWidget port;
  mInitDialogPort(&port);
  oDrawDialogBackground(&port, pop->popup.zone);
  const oPoint global = oGetBackend().mousePosition();
  // Screen to window coordinates: the mouse at (500, 400) with the frame at (300, 250) gives (200,
  // 150).
  const oPoint at = {global.x - mTheDialog->window->frame.left, global.y - mTheDialog->window->frame.top};
  // The port is current only while the menu is up and is reset before the box is drawn again.
  mSetThePort(&port);
  mClickPopup(&pop->popup, &at, 0, 0);
  mResetThePort();
  mDrawDlgPopup(pop);
}

void mDrawDialogPopups() {
  for (mDialogPopup* p = mTheDialog->popups; p; p = p->next) mDrawDlgPopup(p);
}

// Returns null for an item without a popup, for callers that have to ask; mPopupOn asserts
// instead.
mDialogPopup* mFindPopupOn(int32_t item) {
  for (mDialogPopup* p = mTheDialog->popups; p; p = p->next)
    if (p->dlgitem == item) return p;
  return nullptr;
}

mDialogPopup* mPopupOn(int32_t item) {
  mDialogPopup* popup = mFindPopupOn(item);
  oASSERT(popup && "no popup on the item");
  return popup;
}

int32_t oGetPopup(int32_t item) { return mPopupOn(item)->popup.value; }

void oSetPopup(int32_t item, int32_t value) {
  mDialogPopup* pop = mPopupOn(item);
  // Searches from the root menu, not from the menu of the current choice.
  choosePopupValue(&pop->popup, pop->popup.rootmenu, value);
  mDrawDlgPopup(pop);
}

void mDrawDlgSicn(int16_t id, int16_t item) {
  oWidget port;
  mInitDialogPort(&port);
  const oZone bounds = mDialogItemOf(item).bounds;
  port.drawImage(id, &bounds, &oBlack, &oWhite, 0);
}
