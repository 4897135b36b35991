/*
 * Builds, edits, copies and disposes the node tree. What differs between kinds is looked up by
 * type code: flag tables answer the predicates, and DupObj and DispObj dispatch to handlers that
 * come back through them for the children. A parent owns the nodes in its slots; TakeObj hands a
 * child to the caller and SetObj gives one to a parent, disposing what was there. Kinds with
 * record words keep them in the slots before their first child, and their handlers must copy or
 * release those words separately. The handler tables are filled during static initialization,
 * before which no node can be copied or disposed.
 */
#include "expr/obj.h"

#include <algorithm>
#include <cstring>

#include "base/error.h"
#include "base/objmem.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/hooks.h"
#include "expr/numbers.h"
#include "expr/theory.h"
#include "platform/mufo.h"
#include "rewrite/simplify.h"
#include "base/breath.h"

namespace {
// map holds kMap bits and xmap holds kX bits. For '+', 132 is kMapNary + kMapExpression and 16 is
// kXLeftToRight; for '=', 36 is binary expression and 18 is relational, drawn left to right.
struct KindFlags {
  char code;
  uint8_t map;
  uint8_t xmap;
};

// The kinds in use; every other code has no kind.
constexpr KindFlags kKinds[] = {
    {'!', 20, 0},   {'$', 0, 0},    {'%', 20, 4},   {'\'', 12, 8},  {'(', 20, 4},   {')', 68, 0},
    {'*', 132, 16}, {'+', 132, 16}, {',', 0, 16},   {'-', 20, 4},   {'/', 36, 32},  {':', 36, 16},
    {';', 36, 16},  {'<', 36, 18},  {'=', 36, 18},  {'>', 36, 18},  {'?', 12, 0},   {'[', 36, 18},
    {'\\', 36, 18}, {']', 36, 18},  {'^', 36, 0},   {'_', 36, 16},  {'`', 12, 8},   {'a', 20, 0},
    {'c', 36, 0},   {'d', 36, 0},   {'f', 36, 0},   {'i', 12, 1},   {'j', 20, 0},   {'l', 68, 0},
    {'m', 4, 4},    {'n', 12, 9},   {'p', 20, 4},   {'r', 12, 1},   {'s', 68, 0},   {'v', 12, 0},
    {'x', 68, 0},   {'{', 20, 4},   {'|', 20, 4},   {'A', 1, 80},   {'B', 1, 0},    {'C', 1, 80},
    {'D', 1, 80},   {'F', 1, 80},   {'G', 3, 64},   {'H', 1, 80},   {'I', 1, 80},   {'L', 1, 80},
    {'M', 3, 32},   {'N', 1, 80},   {'O', 1, 80},   {'P', 1, 80},   {'Q', 1, 0},    {'R', 1, 80},
    {'S', 1, 80},   {'T', 3, 32},   {'V', 1, 80},   {'X', 1, 80},   {'Y', 1, 80},   {'Z', 3, 64},
};

// The member pointer selects the column. Codes not listed in kKinds keep zero, so the flag
// predicates are false for them.
constexpr std::array<uint8_t, kTypeCodeCount> flagTable(uint8_t KindFlags::*field) {
  std::array<uint8_t, kTypeCodeCount> flags{};
  for (const KindFlags& k : kKinds) flags[k.code - kFirstTypeCode] = k.*field;
  return flags;
}

// The kind lists are a few letters: a loop in line costs less than a call.
bool typeIn(Obj** obj, const char* codes) {
  if (!obj || !(*obj)->type) return false;
  for (const char t = static_cast<char>((*obj)->type); *codes; ++codes)
    if (*codes == t) return true;
  return false;
}
// Unlike typeIn, these two index straight from the type byte: obj must be a real node with a code
// in the table's range.
bool mapBit(Obj** obj, uint8_t bit) { return ObjMap[TypeIndex(obj)] & bit; }
bool xmapBit(Obj** obj, uint8_t bit) { return xObjMap[TypeIndex(obj)] & bit; }

// Overwrites the slot without looking at it, so the caller must have taken or saved the former
// child, or it is lost.
void linkChild(Obj** node, int32_t i, Obj** child) {
  (*node)->data.subobj[i] = child;
  if (child) {
    (*child)->parent = node;
    (*child)->parentindex = i;
  }
}

// Extra slots of room asked for when a node grows by one child.
int32_t growthSlack(Obj** node) {
  // Room in proportion to the size keeps repeated appends from resizing each time: an 'M' with 100
  // children asks for 50 spare slots, a 'T' for 25, another node for 12.
  const int32_t c = (*node)->count;
  switch ((*node)->type) {
    case 'M': return c / 2;
    case 'T': return c / 4;
    default: return c / 8;
  }
}

// Copies the children of source into copy. The copy's child slots are
// emptied first, and a copy abandoned by an error is released whole, so it
// never shares a child with the source.
void copyChildren(Obj** source, Obj** copy) {
  for (int32_t i = FirstSubObj(copy); i < (*copy)->count; ++i) (*copy)->data.subobj[i] = nullptr;
  try {
    // A source slot must not be empty here, as DupObj asserts a node.
    for (int32_t i = FirstSubObj(source); i < (*source)->count; ++i) SetObj(copy, i, DupObj(Slot(source, i)));
  } catch (...) {
    // Disposal accepts the slots still null, but it also releases record words, so these must
    // already belong to the copy.
    DispObj(copy);
    throw;
  }
}

void duMissing(Obj**, Obj***) { oASSERT(!"DupMsg: copy of a kind without the operation"); }
void diMissing(Obj**) { oASSERT(!"DispMsg: disposal of a kind without the operation"); }

// Record words of the kinds that own blocks outside their children.
constexpr int32_t kKnowledgeWord = 0;
// A graph is also a theory, so word 0 is taken by its knowledge. Both words lie before the first
// child slot of 'G' and 'Z'.
constexpr int32_t kGraphContingsWord = 1;
constexpr int32_t kPlotCacheWord = 0;
constexpr int32_t kPointerWord = 0;  // a picture's record, a comment's record

// Gives a byte copy its own copy of the block a record word holds (null
// stays null). The word is cleared first, so that a copy abandoned by an
// error never releases the source's block. Records are copied before the
// children, whose copying disposes the whole copy when it fails.
void ownHandleWord(Obj** copy, int32_t word) {
  auto handle = static_cast<ObjHandle>(ObjWord(copy, word));
  ObjWord(copy, word) = nullptr;
  if (!handle) return;
  _ObjHandleCopy(&handle);
  ObjWord(copy, word) = handle;
}

void disposeHandleWord(Obj** obj, int32_t word) {
  // Clearing the word afterwards makes a second call do nothing.
  if (auto handle = static_cast<ObjHandle>(ObjWord(obj, word))) _DisposeObjHandle(handle);
  ObjWord(obj, word) = nullptr;
}

// The byte copy of a theory, not compiled.
void duTheoryRecord(Obj** obj, Obj*** copy) {
  duX(obj, copy);
  // The byte copy still points at the source's knowledge. Kept, it would be freed once with each
  // theory.
  ObjWord(*copy, kKnowledgeWord) = nullptr;
}

void duTheory(Obj** obj, Obj*** copy) {
  duTheoryRecord(obj, copy);
  copyChildren(obj, *copy);
}

// The graph record's own flags (it is imaged again when drawn) come with
// the graphs; its contingency list is copied here.
void duGraph(Obj** obj, Obj*** copy) {
  duTheoryRecord(obj, copy);
  ownHandleWord(*copy, kGraphContingsWord);
  copyChildren(obj, *copy);
}

void duPlotRecord(Obj** obj, Obj*** copy) {
  duX(obj, copy);
  ownHandleWord(*copy, kPlotCacheWord);
}

void duPlot(Obj** obj, Obj*** copy) {
  duPlotRecord(obj, copy);
  copyChildren(obj, *copy);
}

void duGrid(Obj** obj, Obj*** copy) {
  duPlotRecord(obj, copy);
  // At this point the copy has its own cache block, but its child slots still hold the source's
  // children, so the hook must leave those alone.
  DocumentHooks().gridCacheCopied(*copy);
  copyChildren(obj, *copy);
}

void duPict(Obj** obj, Obj*** copy) {
  duX(obj, copy);
  ObjWord(*copy, kPointerWord) = oDuplicateUFO(static_cast<mUFO*>(ObjWord(obj, kPointerWord)));
}

// The hook builds the entire node here, not just its record.
void duComment(Obj** obj, Obj*** copy) { *copy = DocumentHooks().duplicateComment(obj); }

void duConc(Obj** obj, Obj*** copy) {
  duX(obj, copy);
  // The copy comes first in this call, the reverse of the handlers' order.
  DupConclusion(*copy, obj);
  copyChildren(obj, *copy);
}

// Stands in for a missing watch, so the disposal handlers can call without a test.
void noWatch(Obj**) {}
EquationDisposalWatch equationDisposing = noWatch;

void diAssumption(Obj** obj) {
  equationDisposing(obj);
  diProp(obj);
}

void diVarDef(Obj** obj) {
  ++VarDefGeneration;
  diProp(obj);
}

void diConclusion(Obj** obj) {
  // The watch, the hook and DeFrockConclusion are all given the prop while it is whole; diProp
  // must come last because it frees the block.
  equationDisposing(obj);
  DocumentHooks().conclusionDisposing(obj);
  DeFrockConclusion(obj);
  diProp(obj);
}

// A theory owns the knowledge compiled from its props.
void diTheory(Obj** obj) {
  // The current theory is reset before its block goes, and the knowledge is freed before the props
  // it was compiled from.
  if (obj == TheTheory) ResetTheory();
  FreeKnowledge(obj);
  diProp(obj);
}

void diGraph(Obj** obj) {
  DocumentHooks().graphDisposing(obj);
  disposeHandleWord(obj, kGraphContingsWord);
  // diTheory finishes the work, since a graph has knowledge and props as well.
  diTheory(obj);
}

void diPlotCache(Obj** obj) {
  DisposePlotCache(obj);
  diProp(obj);
}

void diGrid(Obj** obj) {
  // Grids release their cache through the hook and don't pass through diPlotCache.
  DocumentHooks().releaseGridCache(obj);
  diProp(obj);
}

void diPict(Obj** obj) {
  oDisposeUFO(static_cast<mUFO*>(ObjWord(obj, kPointerWord)));
  ObjWord(obj, kPointerWord) = nullptr;
  diProp(obj);
}

void diComment(Obj** obj) {
  // The hook may release only what the comment holds; the node itself is freed by diProp just
  // after.
  DocumentHooks().disposeComment(obj);
  diProp(obj);
}

bool fillTables() {
  // Leaves use duX alone, because their data is a value and not child slots; a 'v' copy therefore
  // refers to the same definition as its source. Kinds with children but no blocks of their own
  // use duOther. A new kind needs an entry here, in the disposal table below and in kKinds, and
  // one in FirstSubObj if it has record words.
  FillMsgTable<DupHandler>(DupMsg, duMissing,
                           {{"'?`invr", duX},
                            {"!$%()*+,-/:;<=>[\\]^_acdfjlmpsx{|ABHINV", duOther},
                            {"MT", duTheory},
                            {"C", duConc},
                            {"GZ", duGraph},
                            {"DFLOSXY", duPlot},
                            {"R", duGrid},
                            {"P", duPict},
                            {"Q", duComment}});
  // Leaves can share diExpr with the operators because their count is 0, so its loop never reads
  // their data as slots.
  FillMsgTable<DispHandler>(DispMsg, diMissing,
                            {{"!$%'()*+,-/:;<=>?[\\]^_`acdfijlmnprsvx{|N", diExpr},
                             {"BHI", diProp},
                             {"A", diAssumption},
                             {"V", diVarDef},
                             {"MT", diTheory},
                             {"C", diConclusion},
                             {"GZ", diGraph},
                             {"DFLOSXY", diPlotCache},
                             {"R", diGrid},
                             {"P", diPict},
                             {"Q", diComment}});
  return true;
}
}  // namespace

