/*
 * Turns the text of a table cell into RowNode trees, those into Obj expressions, and Obj
 * expressions back into text. A cell goes through readCell, which runs one Reader over it, insists
 * that nothing is left over, limits the tree's depth and wipes the parenthesis marks used on the
 * way. BuildRowTree then builds children before parents, and BuiltKids holds them until they are
 * handed over. The printer puts parentheses where the reader would group differently, so a change
 * of precedence on one side must be matched on the other. Both sides share the lists of fixed
 * names and relation signs.
 */
#include "integrals/notation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "base/error.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"

namespace {
// The fixed names of the rows and the letters they stand for.
struct FixedName {
  const char* name;
  char letter;
};
// Searched by name when reading and by letter when printing. The pair for d serves only the
// printer: named() answers a bare d before it looks here, and integral() assigns the E.
constexpr FixedName kFixedNames[] = {
    {"pi", 'A'},     {"e", 'B'},      {"inf", 'C'},    {"i", 'D'},      {"d", 'E'},      {"log10", 'F'},
    {"ln", 'G'},     {"sin", 'H'},    {"cos", 'I'},    {"tan", 'J'},    {"csc", 'K'},    {"sec", 'L'},
    {"cot", 'M'},    {"arcsin", 'N'}, {"arccos", 'O'}, {"arctan", 'P'}, {"arccsc", 'Q'}, {"arcsec", 'R'},
    {"arccot", 'S'}, {"sinh", 'T'},   {"cosh", 'U'},   {"tanh", 'V'},   {"csch", 'W'},   {"sech", 'X'},
    {"coth", 'Y'},   {"arsinh", 'Z'}, {"arcosh", '1'}, {"artanh", '2'}, {"arcsch", '3'}, {"arsech", '4'},
    {"arcoth", '5'}};

const char* fixedName(char letter) {
  for (const FixedName& fixed : kFixedNames)
    if (fixed.letter == letter) return fixed.name;
  return nullptr;
}
char fixedLetter(const std::string& name) {
  for (const FixedName& fixed : kFixedNames)
    if (name == fixed.name) return fixed.letter;
  return 0;
}

// Three bytes, matched byte by byte, so reading it moves the position on by three.
constexpr char kIntegralSign[] = "\xE2\x88\xAB";  // ∫ in UTF-8

struct Relation {
  const char* text;
  uint8_t type;
};
// Two-character relations first, so that <= is not read as <.
constexpr Relation kRelations[] = {{"<>", '\\'}, {"<=", '['}, {">=", ']'}, {"=", '='}, {"<", '<'}, {">", '>'}};

struct SyntaxError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Rows nest far less deeply than this many levels of their tree; a deeper
// text is refused. The reader itself stops at a depth of its own
// recursion, a few calls a level, before it runs out of stack; brackets
// around brackets count there.
constexpr int kMaxRowDepth = 256;
// 2048 calls. A pair of brackets costs four of them (sum, product, unary, primary), so 511 nested
// pairs around one letter still fit although their tree is a single node.
constexpr int kMaxReaderDepth = 8 * kMaxRowDepth;

RowNode leaf(uint8_t type, char letter = 0, int32_t value = 0) { return RowNode{type, letter, value, {}}; }
RowNode node(uint8_t type, std::vector<RowNode> kids) { return RowNode{type, 0, 0, std::move(kids)}; }
RowNode negation(RowNode u) { return node('-', {std::move(u)}); }

// A recursive-descent reader over one cell.
class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  // One more level of nesting while it lives: a bracket, a further term or
  // factor of a chain, a sign.
  class Level {
   public:
    // If this throws, the destructor does not run and depth_ stays one too high; that has no
    // effect, because the exception ends the whole reading.
    explicit Level(Reader& reader) : reader_(reader) {
      if (++reader_.depth_ > kMaxReaderDepth) reader_.fail(oErrorString(kErrRowTooDeep));
    }
    ~Level() { --reader_.depth_; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

   private:
    Reader& reader_;
  };

