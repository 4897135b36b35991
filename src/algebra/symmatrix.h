// Symbolic matrices: products with matrices, determinants, norms and
// inverses of matrices of expressions. Least forms until the symbolic
// matrix algebra is built: the operation stays written as it is.
#pragma once

struct Obj;

// The product of a and b (consumed), at least one of them a matrix.
Obj** ExpMatrix(Obj** a, Obj** b);
// The determinant of a square matrix (consumed); 13235 when not square.
Obj** Determinant(Obj** m);
// The Euclidean norm of a row or column vector (consumed).
Obj** VectorNorm(Obj** v);
// The inverse of a square matrix (consumed); 13235 when not square.
Obj** InvertMatrix(Obj** m);
