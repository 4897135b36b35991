// Every modal question of the program goes through one dialog host: a
// window back end shows real dialogs, tests script the answers. Also the
// items of the dialog that runs (platform/dialoghost.h fills them from the
// resource file).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/dialogdesc.h"
#include "base/printing.h"
#include "base/zone.h"

class oGraphPort;
class oWidget;
struct oSurface;

// Draws a user item of a dialog into the port, a widget over the item.
using oUserItemPainter = std::function<void(oGraphPort* port)>;

// The state of a running dialog's items by item number, with its OK item
// (Return and Enter hit it) and Cancel item (Escape hits it): texts (Mac Roman)
// of static and edit items, values of check boxes, radio buttons and
// popups, which items are disabled, and the rectangles in the dialog's
// window of the items that widgets and list boxes are made over.
// The image the dialog is shown from, when the host draws one, and where
// its top left lies on the screen place list boxes on it and presses in it.
// The runner's drawing of user items draws each whenever it is shown; a
// click on a drawn item that is not disabled closes the dialog with its
// number. A user item with a popup menu shows the menu's item of its value
// and lets the user choose another.
struct oDialogItems {
  int16_t ok = -1, cancel = -1;  // the OK and Cancel items, -1 for none
  std::map<int16_t, std::string> text;
  std::map<int16_t, int32_t> value;
  std::map<int16_t, bool> disabled;
  std::map<int16_t, oZone> zone;
  std::map<int16_t, oUserItemPainter> paint;
  std::map<int16_t, int32_t> popupMenu;
  oSurface* image = nullptr;
  oPoint origin = {};
};

// Paints a dialog's drawing item; the host calls it whenever the item is
// shown or repainted.
using oDialogItemPainter = std::function<void()>;

class oDialogHost {
 public:
  virtual ~oDialogHost() = default;
  // Shows the message dialog of resource id dialogId (803 error, 804
  // information) with its text (Mac Roman) and an optional extra text, and
  // waits for OK. Returns the dialog status (1). A host that draws shows
  // the extra item by calling paintExtra (when given); one that cannot
  // draw shows the extra text.
  virtual int showMessage(int16_t dialogId, const char* text, const char* extra,
                          const oDialogItemPainter& paintExtra) = 0;
  // Runs the modal dialog of resource id dialogId with its items in the
  // given state until an item closes it; returns that item's number, with
  // the items' final state left in items.
  virtual int runDialog(int16_t dialogId, oDialogItems& items) = 0;
  // Runs the described dialog (base/dialogdesc.h) with its answers record
  // and remembered position; returns its status. The host's own shows a
  // message dialog as showMessage does and answers every other dialog as
  // its Cancel item would.
  virtual int32_t runDescribed(const oDialogDescription& description, void* answers, oPoint* dialogpos);
  // A widget over an item of the described dialog that runs, for drawing
  // an item the record keeps no widget of; the caller deletes it. The
  // host's own has none (null).
  virtual oWidget* newItemWidget(int16_t dialogId, int16_t item);
  // Runs the open (save false) or save file chooser. prompt (Mac Roman) is
  // the save dialog's button label; endings (such as ".vsk", compared
  // without regard to case) are the files offered first, all files beside
  // them; all files alone when empty.
  // *path (UTF-8) holds on entry the proposed file and, when the user
  // chooses, the chosen one; returns false, leaving it, when cancelled.
  // The host's own is the back end's chooser (base/backend.h).
  virtual bool chooseFile(bool save, const std::string& prompt, const std::vector<std::string>& endings,
                          std::string* path);
  // Runs the colour chooser with the prompt (Mac Roman) from *color; true
  // with the chosen colour in *color (its alpha kept), false, leaving it,
  // when cancelled. The host's own is the back end's chooser.
  virtual bool chooseColor(const char* prompt, oColor* color);
  // The printing system's page set-up and print dialogs (base/printing.h);
  // false when cancelled. The host's own are the back end's.
  virtual bool choosePageSetup(oPageSetup* setup);
  virtual bool choosePrint(const oPageSetup& setup, oPrintChoice* choice);
  // Shows the status dialog of resource id dialogId in front, without
  // waiting, until hideStatus; the host's own shows nothing.
  virtual void showStatus(int16_t dialogId, oPoint* dialogpos);
  virtual void hideStatus();
  // Fills the bar of the status dialog up, its item 2 when that is a user
  // item, to done of total; the host's own shows nothing.
  virtual void showStatusProgress(int32_t done, int32_t total);
};

// The host in force; the default one writes messages to standard error
// and answers every other dialog with its cancel item (2); its choosers
// are the back end's.
oDialogHost& oGetDialogHost();
// Installs a host (null puts the default back); the caller keeps ownership.
void oSetDialogHost(oDialogHost* host);

// While set, windows other than the running modal dialog are not
// repainted behind it.
extern uint8_t mInhibitDialogRepaint;

// The items of the dialog being set up or run, which oSetDText reaches;
// null outside dialogs. Setting returns the previous ones.
oDialogItems* oSetRunningDialogItems(oDialogItems* items);

// What the item calls below reach: by default the items record set with
// oSetRunningDialogItems; the dialog runtime puts the dialog it runs in
// its place while it is open.
class oDialogItemAccess {
 public:
  virtual ~oDialogItemAccess() = default;
  virtual void setText(int16_t item, const char* text);
  virtual std::string text(int16_t item);
  virtual void enable(int16_t item, bool enable);
  virtual int32_t value(int16_t item);
  virtual void setValue(int16_t item, int32_t value);
  virtual oZone zone(int16_t item);
  // The dialog's image and its position on the screen (null and the
  // origin while it has none).
  virtual oSurface* image();
  virtual oPoint origin();
};
// Installs the access (null the default); returns the one it replaces.
oDialogItemAccess* oSetDialogItemAccess(oDialogItemAccess* access);
// Sets the text (Mac Roman) of an item of the running dialog; a null text
// changes nothing.
void oSetDText(int16_t item, const char* text);
// The text of an item of the running dialog, in one buffer valid until the
// next call, cut to 239 characters (the answers records' 240-byte fields).
const char* oGetDText(int16_t item);
// The running dialog's image and screen position (see oDialogItems).
oSurface* oRunningDialogImage();
oPoint oRunningDialogOrigin();
// Enables an item of the running dialog or greys it out.
void oEnableDItem(int16_t item, bool enable);
// The value of a check box, radio button or popup item of the running dialog.
int32_t oGetDValue(int16_t item);
void oSetDValue(int16_t item, int32_t value);
// The rectangle of an item of the running dialog in its window; an item
// without one fails a consistency check.
oZone oGetDItemZone(int16_t item);