const std::array<uint8_t, kTypeCodeCount> ObjMap = flagTable(&KindFlags::map);
const std::array<uint8_t, kTypeCodeCount> xObjMap = flagTable(&KindFlags::xmap);

MsgTable<DupHandler> DupMsg;
MsgTable<DispHandler> DispMsg;
uint32_t VarDefGeneration = 0;
// Must stay below the two tables: within one file, dynamic initialization follows the order of
// definition.
static const bool tablesFilled = fillTables();

bool HasContings(Obj** obj) { return typeIn(obj, "CGZ"); }
bool IsPlot(Obj** obj) { return typeIn(obj, "FDLORSXY"); }
bool IsBin(Obj** obj) { return mapBit(obj, kMapBinary); }
bool IsUnary(Obj** obj) { return mapBit(obj, kMapUnary); }
bool IsNary(Obj** obj) { return mapBit(obj, kMapNary); }
bool IsLeaf(Obj** obj) { return mapBit(obj, kMapLeaf); }
bool IsUnaryType(uint8_t type) { return ObjMap[type - kFirstTypeCode] & kMapUnary; }
bool IsCon(Obj** obj) { return xmapBit(obj, kXNumericConstant); }
// The type is tested for zero first because strchr also finds the terminating zero of its string.
bool IsSumProductList(Obj** obj) { return obj && (*obj)->type && std::strchr("*+,", (*obj)->type); }
bool IsStrVal(Obj** obj) { return xmapBit(obj, kXStringValue); }
bool DrawsLeftToRight(Obj** obj) { return xmapBit(obj, kXLeftToRight); }
bool DrawsTopToBottom(Obj** obj) { return xmapBit(obj, kXTopToBottom); }
bool IsCached(Obj** obj) { return xmapBit(obj, kXCached); }
bool IsRelational(Obj** obj) { return xmapBit(obj, kXRelational) && mapBit(obj, kMapBinary); }

