/*
 * Carries a drag of the selection from press to drop, and adapts the notebook's functions to the
 * hooks that the rewriting code calls. The press draws an outline and shows a target. Each mouse
 * move shifts the outline and asks the drop testers again without dropping, and the release ends
 * the drag and lets the same testers act. These steps share the global regions and lastup. Because
 * drawing toggles, a shown region is drawn once more, unchanged, before it is moved or replaced.
 */
#include "notebook/notebookmanips.h"

#include <cstring>

#include "algebra/isolate.h"
#include "base/breath.h"
#include "base/pane.h"
#include "base/window.h"
#include "base/zone.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/steps.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "layout/usercommand.h"
#include "notebook/manipulate.h"
#include "notebook/notebook.h"
#include "notebook/outline.h"
#include "notebook/replay.h"
#include "notebook/undo.h"
#include "rewrite/commands.h"
#include "rewrite/commuting.h"
#include "rewrite/manipulationhooks.h"
#include "rewrite/substitute.h"
#include "rewrite/take.h"

oRegion* ghostregion = nullptr;
oRegion* ManHiliteRegion = nullptr;
int32_t ManHiliteRow = -1, ManHiliteCol = -1;
oRegion* lastHiliteRegion = nullptr;
int32_t lastHiliteRow = -1, lastHiliteCol = -1;
oPoint lastup = {0, 0};

DropTester DropTesters[kDropTesterCount] = {
    [](oPoint* p, bool doit) { return TrySubstitute(p, doit); },
    [](oPoint* p, bool doit) { return TryTake(p, doit); },
    [](oPoint* p, bool doit) { return TryIsolate(p, doit); },
    [](oPoint* p, bool doit) { return TryCommute(p, doit) ? 1 : 0; },
    [](oPoint* p, bool doit) { return TryOutline(p, doit) ? 1 : 0; },
};

namespace {
// The drag target becomes the zone alone, or nothing.
void replaceDragHighlight(const oZone* zone, int32_t row, int32_t col) {
  oRegion* region = oNewRegion(zone);
  if (ManHiliteRegion) oDisposeRegion(ManHiliteRegion);
  ManHiliteRegion = region;
  ManHiliteRow = row;
  ManHiliteCol = col;
}

// The lower bound keeps out 0, which strchr would find as the string's terminator. The upper one
// keeps out codes that would match only after conversion to char, as 299 (256 + 43) would match
// '+'.
bool isOperatorCode(int32_t code) { return code > 0 && code < 128 && std::strchr("+-*/^%$", code); }

class NotebookManipulations final : public ManipulationHooks {
 public:
  bool singleManipulate(Obj** (*manproc)(Obj**), int16_t opcode) override { return SingleManipulate(manproc, opcode); }
  void makeConclusions(Sel* asel, Obj*** otherobjs, int32_t nobjs, bool exprconclusions) override {
    inplace = mCommandModifier && mOptionModifier;
    MakeConclusions(asel, otherobjs, nobjs, exprconclusions);
  }
  void elimAllConclusions(Sel* asel) override { ElimAllConclusions(asel); }
  void rememberStepSelection(Obj** conc, Obj** obj, int32_t range) override {
    RememberStepSelection(conc, obj, range);
  }
  void rememberStep(int16_t opcode, Obj** conc) override { RememberStep(opcode, conc); }
  const int32_t* getStepSelection(Obj** conc, const int32_t* data, const int32_t* end, Sel* sel) override {
    return GetStepSelection(conc, data, end, sel);
  }
  void queueReManipulate(Obj** conc) override { QueueReManipulate(conc); }
  void undoSave(Obj** parent, int32_t index) override { UndoSave(parent, index); }
  void singleUndoSave(Obj** obj) override { SingleUndoSave(obj); }
  void scrollToSelection() override { ScrollToCurrentSel(); }

  void typeCommand(int32_t code) override {
    // Recorded before the command runs, so a question asked during it already gets this operator.
    // Other codes leave the earlier one standing.
    if (isOperatorCode(code)) lastOperator = static_cast<uint8_t>(code);
    tUserCommand(code, 0);
  }
  uint8_t lastTypedOperator() override { return lastOperator; }

  bool absoluteZone(Obj** obj, oZone* zone) override {
    SettWhere(obj);
    // SettWhere answers in the shared tWhere. A right edge left of the left edge counts as no
    // zone, and the caller's zone then stays untouched.
    if (tWhere.right < tWhere.left) return false;
    *zone = tWhere;
    return true;
  }
  int32_t iconSize() override { return dIconSize; }
  void setDragHighlight(const oZone* zone, int32_t row, int32_t col) override {
    replaceDragHighlight(zone, row, col);
  }
  void clearDragHighlight() override { replaceDragHighlight(nullptr, -1, -1); }
  void invertInDragHighlight(const oZone* zone) override {
    // This changes only the region and draws nothing: parts of the zone already in the target drop
    // out, the others join it.
    if (ManHiliteRegion) oXorRegion(ManHiliteRegion, zone);
  }

