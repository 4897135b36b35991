/*
 * Turns one-line text into expression trees and back, so tests can write and compare trees as
 * strings. Tree runs a recursive-descent Reader: readTree picks a node or a leaf by the next
 * character, and a node's children are read before the node is made. On an error the children
 * already built are disposed and null travels up to Tree, which adds the test failure. PrintTree
 * walks a finished tree the other way, and TreeIsSound checks its links. The remaining helpers
 * extend theories, rebuild a node with an extra word or count object blocks.
 */
#include "support/trees.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/objmem.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "numeric/tablebuild.h"
#include "expr/conclusion.h"
#include "rewrite/rules.h"

namespace {
class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  Obj** readTree() {
    skipBlanks();
    if (pos_ >= text_.size()) return fail("unexpected end");
    if (text_[pos_] == '(') return readNode();
    // A stray closing parenthesis gives an empty token here, which readLeaf reports as an error.
    return readLeaf(readToken());
  }

  bool atEnd() {
    skipBlanks();
    return pos_ >= text_.size();
  }
  const std::string& error() const { return error_; }

 private:
  void skipBlanks() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }

  std::string readToken() {
    skipBlanks();
    const size_t start = pos_;
    while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) && text_[pos_] != '(' &&
           text_[pos_] != ')')
      ++pos_;
    return text_.substr(start, pos_ - start);
  }

  Obj** fail(const std::string& why) {
    // Keeps the first reason only, with the position reading had reached. The null result lets
    // callers fail and return in one statement.
    if (error_.empty()) error_ = why + " at " + std::to_string(pos_) + " in \"" + text_ + "\"";
    return nullptr;
  }

  // Reads up to and including the closing parenthesis. After an error it returns the children read
  // so far, so the caller must look at error_ and dispose them.
  std::vector<Obj**> readChildren() {
    std::vector<Obj**> children;
    for (;;) {
      skipBlanks();
      if (pos_ >= text_.size()) {
        fail("missing )");
        break;
      }
      if (text_[pos_] == ')') {
        ++pos_;
        break;
      }
      Obj** child = readTree();
      if (!child) break;
      children.push_back(child);
    }
    return children;
  }

  Obj** readNode() {
    ++pos_;
    skipBlanks();
    if (pos_ >= text_.size()) return fail("missing type code");
    // The code is exactly one character and needs no blank after it: "(sin x)" reads as type s
    // with the children "in" and "x".
    const uint8_t code = static_cast<uint8_t>(text_[pos_++]);
    // A matrix branches off before the children are read, because its two dimensions are plain
    // tokens and not leaves of the tree.
    if (code == 'm') return readMatrix();
    std::vector<Obj**> children = readChildren();
    if (!error_.empty()) return disposeAll(children);
    switch (code) {
      case 'M': return withProps(NewMainTheory(nullptr), children);
      case 'T': return withProps(NewTheory(), children);
      // A setting of 0 means none was given, so each kind puts in its own default, 2 here and 1
      // for I. Writing 0 in the text has the same effect.
      case 'V': return readProp(children, 1, [](Obj** e, int32_t n) { return NewVarDef(e, n ? n : 2); });
      case 'A': return readProp(children, 0, [](Obj** e, int32_t) { return NewAssum(e); });
      case 'I': return readProp(children, 1, [](Obj** e, int32_t n) { return NewIndep(e, n ? n : 1); });
      case 'H': return readRule(children);
      case 'N': return readProp(children, 0, [](Obj** name, int32_t) { return namedTable(name); });
      default: break;
    }
    // Other codes are not checked here; a code without a kind shows up in TreeIsSound.
    Obj** node = NewNary(code, static_cast<int32_t>(children.size()));
    for (size_t i = 0; i < children.size(); ++i) SetObj(node, static_cast<int32_t>(i), children[i]);
    return node;
  }

  static Obj** withProps(Obj** theory, std::vector<Obj**>& props) {
    for (Obj** prop : props) InsertObj(theory, (*theory)->count, prop);
    return theory;
  }

  // An empty real table of the name.
  static Obj** namedTable(Obj** name) {
    Obj** table = NewR1Table(0, 1, 0, nullptr);
    SetObj(table, 0, name);
    return table;
  }

  // A prop of one expression and, optionally, one integer setting.
  Obj** readProp(std::vector<Obj**>& children, size_t settings, Obj** (*make)(Obj**, int32_t)) {
    // The settings argument is how many integers may follow the expression: "(V x 1)" passes with
    // 1, while "(A x 1)" fails with 0.
    if (children.empty() || children.size() > 1 + settings) {
      disposeAll(children);
      return fail("wrong operands of a prop");
    }
    int32_t setting = 0;
    if (children.size() == 2) {
      if ((*children[1])->type != 'i') {
        disposeAll(children);
        return fail("a prop's setting must be an integer");
      }
      setting = (*children[1])->data.intval;
      // Only the value is needed, so the integer's node is disposed here; the expression goes to
      // the new prop.
      DispObj(children[1]);
    }
    return make(children[0], setting);
  }

  // A rule: its pattern, its result and, optionally, its class (1 Simplify,
  // 2 Expand, 3 Transform; Transform when not given).
  Obj** readRule(std::vector<Obj**>& children) {
    if (children.size() < 2 || children.size() > 3) {
      disposeAll(children);
      return fail("a rule has a pattern, a result and optionally a class");
    }
    int32_t cls = kRuleTransform;
    if (children.size() == 3) {
      if ((*children[2])->type != 'i' || (*children[2])->data.intval < 1 || (*children[2])->data.intval > 3) {
        disposeAll(children);
        return fail("a rule's class must be 1, 2 or 3");
      }
      cls = (*children[2])->data.intval;
      DispObj(children[2]);
    }
    Obj** rule = NewRule(children[0], children[1]);
    // NewRule is given no class, so it is set afterwards as a menu item code: "(H a b 2)" arrives
    // here with cls 2.
    oInitPopup(&RuleOf(rule)->manipulation, kRuleMenu, MenuItemCode(kRuleMenu, cls));
    return rule;
  }

  Obj** readMatrix() {
    // A token that is not a number gives 0, which the dimension check below turns away once the
    // cells have been read.
    const int rows = std::atoi(readToken().c_str());
    const int cols = std::atoi(readToken().c_str());
    std::vector<Obj**> cells = readChildren();
    if (!error_.empty()) return disposeAll(cells);
    if (rows <= 0 || cols <= 0 || cells.size() != static_cast<size_t>(rows * cols)) {
      disposeAll(cells);
      return fail("matrix cells do not match its dimensions");
    }
    Obj** m = NewMatrix(rows, cols);
    for (size_t i = 0; i < cells.size(); ++i) SetObj(m, static_cast<int32_t>(i), cells[i]);
    return m;
  }

  Obj** readLeaf(const std::string& token) {
    if (token.empty()) return fail("empty leaf");
    if (token == "?") return NewUnk();
    // Needs exactly two characters; a longer token such as `ab falls through and becomes a symbol.
    if (token[0] == '`' && token.size() == 2) return NewWild(token[1]);
    if (token[0] == '#') return NewNum(token.c_str() + 1);
    if (std::isdigit(static_cast<unsigned char>(token[0]))) return readNumber(token);
    // Everything else is a symbol, even "-5", since it does not start with a digit; a negative
    // number has to be written "(- 5)".
    return NewSym(token.c_str());
  }

  Obj** readNumber(const std::string& token) {
    char* end = nullptr;
    if (token.find_first_of(".eE") == std::string::npos) {
      const long long v = std::strtoll(token.c_str(), &end, 10);
      // Rejects trailing characters, as in "2x", and anything above 2147483647. A number too long
      // for strtoll comes back as its largest value and fails the same test.
      if (*end || v > INT32_MAX) return fail("bad integer " + token);
      Obj** node = NewObj('i', sizeof(int32_t));
      (*node)->data.intval = static_cast<int32_t>(v);
      return node;
    }
    const double v = std::strtod(token.c_str(), &end);
    if (*end) return fail("bad real " + token);
    Obj** node = NewObj('r', sizeof(double));
    (*node)->data.realval = v;
    return node;
  }

  Obj** disposeAll(std::vector<Obj**>& nodes) {
    for (Obj** n : nodes) DispObj(n);
    nodes.clear();
    return nullptr;
  }

  const std::string& text_;
  size_t pos_ = 0;
  std::string error_;
};

