// The payload of a table prop N: the tabulated name and the number being
// typed are its two children; the table's settings and values follow.
#pragma once

#include <cstdint>

#include "expr/obj.h"

struct Table {
  Obj** funcname;  // a plain name, or a call of a name on an argument
  Obj** editnum;   // the number being typed into the table
  uint8_t definition : 1;  // the table defines its name
};

inline Table* TableOf(Obj** prop) { return reinterpret_cast<Table*>(&(*prop)->data); }

// Commits a pending edit of the table and redraws what changed.
void RefreshTable(Obj** table);
