#include "platform/gtkmenus.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "base/macroman.h"
#include "base/menus.h"
#include "base/window.h"
#include "platform/eventqueue.h"
#include "platform/gtk.h"
#include "platform/gtksettled.h"

namespace {
constexpr uint8_t kPaletteKind = 8;
constexpr guint kRebuildMilliseconds = 10;

struct Bar {
  oPlatformWindow* window;
  GtkWidget* shell;
  bool aboveContent;  // false in the menu-bar window, which shows only the bar
};
std::vector<Bar> bars;
guint rebuildSource = 0;

// The choice of the popup shown now: menu << 16 | item, 0 for none.
int32_t popupChoice = 0;

uint32_t choiceOf(int16_t menu, size_t item) {
  return static_cast<uint32_t>(static_cast<uint16_t>(menu)) << 16 | static_cast<uint32_t>(item);
}

void onBarItem(GtkMenuItem* item, gpointer data) {
  auto* w = static_cast<oPlatformWindow*>(g_object_get_data(G_OBJECT(item), "zk-window"));
  oEventRecord ev = oStampedEvent(kMouseDown, GPOINTER_TO_UINT(data), w);
  ev.part = kInMenuBar;
  oQueueEvent(ev);
}

void onPopupItem(GtkMenuItem*, gpointer data) { popupChoice = static_cast<int32_t>(GPOINTER_TO_UINT(data)); }

GtkWidget* itemWidget(const oMenuEntry& entry) {
  if (entry.separator) return gtk_separator_menu_item_new();
  const std::string label = oMacRomanToUtf8(entry.text);
  GtkWidget* widget = entry.checked ? gtk_check_menu_item_new_with_label(label.c_str())
                                    : gtk_menu_item_new_with_label(label.c_str());
  if (entry.checked) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), TRUE);
  if (entry.key && !entry.submenu) {
    const guint key = gdk_unicode_to_keyval(static_cast<guint32>(std::tolower(static_cast<unsigned char>(entry.key))));
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(widget))), key, GDK_CONTROL_MASK);
  }
  return widget;
}

// The GTK menu of a menu of the list and its submenus; the leaves report
// to the window's queue, or to the popup's choice without a window.
GtkWidget* buildMenu(const oMenu& menu, oPlatformWindow* w) {
  GtkWidget* shell = gtk_menu_new();
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const oMenuEntry& entry = menu.items[i];
    GtkWidget* widget = itemWidget(entry);
    gtk_widget_set_sensitive(widget, entry.enabled && menu.enabled);
    if (const oMenu* sub = entry.submenu ? oFindMenu(entry.submenu) : nullptr) {
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), buildMenu(*sub, w));
    } else if (!entry.separator) {
      g_object_set_data(G_OBJECT(widget), "zk-window", w);
      g_signal_connect(widget, "activate", G_CALLBACK(w ? onBarItem : onPopupItem),
                       GUINT_TO_POINTER(choiceOf(menu.id, i + 1)));
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(shell), widget);
  }
  return shell;
}

// A title of the bar shows its menu as it is now: relabelled only when its
// text differs, its submenu built anew.
void setTitle(GtkWidget* title, const oMenu& menu, oPlatformWindow* w) {
  const std::string label = oMacRomanToUtf8(menu.title);
  if (label != gtk_menu_item_get_label(GTK_MENU_ITEM(title))) gtk_menu_item_set_label(GTK_MENU_ITEM(title), label.c_str());
  gtk_widget_set_sensitive(title, menu.enabled);
  if (GtkWidget* previous = gtk_menu_item_get_submenu(GTK_MENU_ITEM(title))) gtk_widget_destroy(previous);
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), buildMenu(menu, w));
}

// The bar is filled again in place: its titles keep their widgets and their
// place on the screen, so a click that arrives while it is filled still
// lands on a title GTK has laid out and opens its menu.
void fillBar(const Bar& bar) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(bar.shell));
  GList* next = children;
  for (const int16_t id : oMenuBarIds()) {
    const oMenu* menu = oFindMenu(id);
    if (!menu) continue;
    GtkWidget* title = next ? GTK_WIDGET(next->data) : gtk_menu_item_new_with_label("");
    if (next) next = next->next;
    else gtk_menu_shell_append(GTK_MENU_SHELL(bar.shell), title);
    setTitle(title, *menu, bar.window);
  }
  for (GList* l = next; l; l = l->next) gtk_widget_destroy(GTK_WIDGET(l->data));
  g_list_free(children);
  gtk_widget_show_all(bar.shell);
}

bool anyBarOpen() {
  return std::any_of(bars.begin(), bars.end(),
                     [](const Bar& b) { return gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(b.shell)); });
}

// The bars are rebuilt once after a series of changes, never under an open
// menu.
gboolean rebuildBars(gpointer) {
  if (anyBarOpen()) return G_SOURCE_CONTINUE;
  rebuildSource = 0;
  for (const Bar& bar : bars) fillBar(bar);
  return G_SOURCE_REMOVE;
}

