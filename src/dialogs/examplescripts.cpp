// The guided examples' scripts, as the player plays them: each a constant
// table of step dialogs and the keys, codes and calls replayed after them.
#include <array>

#include "algebra/commands.h"
#include "base/color.h"
#include "dialogs/examples.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/popup.h"
#include "expr/selection.h"
#include "graphs/curves.h"
#include "graphs/graphrecords.h"
#include "graphs/newgraph.h"
#include "notebook/dependencies.h"
#include "notebook/manipulate.h"
#include "notebook/nbinfo.h"
#include "rewrite/apply.h"
#include "rewrite/commands.h"
#include "rewrite/equiv.h"
#include "rewrite/rules.h"

namespace {

using A = ExampleAction;
using E = ExampleAct;

// Each builder fills only the fields that its action reads; the others keep the defaults of
// ExampleAction.
constexpr A step(int32_t dialog) { return {.act = E::step, .code = dialog}; }
constexpr A key(const char* keys) { return {.act = E::keys, .keys = keys}; }
constexpr A code(int32_t c, int32_t arg) { return {.act = E::code, .code = c, .arg = arg}; }
constexpr A call(void (*f)()) { return {.act = E::call, .call = f}; }
constexpr A graph(int32_t kind, int32_t type) { return {.act = E::graph, .code = kind, .arg = type}; }
constexpr A remember(int32_t slot) { return {.act = E::remember, .code = slot}; }
constexpr A reselect(int32_t slot) { return {.act = E::reselect, .code = slot}; }
constexpr A change(void (*f)(ExampleRun&)) { return {.act = E::change, .change = f}; }
constexpr A illustrate(std::span<const IllustrationProp> props) { return {.act = E::illustrate, .props = props}; }

constexpr A pause{.act = E::pause};
constexpr A restore{.act = E::restore};
// Keys and new props pass 1, selection moves and notebook commands 0.
constexpr A tab = code(9, 1);
constexpr A integralTemplate = code(0x4600, 1);
constexpr A newLine = code(0x6641, 1);
constexpr A newRule = code(0x6644, 1);
constexpr A selectIn = code(0x6300, 0);
constexpr A selectOut = code(0x6301, 0);
constexpr A selectAll = code(0x6302, 0);
constexpr A selectFirst = code(0x6303, 0);
constexpr A nextField = code(0x6304, 0);
constexpr A selectWhole = code(0x6306, 0);
constexpr A newCase = code(0x7505, 0);
constexpr A makeDefinition = code(0x750D, 0);
constexpr A clearSelection = call(ZeroTheSel);
constexpr A clarify = call(DoClarify);
// Simplify as a step of the script: a line it leaves as it is needs no notice.
constexpr A simplify = call([] { SimplifySelection(); });

// The direct calls and field changes of the scripts.
void selectNewGraph() {
  // Select with -1 adds to the selection, so an equation selected beforehand stays selected beside
  // the graph. kE2, kF2 and kG5 rely on this to hand both to the graph command that follows.
  if (TheNewGraph) Select(TheNewGraph, -1);
}

void showDetails() {
  if (TheNewGraph) GraphRecord(TheNewGraph)->showdetails = 1;
}

void selectLastPlot() {
  // The last child sits at count - 1; a graph without children leaves the selection alone.
  if (TheNewGraph && (*TheNewGraph)->count > 0) Select(Slot(TheNewGraph, (*TheNewGraph)->count - 1), -1);
}

// A rule's class popup on its first item, as a new rule has it.
void rulePopupCheck() {
  // Acts only when the first selected object is a rule, type 'H'. kG3 calls it both before and
  // after selectIn, and a call that finds something else selected does nothing.
  Obj** obj = TheSelection ? TheSelection[0].obj : nullptr;
  if (obj && (*obj)->type == 'H') oInitPopup(&RuleOf(obj)->manipulation, kRuleMenu, MenuItemCode(kRuleMenu, 1));
}

constexpr int32_t kRed = 0xFF0000;
constexpr int32_t kColorMenu = 212;

void colourThePlot(ExampleRun& run) {
  // Slot 1 holds whatever was selected first when it was remembered, so the type is checked before
  // the object is read as a curve plot.
  Obj** plot = RememberedObject(run, 1);
  if (!plot || (*plot)->type != 'L') return;
  CurvePlot* c = CurvePlotOf(plot);
  // The popup and the colour record are set from the same value, so that the plot's menu and its
  // colour agree.
  oInitPopupValue(&c->colorpopup, kColorMenu, kRed);
  oUnpackColor(&c->color, kRed, occBGR);
}

// Every x of the remembered statement becomes the wildcard x, in place.
void substituteWildcard(ExampleRun& run) {
  // In kG4 this turns g(x)=x+sin(x) into g(?x)=?x+sin(?x). A statement without a parent is left
  // alone, since there would be no slot to put the result back into.
  Obj** obj = RememberedObject(run, 1);
  if (!obj || !(*obj)->parent) return;
  Obj** parent = (*obj)->parent;
  // Read before TakeObj detaches the statement, because the result must return to the same place.
  const int32_t index = (*obj)->parentindex;
  Obj** x = NewSym("x");
  Obj** w = NewWild('x');
  Obj** changed = SubstAll(TakeObj(parent, index), x, w);
  SetObj(parent, index, changed);
  // The two patterns were built here and SubstAll does not take them over, so they are freed here.
  DispObj(x);
  DispObj(w);
  // The slot follows the replacement; with the old address, RememberedObject would no longer find
  // the statement in the notebook.
  run.slots[1] = changed;
  ChangeObj(changed);
}

// The illustrations' props.
Obj** x() { return NewSym("x"); }
Obj** y() { return NewSym("y"); }
Obj** z() { return NewSym("z"); }
Obj** w() { return NewWild('x'); }
Obj** n(int32_t value) { return NewInt(value); }
Obj** sinOf(Obj** u) { return nFcall(256, u); }
Obj** cosOf(Obj** u) { return nFcall(257, u); }
Obj** g(Obj** u) { return nFFcall(NewSym("g"), u); }
Obj** yIndexed(int32_t i) { return nIndex(y(), n(i)); }

// Takes the builder, not a finished object: doubleAngle needs its variable twice, and an object
// has just one parent and one index there. Passing x, z or w gives the plain or the wildcard form.
Obj** sinTwo(Obj** (*var)()) { return sinOf(nTimes(n(2), var())); }
Obj** doubleAngle(Obj** (*var)()) { return nTimes(n(2), sinOf(var()), cosOf(var())); }
Obj** gDefinition(Obj** (*var)()) { return nEqual(g(var()), nPlus(var(), sinOf(var()))); }
// curveOf(1) is the curve (x, y_1) with x running from -3 to 3.
Obj** curveOf(int32_t i) {
  return NewCurvePlot(nList(x(), yIndexed(i)), nEqual(x(), nRange(nNegate(n(3)), n(3))), 6);
}

// The same x^3-x^2 that kC2 types, shown in its dialogs from the first step on.
constexpr IllustrationProp kC21[] = {[] { return NewAssum(nMinus(nPower(x(), n(3)), nPower(x(), n(2)))); }};
// The three lines that kG2 types: y=4, y=7 and y+13.
constexpr IllustrationProp kG21[] = {[] { return NewAssum(nEqual(y(), n(4))); },
                                     [] { return NewAssum(nEqual(y(), n(7))); },
                                     [] { return NewAssum(nPlus(y(), n(13))); }};
// The rule sin(2x) to 2 sin(x) cos(x), with x as a plain symbol.
constexpr IllustrationProp kG31[] = {[] { return NewSimplifyRule(sinTwo(x), doubleAngle(x)); }};
constexpr IllustrationProp kG32[] = {[] { return NewAssum(sinTwo(x)); }};
constexpr IllustrationProp kG33[] = {[] { return NewAssum(sinTwo(z)); }};
// Reuses the builder of kG31, not its object, to set the plain rule above the one written with the
// wildcard.
constexpr IllustrationProp kG34[] = {kG31[0], [] { return NewSimplifyRule(sinTwo(w), doubleAngle(w)); }};
constexpr IllustrationProp kG41[] = {[] { return NewAssum(gDefinition(x)); }};
constexpr IllustrationProp kG43[] = {[] { return NewAssum(g(n(3))); }};
constexpr IllustrationProp kG44[] = {kG41[0], [] { return NewAssum(gDefinition(w)); }};
// The definition by now has its wildcard, as substituteWildcard leaves it in the notebook.
constexpr IllustrationProp kG46[] = {[] { return NewAssum(gDefinition(w)); },
                                     [] { return NewAssum(nEqual(y(), g(x()))); }};
constexpr IllustrationProp kG51[] = {[] { return NewAssum(nEqual(yIndexed(1), nMinus(nPower(x(), n(2)), n(3)))); },
                                     [] { return NewAssum(nEqual(yIndexed(2), nPlus(nTimes(n(2), x()), n(1)))); }};
constexpr IllustrationProp kG52[] = {[] { return curveOf(1); }, [] { return curveOf(2); }};
// The second curve alone, for the step after which selectLastPlot picks the last plot.
constexpr IllustrationProp kG53[] = {kG52[1]};

// Types y=x^2 one character per dialog. Cancelling at step 859 leaves "y=" in the notebook, since
// a run that ends does not take back what it typed.
constexpr A kA1[] = {
    step(856), pause, newLine, pause,
    step(857), pause, key("y"), pause,
    step(858), pause, key("="), pause,
    step(859), pause, key("x"), pause,
    step(860), pause, key("^"), pause,
    step(861), pause, key("2"), pause,
};

// The selectAll and selectIn before "=" move the selection from the x-1 just typed to the whole
// expression, so that the equals sign applies to all of it.
constexpr A kA2[] = {
    step(862), pause, newLine, pause,
    step(863), pause, key("s"), pause, key("i"), pause, key("n"), pause, key("("), pause,
    step(864), pause, key("\\"), pause,
    step(865), pause, key("("), pause,
    step(866), pause, key("x"), pause, key("-"), pause, key("1"), pause,
    step(867), pause, selectAll, selectIn, pause,
    step(868), pause, key("="), pause,
    step(869), pause, key("e"), pause, key("^"), pause, key("2"), pause,
    step(870), pause,
};

// Typing 5-x leaves the selection at the x, so the whole is selected before "/" to make 5-x the
// numerator. After 2+x the same two moves come before "=", which leads to (5-x)/(2+x)=ln(3).
constexpr A kA3[] = {
    step(871), pause, newLine, pause,
    step(872), pause, key("5"), pause, key("-"), pause, key("x"), pause,
    step(873), pause, selectAll, selectIn, pause,
    step(874), pause, key("/"), pause,
    step(875), pause, key("("), pause,
    step(876), pause, key("2"), pause, key("+"), pause, key("x"), pause,
    step(877), pause, selectAll, selectIn, pause,
    step(878), pause, key("="), pause,
    step(879), pause, key("l"), pause, key("n"), pause, key("("), pause, key("3"), pause,
};

// A quote and the letter after it are two separate keystrokes with a pause between, so the user
// sees both halves of 'p and 'o. kB3 sends 'o in one action instead.
constexpr A kA4[] = {
    step(880), pause, newLine, pause,
    step(881), pause, key("'"), pause, key("p"), pause,
    step(882), pause, key("-"), pause, key("e"), pause, key("+"), pause,
    step(883), pause, key("3"), pause, key("0"), pause,
    step(884), pause, key("'"), pause, key("o"), pause,
    step(885), pause,
};

// Enters 13^2-5*sin(3) without typing the closing parenthesis, then selects the whole line,
// because DoCalculate works on the selection and typing ended inside the sine.
constexpr A kB1[] = {
    step(886), pause, newLine, pause,
    step(887), pause, key("1"), pause, key("3"), pause, key("^"), pause, key("2"), pause, key("-"), pause,
    key("5"), pause, key("*"), pause, key("s"), pause, key("i"), pause, key("n"), pause, key("("), pause,
    key("3"), pause,
    step(888), pause, selectAll, selectIn, pause,
    step(889), pause, call(DoCalculate), pause,
};

// The template is filled field by field, with a tab between: x*sin(x), then x, then 1, then 3. The
// order of the keys must follow the order in which tab visits the fields.
constexpr A kB2[] = {
    step(890), pause, newLine, pause,
    step(891), pause, integralTemplate, pause,
    step(892), pause, key("("), pause, key("x"), pause, key("*"), pause, key("sin("), pause, key("x"), pause,
    step(893), pause, tab, pause, key("x"), pause,
    step(894), pause, tab, pause, key("1"), pause, tab, pause, key("3"), pause,
    step(895), pause, selectAll, selectIn, pause,
    step(896), pause, call(DoCalculate), pause,
};

// Ends in simplify where kB1 and kB2 end in DoCalculate.
constexpr A kB3[] = {
    step(897), pause, newLine, pause,
    step(898), pause, key("sin("), pause,
    step(899), pause, key("30"), pause, key("'o"),
    step(900), pause, selectAll, selectIn, pause,
    step(901), pause, simplify, pause,
};

// Here and in the scripts below that change settings, restore comes before the last clarify, so
// that this clarify runs under the user's own settings. Left to the scope's destructor, they would
// return only after it.
constexpr A kC1[] = {
    clarify,
    step(902), pause, newLine, pause, key("z^3-4*z+1"), pause,
    step(903), pause, selectAll, selectIn, pause,
    step(904), pause, call(DoFactor),
    step(905), pause, restore, clarify, pause,
};

// One illustration serves all four dialogs, as it stays in place until another is shown or the run
// ends.
constexpr A kC2[] = {
    illustrate(kC21), clarify,
    step(906), pause, newLine, pause, key("x^3-x^2"), pause,
    step(907), pause, selectAll, selectIn, pause,
    step(908), pause, call(DoCollect),
    step(909), pause, restore, clarify, pause,
};

// The "+" and "5" typed between DoApply and StopApplying are the operation to apply. StopApplying
// comes before the new selection and simplify, so that these act on the finished line: x^2-5=3
// with 5 added to both sides comes to x^2=8.
constexpr A kC3[] = {
    clarify,
    step(910), pause, newLine, pause, key("x^2-5=3"), pause,
    step(911), pause, selectAll, selectIn, pause,
    step(912), pause, call(DoApply), pause,
    step(913), pause, key("+"), pause, key("5"), pause,
    step(914), call(StopApplying),
    step(915), pause, selectAll, selectIn, pause, simplify, restore, clarify, pause,
};

// Each selectAll and selectIn starts again from the whole equation. In 3*x+5=9, first, first, next
// reaches the 5, and moving it over gives 3*x=9-5; first, next then reaches the right side,
// simplified to 4. First, first now reaches the 3, and moving that over leads to x=4/3. A changed
// equation needs its moves counted again.
constexpr A kD1[] = {
    clarify,
    step(916), pause, newLine, pause, key("3*x+5=9"),
    step(917), pause, selectAll, selectIn, selectFirst, selectFirst, nextField, call(DoMoveOver),
    step(918), pause, selectAll, selectIn, selectFirst, nextField, simplify,
    step(919), pause, selectAll, selectIn, selectFirst, selectFirst, call(DoMoveOver),
    step(920), pause, selectAll, selectIn, selectFirst, nextField, simplify,
    step(921), pause, restore, clarify, pause,
};

// Both occurrences of x must be selected for DoIsolate. Three times first walks from x^2-5*x+3=0
// to the x of x^2, kept in slot 1; the second walk ends at the x of 5*x, and reselect adds the
// kept one. Selecting moves alone would lose the first x.
constexpr A kD2[] = {
    clarify,
    step(922), pause, newLine, pause, key("x^2-5*x+3=0"), selectWhole,
    step(923), pause, selectFirst, selectFirst, selectFirst, remember(1), selectWhole, selectFirst, selectFirst,
    nextField, selectFirst, selectFirst, nextField, reselect(1),
    step(924), pause, call(DoIsolate),
    step(925), pause, restore, clarify, pause,
};

// First, first, first, next goes from the equation to its left side, to log_x, to log and on to
// the base x. The moves after step 929 start from the selection that the first DoIsolate leaves,
// not from the whole, so they depend on the shape of its result.
constexpr A kD3[] = {
    clarify,
    step(926), pause, newLine, pause, key("log_x(4)=16"), selectWhole,
    step(927), pause, selectFirst, selectFirst, selectFirst, nextField,
    step(928), pause, call(DoIsolate),
    step(929), pause, selectFirst, nextField, selectFirst,
    step(930), call(DoIsolate),
    step(931), restore, clarify, pause,
};

// The equation is selected whole before the graph command, which would otherwise meet the
// selection where typing stopped.
constexpr A kE1[] = {
    step(932), pause, newLine, pause, key("y=x^2"),
    step(933), pause, selectWhole, pause,
    step(934), pause, graph(2, 129), pause,
    step(935), pause, clarify, pause,
};

// For the second equation, selectFirst goes from y=sin(x) to its y, and "_2" makes that y_2, a
// name distinct from the first curve's y. The equation is then selected whole again and the graph
// added, so that graph(3, 0) finds both.
constexpr A kE2[] = {
    step(936), pause, newLine, pause, key("y=x^2"),
    step(937), pause, selectWhole,
    step(938), pause, graph(2, 129),
    step(939), pause, newLine, pause, key("y=sin(x)"),
    step(940), pause, selectWhole, selectFirst, key("_2"),
    step(941), pause, selectWhole, call(selectNewGraph),
    step(942), pause, graph(3, 0),
    step(943), pause,
};

// Clarify runs before the selection is made, so the graph command gets the line as clarify left
// it.
constexpr A kE3[] = {
    step(944), pause, newLine, pause, key("P=(1,2)"),
    step(945), pause, clarify,
    step(946), selectWhole,
    step(947), pause, graph(2, 161), clarify, pause,
};

constexpr A kF1[] = {
    step(948), pause, newLine, pause, key("z=x^2-y^2"), pause,
    step(949), pause, selectWhole,
    step(950), graph(2, 217),
    step(951), pause, restore, clarify, pause,
};

// Follows kE2 with surfaces: z becomes z_2 in the second equation, then the equation and the first
// graph are selected together for graph(4, 0).
constexpr A kF2[] = {
    step(952), pause, newLine, pause, key("z=x^2+y^2"),
    step(953), pause, selectWhole,
    step(954), pause, graph(2, 217),
    step(955), pause, newLine, pause, key("z=x-y"),
    step(956), pause, selectWhole, selectFirst, key("_2"),
    step(957), pause, selectWhole, call(selectNewGraph), pause,
    step(958), pause, graph(4, 0), pause,
    step(959), restore, clarify, pause,
};

constexpr A kF3[] = {
    step(960), pause, newLine, pause, key("P=(1,2,-3)"),
    step(961), pause, clarify,
    step(962), selectWhole,
    step(963), pause, graph(2, 230), restore, clarify, pause,
};

// The curve is typed as one list in t, so a single selection covers its three components.
constexpr A kF4[] = {
    step(964), pause, newLine, pause, key("F=(t,t^2,t^3)"),
    step(965), pause, clarify,
    step(966), pause, selectWhole, pause,
    step(967), pause, graph(2, 242), pause, restore, clarify, pause,
};

// Slot 1 holds x=3, the second of the two lines that give x a value. The reselect at step 971
// therefore leads makeDefinition to x=3 and not to x=2. Clearing the selection before each newLine
// keeps the new line apart from the one just selected.
constexpr A kG1[] = {
    clarify,
    step(968), pause, newLine, pause, key("x=2"), clearSelection, newLine, pause, key("x=3"), selectAll, selectIn,
    remember(1), clearSelection, newLine, pause, key("x+9"),
    step(969), pause, selectAll, selectIn, pause, call(DoCalculate), selectAll, selectIn, clearSelection,
    step(970), pause,
    step(971), pause, clearSelection, reselect(1), clarify, pause,
    step(972), pause, makeDefinition, pause, restore, pause,
};

// Slot 1 is y=4 and slot 2 is y+13; y=7 is not remembered. The script goes back and forth between
// the two slots, calculating y+13 before and after newCase runs on y=4, and in the end types "9"
// with y=4 selected.
constexpr A kG2[] = {
    illustrate(kG21),
    step(973), pause, newLine, pause, key("y=4"), selectAll, selectIn, remember(1), clearSelection, newLine, pause,
    key("y=7"), selectAll, selectIn, clearSelection, newLine, pause, key("y+13"), selectAll, selectIn,
    remember(2), clearSelection, pause,
    step(974), pause, clearSelection, reselect(2), pause, call(DoCalculate), pause,
    step(975), pause, clearSelection, reselect(1), pause, newCase, pause, clarify, pause,
    step(976), pause, clearSelection, reselect(2), clarify, pause, call(DoCalculate),
    step(977), pause, clearSelection, reselect(1), key("9"), pause, restore, clarify, pause,
};

// Slot 1 is the rule and slot 2 the sin(2z) line. Written with a plain x, the rule fits sin(2x)
// but not sin(2z); retyped with ?x it fits both, so the last simplify can give 2*sin(z)*cos(z).
// Slot 2 is remembered before the first simplify, which must leave that object in place for the
// later reselect to find it.
constexpr A kG3[] = {
    illustrate(kG31),
    step(978), pause, newRule, pause, selectAll, selectFirst, pause, key("sin(2x)"), pause, nextField, pause,
    key("2*sin(x)*cos(x)"), selectAll, call(rulePopupCheck), selectIn, remember(1), call(rulePopupCheck), clarify,
    clearSelection, pause,
    illustrate(kG32),
    step(979), newLine, pause, key("sin(2x)"), selectAll, selectIn, simplify,
    illustrate(kG33),
    step(980), newLine, pause, key("sin(2z)"), selectAll, selectIn, remember(2), simplify, clearSelection,
    illustrate(kG34),
    step(981), reselect(1), pause, key("sin(2?x)"), pause, nextField, pause, key("2*sin(?x)*cos(?x)"), clarify, pause,
    clearSelection,
    step(982), reselect(2), simplify, restore, clarify, pause,
};

// The user function of this example is g.
constexpr A kG4[] = {
    illustrate(kG41),
    step(983), newLine, pause, key("g(x)=x+sin(x)"), selectAll, selectIn, remember(1), clearSelection,
    step(984), pause, clarify, pause,
    illustrate(kG43),
    step(985), pause, newLine, pause, key("g(3)"), pause, selectOut, remember(2), pause, call(DoCalculate), pause,
    clearSelection,
    illustrate(kG44),
    step(986), pause, reselect(1), change(substituteWildcard), clarify, pause, clearSelection,
    illustrate(kG43),
    step(987), reselect(2), pause, call(DoCalculate), pause,
    illustrate(kG46),
    step(988), pause, newLine, pause, key("y=g(x)"), pause, selectAll, selectIn, graph(2, 129),
    step(989), restore, clarify, pause,
};

// The second curve joins the first graph, so selectLastPlot takes the curve of y_2. The
// remember(1) must stand between that call and colourThePlot, which finds its plot through slot 1
// only.
constexpr A kG5[] = {
    illustrate(kG51),
    step(990), newLine, key("y_1=x^2-3"), selectAll, selectIn, graph(2, 129), newLine, key("y_2=2*x+1"), selectAll,
    selectIn, call(selectNewGraph), graph(3, 0),
    illustrate(kG52),
    step(991), clearSelection, clarify, pause, call(selectNewGraph), call(showDetails), clarify, pause,
    clearSelection,
    illustrate(kG53),
    step(992), call(selectLastPlot), clarify, remember(1), clarify,
    step(993), change(colourThePlot), clarify, restore, clarify, pause,
};

// With all four fields at -1 the scope changes nothing, which is why the scripts played with it
// have no restore action.
constexpr RunSettings kAsTheyAre = {};
// Automatic simplifying is off so that a typed line stays as entered until the script's own
// command works on it; autoCasing and immediateRecalc are left as the user has them.
constexpr RunSettings kPlainTyping = {.autoSimplify = 0, .fortranish = 1};
// Adds immediate recalculation, which most of these scripts need because they change a line that
// others depend on.
constexpr RunSettings kPlainTypingRecalc = {.autoSimplify = 0, .fortranish = 1, .immediateRecalc = 1};
constexpr RunSettings kTyping = {.fortranish = 1};

// An entry's position must equal its ExampleName value, as nothing else ties the two together: F1
// is 16, so kF1 stands at index 16. A new example goes into the enum and into this table at the
// same place.
constexpr std::array kScripts = {
    ExampleScript{kAsTheyAre, kA1},
    ExampleScript{kAsTheyAre, kA2},
    ExampleScript{kAsTheyAre, kA3},
    ExampleScript{kAsTheyAre, kA4},
    ExampleScript{kAsTheyAre, kB1},
    ExampleScript{kAsTheyAre, kB2},
    ExampleScript{kAsTheyAre, kB3},
    ExampleScript{kPlainTyping, kC1},
    ExampleScript{kPlainTypingRecalc, kC2},
    ExampleScript{kPlainTyping, kC3},
    ExampleScript{{.autoSimplify = 0}, kD1},
    ExampleScript{{.autoSimplify = 1}, kD2},
    ExampleScript{{.autoSimplify = 1, .autoCasing = 0}, kD3},
    ExampleScript{kAsTheyAre, kE1},
    ExampleScript{kAsTheyAre, kE2},
    ExampleScript{kAsTheyAre, kE3},
    ExampleScript{kTyping, kF1},
    ExampleScript{kTyping, kF2},
    ExampleScript{kTyping, kF3},
    ExampleScript{kTyping, kF4},
    ExampleScript{kPlainTypingRecalc, kG1},
    ExampleScript{kPlainTypingRecalc, kG2},
    ExampleScript{kPlainTypingRecalc, kG3},
    ExampleScript{kPlainTypingRecalc, kG4},
    ExampleScript{kPlainTypingRecalc, kG5},
};

}  // namespace

// The table is constant and lasts for the whole program, so the reference stays valid; the name is
// used as an index without a range check.
const ExampleScript& ExampleScriptOf(ExampleName name) { return kScripts[static_cast<size_t>(name)]; }
