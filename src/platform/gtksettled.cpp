#include "platform/gtksettled.h"

#include <algorithm>
#include <set>

#include "platform/eventqueue.h"
#include "platform/gtkmenus.h"
#include "platform/gtkoverlay.h"
#include "platform/windowrecord.h"
#include "platform/surface_cairo.h"

namespace {
constexpr guint kLookMilliseconds = 10;

struct Settling {
  gulong asked = 0;     // the last number a watcher wrote
  gulong answered = 0;  // the last number published
  guint look = 0;       // the timer that looks whether to answer, while one is due
  bool painting = false;  // paints were asked for and nothing was drawn since
  guint generation = 0;   // of the last request for paints
  int paintsAwaited = 0;
  guint64 drawsQueued = 0;      // windows given to GTK to draw again, ever
  guint64 drawsAtRequest = 0;  // of them when the paints were asked for
  bool inOwnLoop = false;      // GTK runs a loop of its own
};
Settling settling;

GdkAtom askedAtom() { return gdk_atom_intern_static_string("_ZELKOVAR_SETTLE_ASKED"); }
GdkAtom settledAtom() { return gdk_atom_intern_static_string("_ZELKOVAR_SETTLED"); }
GdkAtom cardinal() { return gdk_atom_intern_static_string("CARDINAL"); }

void publishOn(GdkWindow* window) {
  // Xlib takes the items of a 32-bit property as longs.
  const long value = static_cast<long>(settling.answered);
  gdk_property_change(window, settledAtom(), cardinal(), 32, GDK_PROP_MODE_REPLACE,
                      reinterpret_cast<const guchar*>(&value), 1);
}

// No event queued that the program's wait takes, no window waiting for a
// repainting the program takes, the menu bars as the menu list is and
// every store's drawing handed to GTK.
bool nothingPending() {
  if (oQueuedEventForTheWait() || (oWindowToUpdate() && oProgramTakesUpdates()) || oGtkMenuBarsPending()) return false;
  for (const oPlatformWindow* w : oPlatformWindows())
    if (w->native && (w->store->changed || oGtkOverlayPending(w))) return false;
  return true;
}

constexpr const char* kAnswering = "zelkovar-answers-settling";

void publishEverywhere() {
  settling.answered = settling.asked;
  GList* tops = gtk_window_list_toplevels();
  for (GList* t = tops; t; t = t->next) {
    GtkWidget* top = GTK_WIDGET(t->data);
    if (g_object_get_data(G_OBJECT(top), kAnswering) && gtk_widget_get_realized(top))
      publishOn(gtk_widget_get_window(top));
  }
  g_list_free(tops);
  gdk_display_flush(gdk_display_get_default());
}

// Runs below GTK's events and paints: a look finds none of them pending.
// In a loop of GTK's own the program takes no event and draws nothing
// until the loop ends: what waits then is for afterwards.
gboolean lookWhetherToAnswer(gpointer) {
  const bool pending = !settling.inOwnLoop && !nothingPending();
  if (pending || settling.drawsQueued != settling.drawsAtRequest) settling.painting = false;
  if (pending || !oProgramIdle()) return G_SOURCE_CONTINUE;
  if (!settling.painting) {
    oGtkRequestPaintEverywhere();
    settling.painting = true;
    settling.drawsAtRequest = settling.drawsQueued;
    return G_SOURCE_CONTINUE;
  }
  if (!oGtkPaintedEverywhere()) return G_SOURCE_CONTINUE;
  settling.painting = false;
  settling.look = 0;
  publishEverywhere();
  return G_SOURCE_REMOVE;
}

gboolean onProperty(GtkWidget*, GdkEventProperty* e, gpointer) {
  if (e->atom != askedAtom() || e->state != GDK_PROPERTY_NEW_VALUE) return FALSE;
  GdkAtom type = nullptr;
  gint format = 0, length = 0;
  guchar* data = nullptr;
  if (!gdk_property_get(e->window, askedAtom(), cardinal(), 0, 1, FALSE, &type, &format, &length, &data)) return FALSE;
  if (format == 32 && length >= static_cast<gint>(sizeof(long)))
    settling.asked = std::max(settling.asked, static_cast<gulong>(*reinterpret_cast<long*>(data)));
  g_free(data);
  if (settling.asked > settling.answered && !settling.look)
    settling.look = g_timeout_add_full(G_PRIORITY_LOW, kLookMilliseconds, lookWhetherToAnswer, nullptr, nullptr);
  return FALSE;
}

void onRealized(GtkWidget* top, gpointer) { publishOn(gtk_widget_get_window(top)); }

void onPainted(GdkFrameClock* clock, gpointer generation) {
  g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(onPainted), generation);
  if (GPOINTER_TO_UINT(generation) == settling.generation && settling.paintsAwaited > 0) --settling.paintsAwaited;
}
}  // namespace

void oGtkAnswerSettleQuestions(GtkWidget* top) {
  g_object_set_data(G_OBJECT(top), kAnswering, GINT_TO_POINTER(1));
  gtk_widget_add_events(top, GDK_PROPERTY_CHANGE_MASK);
  g_signal_connect(top, "realize", G_CALLBACK(onRealized), nullptr);
  g_signal_connect(top, "property-notify-event", G_CALLBACK(onProperty), nullptr);
  if (gtk_widget_get_realized(top)) onRealized(top, nullptr);
}

void oGtkRequestPaintEverywhere() {
  ++settling.generation;
  settling.paintsAwaited = 0;
  std::set<GdkFrameClock*> clocks;
  GList* tops = gdk_screen_get_toplevel_windows(gdk_screen_get_default());
  for (GList* t = tops; t; t = t->next) {
    auto* window = static_cast<GdkWindow*>(t->data);
    if (!gdk_window_is_viewable(window)) continue;
    if (GdkFrameClock* clock = gdk_window_get_frame_clock(window)) clocks.insert(clock);
  }
  g_list_free(tops);
  for (GdkFrameClock* clock : clocks) {
    g_signal_connect(clock, "after-paint", G_CALLBACK(onPainted), GUINT_TO_POINTER(settling.generation));
    ++settling.paintsAwaited;
    gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_PAINT);
  }
}

bool oGtkPaintedEverywhere() { return settling.paintsAwaited == 0; }

void oGtkDrawAgain(GtkWidget* area) {
  ++settling.drawsQueued;
  gtk_widget_queue_draw(area);
}

void oGtkRunOwnLoop(const std::function<void()>& run) {
  const bool outer = settling.inOwnLoop;
  settling.inOwnLoop = true;
  oNoteProgramIdle(true);
  run();
  oNoteProgramIdle(false);
  settling.inOwnLoop = outer;
}
