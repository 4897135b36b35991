// Expand: multiplying out products, powers and sums, node by node with the
// theory's Expand rules. Every operation consumes its tree and returns the
// result.
#pragma once

struct Obj;

// Full expand of the tree.
Obj** Expand(Obj** obj);
// One-level expand between two auto-simplify runs.
Obj** ExpandShallow(Obj** obj);
// One expand step on one node, with the theory's rules.
Obj** ExpandOne(Obj** obj);
