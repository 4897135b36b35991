#include "platform/modaldialog.h"

int mRunModalDialog(int16_t dialogId, oDialogItems& items, void (*setUp)()) {
  struct Running {
    oDialogItems* outer;
    explicit Running(oDialogItems* items) : outer(oSetRunningDialogItems(items)) {}
    ~Running() { oSetRunningDialogItems(outer); }
  } running(&items);
  oLoadDialogItems(dialogId, &items);
  if (setUp) setUp();
  return oGetDialogHost().runDialog(dialogId, items);
}
