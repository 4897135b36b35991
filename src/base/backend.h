// The back end: every service of the operating system and the window
// system the base layer needs goes through one object of this class. The
// platform layer implements it (a headless back end, and later one over a
// real display) and installs it at start-up. The base class itself is the
// back end of a program without a platform: no events, a clock that stays
// at 0, no files, folders or resources, nothing drawn, every question
// answered "no" or with an empty result.
//
// Paths are file-system byte strings (UTF-8 on Linux). Failures come back
// as C library error numbers (0 for success), never as exceptions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/printing.h"
#include "base/events.h"
#include "base/fonttable.h"
#include "base/port.h"
#include "base/zone.h"

class oEditField;
class oNativePort;
class oWindow;
struct oEraseArea;
// A drawing surface of the back end: a window's backing store, the pixels
// of a pixel map, the image of a dialog.
struct oSurface;

// One entry of a folder listing.
struct oFolderEntry {
  std::string name;  // the last path component
  bool isFolder;     // links followed
};

// Mac type and creator codes of a file.
enum class oFileCode { type, creator };

// What the handler of fatal signals needs: the folder the crash log is made
// in, the helper program started after the crash with its arguments (the
// crash log's path follows them), and the trace log it names the crash log
// on, read at the crash.
struct oCrashHandlerSettings {
  std::string folder;
  std::string helperProgram;                 // "" for this program
  std::vector<std::string> helperArguments;  // after the program name
  FILE* const* traceStream;
};

// The pixels of a surface as they lie in memory: 32-bit native-endian
// words 0xAARRGGBB (premultiplied), rows stride bytes apart.
struct oSurfacePixels {
  uint8_t* data;
  int32_t width;
  int32_t height;
  int32_t stride;
};

// One flavour of the clipboard's item: its MIME type and its bytes.
struct oClipboardFlavour {
  std::string type;
  std::string bytes;
};

// The pen of a line path or a frame.
struct oPen {
  oCoord thickness;
  oColor color;
  oLineStyle style;
  oMode mode;  // 0 copy, 1 overlay, 2 subtract, 3 blend
};

class oBackend {
 public:
  virtual ~oBackend() = default;

  // --- Time and events ---
  // Ticks (1/60 s) since the clock started.
  virtual int64_t ticks();
  // Lets pending window-system events through once.
  virtual void pumpEvents();
  // The user's request to interrupt long work.
  virtual bool interruptionPending();
  virtual void clearInterruption();
  virtual void beep();
  // Ticks between two blinks of the caret.
  virtual int32_t caretTicks();

  // --- Memory ---
  // The memory the process could still get, in bytes.
  virtual int64_t freeMemory();
  // The calling thread's stack: lowest usable address (null when unknown)
  // and size in bytes.
  virtual void stackBounds(const char** lowest, int64_t* size);
  // Keeps the memory the process freed for its next allocations rather
  // than handing it back to the system as soon as it is freed.
  virtual void keepFreedMemory();

  // --- Files ---
  // Existence, links followed.
  virtual bool pathExists(const std::string& path);
  virtual bool pathIsFolder(const std::string& path);
  // The canonical path of an existing folder; false for anything else.
  virtual bool canonicalFolder(const std::string& path, std::string* canonical);
  // The canonical path of an existing file or folder; false when none.
  virtual bool canonicalPath(const std::string& path, std::string* canonical);
  // The folder and any missing parents.
  virtual int makeFolders(const std::string& path);
  // A file, or a folder with everything in it, to a path that does not
  // exist yet.
  virtual int copyPath(const std::string& from, const std::string& to);
  // The entry at `from` in place of whatever is at `to`; on failure `to`
  // is untouched.
  virtual int movePath(const std::string& from, const std::string& to);
  // A file, not a folder; ENOENT when there was none.
  virtual int removeFile(const std::string& path);
  // Calls visit for each direct entry of the folder until it returns false.
  virtual void visitFolder(const std::string& path, const std::function<bool(const oFolderEntry&)>& visit);
  // True and the code when the file carries one.
  virtual bool getFileCode(const std::string& path, oFileCode which, uint32_t* code);
  virtual int setFileCode(const std::string& path, oFileCode which, uint32_t code);
  // The new file of a safe save in the folder of targetPath, with the
  // permissions the target has or would get, opened for writing: unnamed
  // where the file system allows it (*tempPath empty), else a new hidden
  // file; first removes what killed saves of the target left beside it.
  // Null with *error set on failure, EACCES for a read-only target.
  virtual FILE* createFileBeside(const std::string& targetPath, std::string* tempPath, int* error);
  // Puts that file (still open, written and synced) in place of targetPath
  // and syncs the folder; 0 or the error number, the target untouched.
  virtual int placeFileBeside(FILE* file, const std::string& tempPath, const std::string& targetPath);

