// The headless back end's clipboard: the flavours live in the process, so
// the program reads back what it put.
#include <string>
#include <vector>

#include "platform/headless.h"

namespace {
std::vector<oClipboardFlavour> content;
}  // namespace

bool oHeadlessBackend::offerClipboard(const std::vector<oClipboardFlavour>& flavours) {
  content = flavours;
  return true;
}

std::vector<std::string> oHeadlessBackend::clipboardTypes() {
  std::vector<std::string> types;
  for (const oClipboardFlavour& flavour : content) types.push_back(flavour.type);
  return types;
}

bool oHeadlessBackend::readClipboard(const std::string& type, std::string* bytes) {
  for (const oClipboardFlavour& flavour : content) {
    if (flavour.type == type) {
      *bytes = flavour.bytes;
      return true;
    }
  }
  return false;
}
