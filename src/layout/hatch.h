// Hatching of zones.
#pragma once

struct oZone;

// Diagonal hatching over the zone, with the current drawing port.
void CrossHatchZone(const oZone* pzone);
