#include "platform/launch.h"

#include <gio/gio.h>

namespace {
std::function<void(const std::string&)> recorder;
}

void oLaunchUri(const std::string& uri) {
  if (recorder) {
    recorder(uri);
    return;
  }
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) g_clear_error(&error);
}

void oLaunchPath(const std::string& path) {
  gchar* absolute = g_canonicalize_filename(path.c_str(), nullptr);
  gchar* uri = g_filename_to_uri(absolute, nullptr, nullptr);
  g_free(absolute);
  if (!uri) return;
  oLaunchUri(uri);
  g_free(uri);
}

void oSetLaunchRecorder(std::function<void(const std::string&)> r) { recorder = std::move(r); }
