// The indexed-matrix dialog (813): how the numbers that the insert-index
// command puts into matrix cells are counted: the pattern of the row and
// column index, which enclosing matrix, and the number of the first cell.
#pragma once

#include "dialogs/gendialogs.h"

// Runs the dialog from the insert-index settings (layout/typing.h); when
// confirmed stores the start (the number typed), the depth and the
// pattern's row and column factors in them and answers true.
bool PrepInsertIJ();
