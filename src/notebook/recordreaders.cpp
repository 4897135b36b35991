#include "notebook/recordreaders.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/istream.h"
#include "expr/conclusion.h"
#include "expr/errors.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/popup.h"
#include "expr/predef.h"
#include "expr/steps.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "notebook/docversion.h"
#include "notebook/fields.h"
#include "notebook/tablerecord.h"
#include "notebook/textreader.h"
#include "numeric/table.h"
#include "rewrite/rules.h"

namespace {
constexpr int16_t kErrUnknownBehaviour = 13200;
constexpr int16_t kErrContingencyLost = 13280;
constexpr int32_t kBehaviourField = 100;
constexpr int32_t kFirstBehaviourItem = 0xD501;
// Deeper paths than this name nothing a document holds.
constexpr size_t kMaxPathLength = 1000;

int nextByte() {
  const int c = getstream->getChar();
  if (c == kEndOfInput) oError(kErrBadStreamData);
  return c;
}

// The prop holding the place's selected object; 13136 outside every prop.
Obj** propOf(const Sel* sel) {
  Obj** prop = sel->obj ? GetObjProp(sel->obj) : nullptr;
  if (!prop || (*prop)->type == 'M' || !(*prop)->parent) oError(kErrBadStreamData);
  return prop;
}

Obj** equationOf(const Sel* sel) {
  Obj** prop = propOf(sel);
  if (!IsEquation(prop)) oError(kErrBadStreamData);
  return prop;
}

bool isContainer(Obj** obj) { return IsTheory(obj) || IsGraph(obj); }

// Puts the new prop next to the place's entry; a prop that cannot be
// placed is disposed.
void place(Obj** prop, const Sel* sel) {
  try {
    InsertProp(prop, sel->obj);
  } catch (...) {
    DispObj(prop);
    throw;
  }
}

// An assumption turned into a conclusion keeps its payload.
Obj** asConclusion(Obj** prop) {
  if (!IsEquation(prop)) oError(kErrBadStreamData);
  (*prop)->type = 'C';
  return prop;
}

// The container a case theory record opened and whose end has not come:
// its "~t" selects it rather than its container.
Obj** justOpened[kMaxSelItems + 1];

void lowerTheoryLevel() {
  if (rTheoryLevel[rWhichSel]) --rTheoryLevel[rWhichSel];
}

// The level limited by the row before the prop: one deeper at most, and 0
// for a container's first prop.
void limitLevel(Obj** prop, int32_t level) {
  Obj** container = (*prop)->parent;
  int32_t before = (*prop)->parentindex - 1;
  while (before >= FirstProp(container) && (*Slot(container, before))->level == kContinuesRow) --before;
  if (before < FirstProp(container)) {
    if (level != 0) (*prop)->collapsed = 0;
    (*prop)->level = 0;
    return;
  }
  const int32_t limit = (*Slot(container, before))->level + 1;
  if (level != kContinuesRow && level > limit) {
    level = limit;
    (*prop)->collapsed = 0;
  }
  (*prop)->level = static_cast<uint8_t>(level);
}

// The indexes of a path, innermost first, without its ending -1.
std::vector<int32_t> readPath() {
  std::vector<int32_t> path;
  for (int16_t index = GetShort(-1, 32767); index != -1; index = GetShort(-1, 32767)) {
    if (path.size() >= kMaxPathLength) oError(kErrBadStreamData);
    path.push_back(index);
  }
  return path;
}

// The object a path names from the place's container; each index but the
// innermost must lead to a container.
Obj** locate(const std::vector<int32_t>& path) {
  Obj** obj = rTheory[rWhichSel];
  int32_t offset = rStartIndex[rWhichSel];
  for (size_t i = path.size(); i-- > 0;) {
    const int64_t slot = int64_t{path[i]} + offset;
    if (!obj || slot < FirstSubObj(obj) || slot >= (*obj)->count) oError(kErrBadStreamData);
    obj = Slot(obj, static_cast<int32_t>(slot));
    if (i > 0) {
      if (!isContainer(obj)) oError(kErrBadStreamData);
      offset = FirstProp(obj);
    }
  }
  if (!obj) oError(kErrBadStreamData);
  return obj;
}

// Appends each located prop; the first that cannot be located is shown
// with the conclusion and ends the appending, while the paths after it are
// still read.
void readContingencies(Obj** conclusion, int32_t count) {
  bool lost = false;
  for (int32_t i = 0; i < count; ++i) {
    const std::vector<int32_t> path = readPath();
    if (lost) continue;
    const int16_t error = oPROTECT({
      Obj** prop = GetObjProp(locate(path));
      if (!prop || (*prop)->type == 'M') oError(kErrBadStreamData);
      AppendConting(conclusion, prop);
    });
    if (!error) continue;
    if (error == kErrInterrupted) oError(error);
    oDropError();
    ErrorNObjDialog(kErrContingencyLost, conclusion);
    lost = true;
  }
}

int32_t classOfLetter(int letter) {
  switch (letter) {
    case 'c': return 1;
    case 'v': return 2;
    case 'm': return 3;
    case 'd': return 4;
    default: return 5;
  }
}

void setBehaviour(Obj** vardef, const char* name) {
  int32_t id = NameToID(name);
  if (id < 0) id = 0;
  popm* popup = &VarDefOf(vardef)->behaviorpop;
  if (const int32_t item = oLookupPopupValue(kBehaviorMenu, id)) {
    oInitPopup(popup, kBehaviorMenu, item);
    return;
  }
  oInfoDialog(kErrUnknownBehaviour);
  oInitPopup(popup, kBehaviorMenu, kFirstBehaviourItem);
}
}  // namespace

