// Dialogs on the display: a dialog window modal for the program, transient
// for the window it serves, with its edit fields as GTK entries
// laid over its backing store. The window's keys go to the program's queue;
// those the program hands on to a field are delivered to the entry then.
#include <gtk/gtk.h>

#include <cstdio>
#include <algorithm>
#include <deque>
#include <set>
#include <string>

#include "base/backend.h"
#include "base/editfield.h"
#include "base/fonttable.h"
#include "base/macroman.h"
#include "platform/editfield.h"
#include "platform/eventqueue.h"
#include "platform/fonts.h"
#include "platform/gtk.h"
#include "platform/gtkkeys.h"
#include "platform/gtkwindows.h"

namespace {
// A key of a dialog window, kept until the program hands it on or passes it.
struct HeldKey {
  oPlatformWindow* window;
  uint32_t message;
  uint32_t when;
  GdkEvent* event;
};
std::deque<HeldKey> heldKeys;
std::set<guint16> dialogKeysDown;
constexpr size_t kMostHeldKeys = 64;

void dropOldestHeldKey() {
  gdk_event_free(heldKeys.front().event);
  heldKeys.pop_front();
}

// The entry's text as typed: a character without a Mac Roman byte is
// refused with a beep; pasted text gets "?" for each.
void onInsertText(GtkEditable* editable, gchar* text, gint length, gint* position, gpointer) {
  const std::string inserted(text, length < 0 ? std::char_traits<char>::length(text) : static_cast<size_t>(length));
  std::string mac;
  const bool typed = g_utf8_strlen(inserted.c_str(), -1) == 1;
  if (oFieldTextFromUtf8(inserted.c_str(), true, &mac)) return;
  g_signal_stop_emission_by_name(editable, "insert-text");
  if (typed) {
    oGetBackend().beep();
    return;
  }
  oFieldTextFromUtf8(inserted.c_str(), false, &mac);
  const std::string utf8 = oMacRomanToUtf8(mac);
  g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(onInsertText), nullptr);
  gtk_editable_insert_text(editable, utf8.c_str(), -1, position);
  g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(onInsertText), nullptr);
}

// Compact entries in the dialog font at its pixel size, so that a field
// fits the rectangle of its item.
GtkCssProvider* entryStyle() {
  static GtkCssProvider* provider = nullptr;
  if (provider) return provider;
  char family[kFontFamilyNameSize] = "Sans";
  if (oFontTable) oGetFontFamilyName(oFontTable[oDialogFont].fontid, family);
  const oFontMetrics m = *oGetMetrics(oDialogFont, oScreenSixteenPoints);
  char css[512];
  std::snprintf(css, sizeof css,
                "entry { font-family: \"%s\"; font-size: %dpx; min-height: 0; padding: 0 2px; margin: 0;"
                " border: none; border-radius: 0; box-shadow: none; background: white; }",
                family, static_cast<int>(m.size));
  provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css, -1, nullptr);
  return provider;
}

