// Equivalence of graphs and plots: beside their children, a graph's popups,
// switches, resolution and frame size (and a 3D graph's perspective and
// view) and each plot's popups take part, so that two graphs drawn
// differently are not the same thing.
#pragma once

#include <cstdint>

struct Obj;

void eqGraph(Obj** a, Obj** b, uint8_t* flag);
void eqG3D(Obj** a, Obj** b, uint8_t* flag);
void eqCurvePlot(Obj** a, Obj** b, uint8_t* flag);
void eqScatPlot(Obj** a, Obj** b, uint8_t* flag);
void eqFieldPlot(Obj** a, Obj** b, uint8_t* flag);
void eqSurfacePlot(Obj** a, Obj** b, uint8_t* flag);
void eqContourPlot(Obj** a, Obj** b, uint8_t* flag);
void eqGridPlot(Obj** a, Obj** b, uint8_t* flag);
void eqAxisPlot(Obj** a, Obj** b, uint8_t* flag);
void eqTagPlot(Obj** a, Obj** b, uint8_t* flag);

// Puts these handlers into the equivalence table in place of the plain
// comparison of children.
void InstallGraphEquivalence();