// size is the number of data bytes, not of children. The data isn't filled in and count is 0, so
// the caller sets count and clears the slots before using SetObj, which reads the old content of a
// slot.
Obj** NewObj(uint8_t type, int32_t size) {
  auto** h = reinterpret_cast<Obj**>(AllocObjHandle(kObjHeaderSize + size));
  Obj* o = *h;
  o->type = type;
  o->level = 0;
  o->collapsed = o->maybecollapse = o->locked = o->hidden = 0;
  o->sized = o->drawn = o->cachedrawn = 0;
  o->parenstyle = o->sizeix = 0;
  oZeroZone(&o->where);
  o->count = 0;
  o->parent = nullptr;
  o->parentindex = -1;
  return h;
}

int32_t NNewSubObjs(uint8_t type) {
  // The flags mark 'x' as ternary although it takes four children, so it is handled before the
  // table.
  if (type == 'x') return 4;
  const uint8_t map = ObjMap[type - kFirstTypeCode];
  if (map & kMapUnary) return 1;
  if (map & kMapBinary) return 2;
  if (map & kMapTernary) return 3;
  if (map & kMapNary) return 2;
  oASSERT(!"NNewSubObjs: a code without an arity");
}

// Slots below this index are record words, and count includes them: a 'D' with three children has
// count 4 and its children in slots 1 to 3.
int32_t FirstSubObj(Obj** obj) {
  switch ((*obj)->type) {
    case 'D': case 'F': case 'L': case 'O': case 'R': case 'S': case 'X': case 'Y': case 'T': return 1;
    case 'M': return 2;
    case 'G': return 82;
    case 'Z': return 110;
    default: return 0;
  }
}

