#include "layout/usercommand.h"

#include "base/backend.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "notebook/quit.h"

namespace {
void universalCommand(int32_t code) {
  if (code == kCmdQuit) oDoQuit(false);
  else oError(kErrUnimplemented);
}
}  // namespace

void tUserCommand(int32_t code, int32_t) {
  const int16_t error = oPROTECT(universalCommand(code));
  if (!error) return;
  if (error == kErrInterrupted) oGetBackend().beep();
  else oErrorDialog(error);
  oDropError();
}

void DoNewPageBreak() { oError(kErrUnimplemented); }
