#include "algebra/inttable.h"

#include <array>
#include <vector>

#include "algebra/gendialogs.h"
#include "algebra/intanswer.h"
#include "algebra/intforms.h"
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

// How deep the pieces of work in progress nest, and whether the outermost
// one has had its answer: Not Now, or the silence that follows one.
int32_t workDepth = 0;
bool workLeftAlone = false;

// Whether this lookup is left alone without asking: Not Now was said
// before it, in its piece of work or in the piece before.
bool leftAloneWithoutAsking() {
  if (workLeftAlone) return true;
  if (!ireject) return false;
  ireject = 0;
  workLeftAlone = workDepth > 0;
  return true;
}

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

// A rule of the working copy with some of its coefficient and exponent
// letters made 1: the a of a·x and the n of u^n, so that sec x·tan x is
// the instance of sec(a·x)^n·tan(a·x) with a = 1 and n = 1. Scanned after
// the rules themselves, in the order of the rules they come from; a match
// binds those letters to 1 and answers with the rule's own result.
struct UnitRule {
  size_t index;     // of the rule in irule
  Obj** pattern;    // the pattern with the letters made 1
  uint32_t units;   // the letters made 1, bit k for 'a' + k
};
std::vector<UnitRule> unitRules;
// At most this many letters of one rule are made 1 (every subset of them).
constexpr int kMostUnitLetters = 3;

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

bool isWildLetter(Obj** t, char from, char to) {
  return (*t)->type == '`' && (*t)->data.strval[0] >= from && (*t)->data.strval[0] <= to;
}

// The letters of a pattern that may be 1 in an integrand a person writes:
// a constant letter that multiplies the variable alone (a·x) and a
// constant or integer letter that is an exponent (u^n).
uint32_t unitLetters(Obj** t) {
  uint32_t letters = 0;
  const uint8_t type = (*t)->type;
  if (type == '*' && (*t)->count == 2) {
    Obj** u = Slot(t, 0);
    Obj** v = Slot(t, 1);
    if (isWildLetter(u, 'a', 'h') && isWildLetter(v, 'x', 'x')) letters |= 1u << ((*u)->data.strval[0] - 'a');
    if (isWildLetter(v, 'a', 'h') && isWildLetter(u, 'x', 'x')) letters |= 1u << ((*v)->data.strval[0] - 'a');
  }
  if (type == '^' && (*t)->count == 2 && isWildLetter(Slot(t, 1), 'a', 'n'))
    letters |= 1u << ((*Slot(t, 1))->data.strval[0] - 'a');
  if (type == '`') return letters;
  for (int32_t i = FirstSubObj(t); i < (*t)->count; ++i) letters |= unitLetters(Slot(t, i));
  return letters;
}

// t with the factors 1 of its products left out and the powers u^1 made
// u, below the top.
Obj** withoutUnits(Obj** t) {
  if (IsLeaf(t) || (*t)->type == '`') return t;
  for (int32_t i = FirstSubObj(t); i < (*t)->count; ++i) SetObj(t, i, withoutUnits(TakeObj(t, i)));
  if ((*t)->type == '^' && (*t)->count == 2 && IsOne(Slot(t, 1))) {
    Obj** base = TakeObj0(t);
    DispObj(t);
    return base;
  }
  if ((*t)->type != '*') return t;
  for (int32_t i = (*t)->count - 1; i >= 0 && (*t)->count > 1; --i)
    if ((*Slot(t, i))->type == 'i' && IsOne(Slot(t, i))) DeleteObj(t, i, i + 1);
  return (*t)->count == 1 ? SmoothObj(t) : t;
}

// The pattern with the letters of units made 1.
Obj** unitPattern(Obj** pattern, uint32_t units) {
  Obj** copy = DupObj(pattern);
  for (int k = 0; k < kLetterSlots; ++k) {
    if (!(units & (1u << k))) continue;
    OwnedTree held{copy};
    Obj** wild = NewWild(static_cast<char>('a' + k));
    Obj** one = MakeAfter(wild, [] { return NewInt(1); });
    held.tree = nullptr;
    copy = SubstAll(copy, wild, one);
    DispObj(wild);
    DispObj(one);
  }
  return withoutUnits(copy);
}

void disposeUnitRules() {
  for (UnitRule& rule : unitRules) DispObj(rule.pattern);
  unitRules.clear();
}

