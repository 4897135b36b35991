// The automatic range of a graph: the first curve, surface, contour or
// scatter plot is sampled at fixed and pseudo-random places of its ranges
// and each axis gets the span of the sampled coordinates, an extreme far
// beyond its neighbours replaced by the harmonic mean of the three most
// extreme values.
#pragma once

struct Obj;

constexpr int kMostSamples = 30;
constexpr int kMostSampleRounds = 300;

// Samples the first plot and resets the graph's ranges; an error while
// sampling is shown and dropped, the ranges left as they were.
void SetAutoGraphRange(Obj** graph);
// The next pseudo-random fraction in [0, 1).
double scrambler(double v);
// The range of one coordinate's n samples (reordered in place).
void AnalyzeOne(double* values, int n, double* low, double* high);
// Widens a degenerate range.
void valval(double* low, double* high);
