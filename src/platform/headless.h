// The headless back end: the Linux services of platform/ (file system, XDG
// folders, GIO launcher, resource file, crash handler, fonts) with scripted
// events, a fake-able clock and free-memory figure, Cairo image surfaces for
// drawing and window records instead of a display. Its members live beside
// the code they use: drawing in drawing.cpp, windows in window.cpp, the
// rest in headless.cpp.
#pragma once

#include "base/backend.h"

class oHeadlessBackend : public oBackend {
 public:
  int64_t ticks() override;
  void pumpEvents() override;
  bool interruptionPending() override;
  void clearInterruption() override;
  void beep() override;
  int32_t caretTicks() override;

  int64_t freeMemory() override;
  void stackBounds(const char** lowest, int64_t* size) override;
  void keepFreedMemory() override;

  bool pathExists(const std::string& path) override;
  bool pathIsFolder(const std::string& path) override;
  bool canonicalFolder(const std::string& path, std::string* canonical) override;
  bool canonicalPath(const std::string& path, std::string* canonical) override;
  int makeFolders(const std::string& path) override;
  int copyPath(const std::string& from, const std::string& to) override;
  int movePath(const std::string& from, const std::string& to) override;
  int removeFile(const std::string& path) override;
  void visitFolder(const std::string& path, const std::function<bool(const oFolderEntry&)>& visit) override;
  bool getFileCode(const std::string& path, oFileCode which, uint32_t* code) override;
  int setFileCode(const std::string& path, oFileCode which, uint32_t code) override;
  FILE* createFileBeside(const std::string& targetPath, std::string* tempPath, int* error) override;
  int placeFileBeside(FILE* file, const std::string& tempPath, const std::string& targetPath) override;

  std::string userDataFolder() override;
  std::string desktopFolder() override;
  std::string resourceFolder() override;

  bool launchUri(const std::string& uri) override;
  std::string fileUri(const std::string& path) override;

  std::string machineFacts() override;
  void installCrashHandler(const oCrashHandlerSettings& settings) override;

  bool openResourceFile(const std::string& path, std::string* error) override;
  const std::vector<std::string>* stringList(int16_t id) override;

  void fontFamilyName(oFontID fid, char* name) override;
  bool fontPostScriptName(const char* family, bool isBold, bool isItalic, char* psname, size_t size, bool* cBold,
                          bool* cItalic) override;
  oFontID standardFont(char which) override;
  oCoord textWidth(const char* str, int fontix, oCoord sixteenPoints) override;

  oSurface* newSurface(int32_t width, int32_t height) override;
  oSurface* newBitmapSurface(int32_t width, int32_t height) override;
  void disposeSurface(oSurface* surface) override;
  oSurfacePixels surfacePixels(oSurface* surface) override;
  void surfacePixelsChanged(oSurface* surface) override;
  oColorConf surfaceFormat() override;

  void drawText(const oNativePort& port, const char* str, int fontix, oCoord x, oCoord y,
                const oColor& color) override;
  void ghostText(const oNativePort& port, const char* str, int fontix, oCoord x, oCoord y, const oColor& color,
                 oMode mode) override;
  void fillZone(const oNativePort& port, const oZone& zone, const oColor& color, oMode mode) override;
  void strokeSegment(const oNativePort& port, const oPen& pen, oPoint from, oPoint to) override;
  void strokeRun(const oNativePort& port, const oPen& pen, oPoint from, const oPoint* points, int32_t n) override;
  void strokeFrame(const oNativePort& port, const oPen& pen, const oZone& zone) override;
  void fillPolygon(const oNativePort& port, const oPoint* points, int npoints, const oColor& color,
                   oMode mode) override;
  void fillOval(const oNativePort& port, const oZone& zone, const oColor& color) override;
  void frameArc(const oNativePort& port, const oZone& zone, int startAngle, int arcAngle, oPoint penSize,
                const oColor& color) override;
  void copyPixels(oSurface* from, const oZone& fromZone, const oNativePort& to, const oZone& toZone,
                  const oColor* fore, const oColor* back) override;
  bool pictureSize(int16_t id, int32_t* width, int32_t* height) override;
  void drawPixels(const oNativePort& port, const void* pixels, int32_t width, int32_t height,
                  const oZone& zone) override;
  void drawImage(const oNativePort& port, int32_t imageno, const oZone& source, const oZone& zone, const oColor& fore,
                 const oColor* back) override;

