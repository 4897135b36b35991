#include "platform/gtk.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "base/breath.h"
#include "base/macroman.h"
#include "base/window.h"
#include "platform/eventqueue.h"
#include "platform/gtkmenus.h"
#include "platform/gtkoverlay.h"
#include "platform/gtksettled.h"
#include "platform/gtksignals.h"
#include "platform/events.h"
#include "platform/gtkkeys.h"
#include "platform/gtkwindows.h"
#include "platform/resources.h"
#include "platform/surface_cairo.h"

namespace {
constexpr int kMillisecondsPerTick = 17;

// Whether one of the program's windows has the keyboard focus: the
// program is in front. It starts in front, with one resume queued.
bool programFocused = true;
std::set<guint16> keysDown;
int16_t shownCursor = -1;


void queueOSEvent(uint32_t message) { oQueueEvent(oStampedEvent(kOSEvent, message, nullptr)); }

// Whether the program waits between two polls of a drag it follows.
bool betweenDragPolls = false;

void noteState(guint state, gdouble xRoot, gdouble yRoot) {
  oCurrentModifiers() = oGdkModifiers(state);
  const oPoint before = oMouse().where;
  oMoveMouse({static_cast<int32_t>(xRoot), static_cast<int32_t>(yRoot)});
  // A move during a drag is taken in by the drag's next poll: until then
  // the program has work, whatever the wait between polls says.
  const bool moved = before.x != oMouse().where.x || before.y != oMouse().where.y;
  if (betweenDragPolls && moved) oNoteProgramIdle(false);
}

gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  auto* w = static_cast<oPlatformWindow*>(data);
  nativeOf(w)->drawn = true;
  cairo_surface_flush(w->store->image);
  cairo_set_source_surface(cr, w->store->image, 0, 0);
  cairo_paint(cr);
  return TRUE;
}

guint32 lastPressTime = GDK_CURRENT_TIME;

gboolean onButtonPress(GtkWidget*, GdkEventButton* e, gpointer data) {
  if (e->type != GDK_BUTTON_PRESS || (e->button != 1 && e->button != 3)) return TRUE;
  lastPressTime = e->time;
  noteState(e->state, e->x_root, e->y_root);
  oMouse().down = true;
  oEventRecord ev = oStampedEvent(kMouseDown, 0, static_cast<oPlatformWindow*>(data));
  ev.part = kInContent;
  if (e->button == 3) ev.modifiers |= kControlKey;
  oQueueEvent(ev);
  return TRUE;
}

gboolean onButtonRelease(GtkWidget*, GdkEventButton* e, gpointer data) {
  noteState(e->state, e->x_root, e->y_root);
  oMouse().down = false;
  oQueueEvent(oStampedEvent(kMouseUp, 0, static_cast<oPlatformWindow*>(data)));
  return TRUE;
}

// The wheel's turns, and a touchpad's smooth ones with their fractions of
// the event's unit carried to the next, as turns in 1/kWheelNotch of a
// notch.
gboolean onScroll(GtkWidget*, GdkEventScroll* e, gpointer data) {
  static double restX = 0, restY = 0;
  noteState(e->state, e->x_root, e->y_root);
  double dx = 0, dy = 0;
  switch (e->direction) {
    case GDK_SCROLL_UP: dy = -1; break;
    case GDK_SCROLL_DOWN: dy = 1; break;
    case GDK_SCROLL_LEFT: dx = -1; break;
    case GDK_SCROLL_RIGHT: dx = 1; break;
    case GDK_SCROLL_SMOOTH: gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(e), &dx, &dy); break;
  }
  restX += dx * kWheelNotch;
  restY += dy * kWheelNotch;
  const oPoint turn = {static_cast<int32_t>(restX), static_cast<int32_t>(restY)};
  restX -= turn.x;
  restY -= turn.y;
  if (turn.x == 0 && turn.y == 0) return TRUE;
  oEventRecord ev = oStampedEvent(kScrollWheel, 0, static_cast<oPlatformWindow*>(data));
  ev.turn = turn;
  oQueueEvent(ev);
  return TRUE;
}

gboolean onMotion(GtkWidget* widget, GdkEventMotion* e, gpointer) {
  noteState(e->state, e->x_root, e->y_root);
  if (oHeadlessCursorObscured()) {
    oSetHeadlessCursorObscured(false);
    oGetBackend().setCursor(shownCursor);
  }
  (void)widget;
  return TRUE;
}