GtkWidget* newBar(oPlatformWindow* w, bool aboveContent) {
  GtkWidget* shell = gtk_menu_bar_new();
  bars.push_back({w, shell, aboveContent});
  fillBar(bars.back());
  return shell;
}

bool isDocumentWindow(const oPlatformWindow* w) { return w->owner && !(w->owner->flags & kPaletteKind); }

oPlatformWindow* windowOfSurface(const oSurface* surface) {
  for (oPlatformWindow* w : oPlatformWindows())
    if (w->store == surface && w->native) return w;
  return nullptr;
}

// A press to open the popup with, as GTK wants one: at the time of the
// press that opens it, so that GTK takes the release of a quick click for
// the end of the click, not for a choice of the item under the mouse.
GdkEvent* triggerEvent(GdkWindow* window) {
  GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
  event->button.window = GDK_WINDOW(g_object_ref(window));
  event->button.time = oGtkLastPressTime();
  event->button.button = 1;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
  gdk_event_set_device(event, gdk_seat_get_pointer(seat));
  return event;
}

void quitLoop(GtkMenuShell*, gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); }

// The popup menu running in its own loop; null for none.
GtkWidget* runningPopup = nullptr;
}  // namespace

GtkWidget* oGtkWindowContent(oPlatformWindow* window, GtkWidget* area) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  if (isDocumentWindow(window)) gtk_box_pack_start(GTK_BOX(box), newBar(window, true), FALSE, FALSE, 0);
  gtk_box_pack_end(GTK_BOX(box), area, TRUE, TRUE, 0);
  return box;
}

void oGtkAttachMenuBar(oPlatformWindow* window, GtkWidget* area) {
  GtkWidget* box = gtk_widget_get_parent(area);
  gint width = 0;
  gtk_widget_get_size_request(area, &width, nullptr);
  GtkWidget* shell = newBar(window, false);
  gtk_widget_set_size_request(shell, width, -1);
  gtk_box_pack_start(GTK_BOX(box), shell, FALSE, FALSE, 0);
  gtk_widget_set_no_show_all(area, TRUE);
  gtk_widget_hide(area);
}

int oGtkMenuBarHeight(const oPlatformWindow* window) {
  for (const Bar& bar : bars) {
    if (bar.window != window || !bar.aboveContent) continue;
    gint natural = 0;
    gtk_widget_get_preferred_height(bar.shell, nullptr, &natural);
    return natural;
  }
  return 0;
}

void oGtkForgetMenuBar(oPlatformWindow* window) {
  std::erase_if(bars, [window](const Bar& b) { return b.window == window; });
}

// A rebuild that waits for an open menu to close is for afterwards.
bool oGtkMenuBarsPending() { return rebuildSource != 0 && !anyBarOpen(); }

void oGtkSetUpMenus() { g_object_set(gtk_settings_get_default(), "gtk-menu-bar-accel", "", nullptr); }

void oGtkBackend::menusChanged(int16_t) {
  if (!rebuildSource && !bars.empty()) rebuildSource = g_timeout_add(kRebuildMilliseconds, rebuildBars, nullptr);
}

int32_t oGtkBackend::popUpMenu(int16_t menu, int16_t item, oSurface* surface, oPoint where) {
  const oMenu* shown = oFindMenu(menu);
  oPlatformWindow* w = windowOfSurface(surface);
  GdkWindow* window = w ? gtk_widget_get_window(oGtkAreaOf(w)) : nullptr;
  if (!shown || !window) return 0;
  popupChoice = 0;
  GtkWidget* popup = buildMenu(*shown, nullptr);
  gtk_widget_show_all(popup);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_signal_connect(popup, "deactivate", G_CALLBACK(quitLoop), loop);
  const GdkRectangle rect = {where.x, where.y, 1, 1};
  GdkEvent* trigger = triggerEvent(window);
  gtk_menu_popup_at_rect(GTK_MENU(popup), window, &rect, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
  gdk_event_free(trigger);
  GList* items = gtk_container_get_children(GTK_CONTAINER(popup));
  if (GList* under = g_list_nth(items, static_cast<guint>(std::max(0, item - 1))))
    gtk_menu_shell_select_item(GTK_MENU_SHELL(popup), GTK_WIDGET(under->data));
  g_list_free(items);
  runningPopup = popup;
  if (gtk_widget_get_visible(popup)) oGtkRunOwnLoop([loop] { g_main_loop_run(loop); });
  runningPopup = nullptr;
  g_main_loop_unref(loop);
  gtk_widget_destroy(popup);
  return popupChoice;
}

void oGtkCancelPopup() {
  if (runningPopup) gtk_menu_shell_deactivate(GTK_MENU_SHELL(runningPopup));
}

void oGtkBackend::setMenuBarWindow(oPlatformWindow* window) {
  if (window && window->native) oGtkAttachMenuBar(window, oGtkAreaOf(window));
}
