#include "function_fixture.h"

#include "expr/compile.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "support/trees.h"

namespace {
// Names of the predefined functions and constants the tests use, by id.
const struct {
  const char* name;
  int32_t id;
} kFunctions[] = {
    {"sin", 256},     {"arccot", 278}, {"arcsin", 272},    {"ln", 307},     {"log", 32},
    {"round", 38},    {"J", 48},       {"cart", 128},      {"polar", 129},  {"sphrect", 132},
    {"rectsph", 133}, {"rows", 144},   {"elements", 145},  {"cols", 146},   {"mod", 160},
    {"min", 161},     {"max", 162},    {"newton", 169},    {"random", 170}, {"insert", 171},
    {"deg", 5},       {"glimit", 64},  {"gscale", 72},     {"d", 16},
};
}  // namespace

void FunctionTest::SetUp() {
  EvalTest::SetUp();
  for (const auto& f : kFunctions) DeclarePredef(f.name, f.id, MainTheory);
  // The Beta function has no menu item: its definition names the id by
  // number.
  Obj** beta = Declare("beta", 5, MainTheory);
  VarDefOf(beta)->behaviorpop.value = 168;
}

std::string FunctionTest::value(const std::string& text) {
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