// The key being pressed while the input method looks at it, with its event
// kind: its own character committed at once is that key's event.
struct PendingKey {
  oPlatformWindow* window = nullptr;
  uint32_t message = 0;
  uint16_t what = kKeyDown;
};
PendingKey pendingKey;

// A committed character: its own key's event when the key being pressed
// gives it, else the events oCommittedMessages makes; a beep for none.
void queueCommittedChar(oPlatformWindow* w, gunichar u) {
  uint32_t messages[2];
  const int n = oCommittedMessages(u, messages);
  if (n == 0) oGetBackend().beep();
  const bool ownKey = n == 1 && pendingKey.window == w && pendingKey.message == messages[0];
  for (int i = 0; i < n; ++i)
    oQueueEvent(oStampedEvent(ownKey ? pendingKey.what : static_cast<uint16_t>(kKeyDown), messages[i], w));
}

void onCommit(GtkIMContext*, gchar* text, gpointer data) {
  for (const gchar* p = text; *p; p = g_utf8_next_char(p))
    queueCommittedChar(static_cast<oPlatformWindow*>(data), g_utf8_get_char(p));
}

// Keys with Ctrl, Alt or Super, and keys that type no character, go to
// the program as they are; the others first to the input method.
bool forInputMethod(const GdkEventKey* e, uint32_t message) {
  const guint chord = GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_MOD4_MASK;
  if (e->state & chord) return false;
  const int code = (message >> 8) & 0xFF;
  return code < 0x40 && (message & 0xFF) >= 32;
}

// A modifier key pressed or released alone queues no event, yet the
// cursor and the palette's help follow it: the program has work to take
// in, and its wait for an event ends.
gboolean onKey(GtkWidget*, GdkEventKey* e, gpointer data) {
  const uint16_t modifiers = oGdkKeyModifiers(*e);
  if (modifiers != oCurrentModifiers()) oNoteProgramIdle(false);
  oCurrentModifiers() = modifiers;
  auto* w = static_cast<oPlatformWindow*>(data);
  if (nativeOf(w)->overlay) return oGtkDialogKey(w, e);
  uint32_t message = 0;
  const bool known = oGdkKeyMessage(*e, &message);
  if (e->type == GDK_KEY_RELEASE) {
    keysDown.erase(e->hardware_keycode);
    gtk_im_context_filter_keypress(nativeOf(w)->im, e);
    if (known) oQueueEvent(oStampedEvent(kKeyUp, message, w));
    return TRUE;
  }
  const bool repeat = !keysDown.insert(e->hardware_keycode).second;
  const uint16_t what = repeat ? kAutoKey : kKeyDown;
  if (!known || forInputMethod(e, message)) {
    pendingKey = {w, message, what};
    const bool taken = gtk_im_context_filter_keypress(nativeOf(w)->im, e);
    pendingKey = {};
    if (taken || !known) return TRUE;
  }
  oQueueEvent(oStampedEvent(what, message, w));
  return TRUE;
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
  oQueueEvent(oStampedEvent(kWindowCloseRequest, 0, static_cast<oPlatformWindow*>(data)));
  return TRUE;
}

gboolean onConfigure(GtkWidget*, GdkEventConfigure* e, gpointer data) {
  auto* w = static_cast<oPlatformWindow*>(data);
  const int32_t width = w->frame.right - w->frame.left, height = w->frame.bottom - w->frame.top;
  // The record's frame is the content's, below the menu bar.
  const int bar = oGtkMenuBarHeight(w);
  const bool moved = e->x != w->frame.left || e->y + bar != w->frame.top;
  const bool resized = e->width != width || e->height - bar != height;
  w->frame = {e->x, e->y + bar, e->x + e->width, e->y + e->height, 0, 0};
  if (moved) oQueueEvent(oStampedEvent(kWindowMoved, 0, w));
  if (resized) oQueueEvent(oStampedEvent(kWindowResized, 0, w));
  return FALSE;
}

// Placed on the screen, the window goes back to the usual gravity, which
// GTK's own resizing by the grow box relies on.
gboolean onMapped(GtkWidget* top, GdkEvent*, gpointer) {
  gtk_window_set_gravity(GTK_WINDOW(top), GDK_GRAVITY_NORTH_WEST);
  return FALSE;
}

gboolean onWindowState(GtkWidget*, GdkEventWindowState* e, gpointer data) {
  if (e->changed_mask & GDK_WINDOW_STATE_MAXIMIZED)
    oQueueEvent(oStampedEvent(kWindowMaximizeToggled, 0, static_cast<oPlatformWindow*>(data)));
  return FALSE;
}

