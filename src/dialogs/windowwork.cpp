// The idle work of a window: its background work while memory lasts; when
// the emergency reserve is gone, the error and quitting with recovery
// copies.
#include "base/error.h"
#include "base/errordialog.h"
#include "base/memory.h"
#include "base/window.h"
#include "notebook/quit.h"

bool oWindow::work() {
  if (oGotEnoughMem()) return background() != 0;
  oErrorDialog(kErrReserveGone);
  oDoQuit(true);
  return true;
}
