/*
 * Both functions copy GLib's results into plain C++ values and release what GLib allocated before
 * they return.
 */
#include "platform/launch.h"

#include <gio/gio.h>

bool oLaunchUri(const std::string& uri) {
  GError* error = nullptr;
  const bool launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
  g_clear_error(&error);
  return launched;
}

std::string oFileUri(const std::string& path) {
  gchar* absolute = g_canonicalize_filename(path.c_str(), nullptr);
  gchar* uri = g_filename_to_uri(absolute, nullptr, nullptr);
  g_free(absolute);
  // The canonical path is already freed here, so leaving early leaks nothing.
  if (!uri) return "";
  const std::string result = uri;
  g_free(uri);
  return result;
}