std::string printReal(double v) {
  char buf[40];
  // Seventeen significant digits bring back the same double when read again, so 0.1 prints as
  // 0.10000000000000001. A result such as "2" gets ".0" added, or the Reader would take it for an
  // integer.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  if (!std::strpbrk(buf, ".e")) std::strcat(buf, ".0");
  return buf;
}

std::string printLeaf(Obj** tree) {
  switch ((*tree)->type) {
    case 'i': return std::to_string((*tree)->data.intval);
    case 'r': return printReal((*tree)->data.realval);
    case 'n': return std::string("#") + (*tree)->data.strval;
    case '\'': return (*tree)->data.strval;
    case '`': return std::string("`") + (*tree)->data.strval[0];
    case '?': return "?";
    case 'v': return "$" + printLeaf(VarDefOf(GetVarDef(tree))->name);
    default: return std::string("<leaf ") + static_cast<char>((*tree)->type) + ">";
  }
}

// Goes depth first and stops at the first problem, naming its place by slot numbers: "root/1/0" is
// slot 0 of the node in slot 1 of the root.
std::string soundnessProblem(Obj** tree, const std::string& path) {
  const uint8_t type = (*tree)->type;
  // The range test comes first, so ObjMap is looked up only for printable codes.
  if (type < ' ' || type > '~' || (ObjMap[type - kFirstTypeCode] == 0 && type != '$'))
    return path + ": type code " + std::to_string(type) + " has no kind";
  // Slots before FirstSubObj, such as a theory's record words, are not children and are left out.
  for (int32_t i = FirstSubObj(tree); i < (*tree)->count; ++i) {
    Obj** child = Slot(tree, i);
    const std::string at = path + "/" + std::to_string(i);
    if (!child) return at + ": empty child slot";
    if ((*child)->parent != tree) return at + ": parent does not point back";
    if ((*child)->parentindex != i) return at + ": parentindex is " + std::to_string((*child)->parentindex);
    std::string problem = soundnessProblem(child, at);
    if (!problem.empty()) return problem;
  }
  return "";
}
}  // namespace