void rdAssum(Sel* sel) {
  Obj** slot = NewUnk();
  place(NewAssum(slot), sel);
  Select(slot, kSelWhole);
}

void rdPageBreak(Sel* sel) {
  Obj** pageBreak = NewObj('B', 0);
  (*pageBreak)->count = 0;
  place(pageBreak, sel);
  Select(pageBreak, kSelWhole);
}

void rdRule(Sel* sel) {
  const char* found = std::strchr("set??", nextByte());
  const int32_t cls = found && *found ? static_cast<int32_t>(found - "set??") + 1 : 4;
  Obj** pattern = NewUnk();
  Obj** rule = NewRule(pattern, NewUnk());
  oInitPopupValue(&RuleOf(rule)->manipulation, kRuleMenu, cls);
  place(rule, sel);
  Select(pattern, kSelWhole);
}

void rdIndep(Sel* sel) {
  const int32_t kind = nextByte() == 'a' ? 2 : 1;
  Obj** slot = NewUnk();
  place(NewIndep(slot, kind), sel);
  Select(slot, kSelWhole);
}

void rdTable(Sel* sel) {
  Obj** table = ReadTableRecord();
  place(table, sel);
  Select(TableOf(table)->funcname, kSelWhole);
}

void rdCaseTheory(Sel* sel) {
  Obj** theory = NewTheory();
  OpenContainer(theory, sel, theory);
}

void PlaceProp(Obj** prop, const Sel* sel) { place(prop, sel); }

void OpenContainer(Obj** container, const Sel* sel, Obj** first) {
  place(container, sel);
  Select(first, kSelWhole);
  justOpened[rWhichSel] = container;
  ++rTheoryLevel[rWhichSel];
}

void rdThEnd(Sel* sel) {
  Obj** opened = justOpened[rWhichSel];
  justOpened[rWhichSel] = nullptr;
  lowerTheoryLevel();
  if (sel->obj && (sel->obj == opened || GetObjProp(sel->obj) == opened)) return Select(opened, kSelWhole);
  Obj** container = (*propOf(sel))->parent;
  if ((*container)->parent) return Select(container, kSelWhole);
  Select(sel->obj, sel->whole);
}

void rdVarDef(Sel* sel) {
  nextByte();
  const int32_t cls = classOfLetter(nextByte());
  char behaviour[kBehaviourField];
  LayoutString(behaviour, kBehaviourField);
  Obj** slot = NewUnk();
  Obj** vardef = NewVarDef(slot, cls);
  place(vardef, sel);
  setBehaviour(vardef, behaviour);
  Select(slot, kSelWhole);
}

void rdPropInfo(Sel* sel) {
  Obj** prop = propOf(sel);
  const int16_t flags = GetShort(0, 3);
  int32_t level = GetShort(0, 255);
  (*prop)->collapsed = (flags & 1) != 0;
  (*prop)->locked = (flags & 2) != 0;
  if (level != kContinuesRow && rTheoryLevel[rWhichSel] == 0)
    level = std::min(level + rStartLevels[rWhichSel], kContinuesRow - 1);
  limitLevel(prop, level);
  Select(prop, kSelWhole);
}

void rdDefinition(Sel* sel) {
  Obj** prop = equationOf(sel);
  ConclusionOf(prop)->definition = 1;
  Select(prop, kSelWhole);
}

void rdSteps(Sel* sel) {
  Obj** conclusion = asConclusion(equationOf(sel));
  ReadSteps(conclusion, getstream, VersionReadIn);
  Select(conclusion, kSelWhole);
}

void rdContingency(Sel* sel) {
  const int16_t count = GetShort(0, 30000);
  Obj** conclusion = asConclusion(RecoverSpot());
  readContingencies(conclusion, count);
  Select(sel->obj, sel->whole);
}

Obj** RecoverSpot() { return locate(readPath()); }
