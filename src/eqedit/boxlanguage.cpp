// The reader of box-language cells: the read position and its scanning
// primitives, the item reader and its table of heads, the head readers,
// and the strings with their escapes, named characters and conversions.
#include "eqedit/boxlanguage.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/port.h"
#include "boxes/char.h"
#include "boxes/matrix.h"
#include "boxes/string.h"
#include "boxes/templates.h"
#include "boxes/word.h"
#include "eqedit/compactstyle.h"
#include "eqedit/typestyle.h"
#include "layout/typestyles.h"

namespace {
constexpr int kMaxDepth = 500;
constexpr size_t kMaxHeadName = 31;
constexpr size_t kMaxOptionText = 63;
constexpr size_t kMaxCharName = 255;
constexpr size_t kMaxPending = 2047;
constexpr size_t kMaxWord = 254;
constexpr int32_t kMinFontSize = 1, kMaxFontSize = 16000;
// Bracket codes: left kind in bits 4-7, right kind in bits 0-3.
constexpr int kRoundBrackets = 0x11, kBraces = 0x22, kLeftBrace = 0x20, kRightBrace = 0x02;
constexpr int kDoubleBarRight = 0x0A, kDoubleBarLeft = 0xA0;
// Integral flags: a contour ring with a direction arrow.
constexpr int32_t kContourFlags = 16 | 128;
// Script variant: under/over pair, trailing operand, no right pair.
constexpr int32_t kUnderOverVariant = 14;

// The reader's state for one cell.
const char* here = nullptr;
const char* textEnd = nullptr;
// The row being filled: its boxes gathered here and made a row box once,
// when it ends, so that a long row is not copied at every box.
struct Row {
  std::vector<eExpr*> boxes;
  Row() = default;
  Row(const Row&) = delete;
  Row& operator=(const Row&) = delete;
  ~Row() { clear(); }
  void clear() {
    for (eExpr* box : boxes) delete box;
    boxes.clear();
  }
  // A row box is added as its boxes.
  void add(eExpr* box) {
    if (!box->isString()) return boxes.push_back(box);
    for (int i = 0; i < box->count; ++i) boxes.push_back(box->take(i));
    delete box;
  }
  eString* release() {
    eString* row = eNewString(static_cast<int>(boxes.size()));
    for (size_t i = 0; i < boxes.size(); ++i) row->set(static_cast<int>(i), boxes[i]);
    boxes.clear();
    return row;
  }
};
Row* curstring = nullptr;
std::vector<eString*>* rows = nullptr;  // the rows ended so far
tsts curTypeStyle, regularTypeStyle, smallerTypeStyle, smallestTypeStyle;
uint8_t curcolorbyte = 0;
uint8_t bluecolor = 0;
bool endOfData = false, noExtraSpaces = false, inReadStyle = false, getIntegralFromScripts = false;
bool foundPrime = false, foundDifferential = false;
int isIntegral = 0;
int depth = 0;
// The characters advanced over, those read again after a look-ahead
// counted again, and the most one cell may take: a few times its length.
int64_t stepsTaken = 0, stepBudget = 0;
constexpr int64_t kStepsPerByte = 4, kStepsAtLeast = 4096;

// ---- Scanning.

char at() { return here < textEnd ? *here : '\0'; }
// Reading past the budget ends the reading as the end of the text does.
void step() {
  if (here >= textEnd) return;
  ++here;
  if (++stepsTaken > stepBudget) {
    here = textEnd;
    endOfData = true;
  }
}
bool isLineEnd(char c) { return c == '\n' || c == '\r'; }
void skipBlanks() {
  while (at() == ' ' || isLineEnd(at())) step();
}
void BurnThis(char c) {
  if (at() == c) step();
}
void ReadToHere(char c) {
  while (at() && at() != c) step();
  BurnThis(c);
}
void ReadToHereCarefully(char end, char open) {
  int nested = 0;
  while (at()) {
    const char c = at();
    step();
    if (c == open) ++nested;
    if (c == end && nested-- == 0) return;
  }
}
bool isCommaNext() {
  while (at() && !std::strchr(",]}", at())) step();
  return at() == ',';
}
// The characters up to one of the stops, at most limit of them kept.
std::string collectUpTo(const char* stops, size_t limit) {
  std::string text;
  while (at() && !std::strchr(stops, at())) {
    if (text.size() < limit) text += at();
    step();
  }
  return text;
}
std::string GetNextMmaCmd() {
  std::string name = collectUpTo("[,", kMaxHeadName);
  if (!at()) endOfData = true;
  return name;
}
// The name agrees with the start of the entry over the name's length.
bool startsEntry(const std::string& name, const char* entry) {
  return std::strncmp(name.c_str(), entry, name.size()) == 0 && name.size() <= std::strlen(entry);
}

// ---- Boxes.

template <class Box>
Box* spiked(Box* box) {
  box->colorbyte = curcolorbyte;
  return box;
}
ePseudo* pseudo(char type, const tsts* ts) { return eNewPseudo(type, ts, curcolorbyte); }
void AddThisToCurrentString(eExpr* a) { curstring->add(a); }
void StickInASpace() { AddThisToCurrentString(pseudo('s', &curTypeStyle)); }
void addThinSpace() { AddThisToCurrentString(pseudo('t', &curTypeStyle)); }
void makeNewRow() { rows->push_back(curstring->release()); }
eWord* word(const char* text, const tsts* ts) { return eNewWord(text, 0, ts, curcolorbyte); }

void rdOpcode();

// Boxes read into a row of their own while the scope lasts.
struct OwnRow {
  Row row;
  Row* kept = curstring;
  OwnRow() { curstring = &row; }
  ~OwnRow() { curstring = kept; }
};

eString* getBlockExpr() {
  OwnRow block;
  rdOpcode();
  return block.row.release();
}

// Blue while the arguments of a head are read; the colour put back after.
struct Blue {
  uint8_t kept = curcolorbyte;
  Blue() { curcolorbyte = bluecolor; }
  ~Blue() { curcolorbyte = kept; }
};

void goSmallerStyle() {
  if (SameTypeStyle(&curTypeStyle, &regularTypeStyle)) {
    curTypeStyle = smallerTypeStyle;
  } else if (SameTypeStyle(&curTypeStyle, &smallerTypeStyle)) {
    curTypeStyle = smallestTypeStyle;
  }
}
void goLargerStyle() {
  curTypeStyle = SameTypeStyle(&curTypeStyle, &smallerTypeStyle) ? regularTypeStyle : smallerTypeStyle;
}
// A script part read one size smaller.
eString* smallerBlock() {
  goSmallerStyle();
  eString* block = getBlockExpr();
  goLargerStyle();
  return block;
}
eString* blockWhenCommaNext() { return isCommaNext() ? getBlockExpr() : eNewBlank(); }

// ---- Strings.

void SplitUpSpacesIntoWords(const std::string& text) {
  size_t i = 0;
  bool first = true, spaced = false;
  for (;;) {
    for (; i < text.size() && text[i] == ' '; ++i) {
      StickInASpace();
      spaced = true;
    }
    if (i >= text.size()) return;
    const size_t end = std::min(text.find(' ', i), text.size());
    if (!first && !spaced && !noExtraSpaces) StickInASpace();
    for (size_t part = i; part < end; part += kMaxWord) {
      AddThisToCurrentString(word(text.substr(part, std::min(kMaxWord, end - part)).c_str(), &curTypeStyle));
    }
    first = false;
    spaced = false;
    i = end;
    if (i >= text.size()) return;
    ++i;
  }
}

// The pending text of a string: split into words at every flush.
struct Pending {
  std::string text;
  void add(char c) {
    if (text.size() < kMaxPending) text += c;
  }
  void flush() {
    SplitUpSpacesIntoWords(text);
    text.clear();
  }
};

tsts symbolStyle() {
  tsts ts = curTypeStyle;
  std::strcpy(ts.spec.family, "Symbol");
  return ts;
}
void makeLarger(tsts* ts) { ts->spec.size = eGetLargerSize(ts->spec.size); }
void makeItalic(tsts* ts) {
  ts->spec.italic = 1;
  tsSetItalic(ts, 1);
}
void symbolWord(int code, bool larger, bool thinSpaced) {
  tsts ts = symbolStyle();
  if (larger) makeLarger(&ts);
  const char text[2] = {static_cast<char>(code), '\0'};
  if (thinSpaced) addThinSpace();
  AddThisToCurrentString(word(text, &ts));
  if (thinSpaced) addThinSpace();
}
// "e" or "i" one size larger and italic.
void italicLetter(const char* letter, bool boldOff) {
  tsts ts = curTypeStyle;
  makeLarger(&ts);
  makeItalic(&ts);
  if (boldOff) ts.spec.bold = 0;
  AddThisToCurrentString(word(letter, &ts));
}
void bracketAround(eExpr* content, int code) { AddThisToCurrentString(spiked(eNewFence(content, code))); }
void bracketAroundSpace(int code) { bracketAround(eNewStr1(pseudo('s', &curTypeStyle)), code); }

void integralSign(int32_t flags) {
  BurnThis('"');
  if (getIntegralFromScripts) return;
  curcolorbyte = bluecolor;
  eIntegral* sign = spiked(eNewIntegral(3, eNewStr1(pseudo('s', &curTypeStyle)), eNewBlank(), eNewBlank()));
  sign->info |= flags;
  AddThisToCurrentString(sign);
}
void differentialD() {
  foundDifferential = true;
  curcolorbyte = bluecolor;
  addThinSpace();
  AddThisToCurrentString(word("d", &curTypeStyle));
  addThinSpace();
  BurnThis('"');
  AddThisToCurrentString(getBlockExpr());
}

// Named characters that make a Symbol word: its code, one size larger,
// thin spaces around it.
struct SymbolEntry {
  const char* name;
  int code;
  bool larger;
  bool thinSpaced;
};
constexpr SymbolEntry kSymbolNames[] = {
    {"Pi", 112, false, false},          {"Mu", 109, false, false},
    {"Sigma", 115, false, false},       {"ExponentialE", 0, false, false},
    {"ImaginaryI", 0, false, false},    {"CenterDot", 183, false, false},
    {"LongLeftRightArrow", 171, false, false},
    {"Prime", 162, true, true},         {"PartialD", 182, true, true},
    {"Sum", 229, true, true},           {"LeftDoubleBracketingBar", 0, false, false},
    {"RightDoubleBracketingBar", 0, false, false},
    {"LessEqual", 163, true, true},     {"GreaterEqual", 179, true, true},
    {"Union", 200, true, true},         {"Intersection", 199, true, true},
    {"Bullet", 183, true, true},        {"Infinity", 165, false, false},
    {"TildeTilde", 187, false, false},  {"Del", 209, false, false},
    {"NotEqual", 185, false, false},    {"Rule", 174, false, false},
    {"FilledSmallSquare", 174, false, false},
    {"Cross", 180, false, false},
};

// Makes what a named character other than the integrals and the
// differential stands for.
void namedSymbol(const SymbolEntry& entry) {
  const std::string name = entry.name;
  if (name == "ExponentialE") return italicLetter("e", false);
  if (name == "ImaginaryI") return italicLetter("i", false);
  if (name == "LeftDoubleBracketingBar") return bracketAroundSpace(kDoubleBarRight);
  if (name == "RightDoubleBracketingBar") return bracketAroundSpace(kDoubleBarLeft);
  if (name == "Prime") foundPrime = true;
  symbolWord(entry.code, entry.larger, entry.thinSpaced);
}

// The integrals and the differential, looked up before the others; true
// when the string ends with them.
bool namedIntegral(const std::string& name) {
  if (startsEntry(name, "Integral")) {
    isIntegral = 1;
    integralSign(0);
  } else if (startsEntry(name, "CounterClockwiseContourIntegral")) {
    isIntegral = 2;
    integralSign(kContourFlags);
  } else if (startsEntry(name, "ContourIntegral")) {
    isIntegral = 2;
    integralSign(16);
  } else if (startsEntry(name, "DifferentialD")) {
    differentialD();
  } else {
    return false;
  }
  return true;
}

// A named character at "[" after its backslash; true when the string
// ends with it.
bool namedCharacter(Pending* pending) {
  pending->flush();
  step();
  const std::string name = collectUpTo("]", kMaxCharName);
  BurnThis(']');
  isIntegral = 0;
  if (namedIntegral(name)) return true;
  for (const SymbolEntry& entry : kSymbolNames) {
    if (startsEntry(name, entry.name)) {
      namedSymbol(entry);
      break;
    }
  }
  if (at() != '"') return false;
  step();
  return true;
}

// A raw line break: the pending text ends a row; every further line end
// or tab makes a row of its own, and one holding a thin space.
void rawLineBreak(Pending* pending) {
  step();
  if (!pending->text.empty()) {
    pending->flush();
    makeNewRow();
  }
  while (isLineEnd(at()) || at() == '\t') {
    step();
    makeNewRow();
    addThinSpace();
    makeNewRow();
  }
}

// A backslash escape; true when the string ends with it.
bool escape(Pending* pending, bool* escaped) {
  step();
  *escaped = true;
  const char c = at();
  if (isLineEnd(c)) {
    step();
    while (isLineEnd(at())) {
      if (!pending->text.empty()) {
        pending->flush();
        makeNewRow();
      }
      step();
      makeNewRow();
    }
  } else if (c == 'n') {
    step();
    pending->flush();
    makeNewRow();
  } else if (c == 't') {
    step();
    pending->flush();
    AddThisToCurrentString(eNewPseudo('T', &curTypeStyle, 0));
  } else if (c == '[') {
    *escaped = false;
    return namedCharacter(pending);
  } else if (c == '<' || c == '>') {
    step();
  } else {
    return false;
  }
  *escaped = false;
  return false;
}

// An item read after the string, in a bracket of the code.
void bracketOfNextItem(int code) {
  step();
  bracketAround(getBlockExpr(), code);
}

const char* const kFunctionSpellings[][2] = {
    {"Sin", "sin"},       {"Cos", "cos"},       {"Tan", "tan"},         {"Sinh", "sinh"},       {"Cosh", "cosh"},
    {"Tanh", "tanh"},     {"ArcSin", "arcsin"}, {"ArcSinh", "arcsinh"}, {"ArcCos", "arccos"},   {"ArcCosh", "arccosh"},
    {"ArcTan", "arctan"}, {"ArcTanh", "arctanh"}, {"Log", "ln"},
};

void prime() {
  foundPrime = true;
  tsts ts = symbolStyle();
  makeLarger(&ts);
  ts.spec.bold = 1;
  eWord* w = word("\xA2", &ts);
  w->tweak.x += oScreenSixteenPoints;
  AddThisToCurrentString(w);
  addThinSpace();
}

void minusSign() {
  tsts ts = symbolStyle();
  makeLarger(&ts);
  AddThisToCurrentString(word("-", &ts));
}

// The conversions of whole strings at the closing quote.
void closeString(std::string text) {
  if (text == "[" || text == "(") return bracketOfNextItem(kRoundBrackets);
  if (text == "{") {
    if (!inReadStyle) return bracketOfNextItem(kBraces);
    step();
    return bracketAroundSpace(kLeftBrace);
  }
  if (text == "]" || text == ")" || text == "}") {
    if (!inReadStyle) return;
    step();
    return bracketAroundSpace(kRightBrace);
  }
  step();
  if (text == "=") {
    StickInASpace();
    AddThisToCurrentString(word("=", &curTypeStyle));
    return StickInASpace();
  }
  if (text == "'") return prime();
  if (text == "I") return italicLetter("i", false);
  if (text == "E" || text == "e") return italicLetter("e", true);
  if (text == "-") return minusSign();
  for (const auto& spelling : kFunctionSpellings) {
    if (text == spelling[0]) text = spelling[1];
  }
  if (text == "Mathematica") text = " Zelkovar";
  SplitUpSpacesIntoWords(text);
}

void rdTextString() {
  step();
  Pending pending;
  bool escaped = false;
  for (;;) {
    const char c = at();
    if (!c) return pending.flush();
    if (c == '"' && !escaped) break;
    if (isLineEnd(c)) {
      rawLineBreak(&pending);
    } else if (c == '\\') {
      if (escape(&pending, &escaped)) return;
    } else {
      escaped = false;
      pending.add(c);
      step();
    }
  }
  closeString(pending.text);
}

// ---- Lists and heads.

void rdTextList() {
  for (;;) {
    step();
    skipBlanks();
    rdOpcode();
    if (at() == ',') continue;
    while (at() && !std::strchr("},]", at())) step();
    if (at() == ',') continue;
    BurnThis('}');
    return;
  }
}

void rdCell() {
  curcolorbyte = 0;
  eString* block = getBlockExpr();
  ReadToHereCarefully(']', '[');
  AddThisToCurrentString(block);
}

// The one item of a "BoxData" or "RowBox", words without extra spaces.
void rowItem() {
  noExtraSpaces = true;
  rdOpcode();
}
void endRow() {
  ReadToHere(']');
  noExtraSpaces = false;
  foundDifferential = true;
}
void rdBoxData() {
  Blue blue;
  StickInASpace();
  rowItem();
  endRow();
}
void rdRowBox() {
  {
    Blue blue;
    rowItem();
  }
  endRow();
}

void rdTextData() {
  for (;;) {
    if (at() == ',') {
      step();
      skipBlanks();
      return rdOpcode();
    }
    const bool list = at() == '{';
    rdOpcode();
    if (!list || at() != ',') return;
  }
}

void endScripts() {
  ReadToHere(']');
  getIntegralFromScripts = false;
}

void rdSuperscriptBox() {
  Blue blue;
  getIntegralFromScripts = true;
  eString* base = getBlockExpr();
  foundPrime = false;
  eString* sup = smallerBlock();
  endScripts();
  if (!foundPrime) return AddThisToCurrentString(spiked(eNewSSScript(base, eNewBlank(), sup, 3)));
  AddThisToCurrentString(base);
  AddThisToCurrentString(sup);
}

// An integral of the sign in the base with the limits given: its flags by
// the kind of sign.
eIntegral* integralOf(int kind, eString* integrand, eString* lower, eString* upper) {
  eIntegral* integral = spiked(eNewIntegral(3, integrand, lower, upper));
  if (kind == 2) integral->info |= kContourFlags;
  return integral;
}

void rdSubscriptBox() {
  Blue blue;
  getIntegralFromScripts = true;
  isIntegral = 0;
  eString* base = getBlockExpr();
  const int kind = isIntegral;
  eString* sub = smallerBlock();
  endScripts();
  if (kind == 0) return AddThisToCurrentString(spiked(eNewSSScript(base, sub, eNewBlank(), 3)));
  delete base;
  AddThisToCurrentString(integralOf(kind, eNewStr1(pseudo('s', &curTypeStyle)), sub, eNewBlank()));
}

// Rows ended while the scope lasts, dropped with it unless kept.
struct RowsAhead {
  std::vector<eString*> ended;
  std::vector<eString*>* kept = rows;
  RowsAhead() { rows = &ended; }
  ~RowsAhead() {
    rows = kept;
    for (eString* row : ended) delete row;
  }
  void keep() {
    kept->insert(kept->end(), ended.begin(), ended.end());
    ended.clear();
  }
};

// The items after a script box whose base is an integral sign, read
// while neither a differential nor the end is met, into the row being
// filled, which is empty. True when every item leaves the colour blue:
// the items and the rows they ended are kept. Otherwise they are dropped
// and the reading goes back to where it was.
bool readBlueItemsAhead() {
  const char* kept = here;
  const uint8_t colour = curcolorbyte;
  const tsts style = curTypeStyle;
  const bool ended = endOfData;
  RowsAhead ahead;
  bool blue = true;
  while (!foundDifferential && !endOfData && blue) {
    AddThisToCurrentString(getBlockExpr());
    blue = curcolorbyte == bluecolor;
  }
  curcolorbyte = colour;
  curTypeStyle = style;
  if (blue && curcolorbyte == bluecolor) {
    ahead.keep();
    return true;
  }
  curstring->clear();
  here = kept;
  endOfData = ended;
  return false;
}

// The integrand after a script box whose base is an integral sign: the
// items up to the first row or differential, or a space.
eString* integrandAfterScripts() {
  foundDifferential = false;
  OwnRow integrand;
  if (!readBlueItemsAhead()) StickInASpace();
  return integrand.row.release();
}

void rdSubsuperscriptBox() {
  Blue blue;
  getIntegralFromScripts = true;
  isIntegral = 0;
  eString* base = getBlockExpr();
  const int kind = isIntegral;
  goSmallerStyle();
  eString* sub = blockWhenCommaNext();
  eString* sup = blockWhenCommaNext();
  goLargerStyle();
  endScripts();
  if (kind == 0) return AddThisToCurrentString(eNewSSScript(base, sub, sup, 3));
  delete base;
  AddThisToCurrentString(integralOf(kind, integrandAfterScripts(), sub, sup));
}

eSSScript* underOver(eExpr* operand, eExpr* base, eExpr* under, eExpr* over) {
  eSSScript* box = eNewSSScript(nullptr, base, under, 4);
  box->set(0, operand);
  box->set(3, over);
  box->info = kUnderOverVariant;
  return box;
}

void rdUnderscriptBox() {
  Blue blue;
  eString* base = getBlockExpr();
  eString* under = smallerBlock();
  ReadToHere(']');
  eString* operand = getBlockExpr();
  getIntegralFromScripts = false;
  AddThisToCurrentString(spiked(underOver(operand, base, under, eNewBlank())));
}

void rdUnderoverscriptBox() {
  Blue blue;
  getIntegralFromScripts = true;
  isIntegral = 0;
  eString* base = getBlockExpr();
  goSmallerStyle();
  eString* under = blockWhenCommaNext();
  eString* over = blockWhenCommaNext();
  goLargerStyle();
  endScripts();
  AddThisToCurrentString(underOver(eNewBlank(), base, under, over));
}

void rdFractionBox() {
  Blue blue;
  goSmallerStyle();
  eString* numerator = getBlockExpr();
  eString* denominator = getBlockExpr();
  goLargerStyle();
  ReadToHere(']');
  AddThisToCurrentString(spiked(eNewFraction(numerator, denominator)));
}

void rdSqrtBox() {
  Blue blue;
  eString* radicand = getBlockExpr();
  ReadToHere(']');
  AddThisToCurrentString(spiked(eNewRoot(radicand, eNewBlank())));
}

void rdRadicalBox() {
  Blue blue;
  eString* radicand = getBlockExpr();
  eString* index = smallerBlock();
  ReadToHere(']');
  AddThisToCurrentString(spiked(eNewRoot(radicand, index)));
}

double fraction(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  return value > 1 ? 1 : value > 0 ? value : 0;
}

// The three parts of an "RGBColor" as a colour byte.
void readColour() {
  BurnThis('[');
  double parts[3];
  for (double& part : parts) {
    std::string number;
    for (const char c : collectUpTo(",]", kMaxOptionText)) {
      if (c != ' ') number += c;
    }
    part = fraction(number);
    BurnThis(',');
  }
  const oColor colour = {static_cast<uint8_t>(parts[0] * 255), static_cast<uint8_t>(parts[1] * 255),
                         static_cast<uint8_t>(parts[2] * 255), 255};
  ColorToByte(&curcolorbyte, &colour);
  ReadToHere(']');
}

void GetStyle() {
  while (at() == ' ' || at() == ',' || isLineEnd(at())) step();
  const std::string name = collectUpTo("-", kMaxOptionText);
  ReadToHere('>');
  BurnThis('"');
  const std::string value = collectUpTo("\"][,", kMaxOptionText);
  if (startsEntry(name, "FontSlant")) {
    if (startsEntry(value, "Italic")) makeItalic(&curTypeStyle);
    else if (startsEntry(value, "Bold")) curTypeStyle.spec.bold = 1;
  } else if (startsEntry(name, "FontSize")) {
    const long size = std::strtol(value.c_str(), nullptr, 10);
    if (size >= kMinFontSize && size <= kMaxFontSize) curTypeStyle.spec.size = static_cast<int32_t>(size);
  } else if (startsEntry(name, "FontColor")) {
    readColour();
  }
}

void exprChangeStyle(eChar* a) {
  a->colorbyte = curcolorbyte;
  if (SameTypeStyle(&curTypeStyle, &regularTypeStyle)) return;
  tsts own = TheZeroTypeStyle;
  UnpackTypeStyle(&own, &a->abstractstyle);
  tsts imposed = curTypeStyle;
  std::strcpy(imposed.spec.family, own.spec.family);
  imposed.spec.bold = own.spec.bold;
  tsSetItalic(&imposed, tsItalic(own.styleflags));
  imposed.spec.italic = own.spec.italic;
  a->imposeTypeStyle(&imposed);
}

void rdStyleBox() {
  const tsts keptStyle = curTypeStyle;
  const uint8_t keptColour = curcolorbyte;
  inReadStyle = true;
  eString* content = getBlockExpr();
  skipBlanks();
  if (at() == ',') {
    GetStyle();
    AddThisToCurrentString(pseudo('s', &TheZeroTypeStyle));
  }
  ReadToHereCarefully(']', '[');
  content->traverseExpr(false, true, nullptr, exprChangeStyle);
  AddThisToCurrentString(content);
  inReadStyle = false;
  curTypeStyle = keptStyle;
  curcolorbyte = keptColour;
}

// "TagBox", "AdjustmentBox" and "FormBox": their first argument.
void rdFirstArgument() {
  eString* block = getBlockExpr();
  ReadToHere(']');
  AddThisToCurrentString(block);
}

void rdGridBox() {
  BurnThis('{');
  delete getBlockExpr();
  if (isCommaNext()) delete getBlockExpr();
  ReadToHere(']');
}

struct Head {
  const char* name;
  void (*reader)();
};
constexpr Head kHeads[] = {
    {"Cell", rdCell},
    {"BoxData", rdBoxData},
    {"RowBox", rdRowBox},
    {"TextData", rdTextData},
    {"SuperscriptBox", rdSuperscriptBox},
    {"SubscriptBox", rdSubscriptBox},
    {"SubsuperscriptBox", rdSubsuperscriptBox},
    {"StyleBox", rdStyleBox},
    {"TagBox", rdFirstArgument},
    {"FractionBox", rdFractionBox},
    {"SqrtBox", rdSqrtBox},
    {"RadicalBox", rdRadicalBox},
    {"GridBox", rdGridBox},
    {"UnderscriptBox", rdUnderscriptBox},
    {"AdjustmentBox", rdFirstArgument},
    {"FormBox", rdFirstArgument},
    {"UnderoverscriptBox", rdUnderoverscriptBox},
};

void readItem() {
  skipBlanks();
  const char c = at();
  if (c == '"') return rdTextString();
  if (c == '{') return rdTextList();
  if (c == ',') {
    step();
    skipBlanks();
    return rdOpcode();
  }
  const std::string name = GetNextMmaCmd();
  BurnThis('[');
  if (name.empty()) return;
  for (const Head& head : kHeads) {
    if (startsEntry(name, head.name)) return head.reader();
  }
}

// Too deep a nesting ends the reading as the end of the text does.
void rdOpcode() {
  if (depth >= kMaxDepth) {
    here = textEnd;
    endOfData = true;
    return;
  }
  ++depth;
  readItem();
  --depth;
}

const char* endOfText(const char* text, int32_t len) {
  const void* zero = std::memchr(text, 0, static_cast<size_t>(len > 0 ? len : 0));
  return zero ? static_cast<const char*>(zero) : text + (len > 0 ? len : 0);
}

void startReading(const char* datain, int32_t len) {
  here = datain;
  textEnd = endOfText(datain, len);
  endOfData = noExtraSpaces = inReadStyle = getIntegralFromScripts = foundPrime = foundDifferential = false;
  isIntegral = 0;
  depth = 0;
  stepsTaken = 0;
  stepBudget = kStepsPerByte * (textEnd - datain) + kStepsAtLeast;
  ColorToByte(&bluecolor, &oBlue);
  regularTypeStyle = TheTypeStyles[0];
  smallerTypeStyle = regularTypeStyle;
  smallerTypeStyle.spec.size = eGetSmallerSize(regularTypeStyle.spec.size);
  smallerTypeStyle.slippery = 1;
  smallestTypeStyle = smallerTypeStyle;
  smallestTypeStyle.spec.size = eGetSmallerSize(smallerTypeStyle.spec.size);
  curTypeStyle = regularTypeStyle;
  curcolorbyte = 0;
}

eDxMatrix* matrixOf(const std::vector<eString*>& made) {
  eDxMatrix* matrix = eNewDxMatrix(static_cast<int>(made.size()), 1, nullptr);
  matrix->vjust = 0;
  matrix->hjust = 0;
  matrix->rowuneven = 1;
  matrix->coluneven = 1;
  for (size_t i = 0; i < made.size(); ++i) matrix->set(static_cast<int>(i), made[i]);
  return matrix;
}
}  // namespace

eDxMatrix* MmaCellToTree(const char* datain, int32_t len) {
  startReading(datain, len);
  std::vector<eString*> made;
  rows = &made;
  try {
    OwnRow last;
    rdOpcode();
    made.push_back(last.row.release());
  } catch (...) {
    for (eString* row : made) delete row;
    rows = nullptr;
    throw;
  }
  rows = nullptr;
  return matrixOf(made);
}

int64_t MmaStepsOfLastCell() { return stepsTaken; }
