// Tests of graphs: an active notebook whose main theory declares the
// predefined names the plots use, the value stack as the program starts
// it, and the screen's measuring port; graphs and plots are made with their
// constructors from the tree notation and compiled with the notebook.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "documentsupport/notebook_fixture.h"
#include "graphs/curves.h"
#include "graphs/graphrecords.h"
#include "graphs/projection.h"

class GraphTest : public NotebookCompilingTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Props added to the main theory, every assumption a definition.
  void given(const std::string& props);
  // A 2D graph appended to the main theory.
  Obj** addGraph(const std::string& xrange, const std::string& yrange);
  Obj** addG3D(const std::string& xrange, const std::string& yrange, const std::string& zrange);
  // A curve plot appended to a graph, with a cache for resolution 5.
  Obj** addCurve(Obj** graph, const std::string& vector, const std::string& range);
  // A graph over the ranges holding one curve plot of the variable x,
  // compiled, its limits set and its theory current.
  Obj** curveOfX(const std::string& xrange, const std::string& yrange, const std::string& vector,
                 const std::string& range);
  // Compiles the notebook, then sets the graph's limits with its frame at
  // the origin; the code of the error that stopped either (0 when none).
  int16_t limitsOf(Obj** graph);
  // limitsOf, then the graph's theory current for its plots.
  void enterGraph(Obj** graph);

  // PrepCurve on the plot's cache, vector and range; the code of the error
  // that stopped it (0 when none).
  static int16_t prepare(Obj** plot);
  // Evaluations of plot vectors made by the call.
  template <class Call>
  static uint64_t evaluationsBy(Call call) {
    const uint64_t before = P3DEvaluationCount;
    call();
    return P3DEvaluationCount - before;
  }
  // Whether the declared variable of the name has a temporary value.
  static bool hasTempValue(const char* name);

  // The values of a cache's points, in order.
  static std::vector<int32_t> valuesOf(cch** cache);
  // left,top,right,bottom
  static std::string zoneText(const oZone& z);

  static cch** cacheOf(Obj** plot) { return CurvePlotOf(plot)->cache; }
  static int32_t countOf(Obj** plot) { return (*cacheOf(plot))->count; }
};