bool anyWindowFocused() {
  for (const oPlatformWindow* w : oPlatformWindows())
    if (w->native && gtk_window_is_active(GTK_WINDOW(nativeOf(w)->top))) return true;
  return false;
}

// Focus leaving every window of the program is a suspend; coming back a
// resume. Program windows are activated and deactivated with their focus.
gboolean checkFocusLeft(gpointer) {
  if (programFocused && !anyWindowFocused()) {
    programFocused = false;
    queueOSEvent(kSuspendResumeMessage);
  }
  return G_SOURCE_REMOVE;
}

gboolean onFocusIn(GtkWidget*, GdkEventFocus*, gpointer data) {
  auto* w = static_cast<oPlatformWindow*>(data);
  gtk_im_context_focus_in(nativeOf(w)->im);
  if (!programFocused) {
    programFocused = true;
    queueOSEvent(kSuspendResumeMessage | kResumeFlag);
  }
  if (w->owner) {
    oEventRecord ev = oStampedEvent(kActivateEvent, 0, w);
    ev.modifiers |= kActiveFlag;
    oQueueEvent(ev);
  }
  return FALSE;
}

// A palette is never the active window: the X focus it gets without a
// window manager hands the activation on to the document (see
// WindowActivate), and losing it (to a popup's grab) deactivates nothing.
gboolean onFocusOut(GtkWidget*, GdkEventFocus*, gpointer data) {
  auto* w = static_cast<oPlatformWindow*>(data);
  gtk_im_context_focus_out(nativeOf(w)->im);
  if (w->owner && !oGtkIsPalette(w)) {
    oEventRecord ev = oStampedEvent(kActivateEvent, 0, w);
    ev.modifiers &= ~kActiveFlag;
    oQueueEvent(ev);
  }
  g_idle_add(checkFocusLeft, nullptr);
  return FALSE;
}

// Lets GTK handle what waits, then shows what was drawn on the stores.
void pumpGtk() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  for (oPlatformWindow* w : oPlatformWindows()) {
    if (!w->native) continue;
    oGtkShowOverlay(w);
    if (!w->store->changed) continue;
    w->store->changed = false;
    oGtkDrawAgain(nativeOf(w)->area);
  }
}

// A cursor of the resource file: its image and mask, 16 by 16, with its hot
// spot; null (the arrow) when the file has none.
GdkCursor* resourceCursor(GdkDisplay* display, int16_t id) {
  const oCursorResource* r = oGetCursor(id);
  if (!r) return nullptr;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
  const int stride = cairo_image_surface_get_stride(image) / 4;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int bit = 15 - x;
      const bool ink = (r->image[y] >> bit) & 1, mask = (r->mask[y] >> bit) & 1;
      pixels[y * stride + x] = !mask ? 0u : ink ? 0xFF000000u : 0xFFFFFFFFu;
    }
  }
  cairo_surface_mark_dirty(image);
  GdkCursor* cursor = gdk_cursor_new_from_surface(display, image, r->hotSpot.x, r->hotSpot.y);
  cairo_surface_destroy(image);
  return cursor;
}

// Before the display is open the arrow stands in, and nothing is kept.
GdkCursor* cursorFor(int16_t id) {
  static std::map<int16_t, GdkCursor*> made;
  if (const auto it = made.find(id); it != made.end()) return it->second;
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return nullptr;
  GdkCursor* cursor = nullptr;
  if (id == 1) cursor = gdk_cursor_new_from_name(display, "text");
  else if (id == 3) cursor = gdk_cursor_new_from_name(display, "crosshair");
  else if (id >= 0) cursor = resourceCursor(display, id);
  made[id] = cursor;
  return cursor;
}

void showCursorEverywhere(GdkCursor* cursor) {
  for (const oPlatformWindow* w : oPlatformWindows()) {
    if (!w->native) continue;
    if (GdkWindow* gw = gtk_widget_get_window(nativeOf(w)->area)) gdk_window_set_cursor(gw, cursor);
  }
}

gboolean wake(gpointer fired) {
  *static_cast<bool*>(fired) = true;
  return G_SOURCE_REMOVE;
}
}  // namespace

GtkWidget* oGtkAreaOf(const oPlatformWindow* w) { return nativeOf(w)->area; }

guint32 oGtkLastPressTime() { return lastPressTime; }

void oGtkBackend::pumpEvents() {
  oHeadlessBackend::pumpEvents();
  pumpGtk();
}

void oGtkBackend::beep() {
  oHeadlessBackend::beep();
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_beep(display);
}

