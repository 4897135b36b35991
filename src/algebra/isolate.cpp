#include "algebra/isolate.h"

int TryIsolate(const oPoint*, bool) { return 0; }
