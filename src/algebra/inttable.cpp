#include "algebra/inttable.h"

#include <array>
#include <vector>

#include "algebra/gendialogs.h"
#include "algebra/intanswer.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "integrals/notation.h"
#include "integrals/rows.h"
#include "integrals/rulebuilders.h"
#include "numeric/calc.h"
#include "rewrite/equiv.h"
#include "rewrite/rules.h"
#include "rewrite/wild.h"

uint8_t oIntegralTablesLoaded = 0;
uint8_t ireject = 0;

namespace {
constexpr int32_t kLoadStatus = 1;

// The fixed letters of the rules and the predefined ids they name, in the
// order they are replaced.
struct FixedLetter {
  char letter;
  int32_t id;
};
constexpr FixedLetter kFixedLetters[] = {
    {'A', 1},   {'B', 2},   {'C', 3},   {'D', 4},   {'E', 16},  {'F', 32},  {'G', 307}, {'H', 256},
    {'I', 257}, {'J', 258}, {'K', 260}, {'L', 261}, {'M', 262}, {'N', 272}, {'O', 273}, {'P', 274},
    {'Q', 276}, {'R', 277}, {'S', 278}, {'T', 288}, {'U', 289}, {'V', 290}, {'W', 292}, {'X', 293},
    {'Y', 294}, {'Z', 304}, {'1', 305}, {'2', 306}, {'3', 308}, {'4', 309}, {'5', 310}};
constexpr int kFixedLetterCount = sizeof kFixedLetters / sizeof kFixedLetters[0];

bool askLoad() {
  LoadIntTablesAnswers answers{};
  return DoLoadIntTablesDialog(&answers) == kLoadStatus;
}
bool askReload() {
  ReLoadIntTablesAnswers answers{};
  return DoReLoadIntTablesDialog(&answers) == kLoadStatus;
}
constexpr IntegralTableQuestions kDialogQuestions = {askLoad, askReload};
IntegralTableQuestions questions = kDialogQuestions;

Obj** (*ruleSource)(int32_t) = GimmeRuleNumber;

// Slots 1 .. intrulecount - 1 of a table; slot 0 is unused.
using Rules = std::vector<Obj**>;

void disposeRules(Rules& rules) {
  for (Obj** rule : rules) DispObj(rule);
  rules.clear();
}

// Disposes the rules it holds unless they were handed over.
struct RulesGuard {
  Rules rules;
  ~RulesGuard() { disposeRules(rules); }
};

Rules integrationrule;
// The working copy, with the notebook's main theory and the definitions its
// fixed letters name, and the disposal count of definitions when they were
// last seen alive; empty when not built. Its references belong to that
// notebook alone.
Rules irule;
Obj** iruleTheory = nullptr;
std::array<Obj**, kFixedLetterCount> iruleNames{};
// For each rule of the working copy, the fixed letters its pattern holds,
// one bit each by their index in kFixedLetters (the differential left out);
// and a reference to each name, as the working copy holds it, to find them
// in an integral. A rule whose pattern holds a name the integral lacks
// cannot match it and is not tried.
using LetterSet = uint32_t;
static_assert(kFixedLetterCount <= 32);
std::vector<LetterSet> iruleLetters;
std::array<Obj**, kFixedLetterCount> nameReferences{};
uint32_t iruleGeneration = 0;

bool isRule(Obj** rule) { return (*rule)->count >= 2; }

int32_t termCount(Obj** sum) {
  int32_t count = 0;
  for (int32_t i = 0; i < (*sum)->count; ++i) count += (*Slot(sum, i))->type == '+' ? termCount(Slot(sum, i)) : 1;
  return count;
}
// Moves the terms below a sum, nested sums taken apart, into flat from
// slot *next on.
void moveTerms(Obj** sum, Obj** flat, int32_t* next) {
  for (int32_t i = 0; i < (*sum)->count; ++i) {
    if ((*Slot(sum, i))->type == '+') moveTerms(Slot(sum, i), flat, next);
    else SetObj(flat, (*next)++, TakeObj(sum, i));
  }
}
// t with every nested sum merged into one sum, as the integrals looked up
// hold them: u + (v + w) is u + v + w.
Obj** flatSums(Obj** t) {
  for (int32_t i = 0; i < (*t)->count; ++i) SetObj(t, i, flatSums(TakeObj(t, i)));
  if ((*t)->type != '+') return t;
  Obj** flat = NewNary('+', termCount(t));
  int32_t next = 0;
  moveTerms(t, flat, &next);
  DispObj(t);
  return flat;
}

// The rule with its pattern's integrand as one flat product, its sums flat.
Obj** flattened(Obj** rule) {
  if (!isRule(rule)) return rule;
  Obj** pattern = Slot(rule, 0);
  if ((*pattern)->type != 'j' || (*pattern)->count < 1) return rule;
  Obj** flat = NewUn('j', flatSums(RemoveParensObj(DupObj(Slot(pattern, 0)))));
  Obj** result = MakeAfter(flat, [&] { return DupObj(Slot(rule, 1)); });
  DispObj(rule);
  return NewSimplifyRule(flat, result);
}

// The rule with each fixed letter replaced by a reference to the
// notebook's definition of its name. A letter whose name the notebook
// lacks stays a letter: in a pattern it matches nothing the notebook can
// hold, and in a result it is named when an answer holds it (namedAnswer).
Obj** workingRule(Obj** rule) {
  Obj** copy = DupObj(rule);
  for (const FixedLetter& fixed : kFixedLetters) {
    if (!isRule(copy)) break;
    if (!FindPredef(fixed.id)) continue;
    OwnedTree held{copy};
    Obj** wild = NewWild(fixed.letter);
    Obj** name = MakeAfter(wild, [&] { return NewPredef(fixed.id); });
    held.tree = nullptr;
    copy = SubstAll(copy, wild, name);
    DispObj(wild);
    DispObj(name);
  }
  return copy;
}

bool holdsLetter(Obj** e, char letter) {
  if ((*e)->type == '`' && (*e)->data.strval[0] == letter) return true;
  for (int32_t i = FirstSubObj(e); i < (*e)->count; ++i)
    if (holdsLetter(Slot(e, i), letter)) return true;
  return false;
}

// The answer (consumed) with the letters the working copy left, of names
// the notebook lacked, replaced by the notebook's names: a name the
// answer holds is one the person sees, named now as the handlers' answers
// name theirs. Cancelling the naming raises 13091.
Obj** namedAnswer(Obj** answer) {
  for (int k = 0; k < kFixedLetterCount; ++k) {
    if (iruleNames[k] || !holdsLetter(answer, kFixedLetters[k].letter)) continue;
    OwnedTree held{answer};
    Obj** wild = NewWild(kFixedLetters[k].letter);
    Obj** name = MakeAfter(wild, [&] { return NewPredef(kFixedLetters[k].id); });
    held.tree = nullptr;
    answer = SubstAll(answer, wild, name);
    DispObj(wild);
    DispObj(name);
  }
  return answer;
}

// What became of the definitions the working copy was built with.
enum class NamesNow { same, added, gone };
NamesNow namesNow() {
  if (MainTheory != iruleTheory) return NamesNow::gone;
  NamesNow now = NamesNow::same;
  for (int k = 0; k < kFixedLetterCount; ++k) {
    if (iruleNames[k] && iruleGeneration == VarDefGeneration) continue;
    Obj** definition = FindPredef(kFixedLetters[k].id);
    if (iruleNames[k] && definition != iruleNames[k]) return NamesNow::gone;
    if (!iruleNames[k] && definition) now = NamesNow::added;
  }
  iruleGeneration = VarDefGeneration;
  return now;
}

int fixedLetterIndex(char letter) {
  for (int k = 0; k < kFixedLetterCount; ++k)
    if (kFixedLetters[k].letter == letter && letter != 'E') return k;
  return -1;
}

// The fixed letters of a rule's pattern, before they are replaced.
LetterSet patternLetters(Obj** t) {
  LetterSet letters = 0;
  if ((*t)->type == '`') {
    const int k = fixedLetterIndex((*t)->data.strval[0]);
    return k < 0 ? 0 : LetterSet{1} << k;
  }
  for (int32_t i = FirstSubObj(t); i < (*t)->count; ++i) letters |= patternLetters(Slot(t, i));
  return letters;
}

// The names an integral holds, of those the working copy refers to.
LetterSet integralLetters(Obj** t) {
  LetterSet letters = 0;
  for (int k = 0; k < kFixedLetterCount; ++k) {
    Obj** name = nameReferences[k];
    if (name && (*name)->type == (*t)->type && Equivalent(t, name)) letters |= LetterSet{1} << k;
  }
  for (int32_t i = FirstSubObj(t); i < (*t)->count; ++i) letters |= integralLetters(Slot(t, i));
  return letters;
}

void disposeNameReferences() {
  for (Obj**& name : nameReferences) {
    DispObj(name);
    name = nullptr;
  }
}

// Builds the working copy aside and puts it in place when whole.
void buildWorkingCopy() {
  RulesGuard built;
  built.rules.reserve(integrationrule.size());
  for (Obj** rule : integrationrule) built.rules.push_back(workingRule(rule));
  std::vector<LetterSet> letters;
  letters.reserve(integrationrule.size());
  for (Obj** rule : integrationrule) letters.push_back(isRule(rule) ? patternLetters(Slot(rule, 0)) : 0);
  disposeNameReferences();
  for (int k = 0; k < kFixedLetterCount; ++k) {
    iruleNames[k] = FindPredef(kFixedLetters[k].id);
    if (iruleNames[k]) nameReferences[k] = NewPredef(kFixedLetters[k].id);
  }
  iruleLetters.swap(letters);
  disposeRules(irule);
  irule.swap(built.rules);
  iruleTheory = MainTheory;
  iruleGeneration = VarDefGeneration;
}

// Whether the working copy is there to match against, asking the load or
// the reload question as needed.
bool workingCopyReady() {
  if (ruleSource == GimmeRuleNumber && !IntegralRowsRead()) return false;
  if (!oIntegralTablesLoaded) {
    if (ireject) {
      ireject = 0;
      return false;
    }
    if (!questions.load()) {
      ireject = 1;
      return false;
    }
    LoadIntegralTables();
  }
  if (irule.empty()) {
    buildWorkingCopy();
    return true;
  }
  // A name the notebook has declared since takes its letter's place
  // without a question: the person asked for nothing by declaring it.
  switch (namesNow()) {
    case NamesNow::same: return true;
    case NamesNow::added: buildWorkingCopy(); return true;
    case NamesNow::gone: break;
  }
  if (!questions.reload()) return false;
  buildWorkingCopy();
  return true;
}

// Whether the numbers the match just made bound decide against a relation
// of rule n's row that says where its result holds: a letter that must be
// positive bound to a number below or at 0, b > abs(a) with b = 1, a = 2.
// A relation of the variable is not decided here.
bool outsideRange(int32_t n) {
  if (ruleSource != GimmeRuleNumber) return false;
  const RuleRow row = IntegralRow(n);
  if (!row.ranges) return false;
  for (const RowNode& range : *row.ranges) {
    Obj** relation = PlugInWildcards(BuildRowTree(range));
    const bool fails = RelationFailsByNumbers(relation);
    DispObj(relation);
    if (fails) return true;
  }
  return false;
}

bool holdsTree(Obj** e, Obj** part) {
  if (Equivalent(e, part)) return true;
  for (int32_t i = FirstSubObj(e); i < (*e)->count; ++i)
    if (holdsTree(Slot(e, i), part)) return true;
  return false;
}

// The letters p and q stand for the coefficients of linear forms p·x + q:
// bound to something that holds the variable, the rule does not apply.
bool coefficientHoldsVariable() {
  Obj** variable = WildArgs['x' - 'a'];
  if (!variable) return false;
  for (char letter : {'p', 'q'}) {
    Obj** bound = WildArgs[letter - 'a'];
    if (bound && holdsTree(bound, variable)) return true;
  }
  return false;
}

// The answer of rule n to the integral its pattern has just matched, or
// null when the numbers of the match decide against it.
Obj** matchedAnswer(int32_t n, Obj** rule) {
  if (outsideRange(n) || coefficientHoldsVariable()) return nullptr;
  Obj** answer = PlugInWildcards(DupObj(Slot(rule, 1)));
  if (TableAnswerHolds(answer)) return answer;
  DispObj(answer);
  return nullptr;
}

// The number of the first rule that answers e, 0 for none, and its answer.
int32_t firstAnswer(Obj** e, Obj*** answer) {
  *answer = nullptr;
  OwnedTree copy{DupObj(e)};
  const LetterSet held = integralLetters(copy.tree);
  for (size_t k = 0; k < irule.size(); ++k) {
    Obj** rule = irule[k];
    if ((iruleLetters[k] & ~held) != 0) continue;
    if (!isRule(rule) || !EqWild(copy.tree, Slot(rule, 0))) continue;
    const int32_t n = static_cast<int32_t>(k) + 1;
    *answer = matchedAnswer(n, rule);
    FreeWildcards();
    if (*answer) return n;
  }
  FreeWildcards();
  return 0;
}
}  // namespace

