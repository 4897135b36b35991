// The GTK back end's clipboard: the CLIPBOARD selection. The program's
// item is offered with all its flavours at once and kept until another
// program takes the selection; a clipboard manager is asked to store it
// when the program ends. Reads wait for the owner's answer in GTK's own
// loop, which is safe because the program's handlers only append to its
// queue.
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/gtk.h"

namespace {
// Whether the selection holds what the program put there.
bool owned = false;

GtkClipboard* clipboard() {
  return gdk_display_get_default() ? gtk_clipboard_get(GDK_SELECTION_CLIPBOARD) : nullptr;
}

void giveFlavour(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer data) {
  const auto& flavours = *static_cast<const std::vector<oClipboardFlavour>*>(data);
  const std::string& bytes = flavours.at(info).bytes;
  gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                         reinterpret_cast<const guchar*>(bytes.data()), static_cast<gint>(bytes.size()));
}

void forgetFlavours(GtkClipboard*, gpointer data) {
  delete static_cast<std::vector<oClipboardFlavour>*>(data);
  owned = false;
}
}  // namespace

bool oGtkBackend::offerClipboard(const std::vector<oClipboardFlavour>& flavours) {
  GtkClipboard* board = clipboard();
  if (!board) return false;
  if (flavours.empty()) {
    if (owned) gtk_clipboard_clear(board);
    return true;
  }
  std::vector<GtkTargetEntry> targets;
  for (size_t i = 0; i < flavours.size(); ++i) {
    targets.push_back({const_cast<gchar*>(flavours[i].type.c_str()), 0, static_cast<guint>(i)});
  }
  auto* held = new std::vector<oClipboardFlavour>(flavours);
  if (!gtk_clipboard_set_with_data(board, targets.data(), static_cast<guint>(targets.size()), giveFlavour,
                                   forgetFlavours, held)) {
    delete held;
    return false;
  }
  owned = true;
  gtk_clipboard_set_can_store(board, nullptr, 0);
  return true;
}

std::vector<std::string> oGtkBackend::clipboardTypes() {
  std::vector<std::string> types;
  GtkClipboard* board = clipboard();
  GdkAtom* atoms = nullptr;
  gint count = 0;
  if (!board || !gtk_clipboard_wait_for_targets(board, &atoms, &count)) return types;
  for (gint i = 0; i < count; ++i) {
    gchar* name = gdk_atom_name(atoms[i]);
    types.emplace_back(name);
    g_free(name);
  }
  g_free(atoms);
  return types;
}

bool oGtkBackend::readClipboard(const std::string& type, std::string* bytes) {
  GtkClipboard* board = clipboard();
  if (!board) return false;
  GtkSelectionData* selection = gtk_clipboard_wait_for_contents(board, gdk_atom_intern(type.c_str(), FALSE));
  if (!selection) return false;
  gint length = 0;
  const guchar* data = gtk_selection_data_get_data_with_length(selection, &length);
  const bool got = length >= 0 && data;
  if (got) bytes->assign(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  gtk_selection_data_free(selection);
  return got;
}
