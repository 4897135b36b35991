#include "notebook/notebookmanips.h"

#include <cstring>

#include "base/breath.h"
#include "base/zone.h"
#include "expr/selection.h"
#include "expr/steps.h"
#include "layout/engine.h"
#include "layout/usercommand.h"
#include "notebook/manipulate.h"
#include "notebook/replay.h"
#include "notebook/undo.h"
#include "rewrite/manipulationhooks.h"

namespace {
bool isOperatorCode(int32_t code) { return code > 0 && code < 128 && std::strchr("+-*/^%$", code); }

class NotebookManipulations final : public ManipulationHooks {
 public:
  void singleManipulate(Obj** (*manproc)(Obj**), int16_t opcode) override { SingleManipulate(manproc, opcode); }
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
    if (isOperatorCode(code)) lastOperator = static_cast<uint8_t>(code);
    tUserCommand(code, 0);
  }
  uint8_t lastTypedOperator() override { return lastOperator; }

  bool absoluteZone(Obj** obj, oZone* zone) override {
    SettWhere(obj);
    if (tWhere.right < tWhere.left) return false;
    *zone = tWhere;
    return true;
  }
  int32_t iconSize() override { return dIconSize; }

 private:
  uint8_t lastOperator = 0;
};

NotebookManipulations manipulations;
}  // namespace

void InstallNotebookManipulationHooks() { InstallManipulationHooks(&manipulations); }
