// The notebook test: the active notebook's comments are directives naming
// a command, and each assumption row is followed by the result the command
// must give; the command runs and its new line must agree with the one
// expected, which it then replaces.
#include <cstdint>
#include <cstring>
#include <string>

#include "algebra/commands.h"
#include "base/breath.h"
#include "base/error.h"
#include "boxes/string.h"
#include "boxes/template.h"
#include "boxes/word.h"
#include "dialogs/selftest.h"
#include "expr/conclusion.h"
#include "expr/errors.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "graphs/commands.h"
#include "layout/desize.h"
#include "notebook/comment.h"
#include "notebook/manipulate.h"
#include "notebook/menustate.h"
#include "notebook/notebook.h"
#include "numeric/table.h"
#include "rewrite/commands.h"
#include "rewrite/equiv.h"

std::string manipname;
std::string gnname;

namespace {
struct NamedCommand {
  const char* key;
  void (*command)();
};

const NamedCommand kManipulations[] = {
    {"Simplify", [] { SimplifySelection(); }}, {"Calculate", DoCalculate},
    {"Expand", DoSuperExpand},    {"Collect", DoCollect},
    {"Factor", DoFactor},         {"FactorNice", DoFactorNice},
    {"Isolate", DoIsolate},       {"Apply", DoApply},
    {"Transform", DoTransform},   {"UnCalculate", DoUnCalculate},
    {"MiniExpand", DoExpand},     {"Substitute", DoSubstitute},
    {"Taylor", DoTaylor},         {"IntegrateByParts", DoIntegrateByParts},
    {"IntegrateByUSub", DoIntegrateByUSub}, {"Commute", DoCommute},
    {"MoveOver", DoMoveOver},
};

struct keyword {
  const char* key;
  int32_t value;
};

// Graph kinds, run as new graphs of that type.
const keyword minortypes[] = {
    {"Linear", 129},       {"Semilog", 642},        {"SemilogX", 387},     {"LogLog", 900},
    {"Polar", 1157},       {"Complex", 196},        {"Density", 21},       {"Contour", 22},
    {"ZeroContour", 151},  {"Color", 216},          {"Illuminated", 217},  {"Spherical", 1114},
    {"Cylindrical", 1115}, {"Scatter", 161},        {"ScatSemilog", 674},  {"ScatSemilogX", 419},
    {"ScatLogLog", 932},   {"ScatPolar", 1189},     {"ScatThreeD", 230},   {"Parametric", 177},
    {"ParametricThreeD", 242}, {"Implicit", 180},   {"Field", 156},        {"FieldThreeD", 114},
    {"NoviceGraph", 182},
};

// Plot kinds, added to the graph nearest the selection.
const keyword majortypes[] = {
    {"AddLine", 3},  {"AddSurface", 4}, {"AddContour", 5}, {"AddScatter", 6},     {"AddAxes", 7},
    {"AddGrids", 8}, {"AddField", 9},   {"AddTag", 10},    {"AddImplicit", 95},
};

constexpr int32_t kNewGraphKind = 2;

template <class Entry, size_t N>
const Entry* lookUp(const Entry (&table)[N], const std::string& name) {
  for (const Entry& entry : table) {
    if (name == entry.key) return &entry;
  }
  return nullptr;
}

Obj** equationOf(Obj** prop) { return ConclusionOf(prop)->equation; }

bool isEquation(Obj** prop) { return (*prop)->type == 'A' || (*prop)->type == 'C'; }

// Past the prop and the props indented below it when it is collapsed,
// else past its row.
int32_t afterShown(Obj** container, int32_t index) {
  return (*Slot(container, index))->collapsed ? PropAndKids(container, index) : PropAndInlaws(container, index);
}

// What of a prop the test compares: an equation's expression; a prop
// with a record of its own (a graph, a table) as a whole, since its first
// data word is no expression.
Obj** comparedPart(Obj** prop) { return FirstSubObj(prop) == 0 ? Slot(prop, 0) : prop; }

bool isSelected(Obj** node) {
  for (const Sel* s = TheSelection; s->obj; ++s) {
    if (s->obj == node) return true;
  }
  return false;
}

// The failure shows the selection at its place first.
[[noreturn]] void failShowing(Obj** shown) {
  DePixNotebook(ActiveNotebook);
  ScrollToCurrentSel();
  ErrorNObj(kErrSelfTestFailed, shown);
}

[[noreturn]] void failShowingOne() {
  Obj** one = nOne();
  SetErrorNObj(one);
  DispObj(one);
  DePixNotebook(ActiveNotebook);
  ScrollToCurrentSel();
  oError(kErrSelfTestFailed);
}

// Every prop of the row made ready for the graph command: equations and
// tables selected, a copy of a graph inserted after the row and selected.
void prepareRowForGraph(Obj** assumption, Obj** container, int32_t index, int32_t end) {
  for (int32_t j = index; j < end; ++j) {
    Obj** prop = Slot(container, j);
    const uint8_t type = (*prop)->type;
    if (isEquation(prop)) {
      Select(equationOf(prop), kSelWhole);
    } else if (type == 'N') {
      Select(TableOf(prop)->funcname, kSelWhole);
    } else if (type == 'G' || type == 'Z') {
      Obj** copy = DupObj(prop);
      (*copy)->level = (*assumption)->level;
      InsertObj(container, end, copy);
      Select(copy, kSelWhole);
    } else {
      ErrorNObj(kErrSelfTestFailed, equationOf(assumption));
    }
  }
}

// The parts of the assumption the row's other equations name are selected
// (their own equations when the assumption holds no such part).
void prepareRowForCommand(Obj** assumption, Obj** container, int32_t index, int32_t end) {
  for (int32_t j = index + 1; j < end; ++j) {
    Obj** prop = Slot(container, j);
    if (!isEquation(prop)) continue;
    if (!SelectMe(equationOf(assumption), equationOf(prop))) Select(equationOf(prop), kSelWhole);
  }
}

// The words of a comment's first row, when it holds one or two and
// nothing else; null when it has no row.
eString* firstRow(Obj** comment) {
  const ComBlock* record = CommentRecord(comment);
  if (!record || !record->header || record->header->count < 1) return nullptr;
  return static_cast<eString*>(record->header->get(0));
}

std::string wordText(eExpr* box) {
  const auto* word = static_cast<eWord*>(box);
  return std::string(word->text, word->charcount);
}

void setAutoSimplify(uint8_t on) {
  ActiveNotebook->prefs.autoSimplify = on;
  ChangeNotebook();
  ActualizePrefs();
}
}  // namespace

