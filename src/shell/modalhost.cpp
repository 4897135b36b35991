#include "shell/modalhost.h"

#include <map>
#include <memory>

#include "base/color.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/nativeport.h"
#include "platform/dialogwidget.h"
#include "shell/dialogitems.h"
#include "shell/dialogs.h"

namespace {
constexpr int16_t kOkItem = 1;

// Where each dialog was last dropped, for the run of the program.
oPoint& rememberedPosition(int16_t dialogId) {
  static std::map<int16_t, oPoint> positions;
  return positions[dialogId];
}

bool isKind(int32_t item, oDialogItemKind kind) { return mDialogItemOf(item).kind == kind; }

int16_t itemCount() { return static_cast<int16_t>(mTheDialog->items.size()); }

void fillFrom(const oDialogItems& items) {
  for (int16_t n = 1; n <= itemCount(); ++n) {
    mDialogItem& item = mDialogItemOf(n);
    if (const auto t = items.text.find(n); t != items.text.end() && item.kind != oDialogItemKind::user)
      mSetItemText(n, t->second.c_str());
    if (const auto v = items.value.find(n); v != items.value.end()) {
      item.value = static_cast<int16_t>(v->second);
      mDrawDialogItem(n);
    }
    const auto d = items.disabled.find(n);
    if (d == items.disabled.end()) continue;
    if (mIsControlItem(item)) mEnableItem(n, !d->second);
    else if (item.kind == oDialogItemKind::user) item.disabled = d->second;
  }
}

// The running generic dialog's items (its answers record).
oDialogItems& runningItems() { return *static_cast<oDialogItems*>(mTheAnswerStruct); }

// A drawn user item paints through a widget over it.
void drawPainted(int16_t item) {
  const std::unique_ptr<oDlgWidget> widget(mInitDlgWidget(item));
  runningItems().paint.at(item)(widget.get());
}

void registerPainted(const oDialogItems& items) {
  for (const auto& entry : items.paint) mRegisterUserItem(entry.first, drawPainted);
}

// A press on a drawn item shows it inverted while the mouse is over it.
bool trackPainted(int16_t item) {
  const std::unique_ptr<oDlgWidget> widget(mInitDlgWidget(item));
  const oZone zone = widget->portzone;
  return mTrackItemPress(item, [&widget, &zone](bool) { widget->invertZone(&zone, nullptr); });
}

void readBack(oDialogItems* items) {
  for (int16_t n = 1; n <= itemCount(); ++n) {
    const mDialogItem& item = mDialogItemOf(n);
    if (item.kind == oDialogItemKind::edit) items->text[n] = mItemText(n);
    if (item.kind == oDialogItemKind::check || item.kind == oDialogItemKind::radio) items->value[n] = item.value;
    if (items->popupMenu.count(n)) items->value[n] = oGetPopup(n);
  }
}

// The popups of the items, kept while the dialog runs.
void setUpPopups(const oDialogItems& items, std::map<int16_t, mDialogPopup>* popups) {
  for (const auto& [item, menu] : items.popupMenu) {
    const auto value = items.value.find(item);
    mInitDlgPopup(&(*popups)[item], item, menu, value == items.value.end() ? 0 : value->second);
  }
}

// The radio buttons next to the item, first to last.
void radioRun(int16_t item, int16_t* first, int16_t* last) {
  *first = *last = item;
  while (*first > 1 && isKind(*first - 1, oDialogItemKind::radio)) --*first;
  while (*last < itemCount() && isKind(*last + 1, oDialogItemKind::radio)) ++*last;
}

// A hit of the generic runner: a button closes with its number, and so
// does a drawn user item released over; a popup lets the user choose.
void react(int16_t hit) {
  if (hit <= 0) return;
  if (isKind(hit, oDialogItemKind::user)) {
    if (!mTheAnswerStruct) return;
    if (runningItems().popupMenu.count(hit)) mClickDlgPopup(mPopupOn(hit));
    else if (runningItems().paint.count(hit) && trackPainted(hit)) oDialogStatus = hit;
  } else if (isKind(hit, oDialogItemKind::button)) {
    oDialogStatus = hit == mCancelButton ? 0 : hit;
  } else if (isKind(hit, oDialogItemKind::check)) {
    mClickCheck(hit);
  } else if (isKind(hit, oDialogItemKind::radio)) {
    int16_t first = 0, last = 0;
    radioRun(hit, &first, &last);
    mClickRadio(first, last, hit);
  }
}

// The icon item of a message dialog shows the dialog's icon; its extra
// item draws through the answers record's widget, which stands over the
// item while it draws.
const oDialogItemPainter* messagePainter = nullptr;
void drawMessageItem(int16_t item) {
  if (item == kMessageIconItem) {
    mDrawDlgSicn(static_cast<int16_t>(oMessageDialogIcon(mTheDialog->id)), item);
    return;
  }
  if (!messagePainter || !*messagePainter) return;
  oDlgWidget* widget = mInitDlgWidget(item);
  oWidget* shown = answers.DisplayPort;
  answers.DisplayPort = widget;
  (*messagePainter)();
  answers.DisplayPort = shown;
  delete widget;
}

// Runs the dialog that mOpenDialog opened until its status is set; the
// body fills it first. Closes it whatever happens; returns the item that
// closed it.
template <class Fill>
int16_t runOpenDialog(oPoint* position, Fill&& fill, oDialogItems* items) {
  int16_t hit = 0, closing = 0;
  const int16_t code = oPROTECT({
    fill();
    mPrepareDialog();
    while (oDialogStatus < 0) {
      mRunDialog(&hit, position);
      react(hit);
      closing = hit;
    }
    mResetThePort();
  });
  if (!code && items) readBack(items);
  mCloseDialog();
  oCheck(code);
  return closing;
}
}  // namespace

