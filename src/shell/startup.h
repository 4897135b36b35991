// What start-up sets up for the shell and shut-down ends: the main loop's
// flag, the probe of the display, the splash dialog and the menu-bar
// window.
#pragma once

#include <cstdint>

#include "base/events.h"
#include "base/zone.h"

extern uint8_t KeepRunning;           // the main loop runs while it is set
extern int32_t mSplashDialogID;       // the splash dialog's resource id
extern oPlatformWindow* mSplashDialog;  // the splash while it is up
extern uint32_t mSplashDialogStartTime;  // when the splash was drawn
// The shell's own window standing for the menu bar: closing it quits.
extern oPlatformWindow* mMenuBarWindow;
extern uint8_t mColorQuickdraw;  // colour drawing is present
extern uint8_t mWNEThere;        // the event wait takes a sleep time
extern char oDecimalChar;        // the decimal point of the number format

// The main loop, while KeepRunning is set: one error frame around the
// passes; an error that reaches it beeps (the user's interruption, 13091)
// or shows its message, and the loop goes on in a new frame.
void mRunMainLoop();
// Ends the main loop: the current pass finishes, then shut-down follows.
void oQuit();
// Opens the display; raises 13089 when there is none.
void mInitMacEnvironment();
// The zone of the dialog resource's window: at dialogpos, or when that is
// null or (0, 0) across the middle of the usable screen with a third of
// the free height above it, at least 9 pixels inside its top left.
oZone mCenterDialog(int32_t dialogId, const oPoint* dialogpos = nullptr);
// Shows the splash dialog in front of every window, drawn from its
// resource, and notes the time; program windows opened while it is up
// stay off the screen.
void mShowSplash();
// Takes the splash down; the program windows opened meanwhile come on the
// screen.
void mDisposeSplash();
// Closes the menu-bar window.
void mDisposeMenuBar();
