/*
 * Supplies fallback bodies for the platform interface, so a derived back end overrides just the
 * services it has and the rest still answer in a well-defined way. Most bodies ignore their
 * arguments and return a neutral value or an error number; a few forward to another virtual
 * method, so overriding that one changes both. Calls reach them through the current-back-end
 * pointer, which starts at a static default object and is switched by oSetBackend. The class keeps
 * no state here, so the fallbacks need no set-up and no order of calls.
 */
#include "base/backend.h"

#include <cerrno>
#include <climits>
#include <cstdio>

#include "base/error.h"
#include "base/nativeport.h"

namespace {
constexpr int16_t kStandardFontSize = 12;

// Stands behind the pointer below both at start-up and after oSetBackend is given null; it lives
// as long as the program's statics.
oBackend defaultBackend;
}  // namespace

// The address of a static object is a constant, so the pointer is set before dynamic initialisers
// in other source files run, and they can already call oGetBackend.
oBackend* oCurrentBackend = &defaultBackend;

int64_t oBackend::ticks() { return 0; }
void oBackend::pumpEvents() {}
bool oBackend::interruptionPending() { return false; }
void oBackend::clearInterruption() {}
void oBackend::beep() {}
int32_t oBackend::caretTicks() { return 0; }

// Without a figure of its own, memory never runs low.
int64_t oBackend::freeMemory() { return INT64_MAX; }

// Both outputs are written even though nothing is known: null is the mark for unknown bounds, and
// a size of 0 goes with it.
void oBackend::stackBounds(const char** lowest, int64_t* size) {
  *lowest = nullptr;
  *size = 0;
}

void oBackend::keepFreedMemory() {}

bool oBackend::pathExists(const std::string&) { return false; }
bool oBackend::pathIsFolder(const std::string&) { return false; }
// On false the output string is not written, here and in canonicalPath, so it still holds what the
// caller had in it.
bool oBackend::canonicalFolder(const std::string&, std::string*) { return false; }
bool oBackend::canonicalPath(const std::string&, std::string*) { return false; }
int oBackend::makeFolders(const std::string&) { return ENOTSUP; }
int oBackend::copyPath(const std::string&, const std::string&) { return ENOTSUP; }
int oBackend::movePath(const std::string&, const std::string&) { return ENOTSUP; }
// ENOENT rather than ENOTSUP: pathExists says there is no file anywhere, and this is the code
// promised for a file that was not there.
int oBackend::removeFile(const std::string&) { return ENOENT; }
// The callback is not called even once, the same as for an empty folder.
void oBackend::visitFolder(const std::string&, const std::function<bool(const oFolderEntry&)>&) {}
bool oBackend::getFileCode(const std::string&, oFileCode, uint32_t*) { return false; }
int oBackend::setFileCode(const std::string&, oFileCode, uint32_t) { return ENOTSUP; }

// The null result comes with a reason in *error, while *tempPath is left as it was and means
// nothing after a failure.
FILE* oBackend::createFileBeside(const std::string&, std::string*, int* error) {
  *error = ENOTSUP;
  return nullptr;
}

// The stream is not closed on this failure, so it is still open when the call returns.
int oBackend::placeFileBeside(FILE*, const std::string&, const std::string&) { return ENOTSUP; }

std::string oBackend::userDataFolder() { return ""; }
std::string oBackend::desktopFolder() { return ""; }
std::string oBackend::resourceFolder() { return ""; }

bool oBackend::launchUri(const std::string&) { return false; }
std::string oBackend::fileUri(const std::string&) { return ""; }

std::string oBackend::machineFacts() { return ""; }
void oBackend::installCrashHandler(const oCrashHandlerSettings&) {}

// The message starts with the path, so a caller can print it as it stands.
bool oBackend::openResourceFile(const std::string& path, std::string* error) {
  *error = path + ": no resource reader";
  return false;
}

const std::vector<std::string>* oBackend::stringList(int16_t) { return nullptr; }

// Writes just the terminating NUL, so the buffer needs at least one byte and then reads as an
// empty name.
void oBackend::fontFamilyName(oFontID, char* name) { name[0] = 0; }

