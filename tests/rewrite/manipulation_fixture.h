// Tests of the commands that make conclusion lines (substitute, apply,
// take, commute) in a compiled document, with hooks that stand in for the
// document layer: new lines are plain copies below their sources; a
// recorded selection is the type << 8 | the child count of the node's
// line's expression, the child indexes from there down to the node, -1
// and the two halves of the range word; steps are kept with their words;
// laid-out zones are the nodes' where fields added up their parent chains.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/zone.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/settings.h"
#include "expr/stepdata.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "numeric/stack.h"
#include "rewrite/apply.h"
#include "rewrite/manipulationhooks.h"
#include "rewrite/wild.h"
#include "support/document_fixture.h"
#include "support/trees.h"

struct RecordedStep {
  int16_t opcode;
  Obj** line;
  std::vector<int32_t> words;
};

class StandInHooks final : public ManipulationHooks {
 public:
  bool singleManipulate(Obj** (*manproc)(Obj**), int16_t opcode) override {
    manipulated.push_back(manproc(DupObj(TheSelection[0].obj)));
    this->opcode = opcode;
    return true;
  }

  void makeConclusions(Sel* asel, Obj*** otherobjs, int32_t nobjs, bool exprconclusions) override {
    std::vector<std::pair<Obj**, Obj**>> made;  // source prop, new line
    for (Sel* sel = asel; sel->obj; ++sel) {
      Obj** source = GetObjProp(sel->obj);
      Obj** line = nullptr;
      for (const auto& [from, to] : made) {
        if (from == source) line = to;
      }
      if (!line) {
        line = newLineBelow(source, exprconclusions);
        for (int32_t i = 0; i < nobjs; ++i) AppendConting(line, otherobjs[i]);
        made.emplace_back(source, line);
        lines.push_back(line);
      }
      sel->obj = sameNodeIn(line, source, sel->obj);
    }
  }

  void elimAllConclusions(Sel*) override {
    for (Obj** line : lines) DeleteObj((*line)->parent, (*line)->parentindex, (*line)->parentindex + 1);
    lines.clear();
  }

  void rememberStepSelection(Obj**, Obj** obj, int32_t range) override {
    Obj** root = IsProp(obj) ? Slot(obj, 0) : obj;
    while (!IsProp((*root)->parent)) root = (*root)->parent;
    std::vector<int32_t> path = {(*root)->type << 8 | ((*root)->count & 255)};
    for (Obj** n = obj; n != root && !IsProp(n); n = (*n)->parent) path.insert(path.begin() + 1, (*n)->parentindex);
    path.push_back(-1);
    path.push_back(static_cast<int32_t>(static_cast<uint32_t>(range) >> 16));
    path.push_back(range & 0xFFFF);
    RememberAdditionalStepData(path.data(), static_cast<int32_t>(path.size()));
  }

  void rememberStep(int16_t opcode, Obj** conc) override {
    if (failingStep) oError(failingStep);
    const int32_t* data = AdditionalStepData();
    steps.push_back({opcode, conc, std::vector<int32_t>(data, data + AdditionalStepDataCount())});
    ForgetAdditionalStepData();
  }

  const int32_t* getStepSelection(Obj** conc, const int32_t* data, const int32_t* end, Sel* sel) override {
    Obj** obj = Slot(conc, 0);
    if (data == end) oError(13270);
    for (++data; data < end && *data != -1; ++data) {
      if (*data >= (*obj)->count) oError(13270);
      obj = Slot(obj, *data);
    }
    if (end - data < 3) oError(13270);
    SetWholeSel(sel, obj, static_cast<int32_t>(static_cast<uint32_t>(data[1]) << 16 | data[2]));
    return data + 3;
  }

  void queueReManipulate(Obj** conc) override { queued.push_back(conc); }

  void typeCommand(int32_t code) override {
    typed.push_back(code);
    if (keystroke) keystroke(code);
  }
  uint8_t lastTypedOperator() override { return lastOperator; }