  // --- Folders ---
  // The folder of per-user application data, the desktop, and the folder
  // the program's resources are read from.
  virtual std::string userDataFolder();
  virtual std::string desktopFolder();
  virtual std::string resourceFolder();

  // --- Other programs ---
  // Opens an absolute URI with the user's default application, without
  // waiting; false when no application took it.
  virtual bool launchUri(const std::string& uri);
  // The file URI of an absolute or relative path; "" when it has none.
  virtual std::string fileUri(const std::string& path);

  // --- Crashes ---
  // "Name: value" lines that describe the machine.
  virtual std::string machineFacts();
  // Installs (or installs again with new settings) the handler of the
  // fatal signals.
  virtual void installCrashHandler(const oCrashHandlerSettings& settings);

  // --- Resources ---
  // Reads the resource file and makes it the application's; false with
  // *error set when it cannot be read.
  virtual bool openResourceFile(const std::string& path, std::string* error);
  // The string list of the id (Mac Roman entries), or null.
  virtual const std::vector<std::string>* stringList(int16_t id);

  // --- Fonts: the platform's half of the font table ---
  // The family's name (at most kFontFamilyNameSize bytes with the NUL).
  virtual void fontFamilyName(oFontID fid, char* name);
  // The PostScript name of the family's face with the traits, or the
  // family name when it has no face (false); a trait the face carries
  // itself is cleared in *cBold or *cItalic.
  virtual bool fontPostScriptName(const char* family, bool isBold, bool isItalic, char* psname, size_t size,
                                  bool* cBold, bool* cItalic);
  // The family and size of a standard font (see oGetDefaultFont).
  virtual oFontID standardFont(char which);
  // The width of the text in a font entry at a resolution.
  virtual oCoord textWidth(const char* str, int fontix, oCoord sixteenPoints);

  // --- Surfaces ---
  // A new white surface of the size; null when it cannot be made.
  virtual oSurface* newSurface(int32_t width, int32_t height);
  // The same as a bitmap: everything drawn on it is black or white, as the
  // pens of monochrome ports draw (fills through grey patterns, lines
  // through the patterns of their styles and shades, text unsmoothed,
  // copies and images reduced to dark and light).
  virtual oSurface* newBitmapSurface(int32_t width, int32_t height);
  virtual void disposeSurface(oSurface* surface);
  // Finishes pending drawing and gives the pixels; surfacePixelsChanged
  // tells the surface that they were changed.
  virtual oSurfacePixels surfacePixels(oSurface* surface);
  virtual void surfacePixelsChanged(oSurface* surface);
  // The pixel format the surfaces keep their pixels in.
  virtual oColorConf surfaceFormat();
  // The colour the user's theme marks selections with.
  virtual oColor highlightColor();