Obj** LookUpIntegral(Obj** e) {
  bool ready = false;
  {
    OwnedTree held{e};
    ready = workingCopyReady();
    held.tree = nullptr;
  }
  Obj** answer = nullptr;
  if (!ready || !firstAnswer(e, &answer)) return e;
  DispObj(e);
  return namedAnswer(answer);
}

int32_t IntegralRuleAnswering(Obj** e) {
  if (!oIntegralTablesLoaded || irule.empty()) return 0;
  Obj** answer = nullptr;
  const int32_t n = firstAnswer(e, &answer);
  if (answer) DispObj(answer);
  return n;
}

void LoadIntegralTables() {
  RulesGuard loaded;
  loaded.rules.reserve(intrulecount - 1);
  for (int32_t n = 1; n < intrulecount; ++n) loaded.rules.push_back(flattened(ruleSource(n)));
  disposeRules(integrationrule);
  integrationrule.swap(loaded.rules);
  oIntegralTablesLoaded = 1;
}

Obj** LoadedIntegralRule(int32_t n) {
  if (!oIntegralTablesLoaded || n < 1 || n > static_cast<int32_t>(integrationrule.size())) return nullptr;
  return integrationrule[n - 1];
}

void InstallIntegralTableQuestions(const IntegralTableQuestions* installed) {
  questions = installed ? *installed : kDialogQuestions;
}

void UseIntegralRuleSource(Obj** (*rule)(int32_t n)) {
  FreeIntegralTables();
  ruleSource = rule ? rule : GimmeRuleNumber;
}

void FreeIntegralTables() {
  disposeRules(irule);
  disposeRules(integrationrule);
  disposeNameReferences();
  iruleLetters.clear();
  iruleNames.fill(nullptr);
  iruleTheory = nullptr;
  oIntegralTablesLoaded = 0;
  ireject = 0;
}
