#include "platform/gtksignals.h"

#include <glib-unix.h>

#include <csignal>

#include "base/breath.h"
#include "platform/eventqueue.h"
#include "platform/gtk.h"

namespace {
// Whatever loop waits, the request reaches it: GTK's own runs end as
// cancelled, a held button counts as released, so that every tracking
// loop ends too.
gboolean requestTermination(gpointer) {
  oRequestTermination();
  oMouse().down = false;
  oGtkCancelModalRuns();
  return G_SOURCE_CONTINUE;
}

// An interrupt from the terminal quits as the Quit command does, asking
// about changed notebooks, at the main loop's next pass.
gboolean requestQuit(gpointer) {
  oQueueEvent(oStampedEvent(kHighLevelEvent, kQuitRequestMessage, nullptr));
  return G_SOURCE_CONTINUE;
}
} // namespace

void oGtkWatchQuitSignals() {
  g_unix_signal_add(SIGTERM, requestTermination, nullptr);
  g_unix_signal_add(SIGINT, requestQuit, nullptr);
}

void oGtkCancelModalRuns() {
  oGtkCancelChooser();
  oGtkCancelPopup();
}
