#include "graphs/scatterplots.h"

#include "base/error.h"
#include "expr/obj.h"

Obj** NewScatPlot(Obj** values, Obj** range, Obj** sizes, int32_t) {
  DispObj(values);
  DispObj(range);
  DispObj(sizes);
  oError(kErrUnimplemented);
}

void PlotScatPlot(Obj**) { oError(kErrUnimplemented); }
