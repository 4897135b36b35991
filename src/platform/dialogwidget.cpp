#include "platform/dialogwidget.h"

#include <map>

#include "base/assert.h"
#include "platform/surface.h"

namespace {
// The window size of a dialog with drawing items and the zone of each.
struct DrawingItemLayout {
  int16_t dialogId;
  int16_t item;
  int32_t width;
  int32_t height;
  oZone zone;
};

constexpr DrawingItemLayout kDrawingItems[] = {
    {803, kMessageDialogExtraItem, 400, 140, {70, 72, 380, 96, 0, 0}},
    {804, kMessageDialogExtraItem, 400, 140, {70, 72, 380, 96, 0, 0}},
    {818, kConfirmNameWidgetItem, 360, 130, {110, 56, 250, 82, 0, 0}},
};

const DrawingItemLayout* layoutOf(int16_t dialogId, int16_t item) {
  for (const DrawingItemLayout& layout : kDrawingItems)
    if (layout.dialogId == dialogId && (item == 0 || layout.item == item)) return &layout;
  return nullptr;
}

std::map<int16_t, oSurface*>& images() {
  static std::map<int16_t, oSurface*> byDialog;
  return byDialog;
}

// A fresh white image for the dialog's window.
oSurface* newImage(int16_t dialogId) {
  const DrawingItemLayout* layout = layoutOf(dialogId, 0);
  oASSERT(layout != nullptr);
  oSurface*& image = images()[dialogId];
  oDisposeSurface(image);
  image = oNewSurface(layout->width, layout->height);
  oASSERT(image != nullptr);
  return image;
}
}  // namespace

oZone oDialogItemZone(int16_t dialogId, int16_t item) {
  const DrawingItemLayout* layout = layoutOf(dialogId, item);
  oASSERT(layout != nullptr);
  return layout->zone;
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
