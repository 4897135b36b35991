// Brackets of expressions. Trees hold no grouping brackets (apart from the
// explicit parenthesis node); at every parent-child edge the layout decides
// whether the child is bracketed, reserves room for the brackets beside
// the child's content zone and draws them. Nested pairs cycle round,
// square, curly from the outside in.
#pragma once

#include "base/port.h"

struct Obj;

// The bracket style of the nesting level being sized (0 round, 1 square,
// 2 curly).
extern int tParenStyle;

// Whether child is bracketed under parent (null for the root of a tree).
int NeedsParens(Obj** parent, Obj** child);
// The width of one bracket beside a content zone of the height.
oCoord ParenWidth(oCoord height);
// NeedsParens; when it answers 1 the child's zone is narrowed by the
// bracket width on each side, so that it holds the content alone.
int UnSizeParens(Obj** parent, Obj** child);
// How far the child's brackets reach beyond its content zone; 0 without.
oCoord ExtraParens(Obj** parent, Obj** child);
// Draws the child's brackets around tWhere, its absolute content zone.
void DrawParens(Obj** parent, Obj** child);
// Strokes one bracket of a style in the zone (a left one when rightside is
// 0); math is the content's axis below its top.
void DrawOneScreenParen(const oZone* pzone, unsigned char rightside, int which, oCoord math);
