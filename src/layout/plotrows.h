// The rows of the plots of a graph's details: each plot a sentence with its
// expressions and popups; a tag with a stem and a surface by its colouring
// add a second sentence below the first.
#pragma once

struct Obj;

void sCurvePlot(Obj** obj);
void dCurvePlot(Obj** obj);
void sScatPlot(Obj** obj);
void dScatPlot(Obj** obj);
void sField(Obj** obj);
void dField(Obj** obj);
void sAxis(Obj** obj);
void dAxis(Obj** obj);
void sGrid(Obj** obj);
void dGrid(Obj** obj);
void sTag(Obj** obj);
void dTag(Obj** obj);
void sContourPlot(Obj** obj);
void dContourPlot(Obj** obj);
void sSurfacePlot(Obj** obj);
void dSurfacePlot(Obj** obj);
