// Cached pixel maps of props drawn from a picture.
#pragma once

struct Obj;

// Removes and destroys the cached pixel map of a prop, when it has one.
void DePxCache(Obj** prop);
