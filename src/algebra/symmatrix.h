// The symbolic algebra of matrices whose entries are any expressions:
// products with scalars and with matrices, the determinant (by cofactors,
// or by upper triangulation with the Option key), the inverse by the
// adjugate, the norm of a vector and the row echelon form. Entries are
// combined by building nodes and simplifying them. Every function consumes
// the trees it is given unless it says otherwise.
#pragma once

#include <cstdint>

struct Obj;

// A factor that multiplies a matrix entry by entry: of commutativity class
// 1 or 2, a derivative operator or a summation. obj is kept.
bool IsScalar(Obj** obj);

// The product a·b multiplied out when either is a matrix: a scalar entry by
// entry, two matrices by MultiplyMatrix; a 1 x 1 result is its entry.
// Otherwise the product node.
Obj** ExpMatrix(Obj** a, Obj** b);
// The matrix product (each entry a sum of products of copies); the product
// node a·b when the sizes do not fit.
Obj** MultiplyMatrix(Obj** a, Obj** b);
// Every entry e becomes s·e (backwards) or e·s, s a copy of scalarobj;
// returns matobj.
Obj** MultiplyScalar(Obj** matobj, Obj** scalarobj, bool backwards);

// The square root of the sum of the squares of the entries of a row or
// column vector.
Obj** VectorNorm(Obj** v);
// 13235 when m is not square. 1 x 1 and 2 x 2 by the formulas; larger by
// cofactors down the first column, or with the Option key by
// UpperTriangulateDeterminant. Simplified once more in auto-simplify mode.
Obj** Determinant(Obj** m);
// The product of the diagonal after elimination, negated for an odd number
// of row exchanges; 0 when a column has no pivot. m is kept; 13235
// showing it when it is not square.
Obj** UpperTriangulateDeterminant(Obj** m);
// The product (1/det m)·adjugate; 13235 showing m when it is not a square
// matrix. The adjugate of a 1 x 1 matrix is the unit matrix.
Obj** InvertMatrix(Obj** m);

// The row echelon form of a copy of m (m is kept); recorded and replayed
// as the step of this code.
enum : int16_t { kOpRowEchelon = 39 };
Obj** MatrixRowReduce(Obj** m);
// From startrow down, the first row whose entry in column col, expanded and
// simplified, is not zero; -1 when none. m is kept.
int32_t FindLeadingNonZeroInThisRow(Obj** m, int32_t startrow, int32_t col);
// Rows i and j change places, in place.
void RowExchangeThese(Obj** m, int32_t i, int32_t j);
// Below row k, column k becomes 0 and each row loses its multiple of row
// k, in place.
void ClearColumnBelowThis(Obj** m, int32_t k);
