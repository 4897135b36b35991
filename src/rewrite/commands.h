// The rewriting commands of the menus, each run on the selection of the
// active notebook. Until the manipulation framework carries them out, each
// reports that it is not available yet (13134). Apply, Substitute and
// Commute are defined with their work (rewrite/apply.h, substitute.h,
// commuting.h) and reach the framework through rewrite/manipulationhooks.h.
#pragma once

void DoSimplify();
void DoSuperExpand();
void DoCollect();
void DoExpand();
void DoApply();
void DoSubstitute();
void DoCommute();
void DoRationalizeDenominator();
