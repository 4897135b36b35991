/*
 * Takes a command code or typed key through a chain of stages until one of them recognises it.
 * tUserCommand tries the universal commands, then the active notebook's, then hands the key to the
 * comment being edited or types it at the selection. NotebookChar does that typing: commands that
 * run once for the whole selection come first, and what is left goes to DoKey place by place, or
 * opens a new prop when nothing is selected. The stages share the selection and flags such as
 * FromKeyboard, which is set before NotebookChar reads it.
 */
#include "layout/usercommand.h"

#include "algebra/commands.h"
#include "base/backend.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/objmem.h"
#include "dialogs/insertij.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "graphs/animation.h"
#include "graphs/commands.h"
#include "graphs/redraw.h"
#include "layout/arrows.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "layout/proprows.h"
#include "layout/typing.h"
#include "notebook/commands.h"
#include "notebook/comment.h"
#include "notebook/commentedit.h"
#include "notebook/getinfo.h"
#include "notebook/manipulate.h"
#include "notebook/nbfiles.h"
#include "notebook/nbinfo.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/outline.h"
#include "notebook/paste.h"
#include "output/printing.h"
#include "notebook/quit.h"
#include "notebook/starters.h"
#include "notebook/undo.h"
#include "notebook/views.h"
#include "notebook/webexport.h"
#include "layout/tableclicks.h"
#include "notebook/tablecommands.h"
#include "output/copy.h"
#include "output/textcopy.h"
#include "rewrite/apply.h"
#include "rewrite/commands.h"

int32_t thechar = 0;
uint8_t FromKeyboard = 0;
uint8_t FromFile = 0;
uint8_t ChangeThisTime = 0;
uint8_t WasMultiSelection = 0;
uint8_t Fortranish = 0;
int8_t HeldTypingMode = -1;
int32_t ReadingVersion = 0;

uint8_t TypingModeOver(uint8_t notebookMode) {
  // Mode 0 can be held too, so only a negative value means none: held 0 over a notebook's 1 gives
  // 0, while -1 leaves the 1.
  return HeldTypingMode >= 0 ? static_cast<uint8_t>(HeldTypingMode) : notebookMode;
}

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

// Cut deletes only what is safely on the clipboard.
void copyBeforeCutting() {
  // With nothing selected, a failed copy is no error. Otherwise the error leaves NotebookChar
  // before DoKey can delete anything.
  if (!CopySel() && TheSelection[0].obj) oError(kErrNotCut);
}

bool oneShotUniversal(int32_t code) {
  switch (code) {
    case kCmdQuit: oDoQuit(false); return true;
    case kCmdNewNotebook: DoNewNotebook(); return true;
    case kCmdOpenNotebook: DoOpenNotebook(); return true;
    case kCmdStarterNotebook: DoStarterNotebook(); return true;
    default: return false;
  }
}

// Flips a switch of the active notebook's settings and applies it.
void flipSetting(uint8_t Prefs::*field) {
  if (!ThePrefs) return;
  ThePrefs->*field = !(ThePrefs->*field);
  PrefsChanged();
}

void showOrHidePalette() {
  if (!ThePrefs) return;
  ThePrefs->showPalette = ThePrefs->showPalette == 0;
  PrefsChanged();
}

struct CodeCommand {
  int32_t code;
  void (*run)();
};

