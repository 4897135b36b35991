// What the substitute, apply, take and commute commands need of the
// document layer: the manipulation framework that makes conclusion lines
// and records their steps, the keystroke editing that a replayed apply
// step types into, and the laid-out zones that the drag forms test the
// mouse against. The notebook installs its own; until then the commands
// that need the framework report that they are not available yet (13134),
// a replay that must decode a selection or type a command cannot (13270),
// nothing is laid out (so no drag finds a place) and the rest does nothing.
#pragma once

#include <cstdint>

struct Obj;
struct Sel;
struct oZone;
struct oPoint;

class ManipulationHooks {
 public:
  virtual ~ManipulationHooks() = default;

  // The framework. Runs manproc on every selected expression, each result
  // a new conclusion recorded under opcode; whether any line was made or
  // rewritten in place (false when every result equalled its source).
  virtual bool singleManipulate(Obj** (*manproc)(Obj**), int16_t opcode);
  // A new conclusion line for each prop of the null-ended asel, the props
  // of the nobjs objects as its contingencies; the entries of asel move
  // into the copies; unless exprconclusions, a copy that is no relation
  // becomes e = e. Honours the work-in-place mode.
  virtual void makeConclusions(Sel* asel, Obj*** otherobjs, int32_t nobjs, bool exprconclusions);
  // Takes the lines just made away again, the entries back in their props.
  virtual void elimAllConclusions(Sel* asel);
  // Records, as pending step data, the path from the conclusion to obj
  // and the range word.
  virtual void rememberStepSelection(Obj** conc, Obj** obj, int32_t range);
  // Appends a step (the pending data) to the conclusion; the pending data
  // is emptied in every case.
  virtual void rememberStep(int16_t opcode, Obj** conc);
  // Decodes one recorded selection from the words data .. end into sel,
  // relative to the conclusion; the word after it (13270 when the path is
  // not found or runs past end).
  virtual const int32_t* getStepSelection(Obj** conc, const int32_t* data, const int32_t* end, Sel* sel);
  // The conclusion is to be derived again while idle.
  virtual void queueReManipulate(Obj** conc);
  // Undo: the child at index of parent, or the node as a record of its
  // own, is saved before it changes.
  virtual void undoSave(Obj** parent, int32_t index);
  virtual void singleUndoSave(Obj** obj);
  // The active view scrolls to the first selected item.
  virtual void scrollToSelection();

  // Keystroke editing: types the command code into every selected place,
  // and the operator of the last operation typed (0 when none).
  virtual void typeCommand(int32_t code);
  virtual uint8_t lastTypedOperator();

  // Layout and the drag feedback. The absolute zone of a laid-out node
  // (false when it is not laid out); the width of a prop icon; the region
  // shown under the dragged selection: set to a zone, cleared (row and
  // column -1), or a zone inverted within it.
  virtual bool absoluteZone(Obj** obj, oZone* zone);
  virtual int32_t iconSize();
  virtual void setDragHighlight(const oZone* zone, int32_t row, int32_t col);
  virtual void clearDragHighlight();
  virtual void invertInDragHighlight(const oZone* zone);
};

// Whether the laid-out zone of the node holds the point.
bool HoldsPoint(Obj** obj, const oPoint* point);
// The first shown assumption or conclusion of the theory under the point,
// looking into the theories under it too; null when none.
Obj** LineAtPoint(Obj** theory, const oPoint* point);

// What every command on the selection does first: Apply mode ends, the
// highlight is hidden and pending recompiles are done.
void BeginManipulating();
// What a command does when its work failed after it made its new lines:
// the step data gathered goes, the lines go, the highlight comes back and
// the error is raised again.
[[noreturn]] void AbandonManipulation(Sel* saved, int16_t error);

// The hooks in force: the installed ones, else the defaults.
ManipulationHooks& ManipHooks();
// Installs hooks (null: the defaults again); the caller keeps them alive.
void InstallManipulationHooks(ManipulationHooks* hooks);
