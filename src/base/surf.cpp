#include "base/surf.h"

#include "base/backend.h"
#include "base/error.h"
#include "base/filename.h"

namespace {
std::function<void(const std::string&)> recorder;

void launch(const std::string& uri) {
  if (recorder) {
    recorder(uri);
    return;
  }
  oGetBackend().launchUri(uri);
}
}  // namespace

int oWebSurfTo(const char* url) {
  launch(url);
  return 0;
}

int oFileSurfTo(const oFilename* fn) {
  std::string path;
  if (oPROTECT(path = oFilenameToPath(*fn)) != 0) {
    oDropError();
    return 0;
  }
  const std::string uri = oGetBackend().fileUri(path);
  if (!uri.empty()) launch(uri);
  return 0;
}

void oSetLaunchRecorder(std::function<void(const std::string&)> r) { recorder = std::move(r); }
void mInitWebSurfAsk() {}
