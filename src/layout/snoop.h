// The seeds of the random-number generator, stirred by what the user does:
// every key and mouse position mixes into one of 16 seeds in turn.
#pragma once

#include <array>
#include <cstdint>

constexpr int kRandomSeeds = 16;
extern std::array<double, kRandomSeeds> oRandomSeeds;
// The seed stirred next (and read by the random-number key).
extern int oWhichSeed;

// Mixes the low byte of the key into the current seed (adding it / 255,
// wrapping above 1) and steps to the next seed; returns the key.
int oSnoopKeystrokes(int key);
// Stirs the seeds with both coordinates of the mouse.
void oSnoopMouse(int32_t h, int32_t v);
// Puts the seeds back as they are before start-up stirs them (tests).
void ResetRandomSeeds();
// Stirs every seed once with the tick count (at start-up).
void InitRandomSeed();
// Makes oSnoopMouse the busy layer's mouse snoop (base/breath.h).
void InstallSnoopHook();
