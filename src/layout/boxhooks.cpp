#include "layout/boxhooks.h"

uint8_t PrimeHack = 0;

void SetGuideColors() {}

void PostLazyModify(eExpr*) {}

void PostPostModify() {}
