#include "platform/gtksignals.h"

#include <glib-unix.h>

#include <csignal>

#include "base/events.h"
#include "platform/eventqueue.h"

namespace {
gboolean queueQuitRequest(gpointer) {
  oQueueEvent(oStampedEvent(kHighLevelEvent, kQuitRequestMessage, nullptr));
  return G_SOURCE_CONTINUE;
}
}  // namespace

void oGtkWatchQuitSignals() {
  g_unix_signal_add(SIGTERM, queueQuitRequest, nullptr);
  g_unix_signal_add(SIGINT, queueQuitRequest, nullptr);
}
