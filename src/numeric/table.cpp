#include "numeric/table.h"

// Typing into tables comes with the table editor; until then a table has
// no pending edit to commit.
void RefreshTable(Obj**) {}
