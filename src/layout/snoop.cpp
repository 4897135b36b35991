#include "layout/snoop.h"

#include "base/breath.h"

double oRandomSeeds[kRandomSeeds] = {};

namespace {
int nextSeed = 0;
}  // namespace

int oSnoopKeystrokes(int key) {
  double& seed = oRandomSeeds[nextSeed];
  seed += (key & 0xFF) / 255.0;
  if (seed > 1) seed -= 1;
  nextSeed = (nextSeed + 1) % kRandomSeeds;
  return key;
}

void oSnoopMouse(int32_t h, int32_t v) {
  oSnoopKeystrokes(h);
  oSnoopKeystrokes(v);
}

void InstallSnoopHook() { oSetMouseSnoopHook(oSnoopMouse); }
