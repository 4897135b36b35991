/*
 * Writes the props of an outline as text records on putstream. The writers are registered by type
 * letter, and containers hand their children to PutObj, so nesting follows the tree. A main theory
 * writes its props first and the contingency records last, so each prop a path can name has been
 * written by then. Paths are counted from a container's first prop, so they hold only while props
 * are saved in slot order.
 */
#include "notebook/proprecords.h"

#include "base/errordialog.h"
#include "base/ostream.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/steps.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "notebook/commentrecords.h"
#include "notebook/filewriter.h"
#include "notebook/textwriter.h"
#include "rewrite/rules.h"

namespace {
constexpr int16_t kErrContingencyOutsideTree = 13320;

void put(const char* text) { putstream->putString(text); }

// A letter of a record by a popup's value; '-' for a value the letters do
// not cover.
char letterOf(const char* letters, int32_t index) {
  for (int32_t i = 0; letters[i]; ++i)
    if (i == index) return letters[i];
  return '-';
}

// Every child from FirstSubObj on as "(" expression ")", joined by ":".
void txAllSubs(Obj** prop) {
  // Three children come out as "(a):(b):(c)"; a prop without any writes nothing.
  for (int32_t i = FirstSubObj(prop); i < (*prop)->count; ++i) {
    if (i > FirstSubObj(prop)) put(":");
    put("(");
    PutObj(Slot(prop, i), false);
    put(")");
  }
}

// A container's header expressions, then its props.
void txAllProps(Obj** theory) {
  const int32_t first = FirstSubObj(theory);
  const int32_t firstProp = FirstProp(theory);
  for (int32_t i = first; i < firstProp; ++i) {
    if (i > first) put(":");
    put("(");
    PutObj(Slot(theory, i), false);
    put(")");
  }
  // Props get no brackets or colons, unlike the header expressions.
  for (int32_t i = firstProp; i < (*theory)->count; ++i) PutObj(Slot(theory, i), false);
}

void txAssumConclude(Obj** prop) {
  put("~A");
  txAllSubs(prop);
  txPropInfo(prop);
  // Read for assumptions as well as conclusions, so both types must carry this data. The steps
  // below are for type C only. Both marks follow the info record.
  if (ConclusionOf(prop)->definition) put("~d");
  if ((*prop)->type == 'C' && SavingConclusionSteps) {
    put("~s");
    WriteSteps(putstream, prop);
  }
}

void txTheory(Obj** theory) {
  // "~T" and "~t" enclose the contents like brackets, so nested theories pair up; the info record
  // after "~t" belongs to the theory just closed.
  put("~T");
  txAllProps(theory);
  put("~t");
  txPropInfo(theory);
}

void txMTheory(Obj** theory) {
  txAllProps(theory);
  txAllConc(theory);
}

void txVarDef(Obj** prop) {
  const VarDef* vd = VarDefOf(prop);
  // The class value picks a letter by position: 1 gives c and 5 gives f, while 0 and values
  // outside the string give '-'.
  putstream->putF("~V?%c%d ", letterOf("-cvmdf", vd->classpop.value),
                  static_cast<int16_t>(vd->behaviorpop.value));
  txAllSubs(prop);
  txPropInfo(prop);
}

void txIndep(Obj** prop) {
  putstream->putF("~I%c", letterOf("-ea", IndepOf(prop)->kind.value));
  txAllSubs(prop);
  txPropInfo(prop);
}

void txRule(Obj** prop) {
  // Rule classes count from 1, hence the subtraction: 1 gives s, 3 gives t, and 0 becomes -1 and
  // is written as '-'.
  putstream->putF("~H%c", letterOf("set", RuleClass(prop) - 1));
  txAllSubs(prop);
  txPropInfo(prop);
}

void txPageBreak(Obj** prop) {
  put("~B?");
  txPropInfo(prop);
}

void txComm(Obj** prop) {
  txCommData(prop);
  txPropInfo(prop);
}

}  // namespace

void InstallPropRecordWriters() {
  SetMsgHandler<TextHandler>(TextMsg, "AC", txAssumConclude);
  SetMsgHandler<TextHandler>(TextMsg, "T", txTheory);
  SetMsgHandler<TextHandler>(TextMsg, "M", txMTheory);
  SetMsgHandler<TextHandler>(TextMsg, "V", txVarDef);
  SetMsgHandler<TextHandler>(TextMsg, "I", txIndep);
  SetMsgHandler<TextHandler>(TextMsg, "H", txRule);
  SetMsgHandler<TextHandler>(TextMsg, "B", txPageBreak);
  SetMsgHandler<TextHandler>(TextMsg, "Q", txComm);
}

namespace {
// Every node from obj up has a kind and a container as parent, up to a
// main theory.
bool isLocatable(Obj** obj) {
  for (Obj** o = obj; (*o)->type != 'M'; o = (*o)->parent) {
    Obj** parent = (*o)->parent;
    // The null test must come before the parent is examined. Passing all the way up is what lets
    // writePath follow parents without checks of its own.
    if ((*o)->type < 32 || !parent || !(IsTheory(parent) || IsGraph(parent))) return false;
  }
  return true;
}

void writePath(Obj** obj) {
  // The second prop of a theory that is itself the fourth prop of the main theory gives "1 3 -1 ".
  // Subtracting FirstProp leaves header expressions out of the count. The main theory itself is
  // just "-1 ".
  for (Obj** o = obj; (*o)->type != 'M'; o = (*o)->parent)
    putstream->putF("%hd ", static_cast<int16_t>((*o)->parentindex - FirstProp((*o)->parent)));
  put("-1 ");
}
}  // namespace

void txPropInfo(Obj** prop) {
  // The shift binds tighter than the or: a prop both collapsed and locked, at level 2, gives
  // "~p3", LF, "2 ".
  putstream->putF("~p%d\n%d ", (*prop)->collapsed | (*prop)->locked << 1, (*prop)->level);
  ArmNewLineMark();
}

bool SaveSpot(Obj** obj) {
  if (!isLocatable(obj)) {
    oErrorDialog(kErrContingencyOutsideTree);
    put("-1 ");
    return false;
  }
  writePath(obj);
  return true;
}

void SaveContingencies(Obj** conclusion) {
  const int32_t n = ContingCount(conclusion);
  int32_t locatable = 0;
  // The count stands before the paths, so it takes a pass of its own, with the same test as the
  // writing loop.
  for (int32_t i = 0; i < n; ++i) locatable += isLocatable(ContingAt(conclusion, i));
  putstream->putF("~c%hd\n", static_cast<int16_t>(locatable));
  // Writes at least "-1 " even on failure, so the conclusion's place in the record is never empty.
  SaveSpot(conclusion);
  // A contingency that cannot be located is shown and left out, so that the
  // count and the paths agree.
  for (int32_t i = 0; i < n; ++i) {
    Obj** contingency = ContingAt(conclusion, i);
    if (isLocatable(contingency))
      writePath(contingency);
    else
      oErrorDialog(kErrContingencyOutsideTree);
  }
}

void txAllConc(Obj** theory) {
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if ((*prop)->type == 'C') SaveContingencies(prop);
    // Goes down into graphs too, since they can hold conclusions; records come out in document
    // order.
    if (IsTheory(prop) || IsGraph(prop)) txAllConc(prop);
  }
}
