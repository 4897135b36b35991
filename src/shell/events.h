// One pass of the main loop and the dispatch of events: presses by the
// window part they hit, keys to the active window, repainting, activation,
// suspend and resume, and the idle work of the windows.
#pragma once

#include <cstdint>

#include "base/events.h"

class oWindow;

extern uint8_t mInitiateQuit;  // a quit request: the next pass quits
extern uint8_t mNotifyActive;  // the attention request is installed
extern uint16_t oldmodifiers;  // the modifiers of the previous pass's event

// One pass of the main loop. A pending termination (base/breath.h) makes
// it the emergency quit without a question instead.
void ProgramEvent();
// Waits for the next event of the mask into mTheEvent; true when one came.
bool mGetNextImportantEvent(uint16_t mask);
void mDoEvent();
void mMouseEvent();
// The idle work of the windows; of one window. True when one did work.
bool mNullSituation();
bool mNullEvent(oWindow* w);
void mUpdateEvent(oPlatformWindow* w);
void mActivateEvent();
void WindowActivate(oWindow* ow);
void mOSEvent();
void mHandleSuspendEvent();
void mNotifyUser();
void mStopNotifyingUser();