// The child now belongs to the caller. The slot stays, empty, and count is unchanged; closing the
// gap is up to the caller.
Obj** TakeObj(Obj** node, int32_t i) {
  Obj** child = Slot(node, i);
  (*node)->data.subobj[i] = nullptr;
  if (child) (*child)->parent = nullptr;
  return child;
}

// The new child is in place before the old one is disposed, so the tree
// never holds an empty slot while disposal runs.
void SetObj(Obj** node, int32_t i, Obj** child) {
  // The child must already be detached from any former parent, whose slot would otherwise still
  // point to it. Setting the child a slot already holds disposes nothing.
  Obj** old = Slot(node, i);
  linkChild(node, i, child);
  if (old && old != child) {
    (*old)->parent = nullptr;
    DispObj(old);
  }
}

Obj** TakeMe(Obj** obj) { return TakeObj((*obj)->parent, (*obj)->parentindex); }

void SetMe(Obj** obj, Obj** replacement) { SetObj((*obj)->parent, (*obj)->parentindex, replacement); }

Obj** RepMe(Obj** obj, Obj** replacement) {
  // Place and parent are read first because TakeObj clears the parent link. With the slot emptied,
  // SetObj has nothing to dispose, so obj survives and passes to the caller, whereas SetMe
  // disposes it.
  Obj** parent = (*obj)->parent;
  const int32_t i = (*obj)->parentindex;
  TakeObj(parent, i);
  SetObj(parent, i, replacement);
  return obj;
}

