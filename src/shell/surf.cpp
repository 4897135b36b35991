/*
 * Hands web addresses and file paths to the platform's launcher, giving up quietly when no path
 * can be made.
 */
#include "shell/surf.h"

#include <string>

#include "base/error.h"
#include "base/filename.h"
#include "platform/launch.h"

int oWebSurfTo(const char* url) {
  oLaunchUri(url);
  return 0;
}

int oFileSurfTo(const oFilename* fn) {
  std::string path;
  if (oPROTECT(path = oFilenameToPath(*fn)) != 0) {
    oDropError();
    return 0;
  }
  oLaunchPath(path);
  return 0;
}