// The family name stands in for the face name, cut to size - 1 characters plus the NUL: "Times"
// with a size of 4 gives "Tim". The two trait flags are not touched, since clearing one would
// claim that a face carries that trait itself.
bool oBackend::fontPostScriptName(const char* family, bool, bool, char* psname, size_t size, bool*, bool*) {
  std::snprintf(psname, size, "%s", family);
  return false;
}

// The same answer for whichever standard font is asked for.
oFontID oBackend::standardFont(char) { return {0, kStandardFontSize, 0}; }
oCoord oBackend::textWidth(const char*, int, oCoord) { return 0; }

oSurface* oBackend::newSurface(int32_t, int32_t) { return nullptr; }
oSurface* oBackend::newBitmapSurface(int32_t, int32_t) { return nullptr; }
void oBackend::disposeSurface(oSurface*) {}
// A null data pointer with zero width, height and stride, so a loop over the rows or columns runs
// no steps.
oSurfacePixels oBackend::surfacePixels(oSurface*) { return {nullptr, 0, 0, 0}; }
void oBackend::surfacePixelsChanged(oSurface*) {}
oColorConf oBackend::surfaceFormat() { return occARGB; }
oColor oBackend::highlightColor() { return kSystemHilite; }

void oBackend::drawText(const oNativePort&, const char*, int, oCoord, oCoord, const oColor&) {}
void oBackend::ghostText(const oNativePort&, const char*, int, oCoord, oCoord, const oColor&, oMode) {}
void oBackend::fillZone(const oNativePort&, const oZone&, const oColor&, oMode) {}
void oBackend::strokeSegment(const oNativePort&, const oPen&, oPoint, oPoint) {}
// Each segment starts where the one before ended: with n = 3 the calls are from to points[0],
// points[0] to points[1], points[1] to points[2]. With n = 0 nothing is drawn and points is not
// read. The calls are virtual, so a back end that overrides strokeSegment alone gets runs as well;
// one that overrides this for speed must give the same pixels.
void oBackend::strokeRun(const oNativePort& port, const oPen& pen, oPoint from, const oPoint* points, int32_t n) {
  for (int32_t i = 0; i < n; ++i) strokeSegment(port, pen, i == 0 ? from : points[i - 1], points[i]);
}
void oBackend::strokeFrame(const oNativePort&, const oPen&, const oZone&) {}
void oBackend::fillPolygon(const oNativePort&, const oPoint*, int, const oColor&, oMode) {}
void oBackend::fillOval(const oNativePort&, const oZone&, const oColor&) {}
void oBackend::frameArc(const oNativePort&, const oZone&, int, int, oPoint, const oColor&) {}
void oBackend::copyPixels(oSurface*, const oZone&, const oNativePort&, const oZone&, const oColor*, const oColor*) {}
bool oBackend::pictureSize(int16_t, int32_t*, int32_t*) { return false; }
void oBackend::drawPixels(const oNativePort&, const void*, int32_t, int32_t, const oZone&) {}
void oBackend::drawImage(const oNativePort&, int32_t, const oZone&, const oZone&, const oColor&, const oColor*) {}

void oBackend::openWindow(oWindow*, const char*, const oZone&) {}
void oBackend::closeWindow(oWindow*) {}
void oBackend::focusWindow(oWindow*) {}
void oBackend::setWindowTitle(oWindow*, const char*) {}
std::string oBackend::windowTitle(const oWindow*) { return ""; }
void oBackend::invalidateWindow(oWindow*, const oZone&) {}
bool oBackend::windowNeedsRepaint(const oWindow*, const oZone&) { return false; }
void oBackend::windowRepainted(oWindow*) {}

// Null is turned into the default object here because oGetBackend dereferences the pointer without
// a test. The back end being replaced is neither told nor deleted.
void oSetBackend(oBackend* backend) { oCurrentBackend = backend ? backend : &defaultBackend; }

bool oBackend::openDisplay() { return false; }
oZone oBackend::screenZone() { return {}; }
// Goes through the virtual screenZone, so a back end with a single screen needs to override only
// that one.
oZone oBackend::screenZoneAt(oPoint) { return screenZone(); }
int32_t oBackend::screenDepth() { return 32; }