 private:
  uint8_t lastOperator = 0;
};

NotebookManipulations manipulations;
}  // namespace

void InstallNotebookManipulationHooks() { InstallManipulationHooks(&manipulations); }

namespace {
// The notebook of the drag running, null when none runs.
Notebook* dragOwner = nullptr;

bool samePoint(const oPoint* a, const oPoint* b) { return a->x == b->x && a->y == b->y; }

void disposeRegion(oRegion** region) {
  if (*region) oDisposeRegion(*region);
  *region = nullptr;
}

// Ghost and target are drawn by exclusive or: drawing them again takes
// them away.
void drawGhost() {
  if (ActiveView && ghostregion) ActiveView->outlineRegion(ghostregion, dOne);
}
void drawTarget() {
  if (ActiveView && lastHiliteRegion) ActiveView->invertRegion(lastHiliteRegion);
}

// The target shown becomes a copy of the one the testers set.
void showNewTarget() {
  // A copy is kept because the testers replace ManHiliteRegion, while the region on the screen is
  // still needed to take it away. The caller must have erased the old one before this call.
  disposeRegion(&lastHiliteRegion);
  lastHiliteRegion = oDuplicateRegion(ManHiliteRegion);
  lastHiliteRow = ManHiliteRow;
  lastHiliteCol = ManHiliteCol;
  drawTarget();
}

void disposeDragRegions() {
  dragOwner = nullptr;
  disposeRegion(&ghostregion);
  disposeRegion(&ManHiliteRegion);
  disposeRegion(&lastHiliteRegion);
}

// Whatever of the drag is still drawn is taken away, its regions go.
void endDrag() {
  drawGhost();
  drawTarget();
  disposeDragRegions();
}

void setInPlace() { inplace = mCommandModifier && mOptionModifier; }
}  // namespace

void StartManipulationDrag(oPoint* dp) {
  dragOwner = ActiveNotebook;
  ghostregion = NewSelRegion();
  drawGhost();
  ManHiliteRegion = oNewRegion(nullptr);
  SetManHiRgn(dp);
  showNewTarget();
  // The first move in mandrag is measured from here.
  lastup = *dp;
}

void ClickManipulate(oPoint* dp) {
  if (oDoubleClick) {
    setInPlace();
    DClickManipulate(dp);
    return;
  }
  try {
    StartManipulationDrag(dp);
    ActiveView->track(mandrag, manrelease, manghost, 0);
  } catch (...) {
    // If the drop itself failed, manrelease has already ended the drag, and the null regions make
    // this second call draw nothing.
    endDrag();
    throw;
  }
}

void DClickManipulate(oPoint* dp) {
  if (TheSelection && TheSelection[0].obj && IsProp(TheSelection[0].obj)) {
    DoOutline(dp);
  } else {
    DoSimplify();
  }
}

void SetManHiRgn(oPoint* pp) {
  for (DropTester tester : DropTesters) {
    if (tester(pp, false)) return;
  }
  // Without this the target of an earlier mouse place would stay set.
  replaceDragHighlight(nullptr, -1, -1);
}

void DoManipulate(oPoint* pp) {
  for (DropTester tester : DropTesters) {
    if (tester(pp, true)) return;
  }
}

void mandrag(oPoint* up) {
  if (!dragOwner || samePoint(up, &lastup)) return;
  // The outline is erased at the old place before the shift, then drawn at the new one. A move
  // from (10, 20) to (13, 18) offsets it by (3, -2).
  drawGhost();
  oOffsetRegion(ghostregion, up->x - lastup.x, up->y - lastup.y);
  drawGhost();
  SetManHiRgn(up);
  // A target whose region has not changed is not redrawn, so it does not flicker while the mouse
  // moves inside it.
  if (!oEqualRegion(ManHiliteRegion, lastHiliteRegion)) {
    drawTarget();
    showNewTarget();
  }
  lastup = *up;
}

void manrelease(oPoint*) {
  if (!dragOwner) return;
  // The drawing goes before the drop can change what lies under it. lastup outlives the regions,
  // so the drop is made at the last place mandrag handled.
  endDrag();
  setInPlace();
  DoManipulate(&lastup);
}

void manghost(oPoint*) {
  drawGhost();
  drawTarget();
}

void ForgetManipulationDrag(const Notebook* notebook) {
  if (dragOwner == notebook) disposeDragRegions();
}
