// Tests of the commands on the selection inside a notebook as the program
// starts it (the value stack, the short names, the notebook's hooks and
// settings): lines are given in the tree notation after the declarations
// of a, b, c, x and y, compiled, selected and worked on.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/conclusion.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/settings.h"
#include "expr/stepdata.h"
#include "expr/steps.h"
#include "expr/theory.h"
#include "notebook/dependencies.h"
#include "notebook/manipulate.h"
#include "notebook/replay.h"
#include "notebook/undo.h"
#include "numeric/stack.h"
#include "rewrite/apply.h"
#include "rewrite/wild.h"
#include "support/trees.h"

struct StepText {
  int32_t opcode;
  std::vector<int32_t> words;
  bool operator==(const StepText&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const StepText& step) {
  out << "[" << step.opcode << ":";
  for (int32_t w : step.words) out << " " << w;
  return out << "]";
}

class ManipulatingTest : public LinesOn<NotebookCompilingTest> {
 protected:
  void SetUp() override {
    LinesOn::SetUp();
    InitNumStack();
    AddProps(theory(), "(V a) (V b) (V c) (V x) (V y)");
    startLines();
    savedAutoSimplify = AutoSimplifyMode;
    AutoSimplifyMode = 1;
  }
  void TearDown() override {
    AutoSimplifyMode = savedAutoSimplify;
    mCommandModifier = mOptionModifier = 0;
    ApplyMode = ReApplyingMode = ApplyModeInterrupted = 0;
    ApplyProp = nullptr;
    ZeroTheSel();
    ResetUndo();
    FreeWildcards();
    ForgetAdditionalStepData();
    ResetErrorNObj();
    FreeNumStack();
    LinesOn::TearDown();
  }

  std::string types() {
    std::string text;
    for (int32_t i = 0; i < lineCount(); ++i) text += static_cast<char>((*line(i))->type);
    return text;
  }

  static std::vector<StepText> steps(Obj** conclusion) {
    std::vector<StepText> all;
    for (auto* s = static_cast<const ManipStep*>(ConclusionOf(conclusion)->steps); s; s = s->next)
      all.push_back({s->opcode, std::vector<int32_t>(s->data, s->data + s->nwords)});
    return all;
  }

  static void selectWhole(Obj** obj) { Select(obj, kSelWhole); }
  // The right side of line i becomes the tree, as an edit makes it; idle
  // rounds then derive the lines resting on it again.
  void editRightSide(int32_t i, const char* tree) {
    DispObj(TakeObj1(expr(i)));
    SetObj1(expr(i), Tree(tree));
    ChangeObj(Slot(expr(i), 1));
  }
  void replayWhileIdle() {
    while (DoOneReManipulate(document)) {
    }
  }
  static int16_t run(void (*command)()) { return oPROTECT(command()); }

  uint8_t savedAutoSimplify = 0;
};

// A chain of n conclusions below the line source, each derived from the one
// before by a copy and a recorded simplify step of its whole expression.
inline std::vector<Obj**> ChainOfConclusions(Obj** source, int32_t n) {
  std::vector<Obj**> chain;
  Obj** theory = (*source)->parent;
  Obj** from = source;
  for (int32_t i = 0; i < n; ++i) {
    Obj** made = DupObj(from);
    TxConclusion(made, from);
    RememberStepSelection(made, Slot(made, 0), kSelWhole);
    RememberStep(1, made);
    InsertObj(theory, (*theory)->count, made);
    chain.push_back(made);
    from = made;
  }
  return chain;
}
