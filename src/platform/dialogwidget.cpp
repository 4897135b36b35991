#include "platform/dialogwidget.h"

#include <map>

#include "base/assert.h"
#include "platform/dialogdraw.h"
#include "platform/resources.h"
#include "platform/surface.h"

namespace {
// The image of each dialog, kept for the life of the program and freed
// with it, after the last window is gone.
struct DialogImages {
  std::map<int16_t, oSurface*> byDialog;
  ~DialogImages() {
    for (const auto& entry : byDialog) oDisposeSurface(entry.second);
  }
};

std::map<int16_t, oSurface*>& images() {
  static DialogImages images;
  return images.byDialog;
}

// The window of the dialog as its resource lays it out. A dialog the resource file lacks
// gets an empty image.
oSurface* newImage(int16_t dialogId) {
  const oDialogResource* dialog = oGetDialog(dialogId);
  const oZone window = dialog ? oZone{0, 0, dialog->bounds.right - dialog->bounds.left,
                                      dialog->bounds.bottom - dialog->bounds.top, 0, 0}
                              : oZone{};
  oSurface*& image = images()[dialogId];
  oDisposeSurface(image);
  image = oNewSurface(window.right, window.bottom);
  oASSERT(image != nullptr);
  oDrawDialogLayout(dialogId, image);
  return image;
}
}  // namespace

void oDrawDialogLayout(int16_t dialogId, oSurface* image) {
  const oDialogResource* dialog = oGetDialog(dialogId);
  if (!dialog) return;
  const oZone window = {0, 0, dialog->bounds.right - dialog->bounds.left, dialog->bounds.bottom - dialog->bounds.top,
                        0, 0};
  oWidget port;
  port.internalport = image;
  port.offset = {0, 0};
  port.initWidget(&window);
  oDrawDialogBackground(&port, window);
  for (const oDialogItemResource& item : dialog->items)
    oDrawDialogItem(&port, {item.kind, item.bounds, item.text.c_str(), 0, kItemActive});
}

oZone oDialogItemZone(int16_t dialogId, int16_t item) {
  const oDialogResource* dialog = oGetDialog(dialogId);
  if (!dialog || item < 1 || static_cast<size_t>(item) > dialog->items.size()) return {};
  return dialog->items[item - 1].bounds;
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
