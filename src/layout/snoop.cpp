/*
 * Keeps an array of numbers between 0 and 1 and stirs them in turn with bytes from keys, mouse
 * coordinates and the tick count. The functions share the array and the index of the next seed, so
 * a reset has to restore both.
 */
#include "layout/snoop.h"

#include "base/breath.h"

namespace {
constexpr std::array<double, kRandomSeeds> kStartingSeeds = {
    0.45990349068959124, 0.8167599996228085,  0.15061147709981978, 0.9637471438475962,
    0.24250438093065346, 0.683217692274733,   0.27084775355280083, 0.20220892507028168,
    0.6299582297887875,  0.9165577160638908,  0.09779127631768683, 0.855457541413084,
    0.5214481192220709,  0.07060189123120914, 0.3960635508881628,  0.773986127756521,
};
}  // namespace

std::array<double, kRandomSeeds> oRandomSeeds = kStartingSeeds;
int oWhichSeed = 0;

void ResetRandomSeeds() {
  oRandomSeeds = kStartingSeeds;
  oWhichSeed = 0;
}

int oSnoopKeystrokes(int key) {
  double& seed = oRandomSeeds[oWhichSeed];
  seed += (key & 0xFF) / 255.0;
  // A seed of 0.9 stirred by 51 (51 / 255 = 0.2) reaches 1.1 and wraps to 0.1.
  if (seed > 1) seed -= 1;
  oWhichSeed = (oWhichSeed + 1) % kRandomSeeds;
  return key;
}

void oSnoopMouse(int32_t h, int32_t v) {
  oSnoopKeystrokes(h);
  oSnoopKeystrokes(v);
}

void InitRandomSeed() {
  for (int i = 0; i < kRandomSeeds; ++i) oSnoopKeystrokes(static_cast<int>(oGetTicks()));
}

void InstallSnoopHook() { oSetMouseSnoopHook(oSnoopMouse); }
