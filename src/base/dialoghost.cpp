/*
 * Routes dialogs and item calls through two replaceable pointers, the host and the item access,
 * each falling back to a built-in default when null is installed. The default host needs no
 * display: it prints messages and answers other dialogs at once. The default access works on the
 * oDialogItems record behind runningItems, so that record must be set before an item's text, value
 * or zone is read.
 */
#include "base/dialoghost.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/assert.h"
#include "base/backend.h"
#include "base/errordialog.h"
#include "base/macroman.h"

uint8_t mInhibitDialogRepaint = 0;

namespace {
// Without a display a message is written to standard error, in UTF-8.
class StderrDialogHost final : public oDialogHost {
 public:
  int showMessage(int16_t dialogId, const char* text, const char* extra, const oDialogItemPainter&) override {
    const std::string shownText = oMacRomanToUtf8(text ? text : "");
    const std::string shownExtra = oMacRomanToUtf8(extra ? extra : "");
    std::fprintf(stderr, "[%s] %s%s%s\n", dialogId == 804 ? "info" : "error", shownText.c_str(),
                 shownExtra.empty() ? "" : " - ", shownExtra.c_str());
    return 1;
  }

  int runDialog(int16_t, oDialogItems&) override { return 2; }
};

StderrDialogHost defaultHost;
oDialogHost* currentHost = &defaultHost;
oDialogItems* runningItems = nullptr;
char textBuffer[240];
oDialogItemAccess defaultAccess;
oDialogItemAccess* currentAccess = &defaultAccess;

// For item calls that cannot do without a record: with none set they stop the program here instead
// of going on with made-up values.
oDialogItems& running() {
  if (!runningItems) {
    std::fprintf(stderr, "dialog item used with no dialog running\n");
    std::abort();
  }
  return *runningItems;
}
}  // namespace

bool oDialogHost::chooseFile(bool save, const std::string& prompt, const std::vector<std::string>& endings,
                             std::string* path) {
  return oGetBackend().chooseFile(save, prompt, endings, path);
}

bool oDialogHost::chooseColor(const char* prompt, oColor* color) { return oGetBackend().chooseColor(prompt, color); }
bool oDialogHost::choosePageSetup(oPageSetup* setup) { return oGetBackend().pageSetupDialog(setup); }
bool oDialogHost::choosePrint(const oPageSetup& setup, oPrintChoice* choice) {
  return oGetBackend().printDialog(setup, choice);
}
void oDialogHost::showStatus(int16_t, oPoint*) {}
void oDialogHost::hideStatus() {}
void oDialogHost::showStatusProgress(int32_t, int32_t) {}

// No dialog is opened here. A message gets its text from its setup hook, which writes into a
// temporary record that is in place only during the hook; the previous record is put back before
// the message is shown. Any other dialog returns its Cancel item's status: an explicit 5 gives 5,
// while a plain Cancel button, or no Cancel item, gives 0.
int32_t oDialogHost::runDescribed(const oDialogDescription& description, void*, oPoint*) {
  if (description.message) {
    oDialogItems items;
    oDialogItems* previous = oSetRunningDialogItems(&items);
    if (description.setup) description.setup();
    oSetRunningDialogItems(previous);
    return showMessage(description.id, items.text[kMessageTextItem].c_str(), oGetErrorAuxString(), nullptr);
  }
  const oDescribedItem* cancel = oDescribedItemOf(description, description.cancel);
  const int32_t status = cancel ? oDescribedButtonStatus(description, *cancel) : kNoStatus;
  return status == kNoStatus ? 0 : status;
}

oWidget* oDialogHost::newItemWidget(int16_t, int16_t) { return nullptr; }

oDialogHost& oGetDialogHost() { return *currentHost; }
// Only the pointer is kept, so the host must live until another one, or null, is installed.
void oSetDialogHost(oDialogHost* host) { currentHost = host ? host : &defaultHost; }

oDialogItems* oSetRunningDialogItems(oDialogItems* items) {
  oDialogItems* previous = runningItems;
  runningItems = items;
  return previous;
}

void oDialogItemAccess::setText(int16_t item, const char* text) {
  // With no record set the text is dropped quietly, whereas reading a text aborts.
  if (runningItems) runningItems->text[item] = text;
}
// The map's [] adds a missing entry, so an item that was never set reads as an empty text, and in
// value() as 0.
std::string oDialogItemAccess::text(int16_t item) { return running().text[item]; }
void oDialogItemAccess::enable(int16_t item, bool enable) { running().disabled[item] = !enable; }
int32_t oDialogItemAccess::value(int16_t item) { return running().value[item]; }
void oDialogItemAccess::setValue(int16_t item, int32_t value) { running().value[item] = value; }

oSurface* oDialogItemAccess::image() { return runningItems ? runningItems->image : nullptr; }
oPoint oDialogItemAccess::origin() { return runningItems ? runningItems->origin : oPoint{}; }

oZone oDialogItemAccess::zone(int16_t item) {
  const auto& zones = running().zone;
  // Looked up with find, not [], so a missing item fails the check instead of gaining an empty
  // rectangle.
  const auto it = zones.find(item);
  oASSERT(it != zones.end());
  return it->second;
}

oDialogItemAccess* oSetDialogItemAccess(oDialogItemAccess* access) {
  oDialogItemAccess* previous = currentAccess;
  currentAccess = access ? access : &defaultAccess;
  // The default is reported as null, so the result can be handed straight back to this function to
  // restore the earlier state.
  return previous == &defaultAccess ? nullptr : previous;
}

void oSetDText(int16_t item, const char* text) {
  // The null test has to come before setText, whose default implementation builds a std::string
  // from the pointer.
  if (text) currentAccess->setText(item, text);
}

const char* oGetDText(int16_t item) {
  // The next call overwrites this buffer, so a caller that needs two texts at once must copy the
  // first.
  std::snprintf(textBuffer, sizeof textBuffer, "%s", currentAccess->text(item).c_str());
  return textBuffer;
}

void oEnableDItem(int16_t item, bool enable) { currentAccess->enable(item, enable); }
int32_t oGetDValue(int16_t item) { return currentAccess->value(item); }
void oSetDValue(int16_t item, int32_t value) { currentAccess->setValue(item, value); }
oZone oGetDItemZone(int16_t item) { return currentAccess->zone(item); }
oSurface* oRunningDialogImage() { return currentAccess->image(); }
oPoint oRunningDialogOrigin() { return currentAccess->origin(); }
