/*
 * Serves the program without a window system, handing many calls straight to platform functions
 * that keep the event queue, the mouse and the clock. Opening the display queues a resume event;
 * after that waitNextEvent pumps input, takes an event from the queue, and otherwise may report a
 * requested window close or let time pass through delay. The GTK back end falls back on these
 * methods too, for instance for print jobs that go to a file, so a change here can reach it as
 * well. The only state kept in this code is the installed back end and the window to close when
 * idle.
 */
#include "platform/headless.h"

#include <chrono>
#include <thread>

#include "platform/crashlog.h"
#include "platform/desktop.h"
#include "platform/editfield.h"
#include "platform/eventqueue.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/gtkkeys.h"
#include "platform/fonts.h"
#include "platform/fsys.h"
#include "platform/launch.h"
#include "platform/machine.h"
#include "platform/resources.h"
#include "platform/surface.h"
#include "platform/sysmem.h"
#include "platform/ticks.h"
#include "platform/windowrecord.h"

int64_t oHeadlessBackend::ticks() { return oPlatformTicks(); }
void oHeadlessBackend::pumpEvents() { oPlatformPumpEvents(); }
bool oHeadlessBackend::interruptionPending() { return oInterruptionPending(); }
void oHeadlessBackend::clearInterruption() { oClearInterruption(); }
void oHeadlessBackend::beep() { oPlatformBeep(); }
int32_t oHeadlessBackend::caretTicks() { return oCaretTicks(); }

int64_t oHeadlessBackend::freeMemory() { return oPlatformFreeMemory(); }
void oHeadlessBackend::stackBounds(const char** lowest, int64_t* size) { oPlatformStackBounds(lowest, size); }
void oHeadlessBackend::keepFreedMemory() { oPlatformKeepFreedMemory(); }

bool oHeadlessBackend::pathExists(const std::string& path) { return oPathExists(path); }
bool oHeadlessBackend::pathIsFolder(const std::string& path) { return oPathIsFolder(path); }

bool oHeadlessBackend::canonicalFolder(const std::string& path, std::string* canonical) {
  return oCanonicalFolder(path, canonical);
}

bool oHeadlessBackend::canonicalPath(const std::string& path, std::string* canonical) {
  return oCanonicalPath(path, canonical);
}

int oHeadlessBackend::makeFolders(const std::string& path) { return oMakeFolders(path); }
int oHeadlessBackend::copyPath(const std::string& from, const std::string& to) { return oCopyPath(from, to); }
int oHeadlessBackend::movePath(const std::string& from, const std::string& to) { return oMovePath(from, to); }
int oHeadlessBackend::removeFile(const std::string& path) { return oRemoveFile(path); }

void oHeadlessBackend::visitFolder(const std::string& path,
                                   const std::function<bool(const oFolderEntry&)>& visit) {
  oVisitFolder(path, visit);
}

bool oHeadlessBackend::getFileCode(const std::string& path, oFileCode which, uint32_t* code) {
  return oGetFileCode(path, which, code);
}

int oHeadlessBackend::setFileCode(const std::string& path, oFileCode which, uint32_t code) {
  return oSetFileCode(path, which, code);
}

FILE* oHeadlessBackend::createFileBeside(const std::string& targetPath, std::string* tempPath, int* error) {
  return oCreateFileBeside(targetPath, tempPath, error);
}

int oHeadlessBackend::placeFileBeside(FILE* file, const std::string& tempPath, const std::string& targetPath) {
  return oPlaceFileBeside(file, tempPath, targetPath);
}

std::string oHeadlessBackend::userDataFolder() { return oUserDataFolderPath(); }
std::string oHeadlessBackend::desktopFolder() { return oDesktopFolderPath(); }
std::string oHeadlessBackend::resourceFolder() { return oResourceFolder(); }

// Takes a URI, not a path: a file's path goes through fileUri first, as the GTK back end does for
// its print preview.
bool oHeadlessBackend::launchUri(const std::string& uri) { return oLaunchUri(uri); }
std::string oHeadlessBackend::fileUri(const std::string& path) { return oFileUri(path); }

std::string oHeadlessBackend::machineFacts() { return oMachineFacts(); }
void oHeadlessBackend::installCrashHandler(const oCrashHandlerSettings& settings) { oInstallCrashHandler(settings); }

bool oHeadlessBackend::openResourceFile(const std::string& path, std::string* error) {
  return oOpenResourceFile(path, error);
}

const std::vector<std::string>* oHeadlessBackend::stringList(int16_t id) { return oGetStringList(id); }

void oHeadlessBackend::fontFamilyName(oFontID fid, char* name) { oGetFontFamilyName(fid, name); }

bool oHeadlessBackend::fontPostScriptName(const char* family, bool isBold, bool isItalic, char* psname, size_t size,
                                          bool* cBold, bool* cItalic) {
  return oGetFontPostScriptName(family, isBold, isItalic, psname, size, cBold, cItalic);
}

oFontID oHeadlessBackend::standardFont(char which) { return oStandardFont(which); }

oCoord oHeadlessBackend::textWidth(const char* str, int fontix, oCoord sixteenPoints) {
  return oTextWidth(str, fontix, sixteenPoints);
}

