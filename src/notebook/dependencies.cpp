#include "notebook/dependencies.h"

// Conclusions are derived again once recorded steps exist; until then no
// prop depends on another.
void DQScan(Obj**, Obj**, bool) {}
