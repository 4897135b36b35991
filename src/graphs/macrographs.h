// The graphs of the graphing macros (an inequality's dots on an axis, the
// region of one or two inequalities as grids, the crossings of an
// equation's two sides) and Find Root on the nearest graph, whose answer
// becomes a case theory after it. They are the engine's graphing hooks.
#pragma once

// Installs them as the engine's graphing hooks.
void InstallMacroGraphs();
