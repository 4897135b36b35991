// The GTK back end's choosers: the file chooser of open and save, titled
// "Open…" and "Save As…" (general strings 662 and 663), and the colour
// chooser, both centred on the screen. Each runs modally in
// GTK's own loop, which is safe because the program's handlers only append
// to its queue.
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/macroman.h"
#include "platform/gtk.h"
#include "platform/gtkchooserrun.h"
#include "platform/gtksettled.h"
#include "platform/gtkwindows.h"
#include "base/error.h"

namespace {
constexpr int32_t kOpenTitle = 662, kSaveTitle = 663, kAllFilesName = 664;

// A glob that matches the ending without regard to case: ".vsk" gives
// "*.[vV][sS][kK]".
std::string caselessPattern(const std::string& ending) {
  std::string pattern = "*";
  for (const char c : ending) {
    const char lower = g_ascii_tolower(c), upper = g_ascii_toupper(c);
    if (lower == upper) {
      pattern += c;
    } else {
      pattern += std::string("[") + lower + upper + "]";
    }
  }
  return pattern;
}

std::string message(int32_t n) {
  const char* text = oGetString(n);
  return oMacRomanToUtf8(text ? text : "");
}

// One filter of every ending, named by their patterns, and after it the
// filter of all files.
void offerEndings(GtkFileChooser* chooser, const std::vector<std::string>& endings) {
  if (endings.empty()) return;
  GtkFileFilter* filter = gtk_file_filter_new();
  std::string name;
  for (const std::string& ending : endings) {
    gtk_file_filter_add_pattern(filter, caselessPattern(ending).c_str());
    name += (name.empty() ? "*" : ", *") + ending;
  }
  gtk_file_filter_set_name(filter, name.c_str());
  gtk_file_chooser_add_filter(chooser, filter);
  GtkFileFilter* all = gtk_file_filter_new();
  gtk_file_filter_add_pattern(all, "*");
  gtk_file_filter_set_name(all, message(kAllFilesName).c_str());
  gtk_file_chooser_add_filter(chooser, all);
}

// The proposal: a folder to start in and, when saving, the name.
void propose(GtkFileChooser* chooser, bool save, const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
  const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!folder.empty() && g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) {
    gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  }
  if (save) gtk_file_chooser_set_current_name(chooser, leaf.c_str());
}

// The chooser running in GTK's loop; null for none.
GtkWidget* runningChooser = nullptr;
}  // namespace

void oGtkCloseChooser(GtkWidget* dialog) {
  gtk_widget_destroy(dialog);
  oGtkHandKeyboardBack();
  gdk_display_flush(gdk_display_get_default());
}

gint oGtkRunChooser(GtkWidget* dialog) {
  runningChooser = dialog;
  if (oPlatformWindow* served = oGtkServedWindow())
    gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(nativeOf(served)->top));
  oGtkAnswerSettleQuestions(dialog);
  gint response = GTK_RESPONSE_CANCEL;
  oGtkRunOwnLoop([dialog, &response] { response = gtk_dialog_run(GTK_DIALOG(dialog)); });
  runningChooser = nullptr;
  return response;
}

bool oGtkBackend::chooseFile(bool save, const std::string& prompt, const std::vector<std::string>& endings,
                             std::string* path) {
  const std::string accept = oMacRomanToUtf8(prompt);
  const std::string title = message(save ? kSaveTitle : kOpenTitle);
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      title.c_str(), nullptr, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
      GTK_RESPONSE_CANCEL, !accept.empty() ? accept.c_str() : save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  offerEndings(chooser, endings);
  propose(chooser, save, *path);
  bool chosen = false;
  if (oGtkRunChooser(dialog) == GTK_RESPONSE_ACCEPT) {
    if (gchar* file = gtk_file_chooser_get_filename(chooser)) {
      *path = file;
      chosen = true;
      g_free(file);
    }
  }
  oGtkCloseChooser(dialog);
  return chosen;
}

bool oGtkBackend::chooseColor(const char* prompt, oColor* color) {
  GtkWidget* dialog = gtk_color_chooser_dialog_new(oMacRomanToUtf8(prompt ? prompt : "").c_str(), nullptr);
  auto* chooser = GTK_COLOR_CHOOSER(dialog);
  gtk_color_chooser_set_use_alpha(chooser, FALSE);
  const GdkRGBA start = {color->red / 255.0, color->green / 255.0, color->blue / 255.0, 1.0};
  gtk_color_chooser_set_rgba(chooser, &start);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  const bool chosen = oGtkRunChooser(dialog) == GTK_RESPONSE_OK;
  if (chosen) {
    GdkRGBA picked;
    gtk_color_chooser_get_rgba(chooser, &picked);
    const auto component = [](double c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255)); };
    color->red = component(picked.red);
    color->green = component(picked.green);
    color->blue = component(picked.blue);
  }
  oGtkCloseChooser(dialog);
  return chosen;
}

void oGtkCancelChooser() {
  if (runningChooser) gtk_dialog_response(GTK_DIALOG(runningChooser), GTK_RESPONSE_CANCEL);
}
