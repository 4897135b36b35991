// Anchors drawn by Cairo alone on image surfaces, measured beside the
// program's own drawing of the same pixels.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// An image of width x height painted at (x, y) onto a window image of
// windowWidth x windowHeight copies times at each iteration, as a kept
// image is shown.
void CairoCopyEach(benchmark::State& state, int width, int height, int windowWidth, int windowHeight, int x, int y,
                   int copies = 1);

// A text and the place of its baseline's start.
struct PlacedText {
  std::string text;
  double x, y;
};

// An image of width x height cleared to white and the texts shown on it in
// black, Sans at 12 pixels, at each iteration, as a view of lines of text
// is painted.
void CairoShowEach(benchmark::State& state, int width, int height, const std::vector<PlacedText>& texts);
