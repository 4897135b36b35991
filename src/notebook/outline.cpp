#include "notebook/outline.h"

int TryOutline(oPoint*, bool) { return 0; }

int DoOutline(oPoint*) { return 0; }