  // --- Drawing on the surface of a native port (its internalport), at
  // its local coordinates plus offset, clipped to its clip zone ---
  // The text overlaid in the colour, baseline from (x, y).
  virtual void drawText(const oNativePort& port, const char* str, int fontix, oCoord x, oCoord y,
                        const oColor& color);
  // The same text as feedback (mode kInvertMode or kExchangeMode), its
  // glyphs taken without antialiasing.
  virtual void ghostText(const oNativePort& port, const char* str, int fontix, oCoord x, oCoord y,
                         const oColor& color, oMode mode);
  // The zone filled in the colour with a line mode.
  virtual void fillZone(const oNativePort& port, const oZone& zone, const oColor& color, oMode mode);
  // The pen's square swept from one point to the other.
  virtual void strokeSegment(const oNativePort& port, const oPen& pen, oPoint from, oPoint to);
  // The segments from one point to the next, from `from` through the n
  // points: the pixels of strokeSegment on each in turn.
  virtual void strokeRun(const oNativePort& port, const oPen& pen, oPoint from, const oPoint* points, int32_t n);
  // A frame of the pen's thickness inside the zone.
  virtual void strokeFrame(const oNativePort& port, const oPen& pen, const oZone& zone);
  // The polygon filled in the colour with a mode: 0 copy, 1 overlay, 2
  // subtract (each component of the destination less 255 less the
  // colour's, not below 0), 3 blend (three quarters the colour).
  virtual void fillPolygon(const oNativePort& port, const oPoint* points, int npoints, const oColor& color,
                           oMode mode);
  // The oval inscribed in the zone, filled.
  virtual void fillOval(const oNativePort& port, const oZone& zone, const oColor& color);
  // The arc of the oval inscribed in the zone from startAngle through
  // arcAngle degrees (clockwise from twelve o'clock), drawn with a pen of
  // penSize that stays inside the zone.
  virtual void frameArc(const oNativePort& port, const oZone& zone, int startAngle, int arcAngle, oPoint penSize,
                        const oColor& color);
  // The pixels of fromZone of a surface (its own pixel coordinates, or its
  // window's for an overlay) onto toZone of the port, scaled to fill it.
  // With fore, dark source pixels are drawn in fore and light ones in
  // back, or left out without back.
  virtual void copyPixels(oSurface* from, const oZone& fromZone, const oNativePort& to, const oZone& toZone,
                          const oColor* fore, const oColor* back);
  // The frame of the picture resource of the id; false when there is none.
  virtual bool pictureSize(int16_t id, int32_t* width, int32_t* height);
  // A picture of width × height pixels of 4 bytes (a filler, red, green,
  // blue) in rows of 4 × width bytes, scaled into the zone over what is
  // there.
  virtual void drawPixels(const oNativePort& port, const void* pixels, int32_t width, int32_t height,
                          const oZone& zone);
  // The part source of the image (base/images.h) scaled into the zone: an
  // icon's set bits in fore, its clear ones in back (left out without
  // back); a picture over what is there.
  virtual void drawImage(const oNativePort& port, int32_t imageno, const oZone& source, const oZone& zone,
                         const oColor& fore, const oColor* back);

  // --- Windows: the platform window of a window pane (its internalwin) ---
  // Makes the platform window over the zone of the screen and sets the
  // pane's internalwin and internalport (the window's backing store).
  virtual void openWindow(oWindow* window, const char* title, const oZone& where);
  // Releases what openWindow made.
  virtual void closeWindow(oWindow* window);
  virtual void focusWindow(oWindow* window);
  virtual void setWindowTitle(oWindow* window, const char* title);
  virtual std::string windowTitle(const oWindow* window);
  // The zone (window coordinates) waits for repainting.
  virtual void invalidateWindow(oWindow* window, const oZone& zone);
  // True when part of the zone waits for repainting.
  virtual bool windowNeedsRepaint(const oWindow* window, const oZone& zone);
  // The window was repainted whole; nothing waits any more.
  virtual void windowRepainted(oWindow* window);

  // --- The display ---
  // Opens the connection to the display; false when there is none.
  virtual bool openDisplay();
  // The usable area of the main screen, in screen coordinates, and its
  // bits per pixel.
  virtual oZone screenZone();
  // The usable area of the screen that holds the point (the main screen's
  // when none does).
  virtual oZone screenZoneAt(oPoint p);
  virtual int32_t screenDepth();

