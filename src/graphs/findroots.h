// Find Root on the nearest 2D graph: a zero of its chosen curve inside the
// curve's range, or a common zero of two contour plots over the same
// ranges, written as a case theory after the graph (variable = value, and
// the function or the other variable = its value). 13286 when the graph
// has nothing to search, 13288 when a contour plot has no matching second
// one, 13287 when no root is found.
#pragma once

void FindRootOnNearestGraph();