// The notebook's commands by code (a graph command is found by
// GraphCommandOf).
constexpr CodeCommand kNotebookCommands[] = {
    {kCmdUndo, DoUndo},
    {0x6208, [] { flipSetting(&Prefs::autoSimplify); }},
    {0x6209, [] { flipSetting(&Prefs::autoCasing); }},
    {0x6643, DoNewIndepDecl},
    {0x6644, DoNewRule},
    {0x6645, DoNewVarDef},
    {0x7461, DoStartAnimation},
    {0x7462, DoStopAnimation},
    {0x7481, DoReDrawAll},
    {0x7502, DoClarify},
    {0x7503, showOrHidePalette},
    {0x7504, DoNewPageBreak},
    {0x7505, DoNewCase},
    {0x7506, [] { DoMakeDefinition(false); }},
    {0x7507, DoGetInfo},
    {0x7508, DoNotebookFontPrefs},
    {0x750A, [] { DoCollapse(0); }},  // expand the selection
    {0x750B, [] { DoCollapse(1); }},  // collapse it
    {0x750D, [] { DoMakeDefinition(true); }},
    {0x750E, DoLockCollapsar},
    {0x7520, DoNewTable},
    {0x7521, DoODE},
    {0x7522, DoReManipulateAll},
    {0x7562, [] { DoCloseNotebook(); }},
    {0x7563, [] { DoSaveNotebook(); }},
    {0x7564, [] { PrintNotebook(ActiveNotebook); }},
    {0x7567, DoRevert},
    {0x7568, [] { DoSaveAsNotebook(); }},
    {0x7569, DoSaveAsHTML},
};

bool oneShotNotebook(int32_t code) {
  // Matches 0x7540 to 0x754F; the low four bits are the digits, so 0x7543 sets 3 and the range
  // ends at 15.
  if ((code & ~15) == 0x7540) {
    DoSetPrecision(code & 15);
    return true;
  }
  int32_t kind = 0, type = 0;
  if (GraphCommandOf(code, &kind, &type)) {
    DoNewGraphStuff(kind, type);
    return true;
  }
  for (const CodeCommand& c : kNotebookCommands) {
    if (c.code != code) continue;
    c.run();
    return true;
  }
  return false;
}

// The commands on the selection that run once for all its places; those
// that then delete (cut, clear) go on to the key handlers.
struct SelectionCommand {
  int32_t code;
  void (*run)();
  bool showsSelection;  // sets ChangeThisTime
  bool thenDeletes;
};

constexpr SelectionCommand kSelectionCommands[] = {
    {0, [] {}, true, false},
    {kCmdCut, copyBeforeCutting, true, true},
    {kCmdCopy, [] { CopySel(); }, false, false},
    {kCmdPaste, PasteSel, true, false},
    {kCmdClear, [] {}, true, true},
    {0x6124, CopySelAsPict, false, false},
    {0x6125, CopySelAsExpr, false, false},
    {0x6126, [] { CopySelAsEPSPDF(0x6126); }, true, false},
    {0x6127, [] { CopySelAsEPSPDF(0x6127); }, false, false},
    {0x6128, [] { CopySelAsEPSPDF(0x6128); }, false, false},
    {0x6129, [] { CopySelAsEPSPDF(0x6129); }, false, false},
    {0x612A, CopySelAsStyledText, false, false},
    {0x612B, CopySelAsPlainText, false, false},
    {0x6203, FlipRulerMode, true, false},
    {0x7001, DoSimplify, true, false},
    {0x7002, DoSuperExpand, true, false},
    {0x7003, DoTransform, true, false},
    {0x7004, DoCalculate, true, false},
    {0x7005, DoExpand, true, false},
    {0x7006, DoCollect, true, false},
    {0x7007, DoFactor, true, false},
    {0x7009, DoIsolate, true, false},
    {0x700A, DoMoveOver, true, false},
    {0x700B, DoCommute, true, false},
    {0x700C, DoTaylor, true, false},
    {0x700D, DoApply, true, false},
    {0x700E, DoUnCalculate, true, false},
    {0x700F, DoIntegrateByParts, true, false},
    {0x7010, DoSubstitute, true, false},
    {0x7011, DoIntegrateByParts, true, false},
    {0x702E, DoIntegrateByUSub, true, false},
};

