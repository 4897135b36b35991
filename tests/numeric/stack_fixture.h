// Tests of the value stack: a fresh stack in a notebook that declares the
// imaginary unit i, helpers that push literal values and matrices, and a
// snapshot of the top entry printed in one line.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "numeric/complex.h"
#include "support/document_fixture.h"

class NumStackTest : public DocumentTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A complex scalar even when its imaginary part is 0.
void PushComplexEntry(cx value);
// A matrix of one kind from its elements in row-major order.
void PushIntMatrix(int32_t rows, int32_t cols, std::initializer_list<int32_t> elements);
void PushRealMatrix(int32_t rows, int32_t cols, std::initializer_list<double> elements);
void PushComplexMatrix(int32_t rows, int32_t cols, std::initializer_list<cx> elements);

// The top entry, popped.
struct StackSnapshot {
  uint8_t kind;
  bool matrix;
  int32_t rows, cols;
  std::vector<cx> elements;
};
StackSnapshot PopSnapshot();

// "i 5", "r 3.5", "c (2, -1)", "r 2x2: 6 2 3 9": the kind letter, the
// shape of a matrix and the values with 17 significant digits.
std::string Describe(const StackSnapshot& s);
std::string PopDescribed();

// The code of the error body raises (0 when none); the error is dropped.
template <class Body>
int16_t ErrorOf(Body&& body) {
  const int16_t code = oProtect(__FILE__, __LINE__, body);
  if (code) oDropError();
  return code;
}