int oRuntimeDialogHost::showMessage(int16_t dialogId, const char* text, const char*,
                                    const oDialogItemPainter& paintExtra) {
  oPoint& position = rememberedPosition(dialogId);
  mOpenDialog(dialogId, kOkItem, -1, -1, -1, -1, -1, -1, -1, -1, nullptr, &position);
  const oDialogItemPainter* outer = messagePainter;
  messagePainter = &paintExtra;
  struct Restore {
    const oDialogItemPainter* outer;
    ~Restore() { messagePainter = outer; }
  } restore{outer};
  runOpenDialog(&position, [text]() {
    mSetItemText(kMessageTextItem, text);
    mRegisterUserItem(kMessageIconItem, drawMessageItem);
    mRegisterUserItem(kMessageDialogExtraItem, drawMessageItem);
  }, nullptr);
  return oDialogStatus;
}

int oRuntimeDialogHost::runDialog(int16_t dialogId, oDialogItems& items) {
  oPoint& position = rememberedPosition(dialogId);
  mOpenDialog(dialogId, items.ok, items.cancel, -1, -1, -1, -1, -1, -1, -1, &items, &position);
  std::map<int16_t, mDialogPopup> popups;
  return runOpenDialog(&position, [&items, &popups]() {
    fillFrom(items);
    registerPainted(items);
    setUpPopups(items, &popups);
  }, &items);
}

namespace {
constexpr int16_t kStatusBarItem = 2;
// The part of the status dialog's work done, 0 to 1.
double statusDone = 0;

bool hasStatusBar() {
  return mTheDialog && itemCount() >= kStatusBarItem && isKind(kStatusBarItem, oDialogItemKind::user);
}

void drawStatusBar(int16_t item) {
  const std::unique_ptr<oDlgWidget> widget(mInitDlgWidget(item));
  const oZone frame = widget->portzone;
  widget->eraseZone(&frame);
  widget->frameZone(&frame, 1, &oBlack, oSolid, 0);
  oZone filled = frame;
  filled.left += 1;
  filled.top += 1;
  filled.bottom -= 1;
  filled.right = filled.left + static_cast<int32_t>(statusDone * (frame.right - 1 - filled.left));
  if (filled.right > filled.left) widget->paintZone(&filled, &oDkGray);
}
}  // namespace

void oRuntimeDialogHost::showStatus(int16_t dialogId, oPoint* dialogpos) {
  mOpenDialog(dialogId, -1, -1, -1, -1, -1, -1, -1, -1, -1, nullptr, dialogpos);
  statusDone = 0;
  if (hasStatusBar()) mRegisterUserItem(kStatusBarItem, drawStatusBar);
  mDrawDialog();
  mResetThePort();
}

void oRuntimeDialogHost::showStatusProgress(int32_t done, int32_t total) {
  if (!hasStatusBar() || total <= 0) return;
  statusDone = done <= 0 ? 0 : done >= total ? 1 : static_cast<double>(done) / total;
  mDrawDialogItem(kStatusBarItem);
  mResetThePort();
}

void oRuntimeDialogHost::hideStatus() { mCloseDialog(); }

void InstallRuntimeDialogHost() {
  static oRuntimeDialogHost host;
  oSetDialogHost(&host);
}
