#include "platform/dialogwidget.h"

#include <map>

#include "base/assert.h"
#include "platform/surface.h"

namespace {
constexpr int32_t kMessageDialogWidth = 400;
constexpr int32_t kMessageDialogHeight = 140;
constexpr oZone kMessageDialogExtraZone = {70, 72, 380, 96, 0, 0};

bool isMessageDialog(int16_t dialogId) { return dialogId == 803 || dialogId == 804; }

std::map<int16_t, oSurface*>& images() {
  static std::map<int16_t, oSurface*> byDialog;
  return byDialog;
}

// A fresh white image for the dialog's window.
oSurface* newImage(int16_t dialogId) {
  oASSERT(isMessageDialog(dialogId));
  oSurface*& image = images()[dialogId];
  oDisposeSurface(image);
  image = oNewSurface(kMessageDialogWidth, kMessageDialogHeight);
  oASSERT(image != nullptr);
  return image;
}
}  // namespace

oZone oDialogItemZone(int16_t dialogId, int16_t item) {
  oASSERT(isMessageDialog(dialogId) && item == kMessageDialogExtraItem);
  return kMessageDialogExtraZone;
}

oDlgWidget* oNewDlgWidget(int16_t dialogId, int16_t item) {
  const oZone zone = oDialogItemZone(dialogId, item);
  auto* widget = new oDlgWidget;
  widget->dialogId = dialogId;
  widget->item = item;
  widget->internalport = newImage(dialogId);
  widget->offset = {0, 0};
  widget->initWidget(&zone);
  return widget;
}

oSurface* oDialogImage(int16_t dialogId) {
  const auto it = images().find(dialogId);
  return it == images().end() ? nullptr : it->second;
}
