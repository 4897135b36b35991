// The cursor shape and hover help over the laid-out notebook: the walk
// goes to the innermost node under the pointer, whose handler in CursorMsg
// names the help message; the zone answered is the part of that node that
// no child covers, within which the answer holds.
#pragma once

#include <cstdint>

#include "expr/typetable.h"

struct Obj;
struct oPoint;
struct oZone;

// The cursor of the arrow and of dragging the selection.
constexpr int kArrowCursor = 0;
constexpr int kDragSelectionCursor = 5;

// The hover help over a selected expression and a selected prop that a
// drag would move, and over a prop's icon.
constexpr int32_t kHelpDragExpression = 452;
constexpr int32_t kHelpDragProp = 453;
constexpr int32_t kHelpPropIcon = 419;

// Asks the node under pt, tWhere being its parent's absolute zone: 1 when
// it or a node below it answered. tWhere is left holding the node's
// absolute zone (unless it is hidden).
uint8_t CursorIn(Obj** obj, oPoint* pt, int* newcurs, int32_t* newhelp, oZone* goodfor);
// Over a prop's icon (tWhere being the prop's zone): the icon's help, and
// the icon square as the zone.
void cuCenterPropIcon(oPoint* pt, int32_t* newhelp, oZone* goodfor);

// The handlers by node kind, called with tWhere the node's absolute zone,
// the arrow chosen and goodfor the part of the node no child covers.
using CursorHandler = void (*)(Obj** obj, oPoint* pt, int* newcurs, int32_t* newhelp, oZone* goodfor);
extern MsgTable<CursorHandler> CursorMsg;
