/*
 * Answers a hover by recursing from a node into its children and letting the deepest one holding
 * the point fill in the help number, cursor shape and valid zone through CursorMsg. The global
 * tWhere carries the absolute position down the walk: a node turns its parent's zone into its own,
 * and the loop puts it back after each child. Handlers therefore rely on tWhere being their own
 * node's zone when they run. The dispatch table is filled during static initialisation, before a
 * walk can use it.
 */
#include "layout/cursors.h"

#include "base/assert.h"
#include "base/zone.h"
#include "expr/commute.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/variables.h"
#include "expr/vardef.h"
#include "graphs/graphcursor.h"
#include "layout/engine.h"

MsgTable<CursorHandler> CursorMsg;

namespace {
// The help messages of the kinds of nodes; see the table below for the
// rest.
constexpr int32_t kHelpConditional = 403;
constexpr int32_t kHelpMatrix = 407;
constexpr int32_t kHelpName = 408;
constexpr int32_t kHelpNameDefined = 409;
constexpr int32_t kHelpConstant = 410;
constexpr int32_t kHelpVariable = 411;
constexpr int32_t kHelpNonCommuting = 412;
constexpr int32_t kHelpFunction = 413;
constexpr int32_t kHelpTableColumn = 414;
constexpr int32_t kHelpTableCall = 415;
constexpr int32_t kHelpPredefined = 416;
constexpr int32_t kHelpPredefinedFunction = 417;
constexpr int32_t kHelpAssumption = 420;
constexpr int32_t kHelpConclusion = 421;
constexpr int32_t kHelpRightOfConclusion = 422;
constexpr int32_t kHelpDefinitionLine = 423;
constexpr int32_t kHelpPredefinedDefinition = 426;
constexpr int32_t kHelpDefinition = 427;

// The commutativity class of functions.
constexpr uint8_t kFunctionClass = 5;

// Gives 0 at the root, which matches none of the kind letters the handlers compare with.
uint8_t parentType(Obj** obj) {
  Obj** parent = (*obj)->parent;
  return parent ? (*parent)->type : 0;
}

// A kind with one help message.
template <int32_t help>
void cuHelp(Obj**, oPoint*, int*, int32_t* newhelp, oZone*) {
  *newhelp = help;
}

// A prop with one help message, and the icon's over its icon.
template <int32_t help>
void cuPropHelp(Obj**, oPoint* pt, int*, int32_t* newhelp, oZone* goodfor) {
  *newhelp = help;
  cuCenterPropIcon(pt, newhelp, goodfor);
}

// The message depends on the direct parent only; directly under '{' it is 403, the same number the
// table gives '{' itself, so the two must change together.
void cuMat(Obj** obj, oPoint*, int*, int32_t* newhelp, oZone*) {
  *newhelp = parentType(obj) == '{' ? kHelpConditional : kHelpMatrix;
}

// A class without a case hands back the caller's help unchanged, so the result then depends on
// what newhelp held before the walk.
int32_t classHelp(Obj** ref, int32_t help) {
  switch (GetClass(ref)) {
    case 1: return kHelpConstant;
    case 2: return kHelpVariable;
    case 3:
    case 4: return kHelpNonCommuting;
    case kFunctionClass: return parentType(ref) == 'N' ? kHelpTableColumn : kHelpFunction;
    default: return help;
  }
}

// A name the notebook defines is bound to its definition first, so that
// its help is that of its class.
void cuName(Obj** obj, oPoint*, int*, int32_t* newhelp, oZone*) {
  if ((*obj)->type == '\'' && EncodeVar(obj) == '\'') {
    *newhelp = parentType(obj) == 'V' ? kHelpNameDefined : kHelpName;
  } else if (PredefID(obj) != 0) {
    *newhelp = GetClass(obj) == kFunctionClass ? kHelpPredefinedFunction : kHelpPredefined;
  } else {
    *newhelp = classHelp(obj, *newhelp);
  }
}

// A call is explained by the function it calls: the first reference down
// its first slots.
void cuFCall(Obj** obj, oPoint* pt, int* newcurs, int32_t* newhelp, oZone* goodfor) {
  // Tested before the descent, since a call directly under 'N' gets the table message whatever
  // function it names.
  if (parentType(obj) == 'N') {
    *newhelp = kHelpTableCall;
    return;
  }
  // Only slot 0 is followed, and the loop ends at a node without children; a chain that holds no
  // 'v' gives help 0.
  for (Obj** n = obj; (*n)->count >= 1;) {
    n = Slot(n, 0);
    if ((*n)->type == 'v') {
      cuName(n, pt, newcurs, newhelp, goodfor);
      return;
    }
  }
  *newhelp = 0;
}

void cuAssumption(Obj** prop, oPoint* pt, int*, int32_t* newhelp, oZone* goodfor) {
  *newhelp = ConclusionOf(prop)->definition ? kHelpDefinitionLine : kHelpAssumption;
  cuCenterPropIcon(pt, newhelp, goodfor);
}

// Later tests override earlier ones: the place right of the conclusion replaces the kind's
// message, and the icon replaces both. Slot 0's right edge is relative to the prop, so with the
// prop at 40 and that edge at 200, the message changes from x = 241 on.
void cuConclusion(Obj** prop, oPoint* pt, int*, int32_t* newhelp, oZone* goodfor) {
  *newhelp = ConclusionOf(prop)->definition ? kHelpDefinitionLine : kHelpConclusion;
  if (pt->x > tWhere.left + (*Slot(prop, 0))->where.right) *newhelp = kHelpRightOfConclusion;
  cuCenterPropIcon(pt, newhelp, goodfor);
}

void cuVarDef(Obj** prop, oPoint* pt, int*, int32_t* newhelp, oZone* goodfor) {
  *newhelp = VarDefOf(prop)->behaviorpop.value != 0 ? kHelpPredefinedDefinition : kHelpDefinition;
  cuCenterPropIcon(pt, newhelp, goodfor);
}

// The message is set first because CursorGraph gets the same outputs and may put its own answer
// there.
template <int32_t help>
void cuGraph(Obj** graph, oPoint* pt, int* newcurs, int32_t* newhelp, oZone* goodfor) {
  *newhelp = help;
  CursorGraph(graph, pt, newcurs, newhelp, goodfor);
}

// Writes no output, so newhelp keeps the caller's value if the assertion does not stop the
// program.
void cuFailing(Obj**, oPoint*, int*, int32_t*, oZone*) { oASSERT(!"a kind that is never laid out is under the pointer"); }

// Each character of a key string is a node kind of its own, so "inr" gives three kinds message
// 418.
bool fillTable() {
  FillMsgTable<CursorHandler>(
      CursorMsg, cuFailing,
      {{"!#$%(*/:^_acdp|", cuHelp<394>}, {"=", cuHelp<395>},       {"<>[\\]", cuHelp<396>},
       {"+", cuHelp<397>},               {"j", cuHelp<398>},       {"s", cuHelp<399>},
       {"x", cuHelp<400>},               {"-", cuHelp<401>},       {"?", cuHelp<402>},
       {"{", cuHelp<403>},               {"`", cuHelp<404>},       {")", cuHelp<405>},
       {"l", cuHelp<406>},               {"m", cuMat},             {"'v", cuName},
       {";", cuFCall},                   {"inr", cuHelp<418>},     {"A", cuAssumption},
       {"C", cuConclusion},              {"B", cuPropHelp<424>},   {"T", cuHelp<425>},
       {"M", cuHelp<0>},                 {"V", cuVarDef},          {"I", cuPropHelp<428>},
       {"H", cuPropHelp<429>},           {"N", cuPropHelp<430>},   {"Q", cuPropHelp<431>},
       {"D", cuPropHelp<432>},           {"O", cuPropHelp<433>},   {"S", cuPropHelp<434>},
       {"F", cuPropHelp<435>},           {"L", cuPropHelp<436>},   {"X", cuPropHelp<437>},
       {"Y", cuPropHelp<438>},           {"R", cuPropHelp<439>},   {"G", cuGraph<440>},
       {"Z", cuGraph<441>}});
  return true;
}

// Initialising this constant is what runs the fill. It has to stay below CursorMsg, as objects in
// one source file are initialised in order of definition.
const bool tableFilled = fillTable();

// The right and bottom edges are computed first because they need the parent's left and top, which
// the next lines overwrite. With the parent at 100 and a node from 10 to 50, right becomes 150 and
// left 110; in the other order right would be 160.
void enterZone(Obj** obj) {
  const oZone& w = (*obj)->where;
  tWhere.right = tWhere.left + w.right;
  tWhere.left += w.left;
  tWhere.bottom = tWhere.top + w.bottom;
  tWhere.top += w.top;
  tWhere.math = w.math;
}
}  // namespace