  // --- Platform windows: program windows, the splash, the menu bar ---
  // A new hidden window over the zone of the screen, white, whose backing
  // store the program draws into; owner is the program window it belongs
  // to (null for the shell's own).
  virtual oPlatformWindow* newPlatformWindow(const char* title, const oZone& where, oWindow* owner);
  virtual void disposePlatformWindow(oPlatformWindow* window);
  virtual void showPlatformWindow(oPlatformWindow* window);
  // While held, program windows being shown or brought to the front stay
  // off the screen; letting go puts them on it, the front one on top.
  virtual void holdProgramWindows(bool hold);
  virtual void bringToFront(oPlatformWindow* window);
  // Puts the window directly behind another, and gives it the keyboard
  // unless it is a palette.
  virtual void placeBehind(oPlatformWindow* window, oPlatformWindow* behind);
  // The shown platform windows, front first.
  virtual std::vector<oPlatformWindow*> stackedWindows();
  // The window system resizes the window from its bottom-right corner
  // while the button pressed at the screen point is held; the new size
  // comes as a window-resized event.
  virtual void beginResizeDrag(oPlatformWindow* window, oPoint where);
  // Gives the window's backing store the size the window's content has
  // now, keeping the pixels the two sizes share; the store's size.
  virtual oPoint fitStoreToWindow(oPlatformWindow* window);
  // The window's frame on the screen.
  virtual oZone windowFrame(const oPlatformWindow* window);
  // The height of the window's own menu bar, which stands above its
  // content zone; 0 for a window without one.
  virtual int32_t barAbove(const oPlatformWindow* window);
  // Gives the window the frame on the screen, no longer maximized; the
  // window system reports it as window-moved and window-resized events.
  virtual void placeWindow(oPlatformWindow* window, const oZone& frame);
  // Whether the window system shows the window maximized.
  virtual bool windowMaximized(const oPlatformWindow* window);
  virtual oSurface* windowStore(oPlatformWindow* window);
  virtual oWindow* windowOwner(oPlatformWindow* window);
  // The platform window of a program window (its internalwin).
  virtual oPlatformWindow* platformWindowOf(const oWindow* window);
  // The screen frame of the visible window whose backing store the surface
  // is, and the frames of the visible windows in front of it; false when
  // the surface is no shown window's store.
  virtual bool storeFrames(const oSurface* store, oZone* frame, std::vector<oZone>* inFront);
  // A window's drawing beyond its edges (base/overlay.h): a surface in the
  // window's coordinates over its content and the zone (window
  // coordinates, which may reach past the edges), holding the store's
  // pixels, that stands in for the store until closeOverlay; the platform
  // shows it over whatever lies there, in the content and the zone only.
  // Null when none can be made.
  virtual oSurface* openOverlay(oPlatformWindow* window, const oZone& zone);
  // The window's overlay goes, if it has one; the window shows its store.
  virtual void closeOverlay(oPlatformWindow* window);

  // --- The event queue ---
  // Waits at most sleepTicks for an event of the mask and takes it out of
  // the queue. A window waiting for repainting gives an update event when
  // nothing else waits; the mouse leaving mouseRegion (null: never) gives
  // a mouse-moved event. False, with a null event, when none came.
  virtual bool waitNextEvent(uint16_t mask, int32_t sleepTicks, const oEraseArea* mouseRegion,
                             oEventRecord* event);
  // The first waiting event of the mask, left in the queue.
  virtual bool eventAvail(uint16_t mask, oEventRecord* event);
  // Puts an event back at the head of the queue.
  virtual void postEvent(const oEventRecord& event);
  // Drops the waiting events of the mask.
  virtual void flushEvents(uint16_t mask);
  virtual bool buttonDown();
  // The mouse in screen coordinates.
  virtual oPoint mousePosition();
  // Lets the ticks pass.
  virtual void delay(int32_t ticks);

  // --- Cursors and attention ---
  // The cursor of a resource id: below 0 the arrow; 1 the text beam, 4 the
  // cross; others the cursor resource (CURS, or crsr for the busy frames).
  virtual void setCursor(int16_t id);
  // Hides the cursor until the mouse moves.
  virtual void obscureCursor();
  // Asks for the user's attention (on) or stops asking.
  virtual void requestAttention(bool on);

