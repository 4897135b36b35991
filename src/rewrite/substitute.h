// Substitute: replacing an expression by another that an equation says is
// equal to it. The sources are selected equalities of assumptions or
// conclusions, their left sides the patterns (wildcards allowed) and their
// right sides the replacements (the other way round backwards); the
// targets are the other selected places. A definite integral over the
// expression being replaced is never searched into.
//
// Step data of a substitution (opcode kOpSubstitute, kOpSubstituteDrag
// when dragged): after the target's selection, for each source in order
// its prop as a step contingent and a flag word, kSubBackwards for a
// right-to-left substitution, kSubLast on the last source's word.
#pragma once

#include <cstdint>

#include "base/zone.h"
#include "expr/selection.h"

struct Obj;
struct oPoint;

constexpr int16_t kOpSubstitute = 16;
constexpr int16_t kOpSubstituteDrag = 1040;
constexpr int32_t kSubBackwards = 1;
constexpr int32_t kSubLast = 2;
constexpr int32_t kMaxSubSources = 32;
constexpr int32_t kMaxSubTargets = 32;

// Source i: its left and right sides (parentheses skipped), the equation
// itself, the theory of its prop.
extern Obj** names[kMaxSubSources];
extern Obj** values[kMaxSubSources];
extern Obj** forbidden[kMaxSubSources];
extern Obj** inTheory[kMaxSubSources];
extern int32_t nvars;
// The targets, ended by a null entry.
extern Sel targetsels[kMaxSubTargets + 1];
extern int32_t ntargets;
// 0 replaces left sides by right sides, 1 right sides by left sides.
extern uint8_t BackwardsSubstitute;
// The drag highlight of many matches: the count shown, the union of the
// zones beyond the 256th, and the thinning of those shown one by one.
extern int32_t howmanyIgot;
extern oZone IgotTheRest;
extern int32_t scatterN;
extern int32_t scatterI;

// The Substitute command on the active selection: 13256 when it holds no
// source or no target.
void DoSubstitute();
// The drag form at the point (main theory coordinates), with only sources
// selected: left to right at the place under the point, else right to
// left there, else every occurrence in the line or side under it; with
// doIt 0 the drag highlight shows what would change, with doIt 1 it is
// substituted. 1 when it applies.
int TrySubstitute(const oPoint* point, bool doIt);
// Sorts the active selection into sources and targets; 1 when there is no
// target.
int PrepSubstitute();
// The first source whose match side matches e (its wildcards bound), or
// -1.
int MatchOne(Obj** e);
// Substitutes in the selected part of one target (in place in its
// parent); the new node.
Obj** DoSubOnSel(Obj** obj, int32_t whole);
// Every occurrence below e, top-down, replaced (doIt) or shown in the drag
// highlight.
void MultiMatch(Obj** e, bool doIt);
// With auto-simplify on, simplifies the side of the statement around e.
void autosimplify(Obj** prop, Obj** e);
// Replays a substitution step at the recorded target from the step's own
// words (data, nwords words): 13270 when they end before the last
// source's flag, 13285 when a source is no equality.
void ReSubstitute(Obj** conclusion, const Sel* sel, const int32_t* data, int32_t nwords);
