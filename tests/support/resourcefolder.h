// The resource folder the program finds beside itself, pointed elsewhere
// for the length of a test: to the one the build makes (with the files
// made at build time, such as the plain-text catalogue) or to one that
// lacks them.
#pragma once

#include <cstdlib>
#include <string>

class ScopedResourceFolder {
 public:
  explicit ScopedResourceFolder(const char* folder) {
    if (const char* now = std::getenv("ZELKOVAR_RESOURCES")) kept = now;
    setenv("ZELKOVAR_RESOURCES", folder, 1);
  }
  ~ScopedResourceFolder() {
    if (kept.empty()) unsetenv("ZELKOVAR_RESOURCES");
    else setenv("ZELKOVAR_RESOURCES", kept.c_str(), 1);
  }
  ScopedResourceFolder(const ScopedResourceFolder&) = delete;
  ScopedResourceFolder& operator=(const ScopedResourceFolder&) = delete;

 private:
  std::string kept;
};
