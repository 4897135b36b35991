#include "dialogs/predefname.h"

#include <cstdio>
#include <cstring>

#include "base/dialoghost.h"
#include "base/errordialog.h"
#include "base/nativeport.h"
#include "base/zone.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/variables.h"
#include "layout/ports.h"
#include "layout/text.h"
#include "layout/updateprefs.h"

namespace {
// The state of the naming dialogs while AskPredefName runs.
int32_t predefID = 0;
char confirmShortName[kShortNameSize];
ChoosePredefNameAnswers chans;
ConfirmPredefNameAnswers confans;
}  // namespace

void InitConfirmPredefNameDialog() { InitItemToLongName(predefID, kConfirmNameLongName); }

// Draws the proposed short name centred in dialog 818's name widget.
void ConfirmNameDrawShortName() {
  oGraphPort* const widget = confans.ShortNamePort;
  if (!widget) return;
  oGraphPort* const saved = DrawPort;
  SetDrawPort(widget);
  oZone name = {};
  SizeTxt(0, dPlain, confirmShortName, &name);
  const oZone& item = widget->portzone;
  oOffsetZone(&name, (item.left + item.right - name.left - name.right) / 2,
              (item.top + item.bottom - name.top - name.bottom) / 2);
  DrawTxt(0, dPlain, confirmShortName, &name);
  SetDrawPort(saved);
}

void InitChoosePredefNameDialog() {
  oSetDText(kChooseNameText, chans.ShortName);
  InitItemToLongName(predefID, kChooseNameLongName);
}

namespace {
// The stored form of the name typed in chans, when it is a name no
// variable visible from the theory has; else shows why not and answers
// false. The typed text stays as it was, to be shown again.
bool acceptableName(Obj** theory, char* stored) {
  std::snprintf(stored, kChooseNameSize, "%s", chans.ShortName);
  if (!InputStringToVosk(stored) || std::strlen(stored) >= kStrvalSize) {
    oErrorDialog(kErrNotAName);
    return false;
  }
  if (NameLookup(theory, stored)) {
    oErrorDialog(kErrNameInUse);
    return false;
  }
  return true;
}

// The proposed name, as typed, is the name to take.
void proposeShortName() {
  char typed[2 * kShortNameSize] = "";
  VoskToInputString(confirmShortName, typed);
  std::snprintf(chans.ShortName, sizeof chans.ShortName, "%s", typed);
}
}  // namespace

bool AskPredefName(int32_t id, Obj** theory, char* name) {
  IDToShortName(id, confirmShortName);
  if (NameLookup(theory, confirmShortName)) confirmShortName[0] = 0;
  predefID = id;
  proposeShortName();
  for (;;) {
    int answer = DoConfirmPredefNameDialog(&confans);
    if (answer == 1) proposeShortName();
    if (answer == 2) answer = DoChoosePredefNameDialog(&chans);
    if (answer == 0) return false;
    if (acceptableName(theory, name)) return true;
  }
}