oPlatformWindow* oBackend::newPlatformWindow(const char*, const oZone&, oWindow*) { return nullptr; }
void oBackend::disposePlatformWindow(oPlatformWindow*) {}
void oBackend::showPlatformWindow(oPlatformWindow*) {}
void oBackend::holdProgramWindows(bool) {}
void oBackend::bringToFront(oPlatformWindow*) {}
void oBackend::placeBehind(oPlatformWindow*, oPlatformWindow*) {}
std::vector<oPlatformWindow*> oBackend::stackedWindows() { return {}; }
void oBackend::beginResizeDrag(oPlatformWindow*, oPoint) {}
oPoint oBackend::fitStoreToWindow(oPlatformWindow*) { return {}; }
oZone oBackend::windowFrame(const oPlatformWindow*) { return {}; }
int32_t oBackend::barAbove(const oPlatformWindow*) { return 0; }
void oBackend::placeWindow(oPlatformWindow*, const oZone&) {}
bool oBackend::windowMaximized(const oPlatformWindow*) { return false; }
oSurface* oBackend::windowStore(oPlatformWindow*) { return nullptr; }
oWindow* oBackend::windowOwner(oPlatformWindow*) { return nullptr; }
oPlatformWindow* oBackend::platformWindowOf(const oWindow*) { return nullptr; }
// On false neither the frame nor the list is written; they hold no answer.
bool oBackend::storeFrames(const oSurface*, oZone*, std::vector<oZone>*) { return false; }
oSurface* oBackend::openOverlay(oPlatformWindow*, const oZone&) { return nullptr; }
void oBackend::closeOverlay(oPlatformWindow*) {}

// Returns at once whatever sleepTicks says. The record is reset first, so a caller that reads it
// despite the false result finds a null event and not a stale one.
bool oBackend::waitNextEvent(uint16_t, int32_t, const oEraseArea*, oEventRecord* event) {
  *event = {};
  return false;
}
bool oBackend::eventAvail(uint16_t, oEventRecord* event) {
  *event = {};
  return false;
}
void oBackend::postEvent(const oEventRecord&) {}
void oBackend::flushEvents(uint16_t) {}
bool oBackend::buttonDown() { return false; }
oPoint oBackend::mousePosition() { return {}; }
// Comes back immediately and leaves ticks() at 0, so a loop that waits for the clock to advance
// would not end on this back end.
void oBackend::delay(int32_t) {}

void oBackend::setCursor(int16_t) {}
void oBackend::obscureCursor() {}
void oBackend::requestAttention(bool) {}
// Of the two negative answers this is the one for a key the keyboard lacks, not for a key that
// gives no character.
int oBackend::keyCharacter(uint8_t, uint16_t) { return -1; }
// With no owner passed, a back end that overrides just newPlatformWindow also gets dialog windows,
// though without the promise that they stay in front.
oPlatformWindow* oBackend::newDialogWindow(const char* title, const oZone& where) {
  return newPlatformWindow(title, where, nullptr);
}
oEditField* oBackend::newEditField(oPlatformWindow*, const oZone&) { return nullptr; }

void oBackend::menusChanged(int16_t) {}
void oBackend::hiliteMenu(int16_t) {}
int32_t oBackend::popUpMenu(int16_t, int16_t, oSurface*, oPoint) { return 0; }
void oBackend::setMenuBarWindow(oPlatformWindow*) {}
bool oBackend::offerClipboard(const std::vector<oClipboardFlavour>&) { return false; }
std::vector<std::string> oBackend::clipboardTypes() { return {}; }
bool oBackend::readClipboard(const std::string&, std::string*) { return false; }
bool oBackend::chooseFile(bool, const std::string&, const std::vector<std::string>&, std::string*) { return false; }
bool oBackend::chooseColor(const char*, oColor*) { return false; }
bool oBackend::defaultPageSetup(oPageSetup*) { return false; }
bool oBackend::pageSetupDialog(oPageSetup*) { return false; }
bool oBackend::printDialog(const oPageSetup&, oPrintChoice*) { return false; }
// The error code must accompany the null job, as it is the caller's only account of why printing
// did not start.
oPrintJob* oBackend::beginPrintJob(const oPrintChoice&, const oPageSetup&, int16_t* error) {
  *error = kErrPrintFailed;
  return nullptr;
}
oSurface* oBackend::beginPrintPage(oPrintJob*, int32_t) { return nullptr; }
void oBackend::endPrintPage(oPrintJob*) {}
int16_t oBackend::endPrintJob(oPrintJob*, bool) { return kErrPrintFailed; }
