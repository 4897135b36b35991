#include "rewrite/rules.h"

// Rule props come with the rule engine; until then no rule matches.
Obj** LookupTransformation(Obj**, int) { return nullptr; }
