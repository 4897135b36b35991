#include "algebra/commands.h"

#include "base/error.h"

void DoUnCalculate() { oError(kErrUnimplemented); }
void DoIsolate() { oError(kErrUnimplemented); }
void DoMoveOver() { oError(kErrUnimplemented); }
void DoSimpleLimitViaFactor() { oError(kErrUnimplemented); }
void DoFactor() { oError(kErrUnimplemented); }
void DoFactorNice() { oError(kErrUnimplemented); }
void DoFactorOverReal() { oError(kErrUnimplemented); }
void DoFactorPairs() { oError(kErrUnimplemented); }
void DoReduceRoot() { oError(kErrUnimplemented); }
void DoCompleteSquare() { oError(kErrUnimplemented); }
void DoSolveByFactoring() { oError(kErrUnimplemented); }
void DoSolveByNewton() { oError(kErrUnimplemented); }
void DoFindRoot() { oError(kErrUnimplemented); }
void DoTaylor() { oError(kErrUnimplemented); }
void DoIntegrateByParts() { oError(kErrUnimplemented); }
void DoIntegrateByUSub() { oError(kErrUnimplemented); }
void DoLimitViaFactor() { oError(kErrUnimplemented); }
void DoLimitViaLHopital() { oError(kErrUnimplemented); }
void DoGraph2DIntersection() { oError(kErrUnimplemented); }
void DoGraph1DInequality() { oError(kErrUnimplemented); }
void DoGraph2DInequality() { oError(kErrUnimplemented); }
void DoGraphDouble2DInequality() { oError(kErrUnimplemented); }
void DoUnionList() { oError(kErrUnimplemented); }
void DoIntersectList() { oError(kErrUnimplemented); }
void DoXGivenYList() { oError(kErrUnimplemented); }
void DoJoinList() { oError(kErrUnimplemented); }
void DoFlattenList() { oError(kErrUnimplemented); }
void DoSelectInList() { oError(kErrUnimplemented); }
void DoSortList() { oError(kErrUnimplemented); }
void DoConvertTableToList() { oError(kErrUnimplemented); }
