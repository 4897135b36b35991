/*
 * Lets manipulation code reach its surroundings through one replaceable object, whose default
 * methods do nothing, give a neutral value or raise an error. The hit tests ask that object for
 * zones, so under the defaults no point hits a line. BeginManipulating turns the selection
 * highlight off, and AbandonManipulation turns it back on before raising its error.
 */
#include "rewrite/manipulationhooks.h"

#include "base/error.h"
#include "base/zone.h"
#include "expr/compile.h"
#include "expr/hooks.h"
#include "expr/obj.h"
#include "expr/stepdata.h"
#include "expr/theory.h"
#include "rewrite/apply.h"

namespace {
constexpr int16_t kErrStepNotFound = 13270;

ManipulationHooks defaults;
// Never null, since installing null brings the defaults back; the object is borrowed and must
// outlive its installation.
ManipulationHooks* installed = &defaults;
}  // namespace

bool ManipulationHooks::singleManipulate(Obj** (*)(Obj**), int16_t) { oError(kErrUnimplemented); }
void ManipulationHooks::makeConclusions(Sel*, Obj***, int32_t, bool) { oError(kErrUnimplemented); }
void ManipulationHooks::elimAllConclusions(Sel*) {}
void ManipulationHooks::rememberStepSelection(Obj**, Obj**, int32_t) {}
void ManipulationHooks::rememberStep(int16_t, Obj**) { ForgetAdditionalStepData(); }
const int32_t* ManipulationHooks::getStepSelection(Obj**, const int32_t*, const int32_t*, Sel*) {
  oError(kErrStepNotFound);
}
void ManipulationHooks::queueReManipulate(Obj**) {}
void ManipulationHooks::undoSave(Obj**, int32_t) {}
void ManipulationHooks::singleUndoSave(Obj**) {}
void ManipulationHooks::scrollToSelection() {}
void ManipulationHooks::typeCommand(int32_t) { oError(kErrStepNotFound); }
uint8_t ManipulationHooks::lastTypedOperator() { return 0; }
bool ManipulationHooks::absoluteZone(Obj**, oZone*) { return false; }
int32_t ManipulationHooks::iconSize() { return 0; }
void ManipulationHooks::setDragHighlight(const oZone*, int32_t, int32_t) {}
void ManipulationHooks::clearDragHighlight() {}
void ManipulationHooks::invertInDragHighlight(const oZone*) {}

bool HoldsPoint(Obj** obj, const oPoint* point) {
  oZone zone;
  // The zone is read only after absoluteZone has returned true, because the default leaves it
  // unset.
  return ManipHooks().absoluteZone(obj, &zone) && oPtInZone(&zone, point);
}

Obj** LineAtPoint(Obj** theory, const oPoint* point) {
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    // Skipping a hidden theory, or one whose zone misses the point, skips all the lines inside it
    // too.
    if ((*prop)->hidden || !HoldsPoint(prop, point)) continue;
    if (IsEquation(prop)) return prop;
    if (IsTheory(prop)) {
      // A miss inside a nested theory doesn't end the search: the siblings after it are still
      // tried.
      if (Obj** line = LineAtPoint(prop, point)) return line;
    }
  }
  return nullptr;
}

ManipulationHooks& ManipHooks() { return *installed; }

void InstallManipulationHooks(ManipulationHooks* hooks) { installed = hooks ? hooks : &defaults; }

void BeginManipulating() {
  StopApplying();
  DocumentHooks().highlightSelection(false);
  CheckReCompile();
}

void AbandonManipulation(Sel* saved, int16_t error) {
  // The cleanup has to come first, as oError does not return here.
  ForgetAdditionalStepData();
  ManipHooks().elimAllConclusions(saved);
  DocumentHooks().highlightSelection(true);
  oError(error);
}
