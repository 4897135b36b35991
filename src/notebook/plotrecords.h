// The records of graphs and their plots: 2D graphs G and 3D graphs Z with
// their header expressions, curve L, axis X, grid R, tag Y, scatter S,
// field F, surface D and contour O plots, and the points of their curve
// caches "~gc" and sheet caches "~gs" when the notebook saves them.
#pragma once

#include "expr/selection.h"

// Puts the graph and plot writers into the text table.
void InstallGraphRecordWriters();

void rdGraph(Sel* sel);         // G
void rdG3D(Sel* sel);           // Z
void rdCurvePlot(Sel* sel);     // L
void rdAxis(Sel* sel);          // X
void rdGrid(Sel* sel);          // R
void rdTag(Sel* sel);           // Y
void rdScatPlot(Sel* sel);      // S
void rdField(Sel* sel);         // F
void rdSurface(Sel* sel);       // D
void rdContour(Sel* sel);       // O
void rdGraphicCache(Sel* sel);  // g