  // Takes at most one relation: in "a < b < c" the second sign is left over and end() refuses it.
  RowNode expression() {
    RowNode left = sum();
    for (const Relation& relation : kRelations) {
      if (!take(relation.text)) continue;
      return node(relation.type, {std::move(left), sum()});
    }
    return left;
  }
  // f1 * f2 * ... : each factor a quotient or less, one factor of the
  // integrand each.
  std::vector<RowNode> factors() {
    // Reads quotient() and not product(), so that each * is left for the loop. For this reason "x
    // / a * b" is two factors here, while product() refuses the same text.
    std::vector<RowNode> all{quotient()};
    while (take("*")) all.push_back(quotient());
    return all;
  }
  // A cell that is the pattern itself: one integral, over whatever it holds.
  RowNode wholePattern() {
    RowNode pattern = expression();
    // The type is tested after the whole expression is read, so an integral followed by "* a" is a
    // product by now and is refused.
    if (pattern.type != 'j') fail("a pattern that begins with the integral sign is one integral");
    return pattern;
  }
  void end() {
    skipSpace();
    if (pos_ != text_.size()) fail("unexpected text");
  }

 private:
  // u + v + w nests to the right; a term after - is negated whole.
  RowNode sum() {
    const Level level(*this);
    RowNode first = product();
    if (take("+")) return node('+', {std::move(first), sum()});
    if (peekBinaryMinus()) {
      take("-");
      // For "a - b + c" the rest is b + c, and negating its first term gives a + (-b + c).
      RowNode rest = sum();
      return node('+', {std::move(first), negateFirstTerm(std::move(rest))});
    }
    return first;
  }
  // In u - v + w the negation covers v, the first term of the rest.
  static RowNode negateFirstTerm(RowNode rest) {
    // A sum that still carries the '(' mark was written in parentheses, so "a - (b + c)" becomes a
    // + -(b + c) and the sign is not pushed onto b alone.
    if (rest.type != '+' || rest.kids.size() != 2 || rest.letter) return negation(std::move(rest));
    rest.kids[0] = negation(std::move(rest.kids[0]));
    return rest;
  }
  RowNode product() {
    const Level level(*this);
    RowNode left = unary();
    if (take("*")) return node('*', {std::move(left), product()});
    if (take("/")) {
      RowNode q = node('/', {std::move(left), unary()});
      // "a / b * c" could be grouped in two ways, so it is refused here. "a * b / c" passes, since
      // the recursion reads it as a * (b / c).
      if (peek("*") || peek("/")) fail("a quotient before * or / needs parentheses");
      return q;
    }
    return left;
  }
  RowNode quotient() {
    RowNode left = unary();
    if (take("/")) return node('/', {std::move(left), unary()});
    return left;
  }
  RowNode unary() {
    const Level level(*this);
    // The sign takes a whole unary after it, so "-x ^ 2" is -(x ^ 2) and "-x!" is -(x!).
    if (take("-")) return negation(unary());
    RowNode u = power();
    while (take("!")) u = node('!', {std::move(u)});
    return u;
  }
  RowNode power() {
    RowNode base = primary();
    // Both sides are primaries: a signed exponent or a second ^ needs parentheses, as in "x ^
    // (-1)" or "a ^ (b ^ c)".
    if (take("^")) return node('^', {std::move(base), primary()});
    return base;
  }
  RowNode primary() {
    const Level level(*this);
    skipSpace();
    if (take("(")) {
      RowNode inner = expression();
      // A parenthesised sum is marked, so that u - (v + w) keeps its sum whole.
      if (inner.type == '+') inner.letter = '(';
      expect(")");
      return inner;
    }
    if (take(kIntegralSign)) return integral(argument());
    if (take("?")) return leaf('?');
    if (take("{")) return conditional();
    // The cast matters because the bytes of the integral sign can be negative as plain char, which
    // isdigit does not accept.
    if (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) return integer();
    return named();
  }
  // In an integral's chain, f * (... * (d * x)), looked at through a sign,
  // the d before the last factor is the differential; any other d is the
  // wildcard d.
  static RowNode integral(RowNode inner) {
    // For "a * d * x" the tree is a * (d * x); the walk to the right stops at d * x, whose left
    // factor is the candidate. In "d * d * x" the first d therefore stays a wildcard.
    RowNode* chain = inner.type == '-' ? &inner.kids[0] : &inner;
    if (chain->type == '*') {
      while (chain->kids[1].type == '*') chain = &chain->kids[1];
      RowNode& factor = chain->kids[0];
      if (factor.type == '`' && factor.letter == 'd') factor.letter = 'E';
    }
    return node('j', {std::move(inner)});
  }
  RowNode conditional() {
    // No operator begins with a letter, so each expression stops by itself in front of "if". There
    // are exactly two branches, both with a condition.
    RowNode value1 = expression();
    expectWord("if");
    RowNode condition1 = expression();
    expect(";");
    RowNode value2 = expression();
    expectWord("if");
    RowNode condition2 = expression();
    expect("}");
    return node('{', {std::move(value1), std::move(condition1), std::move(value2), std::move(condition2)});
  }
  RowNode integer() {
    int64_t value = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      value = value * 10 + (text_[pos_++] - '0');
      // Tested after each digit, so value is at most INT32_MAX before the next multiplication and
      // cannot overflow 64 bits. 2147483647 is accepted, 2147483648 is not.
      if (value > INT32_MAX) fail("integer too large");
    }
    return leaf('i', 0, static_cast<int32_t>(value));
  }
  RowNode named() {
    const std::string name = word();
    if (name.empty()) fail("expected an expression");
    if (name == "sqrt") return node('%', {argument()});
    if (name == "abs") return node('|', {argument()});
    if (name == "root") {
      expect("(");
      RowNode u = expression();
      expect(",");
      RowNode v = expression();
      expect(")");
      return node('$', {std::move(u), std::move(v)});
    }
    if (name == "d") return leaf('`', 'd');
    // Looked up before the single letters, so that e and i become the fixed B and D and not
    // wildcards of their own.
    const char letter = fixedLetter(name);
    if (letter >= 'A' && letter <= 'E') return leaf('`', letter);
    // The function's name is itself a wildcard leaf: sin(x) becomes ';' over H and x. The
    // parentheses are required.
    if (letter) return node(';', {leaf('`', letter), argument()});
    if (name.size() == 1 && std::islower(static_cast<unsigned char>(name[0]))) return leaf('`', name[0]);
    fail("unknown name \"" + name + "\"");
  }
  RowNode argument() {
    expect("(");
    RowNode inner = expression();
    expect(")");
    return inner;
  }
  std::string word() {
    skipSpace();
    const size_t start = pos_;
    while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  void expectWord(const char* w) {
    if (word() != w) fail(std::string("expected \"") + w + "\"");
  }
  // A minus between two terms has a space on both sides; one that opens a
  // term is unary.
  bool peekBinaryMinus() {
    skipSpace();
    // Looks at the raw text, since skipSpace has already passed the space before the sign. In "a
    // -b" the minus is not binary, and the text is refused as unexpected.
    return pos_ > 0 && text_[pos_ - 1] == ' ' && text_.compare(pos_, 2, "- ") == 0;
  }
  void skipSpace() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  // Skips spaces even when the token does not match. At the end of the text the comparison is with
  // an empty rest and simply fails.
  bool peek(const char* token) {
    skipSpace();
    return text_.compare(pos_, std::strlen(token), token) == 0;
  }
  bool take(const char* token) {
    if (!peek(token)) return false;
    pos_ += std::strlen(token);
    return true;
  }
  void expect(const char* token) {
    if (!take(token)) fail(std::string("expected \"") + token + "\"");
  }
  // The column counts bytes from 1 at the place where reading stopped; for an unknown name that is
  // just after it, so "foo" reports column 4.
  [[noreturn]] void fail(const std::string& reason) {
    throw SyntaxError("column " + std::to_string(pos_ + 1) + ": " + reason);
  }

  // A reference, so the cell's text must outlive the reader.
  const std::string& text_;
  size_t pos_ = 0;
  int depth_ = 0;
};

int treeDepth(const RowNode& n) {
  int deepest = 0;
  for (const RowNode& kid : n.kids) deepest = std::max(deepest, treeDepth(kid));
  return deepest + 1;
}

// Clears the parenthesis marks the reader left on sums.
void clearMarks(RowNode* n) {
  // Must follow the reading, which relies on the marks. RowNode's comparison includes the letter,
  // so with marks left in place (a + b) and a + b would count as different.
  if (n->type == '+') n->letter = 0;
  for (RowNode& kid : n->kids) clearMarks(&kid);
}

// Stores the tree before the leftover and depth checks, so after a false return *out may hold a
// rejected tree and must not be used.
template <class Read>
bool readCell(const std::string& text, RowNode* out, std::string* error, Read read) {
  try {
    Reader reader(text);
    *out = read(reader);
    reader.end();
    if (treeDepth(*out) > kMaxRowDepth) throw SyntaxError(std::string("column 1: ") + oErrorString(kErrRowTooDeep));
    clearMarks(out);
    return true;
  } catch (const SyntaxError& e) {
    *error = e.what();
    return false;
  }
}

// Disposes the trees made so far when making the next one raises.
struct BuiltKids {
  std::vector<Obj**> trees;
  ~BuiltKids() {
    for (Obj** tree : trees) DispObj(tree);
  }
  // Leaves null in the slot, so the destructor no longer refers to a tree that has been handed on.
  Obj** take(size_t i) { return std::exchange(trees[i], nullptr); }
};

Obj** joined(const RowNode& n, BuiltKids& kids) {
  switch (n.type) {
    // Arguments may be evaluated in any order, so each child is taken by its index.
    case '{': return nConditional(kids.take(0), kids.take(1), kids.take(2), kids.take(3));
    case '-':
    case '%':
    case '|':
    case '!':
    case 'j': return NewUn(n.type, kids.take(0));
    default: return NewBin(n.type, kids.take(0), kids.take(1));
  }
}

// ---- printing ----
bool is(Obj** t, uint8_t type, int32_t count) { return (*t)->type == type && (*t)->count == count; }
bool isSum(Obj** t) { return is(t, '+', 2); }
bool isProduct(Obj** t) { return is(t, '*', 2); }
bool isQuotient(Obj** t) { return is(t, '/', 2); }
bool isNegation(Obj** t) { return is(t, '-', 1); }
// Whatever can stand beside ^ or ! without parentheses. A relation passes this test, but parened()
// brackets it anyway.
bool isAtom(Obj** t) {
  return !isSum(t) && !isProduct(t) && !isQuotient(t) && !isNegation(t) && (*t)->type != '^' && (*t)->type != '!';
}
bool isWild(Obj** t, char letter) { return (*t)->type == '`' && (*t)->data.strval[0] == letter; }

bool isRelation(Obj** t) {
  for (const Relation& relation : kRelations)
    if (is(t, relation.type, 2)) return true;
  return false;
}

std::string text(Obj** t);
// An operand's text, in parentheses when asked or when it is a relation,
// which the reader takes only as a whole expression.
std::string parened(Obj** t, bool parens) { return parens || isRelation(t) ? "(" + text(t) + ")" : text(t); }

std::string wildText(Obj** t) {
  const char letter = (*t)->data.strval[0];
  const char* name = fixedName(letter);
  return name ? name : std::string(1, letter);
}
// Walks the right-nested sum in a loop: a + (-b + c) prints as "a - b + c". A term that is itself
// a sum gets parentheses, or it would be read back into the chain.
std::string sumText(Obj** t) {
  std::string out = parened(Slot(t, 0), isSum(Slot(t, 0)));
  Obj** rest = Slot(t, 1);
  for (;;) {
    Obj** term = isSum(rest) ? Slot(rest, 0) : rest;
    if (isNegation(term))
      out += " - " + parened(Slot(term, 0), isSum(Slot(term, 0)));
    else
      out += " + " + parened(term, isSum(term));
    if (!isSum(rest)) return out;
    rest = Slot(rest, 1);
  }
}
std::string relationText(Obj** t) {
  for (const Relation& relation : kRelations)
    if ((*t)->type == relation.type)
      return parened(Slot(t, 0), false) + " " + relation.text + " " + parened(Slot(t, 1), false);
  return "";
}
std::string text(Obj** t) {
  auto kid = [&](int i) { return Slot(t, i); };
  auto compound = [](Obj** u) { return isSum(u) || isProduct(u) || isQuotient(u); };
  switch ((*t)->type) {
    case '`': return wildText(t);
    case 'i': return std::to_string((*t)->data.intval);
    case '?': return "?";
    case 'j': return kIntegralSign + ("(" + text(kid(0)) + ")");
    case '%': return "sqrt(" + text(kid(0)) + ")";
    case '|': return "abs(" + text(kid(0)) + ")";
    case '$': return "root(" + text(kid(0)) + ", " + text(kid(1)) + ")";
    case ';': return text(kid(0)) + "(" + text(kid(1)) + ")";
    case '!': return parened(kid(0), !isAtom(kid(0))) + "!";
    case '^': return parened(kid(0), !isAtom(kid(0))) + " ^ " + parened(kid(1), !isAtom(kid(1)));
    case '{': {
      // The built conditional has a single child, and the two values and two conditions are the
      // children of that one.
      Obj** m = kid(0);
      return "{ " + text(Slot(m, 0)) + " if " + text(Slot(m, 1)) + " ; " + text(Slot(m, 2)) + " if " +
             text(Slot(m, 3)) + " }";
    }
    // A sign binds tighter than * and /, so the negation of a * b prints as "-(a * b)". Behind
    // another term sumText drops these parentheses, because a binary minus covers the whole
    // product.
    case '-': return "-" + parened(kid(0), compound(kid(0)) || isNegation(kid(0)));
    case '+': return sumText(t);
    // Products nest to the right, so only a product on the left needs parentheses: (a * b) * c
    // keeps them, a * (b * c) prints as "a * b * c".
    case '*': return parened(kid(0), compound(kid(0))) + " * " + parened(kid(1), isSum(kid(1)) || isQuotient(kid(1)));
    case '/': return parened(kid(0), compound(kid(0))) + " / " + parened(kid(1), compound(kid(1)));
    default: return relationText(t);
  }
}
}  // namespace