void DoTest() {
  if (!ActiveNotebook) return;
  manipname.clear();
  gnname.clear();
  ActiveNotebook->prefs.arbIndex = 100;
  TestTheory(MainTheory);
  DePixNotebook(ActiveNotebook);
}

void TestTheory(Obj** container) {
  for (int32_t i = FirstProp(container); i < (*container)->count;) {
    oTakeABreath();
    Obj** prop = Slot(container, i);
    switch ((*prop)->type) {
      case 'Q':
        i = xComment(prop, container, i);
        break;
      case 'A':
        i = xEquation(prop, container, i);
        break;
      case 'T':
        TestTheory(prop);
        i = afterShown(container, i);
        break;
      default:
        i = afterShown(container, i);
    }
  }
}

int32_t xComment(Obj** comment, Obj** container, int32_t index) {
  TakeCareOfComment(comment);
  return afterShown(container, index);
}

int32_t xEquation(Obj** assumption, Obj** container, int32_t index) {
  ZeroTheSel();
  int32_t end = PropAndInlaws(container, index);
  if (end == index + 1) Select(equationOf(assumption), kSelWhole);
  else if (!gnname.empty()) prepareRowForGraph(assumption, container, index, end);
  else if (!manipname.empty()) prepareRowForCommand(assumption, container, index, end);
  if ((*container)->count < end + 1) failShowing(equationOf(assumption));
  if (!manipname.empty()) MakeManipHappen();
  else if (!gnname.empty()) MakeGNHappen();
  else return PropAndKids(container, index);
  // A command may declare a name (the variable of a substitution) above
  // the row: the row is found again where it now stands.
  index = (*assumption)->parentindex;
  end = PropAndInlaws(container, index);
  if ((*container)->count < end + 2) failShowing(equationOf(assumption));
  seqDifferentProp = 0;
  if (!IsSameThing(comparedPart(Slot(container, end)), comparedPart(Slot(container, end + 1)))) failShowingOne();
  DeleteObj(container, end + 1, end + 2);
  ZeroTheSel();
  return PropAndKids(container, index);
}

void TakeCareOfComment(Obj** comment) {
  eString* row = firstRow(comment);
  if (!row) return;
  std::string marked, name;
  if (row->count == 1 && row->get(0)->isWord()) {
    marked = wordText(row->get(0));
    name = marked.substr(1);
  } else if (row->count == 2 && row->get(0)->isWord() && row->get(1)->isWord()) {
    marked = wordText(row->get(0));
    name = wordText(row->get(1));
  }
  if (marked.empty()) return;
  switch (marked[0]) {
    case '#':
      manipname = name;
      break;
    case '@':
      gnname = name;
      break;
    case '(':
      setAutoSimplify(0);
      break;
    case ')':
      setAutoSimplify(1);
      break;
  }
}

int SelectMe(Obj** expression, Obj** target) {
  if (IsSameThing(expression, target) && !isSelected(expression)) {
    Select(expression, kSelWhole);
    return 1;
  }
  for (int32_t i = FirstSubObj(expression); i < (*expression)->count; ++i) {
    if (SelectMe(Slot(expression, i), target)) return 1;
  }
  return 0;
}

void MakeManipHappen() {
  const NamedCommand* entry = lookUp(kManipulations, manipname);
  if (!entry) oError(kErrUnknownTestCommand);
  entry->command();
}

void MakeGNHappen() {
  if (const keyword* minor = lookUp(minortypes, gnname)) {
    DoNewGraphStuff(kNewGraphKind, minor->value);
  } else if (const keyword* major = lookUp(majortypes, gnname)) {
    DoNewGraphStuff(major->value, 0);
  } else {
    oError(kErrUnknownTestGraph);
  }
}