bool oneShotCommand(int32_t code) {
  // Styles, colours and editing of the whole text of selected comments.
  if ((code & 0xFF00) == 0x6000 || (code & 0xFF00) == 0x6700 || code == 0x6400) {
    SetWholeCommentText(code);
    return true;
  }
  // The insert-index dialog first; cancelled, the command is done.
  if (code == kCmdInsertIndex) {
    if (!PrepInsertIJ()) return true;
    ChangeThisTime = 1;
    return false;
  }
  for (const SelectionCommand& c : kSelectionCommands) {
    if (c.code != code) continue;
    c.run();
    if (c.showsSelection) ChangeThisTime = 1;
    // Cut has only copied by now and clear has done nothing yet, so both return false and the
    // deletion itself is left to DoKey; copy returns true and ends here.
    return !c.thenDeletes;
  }
  return false;
}

// Brings different codes for one character to a single 0x0Fnn form, from which
// KeyCmdToVoskKeystroke later takes the low byte: 0x4203 and 0xC203 both become 0x0F5F and then
// 0x5F, the underscore. Other codes pass unchanged.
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
  // 0x0F28 becomes 0x28, an opening parenthesis. Codes such as kCmdCut fall through to the default
  // unchanged, so later comparisons with them still hold.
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

// Consulted when nothing is selected: the codes listed here have nothing to act on then, and must
// not leave a new empty prop behind.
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
    // Starting at s + 1 compares each pair once. Slots belong together when their parent is the
    // same, so among empty slots under parents A, B and A the first and third raise the error.
    for (Sel* t = s + 1; t->obj; ++t) {
      if (IsUnk(t->obj) && (*t->obj)->parent == (*s->obj)->parent) ErrorNObj(kErrTwoSlotsDeleted, (*s->obj)->parent);
    }
  }
}

// Step 8 of a command: the key typed at every selected place (without
// undo and laid out once at four places or more); code becomes the code
// as typed.
void typeAtTheSelection(int32_t* code) {
  // Comes before NotebookChar, so a refused cut changes neither the expression nor the clipboard.
  if (*code == kCmdClear || *code == kCmdDeleteBack || *code == kCmdCut) DeleteGuard();
  *code = KeyCmdToVoskKeystroke(*code);
  Fortranish = TypingModeOver(ActiveNotebook->prefs.fortranish);
  WasMultiSelection = TheSelection[0].obj && TheSelection[1].obj;
  FromFile = 0;
  // With FromKeyboard at 0, NotebookChar skips its own ResetUndo, so it is called here instead.
  // The sizes are dropped once, after the last place; three places still take the path below.
  if (SelSize(TheSelection) >= 4) {
    FromKeyboard = 0;
    ResetUndo();
    NotebookChar(*code);
    DeSizeObj(MainTheory);
    DePixNotebook(ActiveNotebook);
    return;
  }
  FromKeyboard = 1;
  NotebookChar(*code);
}

// Keeps disposed handles recognisable while one command types; what the
// undo record saved inside nodes that went away is dropped before their
// handles can be reused.
struct HandleGrace {
  HandleGrace() { oBeginHandleGrace(); }
  ~HandleGrace() {
    ForgetUndoInDisposedNodes();
    oEndHandleGrace();
  }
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
    // Returns true even without a place, so that NotebookChar opens no new prop for the key. The
    // cases that return false on a null obj leave that possible.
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
    case kCmdArrowLeft:
    case kCmdArrowRight:
    case kCmdArrowUp:
    case kCmdArrowDown:
      if (!obj) return false;
      DoArrowKey(obj, whole, code & 3);
      return true;
    case kCmdNewAssumption:
      // Return in a table's cell moves to the next cell.
      if (obj && IsTableEditNumber(obj)) return false;
      InsAssume(obj, true);
      return true;
    case kCmdNewComment: DoNewComment(obj, true, 'c'); return true;
    case 0x6643: DoNewIndepDecl(); return true;
    case 0x6644: DoNewRule(); return true;
    case 0x6645: DoNewVarDef(); return true;
    case 0x7520: DoNewTable(); return true;
    default: return false;
  }
}

