// The measured names of variable definitions, which the layout of
// variable references reads.
#pragma once

struct Obj;
class oMeasurePort;

// Measures the name of a definition at the size steps through port (null:
// the screen's resolution); a parenthesised name loses its parentheses
// first, an unnamed definition (?) stays unmeasured.
void SetVarSizes(Obj** vardef, oMeasurePort* port);