int32_t oGtkBackend::caretTicks() {
  gint cycle = 1200;
  g_object_get(gtk_settings_get_default(), "gtk-cursor-blink-time", &cycle, nullptr);
  return std::max(1, cycle / 2 / kMillisecondsPerTick);
}

void oGtkBackend::setWindowTitle(oWindow* window, const char* title) {
  oHeadlessBackend::setWindowTitle(window, title);
  if (auto* w = static_cast<oPlatformWindow*>(window->internalwin); w && w->native)
    gtk_window_set_title(GTK_WINDOW(nativeOf(w)->top), oMacRomanToUtf8(w->title).c_str());
}

bool oGtkBackend::openDisplay() {
  gtk_disable_setlocale();
  if (!gtk_init_check(nullptr, nullptr)) return false;
  // The icon the installed program gives the desktop's theme.
  gtk_window_set_default_icon_name("zelkovar");
  oGtkSetUpMenus();
  oGtkWatchQuitSignals();
  programFocused = true;
  queueOSEvent(kSuspendResumeMessage | kResumeFlag);
  return true;
}

oZone oGtkBackend::screenZone() {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area = {0, 0, 1024, 768};
  if (monitor) gdk_monitor_get_workarea(monitor, &area);
  return {area.x, area.y, area.x + area.width, area.y + area.height, 0, 0};
}

// Bits per pixel: deeper than 16 bits a pixel takes 32.
int32_t oGtkBackend::screenDepth() {
  const int depth = gdk_visual_get_depth(gdk_screen_get_system_visual(gdk_screen_get_default()));
  return depth > 16 ? 32 : depth;
}

oPlatformWindow* oGtkBackend::newPlatformWindow(const char* title, const oZone& where, oWindow* owner) {
  oPlatformWindow* w = oNewWindowRecord(title, where, owner);
  if (!w) return nullptr;
  GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* area = gtk_drawing_area_new();
  GtkIMContext* im = gtk_im_multicontext_new();
  w->native = new NativeWindow{top, area, im};
  g_signal_connect(im, "commit", G_CALLBACK(onCommit), w);
  gtk_window_set_title(GTK_WINDOW(top), oMacRomanToUtf8(w->title).c_str());
  gtk_widget_set_size_request(area, where.right - where.left, where.bottom - where.top);
  gtk_window_set_resizable(GTK_WINDOW(top), owner != nullptr);
  gtk_container_add(GTK_CONTAINER(top), oGtkWindowContent(w, area));
  // The window is placed by its content, not by the window manager's
  // frame, as its configure events report it: a window reopened where it
  // was saved sits where it was.
  gtk_window_set_gravity(GTK_WINDOW(top), GDK_GRAVITY_STATIC);
  g_signal_connect(top, "map-event", G_CALLBACK(onMapped), nullptr);
  gtk_window_move(GTK_WINDOW(top), where.left, where.top - oGtkMenuBarHeight(w));
  gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                  GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
  gtk_widget_add_events(top, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK |
                                 GDK_STRUCTURE_MASK);
  g_signal_connect(area, "draw", G_CALLBACK(onDraw), w);
  g_signal_connect(area, "button-press-event", G_CALLBACK(onButtonPress), w);
  g_signal_connect(area, "button-release-event", G_CALLBACK(onButtonRelease), w);
  g_signal_connect(area, "motion-notify-event", G_CALLBACK(onMotion), w);
  g_signal_connect(area, "scroll-event", G_CALLBACK(onScroll), w);
  g_signal_connect(top, "key-press-event", G_CALLBACK(onKey), w);
  g_signal_connect(top, "key-release-event", G_CALLBACK(onKey), w);
  g_signal_connect(top, "delete-event", G_CALLBACK(onDelete), w);
  g_signal_connect(top, "configure-event", G_CALLBACK(onConfigure), w);
  g_signal_connect(top, "window-state-event", G_CALLBACK(onWindowState), w);
  g_signal_connect(top, "focus-in-event", G_CALLBACK(onFocusIn), w);
  g_signal_connect(top, "focus-out-event", G_CALLBACK(onFocusOut), w);
  oGtkAnswerSettleQuestions(top);
  if (owner) oSetUpProgramWindow(w, where.right - where.left, where.bottom - where.top);
  return w;
}

// A dialog that goes with the keyboard gives it back to the window it
// served.
void oGtkBackend::disposePlatformWindow(oPlatformWindow* w) {
  if (!w) return;
  oGtkForgetHeld(w);
  closeOverlay(w);
  bool keyboardGoes = false;
  if (NativeWindow* n = nativeOf(w)) {
    keyboardGoes = !w->owner && gtk_window_is_active(GTK_WINDOW(n->top));
    gtk_im_context_set_client_window(n->im, nullptr);
    g_object_unref(n->im);
    oGtkForgetMenuBar(w);
    gtk_widget_destroy(n->top);
    delete n;
  }
  oDisposeWindowRecord(w);
  if (keyboardGoes) oGtkHandKeyboardBack();
  pumpGtk();
}