uint8_t CursorIn(Obj** obj, oPoint* pt, int* newcurs, int32_t* newhelp, oZone* goodfor) {
  oASSERT(obj);
  if ((*obj)->hidden) return 0;
  enterZone(obj);
  if (!oPtInZone(&tWhere, pt)) return 0;
  oZone uncovered = tWhere;
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i) {
    // The child replaces tWhere with its own zone, so the next sibling would be placed relative to
    // this one without the restore.
    const oZone saved = tWhere;
    const uint8_t answered = CursorIn(Slot(obj, i), pt, newcurs, newhelp, goodfor);
    const oZone child = tWhere;
    tWhere = saved;
    if (answered) return 1;
    // Reached only when the child did not answer; its zone is cut from the area for which this
    // node's own answer will hold.
    oTrimZone(&uncovered, pt, &child);
  }
  *goodfor = uncovered;
  *newcurs = kArrowCursor;
  CursorMsg[TypeIndex(obj)](obj, pt, newcurs, newhelp, goodfor);
  return 1;
}

// Called last by the prop handlers, so the icon's help wins. The left edge needs no test or
// change, as the point is already known to lie in the prop's zone. The icon is centred on the math
// line: with top 100, math 12 and a half height of 8, it reaches from 104 to 120, both ends
// included.
void cuCenterPropIcon(oPoint* pt, int32_t* newhelp, oZone* goodfor) {
  const oCoord m = tWhere.top + tWhere.math;
  if (pt->x > tWhere.left + dIconSize || pt->y < m - dIconHalf || pt->y > m + dIconHalf) return;
  *newhelp = kHelpPropIcon;
  goodfor->right = tWhere.left + dIconSize;
  goodfor->top = m - dIconHalf;
  goodfor->bottom = m + dIconHalf;
}
