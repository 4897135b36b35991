#include "boxes/nudge.h"

void DoDragTweak(oPoint*) {}
