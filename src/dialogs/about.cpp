#include "dialogs/about.h"

#include "base/crashreport.h"
#include "base/errordialog.h"

void oDoAboutDialog() {
  oErrorAuxString(productVersion.c_str());
  oInfoDialog(kAboutMessage);
  oErrorAuxString(nullptr);
}
