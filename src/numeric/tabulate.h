// The value of a table prop at arguments. So far the entry point only:
// interpolation comes with the table record's values.
#pragma once

struct Obj;

// Raises 13248 showing the table until tables hold values: a variable
// defined by a table has no value yet.
void CalcTabulation(Obj** args, Obj** table);
