// The algebra commands of the menus, each run on the selection of the
// active notebook: Un-calculate (step code 14), Factor (7, with
// auto-simplify off during the step), Factor Nicely (18) and Factor over
// the Reals (21) through the manipulation framework; integration by parts
// (15) and by substitution (46) record their own steps (intcommands.h);
// Isolate and Move Over (isolate.h), the multi-step commands (multistep.h),
// limits (limits.h), lists (lists.h), the graphing macros (graphmacros.h),
// Find Root (findroot.h) and Taylor series (taylor.h) have their own units.
#pragma once

void DoUnCalculate();
void DoIsolate();
void DoMoveOver();
void DoSimpleLimitViaFactor();
void DoFactor();
void DoFactorNice();
void DoFactorOverReal();
void DoFactorPairs();
void DoReduceRoot();
void DoCompleteSquare();
void DoSolveByFactoring();
void DoSolveByNewton();
void DoFindRoot();
void DoTaylor();
void DoIntegrateByParts();
void DoIntegrateByUSub();
void DoLimitViaFactor();
void DoLimitViaLHopital();
void DoGraph2DIntersection();
void DoGraph1DInequality();
void DoGraph2DInequality();
void DoGraphDouble2DInequality();
void DoUnionList();
void DoIntersectList();
void DoXGivenYList();
void DoJoinList();
void DoFlattenList();
void DoSelectInList();
void DoSortList();
void DoConvertTableToList();
