#include "platform/dialogwidget.h"

#include <map>

#include "base/assert.h"
#include "base/fonttable.h"
#include "platform/fonts.h"
#include "platform/resources.h"
#include "platform/surface.h"

namespace {
std::map<int16_t, oSurface*>& images() {
  static std::map<int16_t, oSurface*> byDialog;
  return byDialog;
}

// Static texts wrap in their rectangles; a button's title is centred in it.
void drawItemText(oGraphPort* port, const oDialogItemResource& item) {
  if (item.text.empty()) return;
  if (item.kind == oDialogItemKind::statictext) {
    oDrawWordWrap(port, item.text.c_str(), oDialogFont, &item.bounds);
    return;
  }
  if (item.kind != oDialogItemKind::button) return;
  const oFontMetrics m = *oGetMetrics(oDialogFont, port->sixteenPoints);
  const oZone& b = item.bounds;
  const oCoord width = oTextWidth(item.text.c_str(), oDialogFont, port->sixteenPoints);
  port->drawString(item.text.c_str(), oDialogFont, (b.left + b.right - width) / 2,
                   (b.top + b.bottom - (m.ascent + m.descent)) / 2 + m.ascent);
}

// The window of the dialog as its resource lays it out: white, with the
// texts of its static items and buttons. A dialog the resource file lacks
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
  for (const oDialogItemResource& item : dialog->items) drawItemText(&port, item);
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
