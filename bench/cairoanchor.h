// Anchors drawn by Cairo alone on image surfaces, measured beside the
// program's own drawing of the same pixels.
#pragma once

#include <benchmark/benchmark.h>

// An image of width x height painted at (x, y) onto a window image of
// windowWidth x windowHeight copies times at each iteration, as a kept
// image is shown.
void CairoCopyEach(benchmark::State& state, int width, int height, int windowWidth, int windowHeight, int x, int y,
                   int copies = 1);
