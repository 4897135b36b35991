/*
 * Each command raises kErrUnimplemented and does nothing else.
 */
#include "numeric/tablecommands.h"

#include "base/error.h"

void DoNewTable() { oError(kErrUnimplemented); }
void DoODE() { oError(kErrUnimplemented); }
void DoFFT() { oError(kErrUnimplemented); }
void DoInverseFFT() { oError(kErrUnimplemented); }
