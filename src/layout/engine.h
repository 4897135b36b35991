// The two-pass layout of Obj trees. The size pass (SizeObj) gives every
// node a zone relative to its parent through the per-type table SizeMsg;
// the draw pass (DrawObj) walks the same tree through DrawMsg, turning the
// relative zones into absolute ones by a running origin and skipping what
// lies outside the visible area. Both passes measure and draw only through
// the current ports, so one set of handlers serves every device.
#pragma once

#include <cstdint>

#include "base/port.h"
#include "expr/typetable.h"
#include "layout/ports.h"

struct Obj;

extern oMeasurePort* SizePort;

// The three size steps (0 main, 1 small, 2 tiny) in device units, and
// what each step derives.
extern oCoord dSize[3];
extern oCoord dMainSize, dSmallSize, dTinySize, dMainDescent;
extern oCoord dDoubleSize[3], dHalfSize[3], dQuarterSize[3], dEighthSize[3], d16thSize[3];
// One outline indent step and one prop icon.
extern oCoord dIconSize, dIconHalf;
extern int32_t dIconIndex;

// The size step of the node being sized or drawn, the result of the last
// size handler (width, height, axis below the top), the absolute zone of
// the node being drawn, the absolute position of the content origin of its
// parent, and the visible area of the current drawing.
extern int theSize;
extern oCoord tWidth, tHeight, tMath;
extern oZone tWhere;
extern oPoint here;
extern oZone VisDrawArea;

// The sizes of children 0 to 3 of the node being sized (SetupUn ... SetupQuad).
extern oCoord e0Width, e0Height, e0Math, e1Width, e1Height, e1Math;
extern oCoord e2Width, e2Height, e2Math, e3Width, e3Height, e3Math;

using LayoutHandler = void (*)(Obj** obj);
extern MsgTable<LayoutHandler> SizeMsg;
extern MsgTable<LayoutHandler> DrawMsg;

// Makes port the measuring port and derives the units, size steps and icon
// size from it and from the layout settings (which must be set).
void SetSizePort(oMeasurePort* port);

// The size pass of one node at theSize: tWidth, tHeight and tMath hold its
// size with room for its own brackets, where holds {0, 0, tWidth, tHeight}
// with math tMath; answers whether the node is bracketed under its parent.
// A size already measured at this step is taken from where.
int SizeObj(Obj** obj);
// The draw pass of one node from here, its brackets included; leaves
// tWhere, theSize and here as it found them. A node outside VisDrawArea is
// not drawn but is marked drawn all the same.
void DrawObj(Obj** obj);
// Whether the node at here, its brackets included, meets VisDrawArea.
bool IsDrawable(Obj** obj);
// Sizes a whole tree at a size step with the bracket styles starting
// round; the root's where then holds its content zone (brackets outside
// it). Answers whether the root is bracketed.
int SizeTree(Obj** root, int size);
// Draws a sized tree whose root's where holds its absolute place.
void DrawTree(Obj** root);
// The paint of a whole notebook: the main theory laid out, placed at the
// document origin and drawn; tWhere then holds its zone, and the parts of
// VisDrawArea no visible prop covers are erased.
void DrawMainTheory(Obj** theory, const oPoint* origin);
// The absolute zone of a laid-out node into tWhere; {1, 1, -1, -1} when
// the node or one of its ancestors is not sized.
void SettWhere(Obj** obj);
// Moves a node's laid-out zone; math and base stay relative to its top.
void OffsetObj(Obj** obj, int32_t dx, int32_t dy);
// After a handler has sized the first 1, 2, 3 or 4 children: their
// widths (brackets included), heights and axes into e0Width ... e3Math; a
// missing child counts 0.
void SetupUn(Obj** obj);
void SetupBin(Obj** obj);
void SetupTrin(Obj** obj);
void SetupQuad(Obj** obj);
// A row of dots 5 device units apart on the line v from starth.
void DrawCollapsed(oCoord v, oCoord starth, oCoord length);
// At the start of a draw handler: the size from tWhere, the step from the
// node.
void SetupDraw(Obj** obj);
