// The back end over a real display: GTK 3 on X11. Files, fonts and drawing
// are the headless back end's; events, windows, cursors, the pointer, the
// beep, attention and the screen are the display's. GTK never drives the
// program: its handlers only append records to the program's event queue
// (platform/eventqueue.h), and the waits pump GLib themselves. Each window
// shows its backing store, which the program draws into at any time; the
// draw handler only copies the damaged part out.
#pragma once

#include "platform/headless.h"

class oGtkBackend final : public oHeadlessBackend {
 public:
  void pumpEvents() override;
  void beep() override;
  int32_t caretTicks() override;
  oColor highlightColor() override;

  void setWindowTitle(oWindow* window, const char* title) override;

  bool openDisplay() override;
  oZone screenZone() override;
  oZone screenZoneAt(oPoint p) override;
  int32_t screenDepth() override;

  oPlatformWindow* newPlatformWindow(const char* title, const oZone& where, oWindow* owner) override;
  void disposePlatformWindow(oPlatformWindow* window) override;
  void showPlatformWindow(oPlatformWindow* window) override;
  void holdProgramWindows(bool hold) override;  // gtkwindows.cpp
  void bringToFront(oPlatformWindow* window) override;
  void placeBehind(oPlatformWindow* window, oPlatformWindow* behind) override;
  void beginResizeDrag(oPlatformWindow* window, oPoint where) override;
  oPoint fitStoreToWindow(oPlatformWindow* window) override;
  void placeWindow(oPlatformWindow* window, const oZone& frame) override;  // gtkwindows.cpp
  int32_t barAbove(const oPlatformWindow* window) override;               // gtkwindows.cpp
  bool windowMaximized(const oPlatformWindow* window) override;  // gtkwindows.cpp
  // A popup window over the screen (gtkoverlay.cpp).
  oSurface* openOverlay(oPlatformWindow* window, const oZone& zone) override;
  void closeOverlay(oPlatformWindow* window) override;

  bool waitNextEvent(uint16_t mask, int32_t sleepTicks, const oEraseArea* mouseRegion,
                     oEventRecord* event) override;
  bool eventAvail(uint16_t mask, oEventRecord* event) override;
  void delay(int32_t ticks) override;

  void setCursor(int16_t id) override;
  void obscureCursor() override;
  void requestAttention(bool on) override;

  oPlatformWindow* newDialogWindow(const char* title, const oZone& where) override;
  oEditField* newEditField(oPlatformWindow* window, const oZone& zone) override;

  int keyCharacter(uint8_t virtualKey, uint16_t modifiers) override;

  // In platform/gtkmenus.cpp.
  void menusChanged(int16_t menu) override;
  int32_t popUpMenu(int16_t menu, int16_t item, oSurface* surface, oPoint where) override;
  void setMenuBarWindow(oPlatformWindow* window) override;

  // The CLIPBOARD selection (gtkclipboard.cpp).
  bool offerClipboard(const std::vector<oClipboardFlavour>& flavours) override;
  std::vector<std::string> clipboardTypes() override;
  bool readClipboard(const std::string& type, std::string* bytes) override;

  // GTK's file and colour choosers (gtkchoosers.cpp).
  bool chooseFile(bool save, const std::string& prompt, const std::vector<std::string>& endings,
                  std::string* path) override;
  bool chooseColor(const char* prompt, oColor* color) override;

  // GTK's page set-up and print dialogs and the jobs of printers
  // (gtkprint.cpp); files are printed as the headless back end prints them.
  bool defaultPageSetup(oPageSetup* setup) override;
  bool pageSetupDialog(oPageSetup* setup) override;
  bool printDialog(const oPageSetup& setup, oPrintChoice* choice) override;
  oPrintJob* beginPrintJob(const oPrintChoice& choice, const oPageSetup& setup, int16_t* error) override;
  oSurface* beginPrintPage(oPrintJob* job, int32_t resolution) override;
  void endPrintPage(oPrintJob* job) override;
  int16_t endPrintJob(oPrintJob* job, bool send) override;
};

// Ends the chooser or popup menu that runs in GTK's own loop, if any, as
// cancelled (gtkchoosers.cpp, gtkmenus.cpp).
void oGtkCancelModalRuns();
void oGtkCancelChooser();
void oGtkCancelPopup();

// Makes the GTK back end the one in force; its openDisplay connects to the
// display.
void oInstallGtkBackend();
// Installs the back end the environment asks for: ZELKOVAR_BACKEND=headless
// picks the headless one (the answer is then true), anything else GTK.
bool oInstallChosenBackend();