oSurface* oHeadlessBackend::newSurface(int32_t width, int32_t height) { return oNewSurface(width, height); }
oSurface* oHeadlessBackend::newBitmapSurface(int32_t width, int32_t height) {
  return oNewBitmapSurface(width, height);
}
void oHeadlessBackend::disposeSurface(oSurface* surface) { oDisposeSurface(surface); }
oSurfacePixels oHeadlessBackend::surfacePixels(oSurface* surface) { return oGetSurfacePixels(surface); }
void oHeadlessBackend::surfacePixelsChanged(oSurface* surface) { oSurfacePixelsChanged(surface); }
oColorConf oHeadlessBackend::surfaceFormat() { return oSurfaceFormat(); }

// The back end is built at the first call and lives until the program ends, so the pointer handed
// over stays valid; a further call installs the same object again.
void oInstallHeadlessBackend() {
  static oHeadlessBackend backend;
  oSetBackend(&backend);
}

namespace {
// The window whose close waitNextEvent reports once the queue is empty, or null for none. It is
// only pointed at, so it has to exist until then.
oPlatformWindow* closeWhenIdle = nullptr;
}  // namespace

// Holds one request at a time: a second call replaces the window of the first, and null withdraws
// it.
void oHeadlessCloseWhenIdle(oPlatformWindow* window) { closeWhenIdle = window; }

// The program starts in front: one resume waits in the queue.
bool oHeadlessBackend::openDisplay() {
  oEventRecord resume;
  resume.what = kOSEvent;
  // The message carries both the kind of system event and the flag that marks it as a resume.
  resume.message = kSuspendResumeMessage | kResumeFlag;
  resume.modifiers = oModifiersNow();
  // The event waits its turn in the queue, so the program learns of it through waitNextEvent like
  // any other.
  oQueueEvent(resume);
  return true;
}

oZone oHeadlessBackend::screenZone() { return oMainScreenZone(); }
// A fixed depth in bits per pixel, whatever screen the machine has.
int32_t oHeadlessBackend::screenDepth() { return 32; }

bool oHeadlessBackend::waitNextEvent(uint16_t mask, int32_t sleepTicks, const oEraseArea* mouseRegion,
                                     oEventRecord* event) {
  // Pumping comes first so that input which has just arrived can be returned by this very call. It
  // goes to the platform function directly, so a change to pumpEvents alone does not reach this
  // wait.
  oPlatformPumpEvents();
  if (oNextEvent(mask, mouseRegion, event)) return true;
  // The whole queue must be empty, not just empty of events in the mask: a waiting event that the
  // mask leaves out still holds the close back. If the mask does not take close requests, the
  // window stays noted for a later call.
  if (closeWhenIdle && oQueueIsEmpty() && oEventInMask(kWindowCloseRequest, mask)) {
    event->what = kWindowCloseRequest;
    event->window = closeWhenIdle;
    // Forgotten before returning, so that the close is reported once and not at each idle wait.
    closeWhenIdle = nullptr;
    return true;
  }
  // Busy polling (a tick or less) sleeps not, so that long work is not
  // slowed down; the fake clock moves on all the same.
  if (sleepTicks > 1 || oTicksAreFake()) delay(sleepTicks);
  return false;
}

// Looks at the queue as it stands, without pumping or waiting, so input not yet pumped is not seen
// here.
bool oHeadlessBackend::eventAvail(uint16_t mask, oEventRecord* event) {
  if (oFindQueuedEvent(mask, false, event)) return true;
  *event = {};
  // Even with no event found, the caller gets the mouse position and the modifiers of this moment;
  // the other fields are cleared.
  event->where = oMouse().where;
  event->modifiers = oModifiersNow();
  return false;
}

// A posted event goes ahead of those already waiting, unlike the resume that openDisplay adds with
// oQueueEvent.
void oHeadlessBackend::postEvent(const oEventRecord& event) { oQueueEventAtFront(event); }
void oHeadlessBackend::flushEvents(uint16_t mask) { oFlushQueuedEvents(mask); }
// Reads the shared mouse state without pumping, so a loop that waits for a release depends on
// events being pumped elsewhere.
bool oHeadlessBackend::buttonDown() { return oMouse().down; }
oPoint oHeadlessBackend::mousePosition() { return oMouse().where; }

// With the fake clock the ticks pass at once; with the real one the
// program sleeps them, so that waiting costs no processor time.
void oHeadlessBackend::delay(int32_t ticks) {
  if (ticks <= 0) return;
  // A tick is a sixtieth of a second: 30 ticks sleep 500000 microseconds. The product is taken in
  // 64 bits, since from 2148 ticks on it would overflow 32.
  if (oTicksAreFake()) oAdvanceFakeTicks(ticks);
  else std::this_thread::sleep_for(std::chrono::microseconds(int64_t{ticks} * 1000000 / 60));
}

// With no pointer on a screen, the cursor's shape, its hiding and the call for attention are just
// handed on as headless state.
void oHeadlessBackend::setCursor(int16_t id) { oSetHeadlessCursor(id); }
void oHeadlessBackend::obscureCursor() { oSetHeadlessCursorObscured(true); }
void oHeadlessBackend::requestAttention(bool on) { oSetHeadlessAttention(on); }

int oHeadlessBackend::keyCharacter(uint8_t virtualKey, uint16_t modifiers) {
  return oStandardKeyCharacter(virtualKey, modifiers);
}

// The window and the zone are not used: the field is a plain text field with no widget behind it.
// Each call allocates a new one.
oEditField* oHeadlessBackend::newEditField(oPlatformWindow*, const oZone&) { return new oTextEditField; }
