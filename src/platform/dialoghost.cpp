#include "platform/dialoghost.h"

#include <cstdio>
#include <string>

#include "platform/macroman.h"

namespace {
// Without a display a message is written to standard error, in UTF-8.
class StderrDialogHost final : public oDialogHost {
 public:
  int showMessage(int16_t dialogId, const char* text, const char* extra) override {
    const std::string shownText = oMacRomanToUtf8(text ? text : "");
    const std::string shownExtra = oMacRomanToUtf8(extra ? extra : "");
    std::fprintf(stderr, "[%s] %s%s%s\n", dialogId == 804 ? "info" : "error", shownText.c_str(),
                 shownExtra.empty() ? "" : " - ", shownExtra.c_str());
    return 1;
  }

  int runDialog(int16_t, oDialogItems&) override { return 2; }
};

StderrDialogHost defaultHost;
oDialogHost* currentHost = &defaultHost;
}  // namespace

bool oDialogHost::chooseFile(bool, const std::string&, const std::vector<std::string>&, std::string*) {
  return false;
}

oDialogHost& oGetDialogHost() { return *currentHost; }
void oSetDialogHost(oDialogHost* host) { currentHost = host ? host : &defaultHost; }
