// Right clicks: the walk of a click through a second per-type table,
// RClickMsg. Where it lands on an expression, a sum or product, a prop, a
// graph's plain area or a comment, the context menu pops up at the
// pointer (menu 230, for comments 238) and its item acts on the current
// selection; a prop's own popups are tracked as on a click. The right
// click itself selects nothing, except that a double click on a negated
// operand of a sum selects the sum.
#pragma once

#include <cstdint>

#include "expr/typetable.h"

struct Obj;
struct oPoint;
struct Sel;
class oPane;

constexpr int32_t kContextMenu = 230;
constexpr int32_t kCommentContextMenu = 238;

// The right click from the main theory down; 1 when a node took it.
uint8_t RClickSel(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel);
// Hit-tests one node as ClickIsIn does; a press on the brackets of a
// bracketed node is taken and does nothing.
uint8_t RClickIsIn(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel);
// Offers the right click to the children from slot first on.
uint8_t RClickChildren(Obj** obj, int32_t first, oPoint* downpt, oPoint* uppt, Sel* sel);
// Pops the context menu up at the press and runs the item chosen.
void rcAllProps(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel, bool wholepropok);
// Runs the action of a context menu item code; other codes do nothing.
void ForwardCtxMessage(oPane* view, int32_t ctxcommand);

using RClickHandler = void (*)(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel);
extern MsgTable<RClickHandler> RClickMsg;
