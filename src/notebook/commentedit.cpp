#include "notebook/commentedit.h"

#include "base/error.h"
#include "base/pane.h"
#include "base/memory.h"
#include "base/zone.h"
#include "boxes/asian.h"
#include "boxes/click.h"
#include "boxes/driver.h"
#include "boxes/dxstring.h"
#include "boxes/hilite.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/template.h"
#include "boxes/word.h"
#include "eqedit/catalogue.h"
#include "eqedit/command.h"
#include "expr/numbers.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/typing.h"
#include "layout/updateprefs.h"
#include "notebook/comment.h"
#include "notebook/manipulate.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "notebook/tablecommands.h"
#include "notebook/undo.h"
#include "notebook/views.h"
#include "rewrite/apply.h"

ExprContext myContext = {};
Obj** commentTheory = nullptr;
uint8_t oDoingZuroVevivComment = 0;

namespace {
eHeader* rootOf(Obj** comment) { return CommentRecord(comment)->header; }

// The layout preferences' rulers, copied into the editing context.
void copyRulers() {
  if (UpdatePrefs) myContext.rulerMode = UpdatePrefs->rulers;
}

bool sameSides(const oZone& a, const oZone& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The edited comment's absolute zone in tWhere; its left and top become
// the editor's origin.
void placeOrigin() {
  SettWhere(theComment);
  eOrigin = {tWhere.left, tWhere.top};
}

// A fresh empty assumption: an empty slot whose parent is an assumption.
bool isFreshEmptyAssumption(Obj** obj) {
  return obj && IsUnk(obj) && (*obj)->parent && (*(*obj)->parent)->type == 'A';
}

// Puts the new comment in place of the selected fresh assumption, keeping
// its level, or after selobj.
void placeNewComment(Obj** comment, Obj** selobj) {
  if (isFreshEmptyAssumption(selobj)) {
    Obj** assumption = (*selobj)->parent;
    (*comment)->level = (*assumption)->level;
    SetMe(assumption, comment);
    return;
  }
  InsertProp(comment, selobj);
}

// The first selected object, or null.
Obj** firstSelected() { return TheSelection && TheSelection[0].obj ? TheSelection[0].obj : nullptr; }
}  // namespace

// The context's selection array starts with room for two entries, made
// once; the editor grows it. The text generator's catalogue and the
// function names it recognises are set up with it.
void InitComments() {
  if (!myContext.sels) {
    myContext.selsallocated = 2;
    myContext.sels = static_cast<esel*>(oAllocMem(2 * sizeof(esel)));
  }
  myContext.sels[0].expr = nullptr;
  InitCatalogues();
  InitFuncs();
}

bool EditingComment() { return theComment && TheExprContext == &myContext; }

void SelectComment(Obj** comment) {
  if (theComment == comment) return;
  if (theComment) ZeroComment();
  ResetContext(&myContext, rootOf(comment));
  theComment = comment;
  TheExprContext = &myContext;
  eTheSelection = myContext.sels;
  TheExprWidget = ActiveView;
  commentTheory = (*comment)->parent;
  copyRulers();
  if (TheSelection) ZeroSel(TheSelection);
}

void SelectInComment(Obj** comment) {
  eString* top = CommentTop(comment);
  SelectComment(comment);
  ShowCommentSelection(top, 0, top->count);
}

void ShowCommentSelection(eString* row, int32_t left, int32_t right) {
  myContext.sels[0].expr = nullptr;
  eSelect(row, left, right, 0, 0);
  BlinkThere = 1;
  placeOrigin();
  eHiliteToggle();
}

void ZeroComment() {
  if (!theComment) return;
  if (TheExprContext == &myContext) eHiliteToggle();
  theComment = nullptr;
  commentTheory = nullptr;
  myContext.expr = nullptr;
  if (myContext.sels) myContext.sels[0].expr = nullptr;
}

void ForgetComment(Obj** comment) {
  if (comment != theComment) return;
  theComment = nullptr;
  commentTheory = nullptr;
  myContext.expr = nullptr;
  if (myContext.sels) myContext.sels[0].expr = nullptr;
  if (TheExprContext == &myContext) TheExprContext = nullptr;
}

// A comment prop without its record has no text to place a caret in.
void ClickComment(Obj** comment, oPoint* downpt) {
  if (!CommentRecord(comment)) return;
  SelectComment(comment);
  eOrigin = {tWhere.left, tWhere.top};
  oZone zone = rootOf(comment)->where;
  if (zone.right == zone.left) zone.right += 2;
  oOffsetZone(&zone, eOrigin.x, eOrigin.y);
  oPoint at = *downpt;
  oPinZone(&zone, &at);
  ExprClick(&at);
}

void IdleComment() {
  if (!theComment) return;
  commentTheory = (*theComment)->parent;
  copyRulers();
  SettWhere(theComment);
  if (tWhere.right == -1 && tWhere.bottom == -1) return;
  eOrigin = {tWhere.left, tWhere.top};
  eHiliteBlink();
}

bool SpecialCase(int32_t chr) {
  switch (chr) {
    case 0x6641: {
      Obj** comment = theComment;
      ZeroTheSel();
      ResetUndo();
      InsAssume(comment, true);
      ScrollToSel(comment, kSelWhole);
      return true;
    }
    case kCmdNewComment: SplitComment(); return true;
    case 0x6643: DoNewIndepDecl(); return true;
    case 0x6644: DoNewRule(); return true;
    case 0x6645: DoNewVarDef(); return true;
    case 0x7520: DoNewTable(); return true;
    default: return false;
  }
}

void KeyComment(int32_t chr) {
  Obj** comment = theComment;
  const oZone before = rootOf(comment)->where;
  if (!myContext.sels[0].expr) {
    eString* top = CommentTop(comment);
    eSelect(top, top->count, top->count, 0, 0);
  }
  if (!SpecialCase(chr)) eUserCommand(chr, 1);
  if (theComment == comment && !sameSides(before, rootOf(comment)->where)) DeSizeComment(comment);
}

void InstallComment(eExpr* root) {
  if (theComment) CommentRecord(theComment)->header = static_cast<eHeader*>(root);
}

void DoNewComment(Obj** selobj, bool standalone, char kindchar) {
  StopApplying();
  if (!ActiveView) return;
  if (!selobj) selobj = firstSelected();
  ZeroTheSel();
  Obj** comment = NewComment(" ", 0, kindchar);
  placeNewComment(comment, selobj);
  DeSizeNDraw(comment);
  if (standalone) {
    ResetUndo();
    UndoSavePropIns(comment);
  }
  ChangeNotebook();
  SelectInComment(comment);
  ScrollToSel(comment, kSelWhole);
}

void CommentAsianKeystroke(uint16_t c) {
  if (!theComment) {
    Obj** comment = NewCommentFromExpr(eNewDxString(0, nullptr), 'c');
    InsertProp(comment, firstSelected());
    DeSizeObj(comment);
    ChangeNotebook();
    SelectInComment(comment);
  }
  ProcessAsianKeystroke(c);
}

// A one-letter word naming a variable defined in the comment's theory is
// not a function name; longer words and the spoken text always are. Boxes
// outside any theory keep one-letter words as variables.
bool eWord::funcname() {
  if (oDoingZuroVevivComment || !OneCharSym(text)) return true;
  return commentTheory && !NameLookup(commentTheory, text);
}