  // --- Dialogs ---
  // A hidden dialog window over the zone of the screen, kept in front of
  // the program's windows; a platform window without an owner otherwise.
  virtual oPlatformWindow* newDialogWindow(const char* title, const oZone& where);
  // An edit field over the zone of a dialog window; the caller deletes it
  // before the window. Null without a platform.
  virtual oEditField* newEditField(oPlatformWindow* window, const oZone& zone);

  // --- The keyboard ---
  // The Mac Roman character the key of a virtual key code (as in key
  // events) gives with the modifiers Shift, Caps Lock and Option; -1 for
  // a key the keyboard lacks, -2 when it gives none with them.
  virtual int keyCharacter(uint8_t virtualKey, uint16_t modifiers);

  // --- Menus: the menu list of base/menus.h ---
  // The list changed: the bar's menus (menu 0), or one menu's title,
  // enabling or items.
  virtual void menusChanged(int16_t menu);
  // Highlights a title of the bar (0: none).
  virtual void hiliteMenu(int16_t menu);
  // Shows a menu of the list as a popup, its top-left corner at a point of
  // a window's surface (its own coordinates) and the item under the mouse,
  // until the user chooses or leaves it; the choice as menu << 16 | item,
  // 0 for none.
  virtual int32_t popUpMenu(int16_t menu, int16_t item, oSurface* surface, oPoint where);
  // The shell's window that shows the bar while no document window is
  // open (document windows show it atop their content).
  virtual void setMenuBarWindow(oPlatformWindow* window);

  // --- The clipboard: one item of typed flavours ---
  // The flavours become the clipboard's content in place of what it held
  // (none empties what the program put there); false when there is no
  // clipboard to write.
  virtual bool offerClipboard(const std::vector<oClipboardFlavour>& flavours);
  // The types the clipboard holds now, put by any program.
  virtual std::vector<std::string> clipboardTypes();
  // The bytes of one type; false when the clipboard has none.
  virtual bool readClipboard(const std::string& type, std::string* bytes);

  // --- Choosers (behind the dialog host, base/dialoghost.h) ---
  // The file chooser as oDialogHost::chooseFile; false, cancelled, without
  // one.
  virtual bool chooseFile(bool save, const std::string& prompt, const std::vector<std::string>& endings,
                          std::string* path);
  // The colour chooser with a prompt (Mac Roman) starting at *color; false,
  // *color unchanged, when cancelled or without one.
  virtual bool chooseColor(const char* prompt, oColor* color);

  // --- Printing (base/printing.h) ---
  // The printing system's page set-up to start from (the locale's paper);
  // false when there is no printing system.
  virtual bool defaultPageSetup(oPageSetup* setup);
  // The page set-up dialog from *setup; false, *setup unchanged, when
  // cancelled or without one.
  virtual bool pageSetupDialog(oPageSetup* setup);
  // The print dialog over the set-up; false when cancelled or without one.
  virtual bool printDialog(const oPageSetup& setup, oPrintChoice* choice);
  // A job of the chosen pages: to a file, a PDF or PostScript document
  // written under a temporary name in the target's folder; null, with the
  // error in *error, when it cannot start.
  virtual oPrintJob* beginPrintJob(const oPrintChoice& choice, const oPageSetup& setup, int16_t* error);
  // The surface of the job's next page, drawn on in device units of the
  // resolution from the printable page's top left.
  virtual oSurface* beginPrintPage(oPrintJob* job, int32_t resolution);
  virtual void endPrintPage(oPrintJob* job);
  // Ends the job and frees it: sent (the file put in the target's place,
  // the pages handed to the printer) or dropped, leaving no trace; 0, or
  // the error with the printing system's text as the next error's extra
  // text.
  virtual int16_t endPrintJob(oPrintJob* job, bool send);
};

// The back end in force; the base class's own until one is installed
// (inline: busy polling asks for it at every breath).
extern oBackend* oCurrentBackend;
inline oBackend& oGetBackend() { return *oCurrentBackend; }
// Installs a back end (null puts the default back); the caller keeps
// ownership.
void oSetBackend(oBackend* backend);
