#include "expr/knowledge.h"

#include <cstring>
#include <vector>

#include "base/assert.h"
#include "expr/compile.h"
#include "expr/hooks.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "expr/vardef.h"

uint64_t KnowledgeEpoch = 1;

namespace {
constexpr int32_t kFirstElementRecords = 2;

int32_t tableBytes(int32_t count) {
  return static_cast<int32_t>(offsetof(knowlist, records) + (count + 1) * sizeof(knowledge));
}

Obj** parentTheory(Obj** theory) {
  Obj** parent = (*theory)->parent;
  return parent && IsTheory(parent) ? parent : nullptr;
}

bool ownsRecord(Obj** prop) { return (*prop)->type == 'V' && VarDefOf(prop)->behaviorpop.value == 0; }

// The variable definitions of a theory, in order, and how many own a
// record.
struct Declarations {
  std::vector<Obj**> vardefs;
  int32_t owned = 0;
};

// One walk over the theory's props: its declarations, names not measured
// yet measured on the way, and the theories among its props when asked.
Declarations declarationsOf(Obj** theory, std::vector<Obj**>* theories) {
  Declarations d;
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if (theories && IsTheory(prop)) theories->push_back(prop);
    if ((*prop)->type != 'V') continue;
    d.vardefs.push_back(prop);
    if (!ownsRecord(prop)) continue;
    ++d.owned;
    if (!VarDefOf(prop)->presized) DocumentHooks().measureVarName(prop);
  }
  return d;
}

// Gives a variable definition the next record, or none when it behaves
// as a predefined name; returns the next record then.
int32_t fillRecord(Obj** vardef, knowlist* table, int32_t next) {
  if (!ownsRecord(vardef)) {
    VarDefOf(vardef)->varid = kVarIdPredefined;
    return next;
  }
  knowledge& record = table->records[next];
  record.vardef = vardef;
  record.elements = nullptr;
  VarDefOf(vardef)->varid = next;
  return next + 1;
}

// Gives the variables the theory can see their records in order, the root
// theory's first; returns the number filled.
int32_t fillRecords(Obj** theory, knowlist* table) {
  int32_t next = 0;
  if (Obj** parent = parentTheory(theory)) next = fillRecords(parent, table);
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if ((*prop)->type == 'V') next = fillRecord(prop, table, next);
  }
  return next;
}

// The records of a table filled just now, as fillRecords would give them
// again: the same definitions, without elements.
int32_t copyRecords(const knowlist* from, knowlist* table) {
  for (int32_t i = 0; i < from->count; ++i) {
    table->records[i].vardef = from->records[i].vardef;
    table->records[i].elements = nullptr;
  }
  return from->count;
}

ObjHandle newTable(int32_t count, kkl base) {
  ++KnowledgeEpoch;
  ObjHandle handle = AllocObjHandle(tableBytes(count));
  knowlist* table = KnowList(handle);
  std::memset(table, 0, tableBytes(count));
  table->count = count;
  table->base = base;
  return handle;
}

void freeTable(ObjHandle handle) {
  ++KnowledgeEpoch;
  knowlist* table = KnowList(handle);
  for (int32_t i = 0; i < table->count; ++i) {
    if (table->records[i].elements) freeTable(table->records[i].elements);
  }
  _DisposeObjHandle(handle);
}

void makeFree(knowledge* record) {
  std::memset(record, 0, sizeof(knowledge));
  ForgetKnow(record);
}
}  // namespace

void ForgetKnow(knowledge* know) {
  know->value = kNotLookedUp;
  know->minimum = kNotLookedUp;
  know->maximum = kNotLookedUp;
  know->increment = kNotLookedUp;
  know->order = kNotLookedUp;
  know->independence = nullptr;
  know->usetempval = 0;
  ++KnowledgeEpoch;
}

void ForgetTheoryKnow(ObjHandle table, bool set, bool free) {
  const int32_t count = KnowList(table)->count;
  for (int32_t i = 0; i < count; ++i) {
    knowledge* record = &KnowList(table)->records[i];
    if (set) ForgetKnow(record);
    if (free && record->elements) {
      freeTable(record->elements);
      KnowList(table)->records[i].elements = nullptr;
    }
  }
}

namespace {
// Makes the theory's table from its declarations; the records of the
// theories around it are copied from the parent's table when that was
// filled just now, else found by a walk.
void allocKnowledge(Obj** theory, const Declarations& d, bool parentFilledNow) {
  int32_t count = d.owned;
  Obj** parent = parentTheory(theory);
  if (parent) {
    if (!TheoryKnowledge(parent)) AllocKnowledge(parent);
    count += KnowList(TheoryKnowledge(parent))->count;
  }
  ObjHandle table = newTable(count, {nullptr, -1});
  int32_t next = 0;
  if (parent) {
    next = parentFilledNow ? copyRecords(KnowList(TheoryKnowledge(parent)), KnowList(table))
                           : fillRecords(parent, KnowList(table));
  }
  for (Obj** vardef : d.vardefs) next = fillRecord(vardef, KnowList(table), next);
  oASSERT(next == count);
  TheoryKnowledge(theory) = table;
  ForgetTheoryKnow(table, true, true);
}

// The tables of the theory and of those inside it made afresh, the
// theory's from one walk over its props.
void reallocAll(Obj** theory, bool parentFilledNow) {
  FreeKnowledge(theory);
  std::vector<Obj**> theories;
  allocKnowledge(theory, declarationsOf(theory, &theories), parentFilledNow);
  for (Obj** inner : theories) reallocAll(inner, true);
}
}  // namespace

void AllocKnowledge(Obj** theory) { allocKnowledge(theory, declarationsOf(theory, nullptr), false); }

void FreeKnowledge(Obj** theory) {
  if (theory == TheTheory) ResetTheory();
  if (ObjHandle table = TheoryKnowledge(theory)) freeTable(table);
  TheoryKnowledge(theory) = nullptr;
}

void ReallocAllKnowledge(Obj** theory) { reallocAll(theory, false); }

void ResetKnowledge(Obj** theory) {
  if (!TheoryKnowledge(theory)) AllocKnowledge(theory);
  ForgetTheoryKnow(TheoryKnowledge(theory), true, true);
}

ObjHandle NewElementsTK(ObjHandle owner, int32_t index) {
  ObjHandle table = newTable(kFirstElementRecords, {owner, index});
  for (int32_t i = 0; i < kFirstElementRecords; ++i) makeFree(&KnowList(table)->records[i]);
  return table;
}

knowledge* LookupElement(ObjHandle list, int32_t code) {
  knowlist* table = KnowList(list);
  for (int32_t i = 0; i < table->count; ++i) {
    if (ElementCode(table->records[i]) == code) return &table->records[i];
  }
  int32_t free = -1;
  for (int32_t i = 0; i < table->count && free < 0; ++i) {
    if (ElementCode(table->records[i]) == 0) free = i;
  }
  if (free < 0) {
    const int32_t old = table->count;
    _ResizeObjHandle(list, tableBytes(2 * old), 0);
    table = KnowList(list);
    table->count = 2 * old;
    for (int32_t i = old; i < table->count; ++i) makeFree(&table->records[i]);
    free = old;
  }
  SetElementCode(&table->records[free], code);
  return &table->records[free];
}