bool ReadRowExpression(const std::string& text, RowNode* node, std::string* error) {
  return readCell(text, node, error, [](Reader& reader) { return reader.expression(); });
}

bool ReadRowIntegrand(const std::string& text, RowNode* pattern, std::string* error) {
  if (text.starts_with(kIntegralSign)) return readCell(text, pattern, error, [](Reader& reader) { return reader.wholePattern(); });
  return readCell(text, pattern, error, [](Reader& reader) {
    std::vector<RowNode> factors = reader.factors();
    RowNode chain = node('*', {leaf('`', 'E'), leaf('`', 'x')});
    // Wraps from the last factor outwards: for "a * b" first b * (d * x), then a * (b * (d * x)).
    for (auto f = factors.rbegin(); f != factors.rend(); ++f) {
      chain = node('*', {std::move(*f), std::move(chain)});
    }
    return node('j', {std::move(chain)});
  });
}

int RelationHolds(uint8_t type, double u, double v, double tolerance) {
  // The tolerance is relative above 1 and absolute below. With 0.001, the values 1000 and 1000.5
  // may differ by about 1 and so count as equal: '<' gives 0 and '[' gives 1.
  const bool equal = std::fabs(u - v) <= tolerance * std::max({1.0, std::fabs(u), std::fabs(v)});
  switch (type) {
    case '\\': return !equal;
    case '=': return equal;
    case '<': return u < v && !equal;
    case '>': return u > v && !equal;
    case '[': return u < v || equal;
    case ']': return u > v || equal;
    default: return -1;
  }
}