void NotebookChar(int32_t code) {
  if (oneShotCommand(code)) return;
  HandleGrace grace;
  if (FromKeyboard) ResetUndo();
  Sel saved[kMaxSelItems + 1];
  // The places are copied out and the selection emptied before typing, because handlers make new
  // selections as they go; looping over TheSelection itself would mix old places with new. The
  // extra element holds the null entry that ends the list.
  SaveSel(saved);
  ZeroTheSel();
  if (code == kCmdSelectEverything) return SelectEverything();
  for (Sel* s = saved; s->obj; ++s) {
    // Set again for each place, since a handler may have changed it at the one before.
    thechar = code;
    DoKey(s);
    oTakeABreath();
  }
  if (saved[0].obj) return;
  // Only an empty selection gets this far. A control code is carried out without a place, an
  // unworthy one is dropped, and the rest open a comment or an assumption, as the notebook's
  // ReturnKey setting says.
  if (DoControlChar(code, nullptr, kSelWhole) || !WorthyOfNewProp(code)) return;
  if (ActiveNotebook->prefs.ReturnKey == kCmdNewComment) {
    DoNewComment(nullptr, false, 'c');
    return KeyComment(code);
  }
  // The place that InsAssume selects is taken out of the selection and typed into like the saved
  // places above, so the key lands in the new prop.
  InsAssume(nullptr, false);
  Sel slot[kMaxSelItems + 1];
  SaveSel(slot);
  ZeroTheSel();
  thechar = code;
  DoKey(&slot[0]);
}

void (*ShowSelectionAfterCommand)(Obj** obj, int32_t whole, oZone* zone) = ResizeToBirddog;

bool GraphCommandOf(int32_t code, int32_t* kind, int32_t* type) {
  // Indexed by code - 0x7400. A 0 marks a code that is no graph command, so 0x7405 and 0x740C
  // return false. A code added at the end needs a higher upper bound in the test below as well.
  static constexpr int32_t kGraphTypes[] = {129, 217, 161, 22, 196, 0, 1114, 1115, 177,
                                            242, 180, 156, 0, 1157, 230, 114, 1189};
  static constexpr int32_t kPlotKinds[] = {3, 4, 5, 95, 6, 9, 7, 8, 10};
  if (code >= 0x7400 && code <= 0x7410 && kGraphTypes[code - 0x7400]) {
    *kind = 2;
    *type = kGraphTypes[code - 0x7400];
    return true;
  }
  if (code >= 0x7441 && code <= 0x7449) {
    *kind = kPlotKinds[code - 0x7441];
    *type = 0;
    return true;
  }
  return false;
}

void tUserCommand(int32_t code, int32_t) {
  HiliteSel(false);
  // The result is ignored: an error here is shown, and the command itself still runs.
  stage([&] { ApplyCommand(code); });
  bool done = false;
  // An error also ends the search: the next stage runs only if this one ended well and did not
  // take the code.
  if (stage([&] { done = oneShotUniversal(code); }) && !done) {
    if (!ActiveNotebook) return;
    if (stage([&] { done = oneShotNotebook(code); }) && !done) {
      if (theComment) {
        FromFile = 0;
        FromKeyboard = 1;
        // The comment gets the code untranslated. When KeyComment ends well the command is over,
        // without the highlight and view steps below; after an error they still run.
        if (stage([&] { KeyComment(code); })) return;
      } else {
        ChangeThisTime = 0;
        code = TranslateLikeLike(code);
        stage([&] { typeAtTheSelection(&code); });
      }
    }
  }
  HiliteSel(true);
  // Cut and clear set ChangeThisTime but leave the view where it is. ActiveNotebook is tested
  // again because the command may have closed the notebook.
  if (ChangeThisTime && code != kCmdClear && code != kCmdCut && ActiveNotebook) {
    ShowSelectionAfterCommand(TheSelection[0].obj, TheSelection[0].whole, nullptr);
  }
}
