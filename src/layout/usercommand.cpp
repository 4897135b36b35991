#include "layout/usercommand.h"

#include "base/backend.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/objmem.h"
#include "expr/errors.h"
#include "expr/numbers.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "layout/typing.h"
#include "notebook/notebook.h"
#include "notebook/quit.h"
#include "notebook/undo.h"
#include "rewrite/apply.h"

int32_t thechar = 0;
uint8_t FromKeyboard = 0;
uint8_t FromFile = 0;
uint8_t ChangeThisTime = 0;
uint8_t WasMultiSelection = 0;
uint8_t Fortranish = 0;
int32_t ReadingVersion = 0;

namespace {
// Runs one stage in its own error frame; an error shows its dialog and ends
// Apply mode. True when the stage ended without an error.
template <class Stage>
bool stage(Stage body) {
  const int16_t error = oPROTECT(body());
  if (!error) return true;
  if (error == kErrInterrupted) oGetBackend().beep();
  else oErrorDialog(error);
  StopApplying();
  oDropError();
  return false;
}

// New, open and the starter notebooks are not available yet.
bool oneShotUniversal(int32_t code) {
  switch (code) {
    case kCmdQuit: oDoQuit(false); return true;
    case kCmdNewNotebook:
    case kCmdOpenNotebook:
    case kCmdStarterNotebook: oError(kErrUnimplemented);
    default: return false;
  }
}

bool oneShotNotebook(int32_t code) {
  if (code == kCmdUndo) {
    DoUndo();
    return true;
  }
  return false;
}

bool oneShotCommand(int32_t code) {
  switch (code) {
    case 0: ChangeThisTime = 1; return true;
    case kCmdInsertIndex: ChangeThisTime = 1; return false;
    case kCmdCut:
    case kCmdClear: ChangeThisTime = 1; return false;
    default: return false;
  }
}

int32_t TranslateLikeLike(int32_t code) {
  if ((code & 0xFF00) == 0x4700) return 0x0F00 | (code & 0xFF);
  switch (code) {
    case 0x4203: case 0xC203: return 0x0F5F;
    case 0x4202: case 0xC202: return 0x0F5E;
    case 0x4004: return 0x0F7C;
    case 0x4001: return 0x0F28;
    case 0x4807: return 0x0F2D;
    case 0x5330: return 0x0F65;
    default: return code;
  }
}

int32_t KeyCmdToVoskKeystroke(int32_t code) {
  if ((code & 0xFF00) == 0x0F00) return code & 0xFF;
  switch (code) {
    case 0x5321: return 0xEE;
    case 0x5322: return 0x80;
    case 0x5323: return 0x82;
    case 0x5324: return 0xDB;
    case 0x5325: return 0x85;
    case 0x5326: return 0x84;
    case 0x5327: return 0x40;
    default: return code;
  }
}

bool WorthyOfNewProp(int32_t code) {
  switch (code) {
    case kCmdCut: case kCmdDeleteBack: case kCmdClear: case kCmdCopy:
    case 0x6124: case 0x6125: case kCmdIndentLeft: case kCmdIndentRight: return false;
    default: return true;
  }
}

// Two empty slots of one operator cannot be deleted in one stroke.
void DeleteGuard() {
  if (!TheSelection) return;
  for (Sel* s = TheSelection; s->obj; ++s) {
    if (!IsUnk(s->obj)) continue;
    for (Sel* t = s + 1; t->obj; ++t) {
      if (IsUnk(t->obj) && (*t->obj)->parent == (*s->obj)->parent) ErrorNObj(kErrTwoSlotsDeleted, (*s->obj)->parent);
    }
  }
}

// Keeps disposed handles recognisable while one command types.
struct HandleGrace {
  HandleGrace() { oBeginHandleGrace(); }
  ~HandleGrace() { oEndHandleGrace(); }
};
}  // namespace

bool DoControlChar(int32_t code, Obj** obj, int32_t whole) {
  switch (code) {
    case kKeyTab:
    case kCmdTab: DoTab(obj, whole); return true;
    case kKeyLineFeed:
      if (FromFile && ReadingVersion >= 200) Select(obj, whole);
      else InsAssume(obj, true);
      return true;
    case ':': if (obj) DoColon(obj); return true;
    case '`':
    case kCmdSelOutStop: if (obj) SelOutStopLevel(obj); return true;
    case kCmdSelIn:
    case kCmdSelInFirst:
      if (!obj) return false;
      {
        Sel entry = {obj, whole};
        SelIn(&entry, code == kCmdSelInFirst);
      }
      return true;
    case kCmdSelOut:
      if (!obj) return false;
      {
        Sel entry = {obj, whole};
        SelOut(&entry);
      }
      return true;
    case kCmdNewAssumption: InsAssume(obj, true); return true;
    default: return false;
  }
}

void NotebookChar(int32_t code) {
  if (oneShotCommand(code)) return;
  HandleGrace grace;
  if (FromKeyboard) ResetUndo();
  Sel saved[kMaxSelItems + 1];
  SaveSel(saved);
  ZeroTheSel();
  if (code == kCmdSelectEverything) return SelectEverything();
  for (Sel* s = saved; s->obj; ++s) {
    thechar = code;
    DoKey(s);
    oTakeABreath();
  }
  if (saved[0].obj) return;
  if (DoControlChar(code, nullptr, kSelWhole) || !WorthyOfNewProp(code)) return;
  InsAssume(nullptr, false);
  Sel slot[kMaxSelItems + 1];
  SaveSel(slot);
  ZeroTheSel();
  thechar = code;
  DoKey(&slot[0]);
}

void tUserCommand(int32_t code, int32_t) {
  HiliteSel(false);
  stage([&] { ApplyCommand(code); });
  bool done = false;
  if (!stage([&] { done = oneShotUniversal(code); }) || done) return HiliteSel(true);
  if (!ActiveNotebook) return;
  if (!stage([&] { done = oneShotNotebook(code); }) || done) return HiliteSel(true);
  ChangeThisTime = 0;
  code = TranslateLikeLike(code);
  stage([&] {
    if (code == kCmdClear || code == kCmdDeleteBack || code == kCmdCut) DeleteGuard();
    code = KeyCmdToVoskKeystroke(code);
    Fortranish = ActiveNotebook->prefs.fortranish;
    WasMultiSelection = TheSelection[0].obj && TheSelection[1].obj;
    if (SelSize(TheSelection) >= 4) {
      FromFile = 0;
      FromKeyboard = 0;
      ResetUndo();
      NotebookChar(code);
      DeSizeObj(MainTheory);
      return;
    }
    FromFile = 0;
    FromKeyboard = 1;
    NotebookChar(code);
  });
  HiliteSel(true);
}

void DoNewPageBreak() { oError(kErrUnimplemented); }