  void openWindow(oWindow* window, const char* title, const oZone& where) override;
  void closeWindow(oWindow* window) override;
  void focusWindow(oWindow* window) override;
  void setWindowTitle(oWindow* window, const char* title) override;
  std::string windowTitle(const oWindow* window) override;
  void invalidateWindow(oWindow* window, const oZone& zone) override;
  bool windowNeedsRepaint(const oWindow* window, const oZone& zone) override;
  void windowRepainted(oWindow* window) override;

  bool openDisplay() override;
  oZone screenZone() override;
  int32_t screenDepth() override;

  oPlatformWindow* newPlatformWindow(const char* title, const oZone& where, oWindow* owner) override;
  void disposePlatformWindow(oPlatformWindow* window) override;
  void showPlatformWindow(oPlatformWindow* window) override;
  void bringToFront(oPlatformWindow* window) override;
  void placeBehind(oPlatformWindow* window, oPlatformWindow* behind) override;
  std::vector<oPlatformWindow*> stackedWindows() override;
  oPoint fitStoreToWindow(oPlatformWindow* window) override;
  oZone windowFrame(const oPlatformWindow* window) override;
  // The record takes the frame at once; the events follow in the queue.
  void placeWindow(oPlatformWindow* window, const oZone& frame) override;
  bool windowMaximized(const oPlatformWindow* window) override;
  oSurface* windowStore(oPlatformWindow* window) override;
  oWindow* windowOwner(oPlatformWindow* window) override;
  oPlatformWindow* platformWindowOf(const oWindow* window) override;
  // An overlay's frame is its window's.
  bool storeFrames(const oSurface* store, oZone* frame, std::vector<oZone>* inFront) override;
  // The record's overlay, white where the store does not reach.
  oSurface* openOverlay(oPlatformWindow* window, const oZone& zone) override;
  void closeOverlay(oPlatformWindow* window) override;

  // Printing to files (printfile.cpp): cairo's PDF or PostScript surface on
  // a file beside the target; no printer, no dialogs.
  oPrintJob* beginPrintJob(const oPrintChoice& choice, const oPageSetup& setup, int16_t* error) override;
  oSurface* beginPrintPage(oPrintJob* job, int32_t resolution) override;
  void endPrintPage(oPrintJob* job) override;
  int16_t endPrintJob(oPrintJob* job, bool send) override;

  bool waitNextEvent(uint16_t mask, int32_t sleepTicks, const oEraseArea* mouseRegion,
                     oEventRecord* event) override;
  bool eventAvail(uint16_t mask, oEventRecord* event) override;
  void postEvent(const oEventRecord& event) override;
  void flushEvents(uint16_t mask) override;
  bool buttonDown() override;
  oPoint mousePosition() override;
  void delay(int32_t ticks) override;

  void setCursor(int16_t id) override;
  void obscureCursor() override;
  void requestAttention(bool on) override;

  oEditField* newEditField(oPlatformWindow* window, const oZone& zone) override;

  int keyCharacter(uint8_t virtualKey, uint16_t modifiers) override;

  // The menus are not shown: the highlighted title and the popups asked
  // for are noted, and a popup answers with the choice scripted for it
  // (platform/headlessmenus.h).
  void hiliteMenu(int16_t menu) override;
  int32_t popUpMenu(int16_t menu, int16_t item, oSurface* surface, oPoint where) override;

  // The clipboard is the process's own (headlessclipboard.cpp).
  bool offerClipboard(const std::vector<oClipboardFlavour>& flavours) override;
  std::vector<std::string> clipboardTypes() override;
  bool readClipboard(const std::string& type, std::string* bytes) override;
};

// The headless program has no one to send it events: once its queue has
// run dry while the program waits for any event (its main loop, not its
// busy polling), the window given here (the menu bar) is asked to close,
// which ends the program.
void oHeadlessCloseWhenIdle(oPlatformWindow* window);

// Makes the headless back end the one in force.
void oInstallHeadlessBackend();
