/*
 * Holds the one pointer through which graphing requests reach their implementation; until one is
 * installed, each request ends in the unimplemented error.
 */
#include "algebra/graphinghooks.h"

#include "base/error.h"

namespace {
GraphingHooks defaults;
GraphingHooks* installed = &defaults;
}  // namespace

void GraphingHooks::graphInequality1D(Obj**, Obj**, Obj**) { oError(kErrUnimplemented); }
void GraphingHooks::graphInequality2D(Obj**, const GraphedRegion&) { oError(kErrUnimplemented); }
void GraphingHooks::graphDoubleInequality2D(const GraphedRegion&, const GraphedRegion&) { oError(kErrUnimplemented); }
void GraphingHooks::graphIntersection2D(Obj**, Obj**, Obj**) { oError(kErrUnimplemented); }
void GraphingHooks::findRoot() { oError(kErrUnimplemented); }

GraphingHooks& GraphHooks() { return *installed; }

// The object is borrowed, so it has to outlive its time as the installed one.
void InstallGraphingHooks(GraphingHooks* hooks) { installed = hooks ? hooks : &defaults; }
