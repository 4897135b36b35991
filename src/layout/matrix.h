// Layout of matrices: a grid of elements one size step smaller, centred in
// equal columns and aligned on each row's axis; one row is a comma list.
// The brackets around a matrix are its parentheses.
#pragma once

struct Obj;

void sMatrix(Obj** obj);
void dMatrix(Obj** obj);
