// Matrices on the value stack: views of entries by row and column, building
// and widening matrices, dot and cross products, the adjoint, indexing,
// products, and the LU decomposition behind determinants and inverses.
// Positions count from 0 here; positions the user writes count from
// MatStart. For a binary operation the top entry is the right operand of a
// dot or cross product and the left factor of a product.
#pragma once

#include <cstdint>

#include "numeric/complex.h"

enum : int16_t {
  kErrDotShape = 13219,
  kErrCrossShape = 13220,
  kErrProductShape = 13234,
  kErrNotSquare = 13235,
  kErrIndexShape = 13236,
  kErrSumShape = 13241,
};

// A view of one entry (or of a result block being built). A view made by
// SquareStackMatrix has valbytes and rowbytes 0: every position addresses
// one scalar, and off the diagonal the getters read zero.
struct StackMatrix {
  int32_t nrows;
  int32_t ncols;
  int32_t valbytes;
  int32_t rowbytes;
  uint8_t type;
  uint8_t* data;   // element (0, 0)
  uint8_t* start;  // the header
};

// Raises 13233 for an entry of more than two dimensions.
void SetStackMatrix(StackMatrix* sm, int32_t which);
void SquareStackMatrix(StackMatrix* sm, int32_t size);
// A new block (header and elements) that the caller pushes and frees with
// _oDisposeMem; OwnedMatrixBlock does both.
uint8_t* MakeStackMatrix(StackMatrix* sm, uint8_t type, int32_t nrows, int32_t ncols);

// Frees a block of MakeStackMatrix when it goes out of scope.
struct OwnedMatrixBlock {
  uint8_t* block;
  ~OwnedMatrixBlock();
};
// Drops the operands top entries and pushes the view's matrix in their
// place (a scalar when its header is marked as one).
void ReplaceByStackMatrix(const StackMatrix& sm, int32_t operands);

uint8_t* ElementAt(const StackMatrix& sm, int32_t row, int32_t col);
double GetSMReal(const StackMatrix& sm, int32_t row, int32_t col);
cx GetSMComplex(const StackMatrix& sm, int32_t row, int32_t col);
void SetSMReal(const StackMatrix& sm, int32_t row, int32_t col, double value);
void SetSMComplex(const StackMatrix& sm, int32_t row, int32_t col, double re, double im);

void PushElement(const uint8_t* stackptr, int32_t row, int32_t col);
// Gathers the top nrows * ncols scalars, element (0, 0) deepest, into one
// matrix of the widest kind among them. Raises 13233 for no rows or no
// columns.
void ScalarToMatrixStack(int32_t nrows, int32_t ncols);
void MakeMatrixReal();
void DotProdStack();
void CrossProdStack();
void Cofactor2(const uint8_t* toparg, const uint8_t* nextarg, int32_t index1, int32_t index2);
void TransposeStack(bool conjugate);
void AdjointStack();
// Pops an index: one position, or a matrix of a row and a column.
void IndexInterp(int32_t* prow, int32_t* pcol, uint8_t* ponlyone);
void IndexStack();
void CalcMatrixMultiply();
void ScalarMatrixMultiply(const StackMatrix& scal, const StackMatrix& mat);

// pindex has room for one pivot row per row of the matrix.
void LUDecompStack(int32_t* pindex, bool dodet);
void LUBackSubStack(const int32_t* pindex);
