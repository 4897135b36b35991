/*
 * Converts an Obj expression tree into the rows and templates of the equation editor. VoskToExpr
 * refuses trees with props and then starts a recursion in which genObj picks a converter by node
 * type. Converters append their boxes to the shared ecCurrentString, while enclose and rowWith
 * switch that row for the time of one part and put it back, so fractions, scripts and matrix cells
 * each get a row of their own. Bracket styles advance in the shared ecParenType, which every
 * conversion starts again from 0.
 */
#include "layout/exprboxes.h"

#include <string>
#include <string_view>

#include "base/error.h"
#include "boxes/construct.h"
#include "boxes/matrix.h"
#include "boxes/string.h"
#include "boxes/templates.h"
#include "boxes/word.h"
#include "eqedit/typestyle.h"
#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/variables.h"
#include "layout/forms.h"
#include "layout/parens.h"
#include "layout/text.h"
#include "layout/typestyles.h"
#include "layout/updateprefs.h"
#include "notebook/prefs.h"

// While this is 0, genMaybe does not ask NeedsParens, and round brackets come just from
// parenthesis nodes, call arguments and matrices of other than one row.
uint8_t t2edoparens = 0;

namespace {
constexpr int16_t kErrPropInEquation = 13156;
constexpr int32_t kLimitWord = 181;
constexpr int kSymbolStyle = 2, kWildcardStyle = 13;
constexpr int kBigOperatorLayout = 14, kEvaluateAtLayout = 9;
constexpr int kEvaluateBar = 0x70, kOneRowMatrix = 0x11, kConditional = 0x20, kAbsolute = 0x44;
constexpr int kFourteenDigits = 2;

void genObj(Obj** obj);

// A word of the text in the numbered style.
void styledWord(const char* text, int style) { ecExpr(eNewWord(text, 0, &TheTypeStyles[style], 0)); }

// A missing part becomes a blank box, so templates get a filled slot. The outer row is kept in a
// local variable, which lets converters nest to any depth, and the finished row is read back from
// ecCurrentString before the outer one returns.
eString* enclose(Obj** obj, void (*gen)(Obj**)) {
  if (!obj) return eNewBlank();
  eString* saved = ecCurrentString;
  ecCurrentString = eNewString(0);
  gen(obj);
  eString* row = ecCurrentString;
  ecCurrentString = saved;
  return row;
}

// Parentheses around the whole part are dropped, however many layers there are, because the box
// that takes the row already groups it: the numerator of ((a+b))/c is plain a+b.
eString* encloseObj(Obj** obj) {
  while (obj && (*obj)->type == '(') obj = Slot(obj, 0);
  return enclose(obj, genObj);
}

// Steps 0, 1, 2 and back to 0. Since a conversion starts at 0, its first pair of brackets gets
// type 1, and the value is not stepped back when a pair ends.
void nextParenType() { ecParenType = ecParenType >= 2 ? 0 : ecParenType + 1; }

void genParen(Obj** obj) {
  nextParenType();
  ec_Parens(encloseObj(obj));
}

// A matrix brings its own brackets from genMatrix, so genMaybe must not put a second pair around
// it.
bool isMatrixOrBracketedMatrix(Obj** obj) {
  return (*obj)->type == 'm' || ((*obj)->type == '(' && (*Slot(obj, 0))->type == 'm');
}

void genMaybe(Obj** obj) {
  if (t2edoparens && !isMatrixOrBracketedMatrix(obj) && (*obj)->parent && NeedsParens((*obj)->parent, obj)) genParen(obj);
  else genObj(obj);
}

// Unlike encloseObj this keeps a parenthesis node, as the base of a script needs: in (a+b)^2 the
// brackets decide what is raised.
eString* encloseMaybe(Obj** obj) { return enclose(obj, genMaybe); }

Obj** child(Obj** obj, int i) { return i < (*obj)->count ? Slot(obj, i) : nullptr; }

void binaryInfix(Obj** obj, const char* op, bool symbol) {
  genMaybe(Slot(obj, 0));
  ecSpace();
  if (symbol) ecSymbol(op);
  else ecString(op);
  ecSpace();
  genMaybe(Slot(obj, 1));
}

// A script box of the slots in rows, with its layout code.
void script(eExpr* base, eExpr* lower, eExpr* upper, int slots, int layout) {
  eSSScript* s = eNewSSScript(base, lower, upper, slots);
  // A layout of 0 leaves the code that the new script box came with.
  if (layout) s->info = layout;
  ecExpr(s);
}

// The row with the further boxes the callback appends to it.
template <class Extra>
eString* rowWith(eString* row, Extra extra) {
  // The row may already hold boxes: bigOperator passes in the index and has the equals sign and
  // start value appended behind it.
  eString* saved = ecCurrentString;
  ecCurrentString = row;
  extra();
  row = ecCurrentString;
  ecCurrentString = saved;
  return row;
}

// Characters of 0x80 and above are drawn from the symbol font; a name's
// plain runs are words, its symbol characters words of their own.
void genName(Obj** obj) {
  const char* name = (*obj)->data.strval;
  std::string run;
  auto endRun = [&run](bool last) {
    if (run.empty()) return;
    // Just the run that ends the name can become italic; runs cut off by a symbol keep the plain
    // style.
    const bool italic = last && UpdatePrefs && UpdatePrefs->exprStyle;
    tsts style = TheZeroTypeStyle;
    if (italic) {
      style.spec.italic = 1;
      style.styleflags = tsStyleFlags(1, tsVertSqueeze(style.styleflags));
    }
    ecExpr(eNewWord(run.c_str(), 0, &style, 0));
    run.clear();
  };
  // The bound matters for a name that fills the whole array and has no terminating zero.
  for (int i = 0; i < kStrvalSize && name[i]; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // A ':' stands for no symbol, so plain characters take it without a lookup; a ':' or '*' from
    // the lookup likewise leaves the character in the run. For x, a symbol character and 1, the
    // result is the word x, the symbol and the word 1.
    const unsigned char equiv = c >= 0x80 ? GetSymbolEquiv(c) : ':';
    if (c == 0xEE) {
      endRun(false);
      ecExpr(eNewPseudo('h', &TheZeroTypeStyle, 0));
    } else if (c < 0x80 || equiv == ':' || equiv == '*') {
      run += static_cast<char>(c);
    } else {
      endRun(false);
      const char symbol[] = {static_cast<char>(equiv), 0};
      ecSymbol(symbol);
    }
  }
  endRun(true);
}

void genSum(Obj** obj) {
  genMaybe(Slot(obj, 0));
  for (int i = 1; i < (*obj)->count; ++i) {
    Obj** term = Slot(obj, i);
    // A negated term after the first gives its minus to the operator and is written without it:
    // the terms a, -b, c read a - b + c rather than a + - b + c. A negated first term goes through
    // genNegation instead.
    const bool negated = (*term)->type == '-';
    ecSpace();
    ecString(negated ? "-" : "+");
    ecSpace();
    genMaybe(negated ? Slot(term, 0) : term);
  }
}

void genProduct(Obj** obj) {
  for (int i = 0; i < (*obj)->count; ++i) {
    Obj** factor = Slot(obj, i);
    genMaybe(factor);
    // No space follows the last factor or one of class 4.
    if (i + 1 < (*obj)->count && GetClass(factor) != 4) ecSpace();
  }
}

void genMatrix(Obj** obj) {
  int rows = 0, cols = 0;
  GetDimensions(obj, &rows, &cols);
  // A single row is written as a list with commas inside a fence and does not advance the bracket
  // style; other shapes become a real matrix box in round brackets.
  if (rows == 1) {
    eString* row = rowWith(eNewString(0), [obj] {
      ecSpace();
      for (int i = 0; i < (*obj)->count; ++i) {
        if (i) {
          ecString(",");
          ecSpace();
        }
        genMaybe(Slot(obj, i));
        ecSpace();
      }
    });
    ecExpr(eNewFence(row, kOneRowMatrix));
    return;
  }
  nextParenType();
  eMatrix* m = eNewMatrix(rows, cols);
  // Child order and cell order are the same, so one index serves both.
  for (int i = 0; i < (*obj)->count; ++i) m->set(i, encloseObj(Slot(obj, i)));
  ec_Parens(eNewStr1(m));
}

// The argument gets brackets whatever t2edoparens says. As encloseObj strips those it already has,
// f((x)) still shows one pair, and a ',' node inside gives f(x, y).
void genCall(Obj** obj) {
  genObj(Slot(obj, 0));
  genParen(Slot(obj, 1));
}

void genList(Obj** obj) {
  for (int i = 0; i < (*obj)->count; ++i) {
    if (i) {
      ecString(",");
      ecSpace();
    }
    genMaybe(Slot(obj, i));
  }
}

void genInteger(Obj** obj) {
  char text[32];
  FormatInt((*obj)->data.intval, text);
  ecString(text);
}

void genReal(Obj** obj) {
  char text[64];
  // Without settings the fuller form with kFourteenDigits is used.
  const bool displayed = UpdatePrefs && UpdatePrefs->copyDisplayedDigits;
  FormatReal((*obj)->data.realval, text, true, displayed ? 0 : kFourteenDigits);
  ecString(text);
}

void genFactorial(Obj** obj) {
  genMaybe(Slot(obj, 0));
  ecString("!");
}
void genRoot(Obj** obj) { ecExpr(eNewRoot(encloseObj(Slot(obj, 0)), encloseObj(Slot(obj, 1)))); }
void genSquareRoot(Obj** obj) { ecExpr(eNewRoot(encloseObj(Slot(obj, 0)), eNewBlank())); }
void genParens(Obj** obj) {
  Obj** inner = Slot(obj, 0);
  // A matrix inside is written directly, since genMatrix supplies the brackets; anything else gets
  // a pair here.
  if ((*inner)->type == 'm') genMaybe(inner);
  else genParen(inner);
}
void genEvaluateAt(Obj** obj) {
  eString* base = eNewStr1(eNewFence(encloseObj(Slot(obj, 0)), kEvaluateBar));
  // Two children give a lower mark alone and three give both; an absent one is a blank, so the
  // script box keeps its three slots.
  const int n = (*obj)->count;
  eExpr* lower = n >= 2 ? encloseObj(Slot(obj, 1)) : eNewBlank();
  eExpr* upper = n == 3 ? encloseObj(Slot(obj, 2)) : eNewBlank();
  script(base, lower, upper, 3, kEvaluateAtLayout);
}
void genNegation(Obj** obj) {
  ecString("-");
  ecSpace();
  genMaybe(Slot(obj, 0));
}
void genQuotient(Obj** obj) { ecExpr(eNewFraction(encloseObj(Slot(obj, 0)), encloseObj(Slot(obj, 1)))); }
void genRange(Obj** obj) { binaryInfix(obj, "...", false); }
void genLess(Obj** obj) { binaryInfix(obj, "<", false); }
void genEqual(Obj** obj) { binaryInfix(obj, "=", false); }
void genGreater(Obj** obj) { binaryInfix(obj, ">", false); }
void genLessOrEqual(Obj** obj) { binaryInfix(obj, "\xA3", true); }
void genNotEqual(Obj** obj) { binaryInfix(obj, "\xB9", true); }
void genGreaterOrEqual(Obj** obj) { binaryInfix(obj, "\xB3", true); }
void genCross(Obj** obj) { binaryInfix(obj, "\xB4", true); }
void genDot(Obj** obj) { binaryInfix(obj, "\xB7", true); }
void genSlot(Obj**) { ecString("?"); }
// The exponent needs no brackets because its raised place groups it, while the base goes through
// encloseMaybe and keeps them.
void genPower(Obj** obj) { script(encloseMaybe(Slot(obj, 0)), eNewBlank(), encloseObj(Slot(obj, 1)), 3, 0); }
void genSubscript(Obj** obj) { script(encloseMaybe(Slot(obj, 0)), encloseObj(Slot(obj, 1)), eNewBlank(), 3, 0); }
void genWildcard(Obj** obj) { styledWord((*obj)->data.strval, kWildcardStyle); }
void genAdjoint(Obj** obj) {
  eString* plus = rowWith(eNewString(0), [] { ecString("+"); });
  script(encloseMaybe(Slot(obj, 0)), eNewBlank(), plus, 3, 0);
}
void genIntegral(Obj** obj) {
  // With the integrand and variable alone both limits may be absent: child answers null past the
  // count and encloseObj turns that into a blank, so two children leave the upper limit empty.
  const bool limits = (*obj)->count >= 2;
  Obj** lower = limits ? child(obj, 1) : nullptr;
  Obj** upper = limits ? child(obj, 2) : nullptr;
  ecExpr(eNewIntegral(3, encloseObj(Slot(obj, 0)), encloseObj(lower), encloseObj(upper)));
}
void genLimit(Obj** obj) {
  const char* word = oGetString(kLimitWord);
  eString* name = rowWith(eNewString(0), [word] { styledWord(word ? word : "", 0); });
  eString* approach = rowWith(encloseObj(Slot(obj, 0)), [obj] {
    ecSpace();
    styledWord("\xAE", kSymbolStyle);
    ecSpace();
    ecExpr(encloseObj(Slot(obj, 1)));
  });
  // The expression in slot 2 is the base, with the word and the approach line as its scripts. The
  // fourth slot is set to a blank, because the constructor takes just three parts.
  eSSScript* s = eNewSSScript(encloseObj(Slot(obj, 2)), name, approach, 4);
  s->set(3, eNewBlank());
  s->info = kBigOperatorLayout;
  ecExpr(s);
}
void genNumber(Obj** obj) { ecString((*obj)->data.strval); }
// Writes the operator alone, such as d over dx: the numerator holds nothing but the sign, and the
// one child is the variable below. Kinds 'd' and 'u' use a plain letter, others a sign from the
// symbol style.
void genPartial(Obj** obj) {
  const uint8_t kind = StyleWord(obj);
  const bool plain = kind == 'd' || kind == 'u';
  auto sign = [plain] { styledWord(plain ? "d" : "\xB6", plain ? 0 : kSymbolStyle); };
  eString* numerator = rowWith(eNewString(0), sign);
  eString* denominator = rowWith(eNewString(0), [obj, sign] {
    sign();
    genMaybe(Slot(obj, 0));
  });
  ecExpr(eNewFraction(numerator, denominator));
}
// A big operator: the sign under its limits, the body as base.
void bigOperator(eExpr* base, const char* sign, Obj** from, Obj** start, Obj** to) {
  eString* signRow = rowWith(eNewString(0), [sign] { styledWord(sign, kSymbolStyle); });
  // Without a start value the line below holds the index alone, and a missing end leaves a blank
  // above; with both, a sum from i = 1 shows the whole equation below.
  eString* below = rowWith(encloseObj(from), [start] {
    if (!start) return;
    ecSpace();
    ecString("=");
    ecSpace();
    ecExpr(encloseObj(start));
  });
  eSSScript* s = eNewSSScript(base, signRow, below, 4);
  s->set(3, to ? encloseObj(to) : eNewBlank());
  s->info = kBigOperatorLayout;
  ecExpr(s);
}
// A sum node carries no body, so its base is blank and its children start with the index. A
// product node has the body in slot 0, which shifts the index, start and end by one.
void genSummation(Obj** obj) { bigOperator(eNewBlank(), "\xE5", Slot(obj, 0), child(obj, 1), child(obj, 2)); }
void genProductOver(Obj** obj) {
  bigOperator(encloseObj(Slot(obj, 0)), "P", Slot(obj, 1), child(obj, 2), child(obj, 3));
}
// The name is kept in the definition's first slot and not in the reference, so it is fetched from
// there.
void genVariable(Obj** obj) { genObj(Slot(GetVarDef(obj), 0)); }
void genConditional(Obj** obj) {
  eString* row = encloseObj(Slot(obj, 0));
  // A lone template with one part is opened so that its contents are not fenced twice. take must
  // come before the delete: it detaches the contents, which would otherwise go with the old row.
  if (row->count == 1 && row->get(0)->isTemplate() && row->get(0)->count == 1) {
    eExpr* content = row->get(0)->take(0);
    delete row;
    row = static_cast<eString*>(content);
  }
  ecExpr(eNewFence(row, kConditional));
}
void genAbsolute(Obj** obj) { ecExpr(eNewFence(encloseObj(Slot(obj, 0)), kAbsolute)); }
using Converter = void (*)(Obj**);

// Holds the codes 32 to 126, so a space would be entry 0 and '~' entry 94. add does not check its
// range, and types not added stay null, which genObj writes as a question mark.
struct Converters {
  Converter table[95] = {};
  void add(char type, Converter c) { table[static_cast<unsigned char>(type) - 32] = c; }
  Converters() {
    add('!', genFactorial);
    add('$', genRoot);
    add('%', genSquareRoot);
    add('\'', genName);
    add('(', genParens);
    add(')', genEvaluateAt);
    add('*', genProduct);
    add('+', genSum);
    add(',', genList);
    add('-', genNegation);
    add('/', genQuotient);
    add(':', genRange);
    add(';', genCall);
    add('<', genLess);
    add('=', genEqual);
    add('>', genGreater);
    add('[', genLessOrEqual);
    add('\\', genNotEqual);
    add(']', genGreaterOrEqual);
    add('?', genSlot);
    add('^', genPower);
    add('_', genSubscript);
    add('`', genWildcard);
    add('a', genAdjoint);
    add('c', genCross);
    add('d', genDot);
    add('i', genInteger);
    add('j', genIntegral);
    add('l', genLimit);
    add('m', genMatrix);
    add('n', genNumber);
    add('p', genPartial);
    add('r', genReal);
    add('s', genSummation);
    add('v', genVariable);
    add('x', genProductOver);
    add('{', genConditional);
    add('|', genAbsolute);
  }
};
const Converters ExprMsg;

// Nodes without a converter show their text form's "?".
void genObj(Obj** obj) {
  const uint8_t type = (*obj)->type;
  // The range test guards the index: types below 32 or above 126 lie outside the table.
  const Converter c = type >= 32 && type < 127 ? ExprMsg.table[type - 32] : nullptr;
  if (c) c(obj);
  else ecString("?");
}

// Props have no boxes: one anywhere in the tree stops the conversion
// before anything is built.
bool holdsProp(Obj** obj) {
  if (std::string_view("ABCDFGHILMNOPQRSTVXYZ").find(static_cast<char>((*obj)->type)) != std::string_view::npos)
    return true;
  // Empty slots are passed over, and the first prop found ends the search.
  for (int32_t i = 0; i < (*obj)->count; ++i)
    if (Slot(obj, i) && holdsProp(Slot(obj, i))) return true;
  return false;
}

// The symbol style is squeezed by one step while a conversion runs.
struct SqueezedSymbols {
  uint8_t flags = TheTypeStyles[kSymbolStyle].styleflags;
  SqueezedSymbols() { TheTypeStyles[kSymbolStyle].styleflags = tsStyleFlags(tsItalic(flags), 1); }
  ~SqueezedSymbols() { TheTypeStyles[kSymbolStyle].styleflags = flags; }
};
}  // namespace

// Null gives null. The prop test comes before any shared state is changed, and the row is complete
// before the symbol style is put back. The returned row is newly built and not kept here, so it is
// the caller's to place or delete.
eExpr* VoskToExpr(Obj** obj) {
  if (!obj) return nullptr;
  if (holdsProp(obj)) oError(kErrPropInEquation);
  SqueezedSymbols squeezed;
  ecParenType = 0;
  return encloseObj(obj);
}
