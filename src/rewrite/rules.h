// The rule engine: rule props (H) and their lookup.
#pragma once

struct Obj;

// The replacement given by the first rule of class |k| in the current
// theory and its ancestors that matches e (k < 0 matches the result side),
// or null; on a match e is consumed.
Obj** LookupTransformation(Obj** e, int k);
