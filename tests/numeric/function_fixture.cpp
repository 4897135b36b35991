#include "function_fixture.h"

#include "expr/compile.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "notebook/conclusion.h"
#include "numeric/calc.h"
#include "numeric/stack.h"
#include "support/trees.h"

namespace {
// Names of the predefined functions the tests call, by id.
const struct {
  const char* name;
  int32_t id;
} kFunctions[] = {
    {"sin", 256},    {"arccot", 278}, {"arcsin", 272}, {"ln", 307},      {"log", 32},
    {"round", 38},   {"J", 48},       {"cart", 128},   {"polar", 129},   {"sphrect", 132},
    {"rectsph", 133}, {"rows", 144},  {"elements", 145}, {"cols", 146},  {"mod", 160},
    {"min", 161},    {"max", 162},      {"newton", 169},  {"random", 170},
    {"insert", 171}, {"deg", 5},      {"glimit", 64},  {"gscale", 72},   {"pi", 1},
    {"inf", 3},
};
}  // namespace

void FunctionTest::SetUp() {
  NumStackTest::SetUp();
  for (const auto& f : kFunctions) DeclarePredef(f.name, f.id, MainTheory);
  // The Beta function has no menu item: its definition names the id by
  // number.
  Obj** beta = Declare("beta", 5, MainTheory);
  VarDefOf(beta)->behaviorpop.value = 168;
  DeclarePredef("d", 16, MainTheory);
  ReCompile = 1;
  ReMiniCompile = 1;
  QueryForNewNames = 1;
}

void FunctionTest::TearDown() {
  ResetTheory();
  NumStackTest::TearDown();
}

void FunctionTest::define(const std::string& props) {
  Obj** theory = notebook->theory;
  const int32_t first = (*theory)->count;
  AddProps(theory, props);
  for (int32_t i = first; i < (*theory)->count; ++i) {
    if ((*Slot(theory, i))->type == 'A') ConclusionOf(Slot(theory, i))->definition = 1;
  }
  ASSERT_EQ(oPROTECT(CheckReCompile()), 0);
  SetTheory(theory);
}

std::string FunctionTest::value(const std::string& text) {
  if ((*notebook->theory)->type == 'M' && !TheTheory) SetTheory(notebook->theory);
  Obj** tree = Tree(text);
  EncodeObj(tree);
  std::string described;
  const int16_t code = oPROTECT({
    StartCalc(1);
    CalcObj(tree);
    described = PopDescribed();
    EndCalc();
  });
  DispObj(tree);
  if (code) {
    oDropError();
    return "error " + std::to_string(code);
  }
  return described;
}

int16_t FunctionTest::errorOf(const std::string& text) {
  const std::string v = value(text);
  return v.rfind("error ", 0) == 0 ? static_cast<int16_t>(std::stoi(v.substr(6))) : 0;
}