class GtkEditField final : public oEditField {
 public:
  GtkEditField(oPlatformWindow* window, const oZone& zone) : window_(window), entry_(gtk_entry_new()) {
    gtk_style_context_add_provider(gtk_widget_get_style_context(entry_), GTK_STYLE_PROVIDER(entryStyle()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk_entry_set_max_length(GTK_ENTRY(entry_), static_cast<gint>(kEditFieldBytes));
    gtk_entry_set_width_chars(GTK_ENTRY(entry_), 1);
    gtk_widget_set_halign(entry_, GTK_ALIGN_START);
    gtk_widget_set_valign(entry_, GTK_ALIGN_START);
    gtk_widget_set_margin_start(entry_, zone.left);
    gtk_widget_set_margin_top(entry_, zone.top);
    gtk_widget_set_size_request(entry_, zone.right - zone.left, zone.bottom - zone.top);
    g_signal_connect(entry_, "insert-text", G_CALLBACK(onInsertText), nullptr);
    gtk_overlay_add_overlay(GTK_OVERLAY(nativeOf(window)->overlay), entry_);
    gtk_widget_show(entry_);
  }
  ~GtkEditField() override { gtk_widget_destroy(entry_); }

  void setHidden(bool hidden) override { gtk_entry_set_visibility(GTK_ENTRY(entry_), !hidden); }

  void setText(const std::string& text) override {
    gtk_entry_set_text(GTK_ENTRY(entry_), oMacRomanToUtf8(text.substr(0, kEditFieldBytes)).c_str());
  }
  std::string text() override {
    std::string mac;
    oFieldTextFromUtf8(gtk_entry_get_text(GTK_ENTRY(entry_)), false, &mac);
    return mac;
  }
  void select(int start, int end) override {
    const int length = gtk_entry_get_text_length(GTK_ENTRY(entry_));
    gtk_editable_select_region(GTK_EDITABLE(entry_), std::min(start, length), std::min(end, length));
  }
  void selection(int* start, int* end) override {
    if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(entry_), start, end))
      *start = *end = gtk_editable_get_position(GTK_EDITABLE(entry_));
  }
  void setVisible(bool visible) override { gtk_widget_set_visible(entry_, visible); }
  void focus() override { gtk_widget_grab_focus(entry_); }
  bool hasFocus() override { return gtk_window_get_focus(GTK_WINDOW(nativeOf(window_)->top)) == entry_; }
  // The key's own event of the window system when it is still held, else
  // its character.
  void type(const oEventRecord& key) override {
    while (!heldKeys.empty()) {
      HeldKey held = heldKeys.front();
      heldKeys.pop_front();
      const bool match = held.window == window_ && held.message == key.message && held.when == key.when;
      if (match) gtk_window_propagate_key_event(GTK_WINDOW(nativeOf(window_)->top), &held.event->key);
      gdk_event_free(held.event);
      if (match) return;
    }
    const uint8_t c = key.message & 0xFF;
    if (c < 32 || c == 127) return;
    gint position = gtk_editable_get_position(GTK_EDITABLE(entry_));
    const std::string utf8 = oMacRomanToUtf8(std::string(1, static_cast<char>(c)));
    gtk_editable_delete_selection(GTK_EDITABLE(entry_));
    position = gtk_editable_get_position(GTK_EDITABLE(entry_));
    gtk_editable_insert_text(GTK_EDITABLE(entry_), utf8.c_str(), -1, &position);
    gtk_editable_set_position(GTK_EDITABLE(entry_), position);
  }
  void cut() override { gtk_editable_cut_clipboard(GTK_EDITABLE(entry_)); }
  void copy() override { gtk_editable_copy_clipboard(GTK_EDITABLE(entry_)); }
  void paste() override { gtk_editable_paste_clipboard(GTK_EDITABLE(entry_)); }

 private:
  oPlatformWindow* window_;
  GtkWidget* entry_;
};

// The window manager keeps a modal dialog above the window it is transient
// for and sends that window's clicks to it; the program's own dialog loop
// does the rest, so GTK takes no grab.
void markModalOnceRealized(GtkWidget* top, gpointer) {
  gdk_window_set_modal_hint(gtk_widget_get_window(top), TRUE);
}
}  // namespace

// A key the program has a use for is held and queued; the others (a
// modifier alone, a character outside Mac Roman, every release) go on to
// the focused entry as GTK delivers them.
gboolean oGtkDialogKey(oPlatformWindow* w, GdkEventKey* e) {
  uint32_t message = 0;
  if (e->type == GDK_KEY_RELEASE) {
    dialogKeysDown.erase(e->hardware_keycode);
    return FALSE;
  }
  if (!oGdkKeyMessage(*e, &message)) return FALSE;
  const bool repeat = !dialogKeysDown.insert(e->hardware_keycode).second;
  const oEventRecord ev = oStampedEvent(repeat ? kAutoKey : kKeyDown, message, w);
  if (heldKeys.size() >= kMostHeldKeys) dropOldestHeldKey();
  heldKeys.push_back({w, message, ev.when, gdk_event_copy(reinterpret_cast<GdkEvent*>(e))});
  oQueueEvent(ev);
  return TRUE;
}

oPlatformWindow* oGtkBackend::newDialogWindow(const char* title, const oZone& where) {
  oPlatformWindow* w = newPlatformWindow(title, where, nullptr);
  if (!w) return nullptr;
  NativeWindow* n = nativeOf(w);
  GtkWindow* top = GTK_WINDOW(n->top);
  gtk_window_set_type_hint(top, GDK_WINDOW_TYPE_HINT_DIALOG);
  if (oPlatformWindow* served = oGtkServedWindow()) gtk_window_set_transient_for(top, GTK_WINDOW(nativeOf(served)->top));
  g_signal_connect(top, "realize", G_CALLBACK(markModalOnceRealized), nullptr);
  GtkWidget* holder = gtk_widget_get_parent(n->area);
  g_object_ref(n->area);
  gtk_container_remove(GTK_CONTAINER(holder), n->area);
  n->overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(n->overlay), n->area);
  g_object_unref(n->area);
  gtk_container_add(GTK_CONTAINER(holder), n->overlay);
  return w;
}

oEditField* oGtkBackend::newEditField(oPlatformWindow* window, const oZone& zone) {
  return new GtkEditField(window, zone);
}
