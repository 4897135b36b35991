// The point caches of grid plots, which hold the rows of their grids.
#pragma once

struct Obj;

// Clears, in the byte-copied cache of a copied grid plot, the references to
// the cache's rows, so that the copy shares none of them.
void duGridCache(Obj** copy);
// Releases the rows of a grid plot's cache, then the cache.
void diGridCache(Obj** grid);
