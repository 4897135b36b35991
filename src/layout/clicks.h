// Turning a mouse press, and the mouse's place while the button is held,
// into one selection entry of the laid-out notebook. The walk goes from the
// main theory down to the innermost node whose zone holds both the press
// point and the current point; that node's handler in ClickMsg decides
// what is selected. tWhere holds the absolute zone of the node being
// tried.
#pragma once

#include <cstdint>

#include "base/zone.h"
#include "expr/typetable.h"

struct Obj;
struct oPoint;
struct Sel;

// The entry under downpt and uppt in the laid-out main theory into sel;
// answers 1 when a node took the click.
uint8_t ClickSel(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel);

// Hit-tests one node against both points, tWhere being its parent's
// absolute zone; on a hit its handler fills sel and the answer is 1. A
// press on the node's brackets selects it with them, or places a caret
// beside it. Hidden nodes never answer.
uint8_t ClickIsIn(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel);
// Whether both points lie on the brackets of a node drawn in brackets (its
// zone without them given).
bool OnBrackets(Obj** obj, const oZone& zone, const oPoint* downpt, const oPoint* uppt);
// One node's hit test as clicks and right clicks walk the tree: hidden
// nodes never answer; tWhere becomes the node's absolute zone (its
// parent's being tWhere before); when both points lie in it, inside runs;
// else onBrackets decides whether a press on its brackets is taken.
struct NodeHit {
  void (*inside)(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel);
  bool (*onBrackets)(Obj** obj, const oZone& zone, const oPoint* downpt, const oPoint* uppt, Sel* sel);
};
uint8_t HitNode(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel, const NodeHit& hit);
using HitTest = uint8_t (*)(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel);
// The children from slot first on tried in order; 1 at the first that
// takes the press.
uint8_t OfferChildren(Obj** obj, int32_t first, oPoint* downpt, oPoint* uppt, Sel* sel, HitTest isIn);
// Offers the click to the children from slot first on, in order; answers 1
// at the first that takes it.
uint8_t ClickChildren(Obj** obj, int32_t first, oPoint* downpt, oPoint* uppt, Sel* sel);

// The range selection of names, numbers, references and the operands of
// sums and products: count items from strleft, partproc(obj, i) the
// boundary after the first i of them. With assoc the items are children,
// each offered the click in turn; the answer is 1 when one took it. A
// double click selects obj whole.
uint8_t CAllStrTypes(int32_t strleft, int32_t count, Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel,
                     long (*partproc)(Obj**, int), bool assoc);
// The prop rule: a press in the icon column (anywhere with wholepropok)
// selects the prop whole; a double click there folds or unfolds the
// prop's outline children instead, unless it is locked.
void cAllProps(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel, bool wholepropok);

// The click handlers by node kind; tWhere is the node's absolute zone and
// sel holds {null, 0} when one is called.
using ClickHandler = void (*)(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel);
extern MsgTable<ClickHandler> ClickMsg;
