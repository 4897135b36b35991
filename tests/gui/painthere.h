// For display tests that run the GTK back end in their own process: lets
// GTK take in what waits and paint each window with what was drawn on its
// store, at most 30 seconds.
#pragma once

#include <chrono>

#include "base/backend.h"
#include "platform/gtksettled.h"

inline void PaintHere() {
  oGetBackend().pumpEvents();
  oGtkRequestPaintEverywhere();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!oGtkPaintedEverywhere() && std::chrono::steady_clock::now() < until) {
    oGetBackend().pumpEvents();
    oGetBackend().delay(1);
  }
}