void InsertObj(Obj** node, int32_t i, Obj** child) {
  const int32_t c = (*node)->count;
  if (c >= kMaxChildren) {
    DispObj(child);
    oError(kErrTooManyParts);
  }
  _ResizeObjHandle(reinterpret_cast<ObjHandle>(node), kObjHeaderSize + (c + 1) * kSlotSize,
                   growthSlack(node) * kSlotSize);
  (*node)->count = c + 1;
  (*node)->data.subobj[c] = nullptr;
  // Shifting starts at the end so that no child is overwritten. Inserting at 1 among three moves
  // slot 2 to 3 and slot 1 to 2, which leaves slot 1 empty for the new child.
  for (int32_t s = c; s > i; --s) linkChild(node, s, TakeObj(node, s - 1));
  SetObj(node, i, child);
}

// Removes the slots from start up to but not including end. With count 5, deleting 1 to 3 disposes
// slots 1 and 2, moves 3 and 4 down to 1 and 2 and leaves count 3. The lower clamp is 0, so for
// kinds with record words the caller must start beyond them.
void DeleteObj(Obj** node, int32_t start, int32_t end) {
  const int32_t count = (*node)->count;
  start = std::clamp(start, 0, count);
  end = std::clamp(end, 0, count);
  if (end <= start) return;
  for (int32_t i = start; i < end; ++i) DispObj(TakeObj(node, i));
  const int32_t gap = end - start;
  // linkChild also renews parentindex, which TakeMe and SetMe rely on.
  for (int32_t s = end; s < count; ++s) linkChild(node, s - gap, TakeObj(node, s));
  (*node)->count = count - gap;
}

// Copies a run of children and leaves node as it was. From a+b+c+d, 1 to 3 gives b+c, 1 to 2 gives
// the bare b without a sum around it, and an empty range gives null.
Obj** ExtrObj(Obj** node, int32_t start, int32_t end) {
  const int32_t count = (*node)->count;
  start = std::clamp(start, 0, count);
  end = std::clamp(end, 0, count);
  if (end - start == 1) return DupObj(Slot(node, start));
  if (end - start < 1) return nullptr;
  Obj** run = NewObj((*node)->type, (end - start) * kSlotSize);
  (*run)->count = end - start;
  // The slots are cleared up front so that, if a copy raises, DispObj(run) meets only finished
  // children and nulls.
  for (int32_t i = 0; i < end - start; ++i) (*run)->data.subobj[i] = nullptr;
  try {
    for (int32_t i = start; i < end; ++i) SetObj(run, i - start, DupObj(Slot(node, i)));
  } catch (...) {
    DispObj(run);
    throw;
  }
  return run;
}

// The result has no parent and belongs to the caller. Its layout flags are cleared so that it is
// measured and drawn anew.
Obj** DupObj(Obj** obj) {
  oASSERT(obj && (*obj)->type >= kFirstTypeCode);
  Obj** copy = nullptr;
  DupMsg[TypeIndex(obj)](obj, &copy);
  (*copy)->sized = 0;
  (*copy)->drawn = 0;
  return copy;
}

void DispObj(Obj** obj) {
  if (!obj) return;
  oASSERT((*obj)->type >= ' ' && (*obj)->type <= '~');
  DispMsg[TypeIndex(obj)](obj);
}

void duX(Obj** obj, Obj*** copy) {
  // The yield can raise the user's interruption, so it comes before the allocation, when there is
  // nothing yet to release.
  oTakeABreath();
  const int32_t size = _GetObjHandleSize(reinterpret_cast<ObjHandle>(obj));
  auto** h = reinterpret_cast<Obj**>(AllocObjHandle(size));
  // Both handles are read only after the allocation, which may move blocks. The copied slots still
  // name the source's children until copyChildren replaces them.
  std::memcpy(*h, *obj, size);
  (*h)->parent = nullptr;
  *copy = h;
}

void duOther(Obj** obj, Obj*** copy) {
  duX(obj, copy);
  copyChildren(obj, *copy);
}

