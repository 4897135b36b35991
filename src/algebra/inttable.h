// The integral table: the rules of the builders (integrals/rulebuilders.h),
// loaded on first need after the user agrees, and the working copy in which
// the fixed letters of the rules name the notebook's predefined variables.
// An integral the handlers leave is matched against the rules in number
// order; the first match gives its result.
#pragma once

#include <cstdint>

struct Obj;

// Set once the table is loaded; it stays loaded for the run.
extern uint8_t oIntegralTablesLoaded;
// Set when the user refused to load the table; cleared by the next
// piece of work that needs it (below), which stays as it is without a
// question.
extern uint8_t ireject;

// One piece of work, a command or a simplification with all its passes,
// meets the load question at most once while it is alive: after Not Now
// its later lookups stay as they are without a question, and the piece
// after it is left without one from its first lookup to its last. Pieces
// nest; the outermost one counts. A lookup outside any is a piece alone.
struct IntegralTableWork {
  IntegralTableWork();
  ~IntegralTableWork();
  IntegralTableWork(const IntegralTableWork&) = delete;
  IntegralTableWork& operator=(const IntegralTableWork&) = delete;
};

// The integral node e (consumed) worked out by the first rule whose pattern
// matches it, loading the table and building its working copy first when
// needed; e itself when no rule matches or the user declines. A rule is
// passed over when the numbers of the match decide against its result
// (algebra/intanswer.h) or against a relation of its row that says where
// it holds, or bind p or q, the coefficients of a linear form, to
// something that holds the variable.
Obj** LookUpIntegral(Obj** e);
// The number of the rule that LookUpIntegral would answer e (borrowed)
// with, once the working copy is built; 0 for none.
int32_t IntegralRuleAnswering(Obj** e);
// Fills the table from the builders and marks it loaded; the working copy
// is built by the next lookup.
void LoadIntegralTables();

// The questions before the table is loaded (dialog 827) and before the
// working copy is built again (828): true to go on. Without installed ones
// the dialogs are run through the dialog host.
struct IntegralTableQuestions {
  bool (*load)();
  bool (*reload)();
};
// Installs questions (null: the dialog host's again).
void InstallIntegralTableQuestions(const IntegralTableQuestions* questions);

// Where the rules come from: the builders by default; a test gives a few
// rows of its own (null: the builders again). The table is emptied.
void UseIntegralRuleSource(Obj** (*rule)(int32_t n));
// The loaded rule n (borrowed), or null when the table is not loaded.
Obj** LoadedIntegralRule(int32_t n);
// Releases the table and its working copy: not loaded, as at start.
void FreeIntegralTables();
