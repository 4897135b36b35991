#include "platform/dialoghost.h"

#include <cstdio>

namespace {
// Without a display a message is written to standard error.
class StderrDialogHost final : public oDialogHost {
 public:
  int showMessage(int16_t dialogId, const char* text, const char* extra) override {
    std::fprintf(stderr, "[%s] %s%s%s\n", dialogId == 804 ? "info" : "error", text ? text : "",
                 extra && *extra ? " - " : "", extra ? extra : "");
    return 1;
  }
};

StderrDialogHost defaultHost;
oDialogHost* currentHost = &defaultHost;
}  // namespace

oDialogHost& oGetDialogHost() { return *currentHost; }
void oSetDialogHost(oDialogHost* host) { currentHost = host ? host : &defaultHost; }