  bool absoluteZone(Obj** obj, oZone* zone) override {
    oPoint at = {0, 0};
    for (Obj** n = obj; n; n = (*n)->parent) {
      if (!(*n)->sized) return false;
      at.x += (*n)->where.left;
      at.y += (*n)->where.top;
    }
    *zone = (*obj)->where;
    oOffsetZone(zone, at.x - zone->left, at.y - zone->top);
    return true;
  }
  int32_t iconSize() override { return kIconSize; }
  void setDragHighlight(const oZone* zone, int32_t row, int32_t col) override {
    highlight = *zone;
    highlightRow = row;
    highlightCol = col;
    inverted.clear();
  }
  void invertInDragHighlight(const oZone* zone) override { inverted.push_back(*zone); }

  static constexpr int32_t kIconSize = 8;

  std::vector<Obj**> lines;
  std::vector<RecordedStep> steps;
  std::vector<Obj**> queued;
  std::vector<Obj**> manipulated;
  int16_t opcode = 0;
  std::vector<int32_t> typed;
  int16_t failingStep = 0;  // the error recording a step raises
  std::function<void(int32_t)> keystroke;
  uint8_t lastOperator = 0;
  oZone highlight = {};
  int32_t highlightRow = -1, highlightCol = -1;
  std::vector<oZone> inverted;  // within the highlight, since it was set

 private:
  // A conclusion copying the source's expression (as e = e unless it is a
  // relation or exprconclusions), one level deeper right below it.
  static Obj** newLineBelow(Obj** source, bool exprconclusions) {
    Obj** expr = DupObj(Slot(source, 0));
    if (!exprconclusions && !IsRelational(expr)) expr = NewBin('=', expr, DupObj(expr));
    Obj** line = NewAssum(expr);
    (*line)->type = 'C';
    AppendConting(line, source);
    Obj** theory = (*source)->parent;
    InsertObj(theory, (*source)->parentindex + 1, line);
    (*line)->level = (*source)->level + 1;
    return line;
  }

  // The node of the line at the place node has in the source (in the right
  // side when the line made the source's expression e = e).
  static Obj** sameNodeIn(Obj** line, Obj** source, Obj** node) {
    std::vector<int32_t> path;
    for (Obj** n = node; n != source; n = (*n)->parent) path.insert(path.begin(), (*n)->parentindex);
    Obj** at = line;
    if (!IsRelational(Slot(source, 0)) && IsRelational(Slot(line, 0)) && !path.empty()) {
      at = Slot(line, 0);
      path[0] = 1;
    }
    for (int32_t index : path) at = Slot(at, index);
    return at;
  }
};

// a, b, c, x, y scalars, F and G undeclared (class 4), f a function, d
// the differential; the stand-in hooks installed.
class ManipulationTest : public LinesOn<CompilingTest> {
 protected:
  void SetUp() override {
    LinesOn::SetUp();
    InitNumStack();  // as the program starts: the sign check evaluates
    DeclarePredef("d", kPredefD, MainTheory);
    AddProps(theory(), "(V a) (V b) (V c) (V x) (V y) (V f 5)");
    startLines();
    InstallManipulationHooks(&hooks);
    savedAutoSimplify = AutoSimplifyMode;
    AutoSimplifyMode = 0;
  }
  void TearDown() override {
    AutoSimplifyMode = savedAutoSimplify;
    ApplyMode = ReApplyingMode = ApplyModeInterrupted = 0;
    ApplyProp = nullptr;
    InstallManipulationHooks(nullptr);
    for (Obj** tree : hooks.manipulated) DispObj(tree);
    FreeWildcards();
    ForgetAdditionalStepData();
    ResetErrorNObj();
    ZeroTheSel();
    FreeNumStack();
    LinesOn::TearDown();
  }


  // Lays a node out by hand at a zone relative to its parent.
  static void place(Obj** node, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    oSetZone(&(*node)->where, left, top, right, bottom, 0, 0);
    (*node)->sized = 1;
  }

  StandInHooks hooks;
  uint8_t savedAutoSimplify = 0;
};
