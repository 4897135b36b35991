#include "platform/dialogwidget.h"

#include <map>
#include <vector>

#include "base/assert.h"
#include "base/backend.h"
#include "platform/dialogdraw.h"
#include "platform/resources.h"
#include "platform/surface.h"

namespace {
// The image of each dialog and how many widgets draw on it, kept for the
// life of the program and freed with it, after the last window is gone.
struct DialogImage {
  oSurface* surface = nullptr;
  int widgets = 0;
};
struct DialogImages {
  std::map<int16_t, DialogImage> byDialog;
  ~DialogImages() {
    for (const auto& entry : byDialog) oDisposeSurface(entry.second.surface);
  }
};

std::map<int16_t, DialogImage>& images() {
  static DialogImages images;
  return images.byDialog;
}

// The window of the dialog as its resource lays it out. A dialog the
// resource file lacks gets an empty image.
void startImage(int16_t dialogId, DialogImage* image) {
  const oDialogResource* dialog = oGetDialog(dialogId);
  const oZone window = dialog ? oZone{0, 0, dialog->bounds.right - dialog->bounds.left,
                                      dialog->bounds.bottom - dialog->bounds.top, 0, 0}
                              : oZone{};
  oDisposeSurface(image->surface);
  image->surface = oNewSurface(window.right, window.bottom);
  oASSERT(image->surface != nullptr);
  oDrawDialogLayout(dialogId, image->surface);
}

// The image a new widget over the dialog draws on: the one its other
// living widgets draw on, else a fresh one.
oSurface* holdImage(int16_t dialogId) {
  DialogImage& image = images()[dialogId];
  if (image.widgets == 0) startImage(dialogId, &image);
  ++image.widgets;
  return image.surface;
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
    oDrawDialogItem(&port, {item.kind, item.bounds, item.text.c_str(), 0, kItemActive, item.picture});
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
  widget->internalport = holdImage(dialogId);
  widget->onDialogImage = true;
  widget->offset = {0, 0};
  widget->initWidget(&zone);
  return widget;
}

oDlgWidget::~oDlgWidget() {
  if (onDialogImage) --images()[dialogId].widgets;
}

// The widget's pixels lie on the store of the dialog's window, whose top
// left is the origin of the widget's offset; an image no window shows has
// its origin at the screen's.
void oDlgWidget::getMouse(int32_t* px, int32_t* py) {
  mSetThePort(this);
  oBackend& backend = oGetBackend();
  oZone frame = {};
  std::vector<oZone> inFront;
  backend.storeFrames(static_cast<const oSurface*>(internalport), &frame, &inFront);
  const oPoint mouse = backend.mousePosition();
  *px = mouse.x - frame.left - offset.x;
  *py = mouse.y - frame.top - offset.y;
}

oSurface* oDialogImage(int16_t dialogId) {
  const auto it = images().find(dialogId);
  return it == images().end() ? nullptr : it->second.surface;
}