Obj** BuildRowTree(const RowNode& n) {
  switch (n.type) {
    case '`': return NewWild(n.letter);
    case 'i': return NewInt(n.value);
    case '?': return NewUnk();
    default: break;
  }
  BuiltKids kids;
  // The children built so far are already in kids if a later one raises, so they are disposed on
  // the way out.
  for (const RowNode& kid : n.kids) kids.trees.push_back(BuildRowTree(kid));
  return joined(n, kids);
}

std::string RowText(Obj** tree) { return text(tree); }

std::string IntegrandText(Obj** pattern) {
  if (!is(pattern, 'j', 1)) return text(pattern);
  std::string out;
  for (Obj** chain = Slot(pattern, 0); isProduct(chain); chain = Slot(chain, 1)) {
    // The innermost d * x is left out of the cell, because ReadRowIntegrand adds it again.
    if (isWild(Slot(chain, 0), 'E') && isWild(Slot(chain, 1), 'x')) return out;
    Obj** factor = Slot(chain, 0);
    // In a cell every bare * starts a new factor, so a factor that is a product needs parentheses.
    // A quotient does not, as factors() reads it whole.
    const std::string factorText = parened(factor, isSum(factor) || isProduct(factor));
    // A cell that begins with an integral would be read as the whole pattern.
    if (out.empty()) out = factorText.starts_with(kIntegralSign) ? "(" + factorText + ")" : factorText;
    else out += " * " + factorText;
  }
  return text(pattern);
}
