#include "dialogs/selftest.h"

int TestKeystrokeFilter(int) { return 0; }
