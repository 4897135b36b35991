/*
 * Gives each test its own value stack and turns the top entry into text. Matrices are built by
 * pushing their elements as scalars and then gathering them. PopSnapshot copies the top entry out
 * before popping it, so Describe works on data that later pushes cannot touch. The stack is
 * created after the document and freed before it.
 */
#include "stack_fixture.h"

#include <cstdio>

#include "expr/variables.h"
#include "numeric/stack.h"
#include "numeric/stackmatrix.h"

void NumStackTest::SetUp() {
  DocumentTest::SetUp();
  InitNumStack();
  DeclarePredef("i", kPredefI, MainTheory);
}

void NumStackTest::TearDown() {
  FreeNumStack();
  DocumentTest::TearDown();
}

void PushComplexEntry(cx value) { PushBytes(&kComplexHeader, sizeof value, &value); }

// The list must hold rows * cols elements, as the gathering step takes its shape from the
// arguments alone.
void PushIntMatrix(int32_t rows, int32_t cols, std::initializer_list<int32_t> elements) {
  for (const int32_t e : elements) PushInt(e);
  ScalarToMatrixStack(rows, cols);
}

void PushRealMatrix(int32_t rows, int32_t cols, std::initializer_list<double> elements) {
  for (const double e : elements) PushReal(e);
  ScalarToMatrixStack(rows, cols);
}

void PushComplexMatrix(int32_t rows, int32_t cols, std::initializer_list<cx> elements) {
  for (const cx e : elements) PushComplexEntry(e);
  ScalarToMatrixStack(rows, cols);
}

StackSnapshot PopSnapshot() {
  StackSnapshot s{};
  s.kind = TopType();
  s.matrix = !TopScalar();
  EntryShape(cStackLevel, &s.rows, &s.cols);
  const uint8_t* data = EntryData(cStackLevel);
  for (int32_t i = 0; i < s.rows * s.cols; ++i) {
    // Elements lie packed at the width of their kind. Integers and reals are widened to cx with a
    // zero imaginary part, so one vector serves all kinds.
    const uint8_t* p = data + i * ScalarLength(s.kind);
    switch (s.kind) {
      case kIntegerKind: s.elements.push_back({static_cast<double>(LoadInt(p)), 0}); break;
      case kRealKind: s.elements.push_back({LoadReal(p), 0}); break;
      default: s.elements.push_back(LoadComplex(p)); break;
    }
  }
  // Popped last, because data points into the entry.
  PopBytes();
  return s;
}

namespace {
std::string number(double v) {
  char buf[40];
  // The longest finite text, such as -1.7976931348623157e+308, has 24 characters and fits the
  // buffer.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::string element(uint8_t kind, cx v) {
  if (kind != kComplexKind) return number(v.re);
  return "(" + number(v.re) + ", " + number(v.im) + ")";
}
}  // namespace

std::string Describe(const StackSnapshot& s) {
  std::string text(1, s.kind == kIntegerKind ? 'i' : s.kind == kRealKind ? 'r' : 'c');
  if (s.matrix) text += " " + std::to_string(s.rows) + "x" + std::to_string(s.cols) + ":";
  for (const cx& e : s.elements) text += " " + element(s.kind, e);
  return text;
}

std::string PopDescribed() { return Describe(PopSnapshot()); }