void oGtkBackend::showPlatformWindow(oPlatformWindow* w) {
  if (oGtkHoldBack(w)) return;
  w->visible = true;
  gtk_widget_show_all(nativeOf(w)->top);
  gtk_im_context_set_client_window(nativeOf(w)->im, gtk_widget_get_window(nativeOf(w)->top));
  if (GdkWindow* gw = gtk_widget_get_window(nativeOf(w)->area)) gdk_window_set_cursor(gw, cursorFor(shownCursor));
}

// Presenting a window gives it the keyboard, which a palette never takes:
// a palette is only raised.
void oGtkBackend::bringToFront(oPlatformWindow* w) {
  if (!w) return;
  oMoveRecordToFront(w);
  if (oGtkHoldBack(w)) return;
  GdkWindow* shown = gdkWindowOf(w);
  if (oGtkIsPalette(w) && shown) gdk_window_raise(shown);
  else gtk_window_present(GTK_WINDOW(nativeOf(w)->top));
}

bool oGtkBackend::waitNextEvent(uint16_t mask, int32_t sleepTicks, const oEraseArea* mouseRegion,
                                oEventRecord* event) {
  oHeadlessBackend::pumpEvents();
  pumpGtk();
  if (oNextEvent(mask, mouseRegion, event)) return true;
  // A sleep of a tick or less (busy polling) only lets pending events
  // through, so that long work is not slowed down.
  if (sleepTicks <= 1) return false;
  bool fired = false;
  const uint16_t modifiers = oCurrentModifiers();
  const guint timer = g_timeout_add(static_cast<guint>(sleepTicks * kMillisecondsPerTick), wake, &fired);
  bool got = false;
  while (!fired && !got && oCurrentModifiers() == modifiers) {
    g_main_context_iteration(nullptr, TRUE);
    pumpGtk();
    got = oNextEvent(mask, mouseRegion, event);
  }
  if (!fired) g_source_remove(timer);
  return got;
}

bool oGtkBackend::eventAvail(uint16_t mask, oEventRecord* event) {
  pumpGtk();
  return oHeadlessBackend::eventAvail(mask, event);
}

// With the button held the program tracks the mouse between its delays:
// it waits for the mouse then, and takes no other event nor any repainting
// until the button is released.
void oGtkBackend::delay(int32_t ticks) {
  const bool tracking = oMouse().down, wasIdle = oProgramIdle();
  const uint16_t waitedWith = tracking ? oNoteMaskWaitedWith(kMouseUpMask) : 0;
  if (tracking) oNoteProgramIdle(true);
  betweenDragPolls = tracking;
  const int64_t until = oGetBackend().ticks() + ticks;
  while (oGetBackend().ticks() < until) {
    pumpGtk();
    g_usleep(2000);
  }
  betweenDragPolls = false;
  if (!tracking) return;
  oNoteProgramIdle(wasIdle);
  oNoteMaskWaitedWith(waitedWith);
}

void oGtkBackend::setCursor(int16_t id) {
  oHeadlessBackend::setCursor(id);
  shownCursor = id;
  showCursorEverywhere(cursorFor(id));
}

void oGtkBackend::obscureCursor() {
  oHeadlessBackend::obscureCursor();
  static GdkCursor* none = gdk_cursor_new_from_name(gdk_display_get_default(), "none");
  showCursorEverywhere(none);
}

void oGtkBackend::requestAttention(bool on) {
  oHeadlessBackend::requestAttention(on);
  for (const oPlatformWindow* w : oPlatformWindows())
    if (w->native) gtk_window_set_urgency_hint(GTK_WINDOW(nativeOf(w)->top), on);
}

void oInstallGtkBackend() {
  static oGtkBackend backend;
  oSetBackend(&backend);
}

bool oInstallChosenBackend() {
  const char* chosen = std::getenv("ZELKOVAR_BACKEND");
  if (chosen && std::strcmp(chosen, "headless") == 0) {
    oInstallHeadlessBackend();
    return true;
  }
  oInstallGtkBackend();
  return false;
}

int oGtkBackend::keyCharacter(uint8_t virtualKey, uint16_t modifiers) {
  return oDisplayKeyCharacter(virtualKey, modifiers);
}
