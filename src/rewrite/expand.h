// Expansion of products and powers over sums.
#pragma once

struct Obj;

// Consumes obj: the tree expanded throughout, then auto-simplified. So far
// the expansion rules come with the expansion command; the tree is only
// auto-simplified.
Obj** Expand(Obj** obj);
