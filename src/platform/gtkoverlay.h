// The GTK side of a window's overlay (oBackend::openOverlay): a popup
// window over the overlay's place on the screen, shaped to the window's
// content and the zone beyond it, that never takes the keyboard or the
// pointer, so that the window's drags and releases go on reaching it.
#pragma once

#include "platform/windowrecord.h"

// Has GTK draw the window's overlay again when it was drawn on since.
void oGtkShowOverlay(oPlatformWindow* w);
// Whether the window's overlay was drawn on since GTK last drew it.
bool oGtkOverlayPending(const oPlatformWindow* w);