void AddProps(Obj** theory, const std::string& props) {
  Obj** holder = Tree("(T " + props + ")");
  if (!holder) return;
  // Moves the first prop over until none is left, which keeps their order. TakeObj lifts the prop
  // out before DeleteObj closes its slot, so the prop itself survives.
  while ((*holder)->count > FirstProp(holder)) {
    Obj** prop = TakeObj(holder, FirstProp(holder));
    DeleteObj(holder, FirstProp(holder), FirstProp(holder) + 1);
    InsertObj(theory, (*theory)->count, prop);
  }
  DispObj(holder);
}

Obj** Tree(const std::string& text) {
  Reader reader(text);
  Obj** tree = reader.readTree();
  // Asked only when a tree was built, so a malformed text is reported once. For "x y" the finished
  // x is disposed and the rest reported.
  if (tree && !reader.atEnd()) {
    DispObj(tree);
    tree = nullptr;
    ADD_FAILURE() << "text after the tree in \"" << text << "\"";
  }
  if (!reader.error().empty()) ADD_FAILURE() << reader.error();
  return tree;
}

std::string PrintTree(Obj** tree) {
  if (!tree) return "<null>";
  if (IsLeaf(tree)) return printLeaf(tree);
  std::string text = "(";
  text += static_cast<char>((*tree)->type);
  if ((*tree)->type == 'm') {
    int rows, cols;
    GetDimensions(tree, &rows, &cols);
    text += " " + std::to_string(rows) + " " + std::to_string(cols);
  }
  for (int32_t i = FirstSubObj(tree); i < (*tree)->count; ++i) text += " " + PrintTree(Slot(tree, i));
  return text + ")";
}

::testing::AssertionResult TreeIsSound(Obj** tree) {
  if (!tree) return ::testing::AssertionFailure() << "null tree";
  const std::string problem = soundnessProblem(tree, "root");
  if (problem.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problem << " in " << PrintTree(tree);
}

int32_t ObjBlocksInUse() {
  // Runs on the first call only, before the count is read. It holds 401 handles at once, the sum
  // and its 400 empty slots, so the master pointers they needed are there for later trees.
  static const bool spares = [] {
    Obj** sum = NewNary('+', 400);
    for (int32_t i = 0; i < 400; ++i) SetObj(sum, i, NewUnk());
    DispObj(sum);
    return true;
  }();
  (void)spares;
  return TotalBlocksAllocated;
}

Obj** WithStyleWord(Obj** node, char word) {
  const int32_t count = (*node)->count;
  // Room for one slot more than count admits: with two operands the word sits at index 2 while
  // count stays 2, so code that walks the children does not take it for one.
  Obj** styled = NewObj((*node)->type, (count + 1) * kSlotSize);
  (*styled)->count = count;
  for (int32_t i = 0; i < count; ++i) {
    (*styled)->data.subobj[i] = nullptr;
    // The operands are taken out of the old node, so disposing it below frees the node without
    // them.
    SetObj(styled, i, TakeObj(node, i));
  }
  // Going through uint8_t keeps a character above 127 from being sign-extended into the upper
  // bytes of the word.
  ObjWord(styled, count) = reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint8_t>(word)));
  DispObj(node);
  return styled;
}

// The theory holds the table afterwards; the returned handle is for looking at it, not for
// disposing it.
Obj** AppendedTable(Obj** theory, int32_t n) {
  const double values[] = {1, 2, 3};
  Obj** table = NewR1Table(0, 1, n, values);
  AppendProp(table, theory);
  return table;
}