// Disposal yields but never raises the user's interruption half way through
// a tree: it stays pending for the next copy or simplify step.
void diExpr(Obj** obj) {
  const int32_t count = (*obj)->count;
  for (int32_t i = 0; i < count; ++i) DispObj(TakeObj(obj, i));
  _DisposeObjHandle(reinterpret_cast<ObjHandle>(obj));
  // Yields only after nodes with two or more children, which spares leaves and unary nodes the
  // cost.
  if (count >= 2) oTakeABreathQuietly();
}

void diProp(Obj** obj) {
  if (IsCached(obj)) DocumentHooks().releaseCachedPicture(obj);
  // Starts after the record words, which are not nodes; the handler of the kind must have released
  // them before calling this.
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i) DispObj(TakeObj(obj, i));
  _DisposeObjHandle(reinterpret_cast<ObjHandle>(obj));
}

void DisposePlotCache(Obj** plot) { disposeHandleWord(plot, kPlotCacheWord); }

void SetEquationDisposalWatch(EquationDisposalWatch watch) { equationDisposing = watch ? watch : noWatch; }

// Returns obj itself when it is a prop, and null when no ancestor is one.
Obj** GetObjProp(Obj** obj) {
  while (obj && !IsProp(obj)) obj = (*obj)->parent;
  return obj;
}

Obj** RootObj(Obj** obj) {
  while ((*obj)->parent) obj = (*obj)->parent;
  return obj;
}

Obj** SkipParens(Obj** obj) {
  while (obj && (*obj)->type == '(') obj = Slot(obj, 0);
  return obj;
}

void TravObj(Obj** obj, void (*pre)(Obj**), void (*post)(Obj**)) {
  if (!obj) return;
  pre(obj);
  // The count is read again at each step, so a callback that adds or removes children changes the
  // range of the walk.
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i) TravObj(Slot(obj, i), pre, post);
  post(obj);
}

namespace {
// What a one-operand sum or product, a double negation or parentheses
// wrap, the wrapper disposed; null (obj untouched) for any other node.
Obj** peelWrapper(Obj** obj) {
  // Only sums and products carry the n-ary flag; a list with one element is not peeled.
  const bool onlyChild = IsNary(obj) && (*obj)->count == 1;
  const bool doubleNegation = (*obj)->type == '-' && (*Slot(obj, 0))->type == '-';
  const bool parentheses = (*obj)->type == '(';
  if (!onlyChild && !doubleNegation && !parentheses) return nullptr;
  Obj** inner = TakeObj(obj, 0);
  if (doubleNegation) {
    // The inner node is emptied before its disposal so that x survives when both signs of -(-x)
    // go.
    Obj** grandchild = TakeObj(inner, 0);
    DispObj(inner);
    inner = grandchild;
  }
  DispObj(obj);
  return inner;
}
}  // namespace

// An empty sum becomes 0 and an empty product 1; otherwise wrappers are peeled until none is left,
// so (-(-x)) gives x. obj may be disposed on the way, so it must be detached from its parent, and
// the caller must go on with the returned node.
Obj** SmoothObj(Obj** obj) {
  if (IsNary(obj) && (*obj)->count == 0) {
    const bool sum = (*obj)->type == '+';
    DispObj(obj);
    return NewInt(sum ? 0 : 1);
  }
  Obj** inner = peelWrapper(obj);
  return inner ? SmoothObj(inner) : obj;
}

Obj** SmoothObj2(Obj** obj) {
  if (IsNary(obj) && (*obj)->count == 0) return SmoothObj(obj);
  if ((*obj)->type == '+' && (*obj)->count >= 2) return Simplify(obj);
  if ((*obj)->type == '%') {
    // The root is taken apart and built again by nSqrt around the smoothed operand, so the old '%'
    // node is gone afterwards.
    Obj** operand = TakeObj0(obj);
    DispObj(obj);
    return nSqrt(SmoothObj2(operand));
  }
  Obj** inner = peelWrapper(obj);
  return inner ? SmoothObj2(inner) : obj;
}

// Accepts numbers, also as typed, with signs and quotients of them: -3/4 is a coefficient, 3/x is
// not, and nor is a sum such as 1+2.
bool IsCoefficient(Obj** obj) {
  switch ((*obj)->type) {
    case 'i': case 'n': case 'r': return true;
    case '-': return IsCoefficient(Slot(obj, 0));
    case '/': return IsCoefficient(Slot(obj, 0)) && IsCoefficient(Slot(obj, 1));
    default: return false;
  }
}