// The unit rules of the working copy: for each rule, every non-empty set of
// its unit letters (up to kMostUnitLetters of them), in the rule's order.
void buildUnitRules() {
  disposeUnitRules();
  for (size_t k = 0; k < irule.size(); ++k) {
    if (!isRule(irule[k])) continue;
    Obj** pattern = Slot(irule[k], 0);
    std::vector<int> letters;
    const uint32_t found = unitLetters(pattern);
    for (int l = 0; l < kLetterSlots; ++l)
      if (found & (1u << l)) letters.push_back(l);
    if (letters.empty() || letters.size() > kMostUnitLetters) continue;
    for (uint32_t subset = 1; subset < (1u << letters.size()); ++subset) {
      uint32_t units = 0;
      for (size_t b = 0; b < letters.size(); ++b)
        if (subset & (1u << b)) units |= 1u << letters[b];
      unitRules.push_back({k, unitPattern(pattern, units), units});
    }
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
  buildUnitRules();
}

// Whether the working copy is there to match against, asking the load or
// the reload question as needed.
bool workingCopyReady() {
  if (ruleSource == GimmeRuleNumber && !IntegralRowsRead()) return false;
  if (!oIntegralTablesLoaded) {
    if (leftAloneWithoutAsking()) return false;
    if (!questions.load()) {
      ireject = 1;
      workLeftAlone = workDepth > 0;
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

// The number of the first rule whose pattern matches the integral e as it
// stands and that answers it, 0 for none, and its answer.
int32_t firstRuleAnswer(Obj** e, LetterSet held, Obj*** answer) {
  for (size_t k = 0; k < irule.size(); ++k) {
    Obj** rule = irule[k];
    if ((iruleLetters[k] & ~held) != 0) continue;
    if (!isRule(rule) || !EqWild(e, Slot(rule, 0))) continue;
    const int32_t n = static_cast<int32_t>(k) + 1;
    *answer = matchedAnswer(n, rule);
    FreeWildcards();
    if (*answer) return n;
  }
  FreeWildcards();
  return 0;
}

// The same over the unit rules: the letters made 1 are bound to 1.
int32_t firstUnitRuleAnswer(Obj** e, LetterSet held, Obj*** answer) {
  for (const UnitRule& unit : unitRules) {
    if ((iruleLetters[unit.index] & ~held) != 0) continue;
    if (!EqWild(e, unit.pattern)) continue;
    for (int k = 0; k < kLetterSlots; ++k)
      if ((unit.units & (1u << k)) && !WildArgs[k]) WildArgs[k] = NewInt(1);
    const int32_t n = static_cast<int32_t>(unit.index) + 1;
    *answer = matchedAnswer(n, irule[unit.index]);
    FreeWildcards();
    if (*answer) return n;
  }
  FreeWildcards();
  return 0;
}

// The number of the first rule that answers e as it stands, its unit
// letters 1 where that is needed, 0 for none, and its answer.
int32_t ruleAnswer(Obj** e, Obj*** answer) {
  *answer = nullptr;
  OwnedTree copy{DupObj(e)};
  const LetterSet held = integralLetters(copy.tree);
  const int32_t n = firstRuleAnswer(copy.tree, held, answer);
  return n ? n : firstUnitRuleAnswer(copy.tree, held, answer);
}

// The number of the first rule that answers e in the first of its equal
// forms that a rule answers (algebra/intforms.h), 0 for none, and its
// answer.
int32_t firstAnswer(Obj** e, Obj*** answer) {
  const int32_t n = ruleAnswer(e, answer);
  return n ? n : FormAnswer(e, ruleAnswer, answer);
}
}  // namespace

IntegralTableWork::IntegralTableWork() {
  if (workDepth++ == 0) workLeftAlone = false;
}
IntegralTableWork::~IntegralTableWork() { --workDepth; }

Obj** LookUpIntegral(Obj** e) {
  bool ready = false;
  {
    OwnedTree held{e};
    ready = workingCopyReady();
    held.tree = nullptr;
  }
  Obj** answer = nullptr;
  if (!ready || !firstAnswer(e, &answer)) return e;
  --IntegralsLeft;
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
  disposeUnitRules();
  disposeRules(irule);
  disposeRules(integrationrule);
  disposeNameReferences();
  iruleLetters.clear();
  iruleNames.fill(nullptr);
  iruleTheory = nullptr;
  oIntegralTablesLoaded = 0;
  ireject = 0;
  workLeftAlone = false;
}
