/*
 * Carries a right click down the tree of nodes and runs the menu item chosen at the end. RClickSel
 * resets the position and selection, RClickIsIn hit-tests a node, and rightClickInside hands it to
 * the handler of its type in RClickMsg. Most handlers offer the press to their parts through
 * RClickChildren, which leads back to RClickIsIn, and pop up a menu themselves if no part took it.
 * The item's code then goes to ForwardCtxMessage, which finds the action in a table. The handler
 * table is filled during static initialisation and has to be complete before the first click.
 */
#include "layout/rclicks.h"

#include "algebra/commands.h"
#include "base/assert.h"
#include "base/window.h"
#include "expr/obj.h"
#include "expr/popup.h"
#include "expr/selection.h"
#include "graphs/graphclicks.h"
#include "layout/clicks.h"
#include "layout/engine.h"
#include "layout/propclicks.h"
#include "layout/tableclicks.h"
#include "layout/usercommand.h"
#include "notebook/commands.h"
#include "notebook/manipulate.h"
#include "notebook/notebook.h"
#include "rewrite/apply.h"
#include "rewrite/commands.h"

// Must stand above tableFilled: globals of one source file are initialised in order, and fillTable
// writes into this table.
MsgTable<RClickHandler> RClickMsg;

namespace {
// The context menu of a comment (238) or of anything else (230), at the
// press; its chosen item runs on the current selection.
void popContextMenu(int32_t menu, oPoint* downpt) {
  popm pop;
  oInitPopup(&pop, menu, MenuItemCode(menu, 1));
  // The popup's zone is a box of 2 by 2 units around the press: (100, 50) gives 99, 49, 101, 51.
  // An item runs when the tracking succeeds and also sets chosen, which starts at 0 so that a
  // dismissed menu does nothing.
  pop.zone = {downpt->x - 1, downpt->y - 1, downpt->x + 1, downpt->y + 1, 0, 0};
  uint8_t chosen = 0;
  if (RClickPropPopup(&pop, downpt, &chosen, false) && chosen) ForwardCtxMessage(ActiveView, pop.item);
}

// The children come first, so the menu is popped up by the innermost node that has one, and not
// again by the nodes around it.
void rcExpr(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  if (!RClickChildren(obj, 0, downpt, uppt, sel)) popContextMenu(kContextMenu, downpt);
}

// A double click on a negated operand of a sum selects the sum.
void rcNegate(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  rcExpr(obj, downpt, uppt, sel);
  Obj** parent = (*obj)->parent;
  if (oDoubleClick && parent && (*parent)->type == '+') SetWholeSel(sel, parent, kSelWhole);
}

// Does not pass the press on to the operands; the sum or product answers as a whole.
void rcNary(Obj**, oPoint* downpt, oPoint*, Sel*) { popContextMenu(kContextMenu, downpt); }

void rcLeaf(Obj**, oPoint*, oPoint*, Sel*) {}

// Unlike rcExpr, ignores the result: a press between the entries brings up no menu.
void rcMat(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) { RClickChildren(obj, 0, downpt, uppt, sel); }

// As a click: a conclusion waiting for a new derivation gets it; the
// equation is offered the right click.
void rcEquation(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel) {
  // Measured from the row's zone in tWhere, so the walk must have set that for this prop. A press
  // on the icon skips the derivation and goes on to the equation and then the menu.
  const bool rightOfIcon = downpt->x > tWhere.left + dIconSize + dTwo;
  if (rightOfIcon && WaitsForDerivation(prop)) {
    cEquation(prop, downpt, uppt, sel);
    return;
  }
  if (RClickIsIn(Slot(prop, 0), downpt, uppt, sel)) return;
  rcAllProps(prop, downpt, uppt, sel, false);
}

void rcTheory(Obj** theory, oPoint* downpt, oPoint* uppt, Sel* sel) {
  // Starts at FirstSubObj, so slots before it are not hit-tested.
  if (RClickChildren(theory, FirstSubObj(theory), downpt, uppt, sel)) return;
  rcAllProps(theory, downpt, uppt, sel, false);
}

void rcProp(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel) { rcAllProps(prop, downpt, uppt, sel, false); }

// A graph: its plots and popups as a click has them; the icon square gives
// the context menu, and so does a press that no part of the graph takes.
// A press the graph takes (a drag in its frame) leaves nothing selected.
void rcGraph(Obj** graph, oPoint* downpt, oPoint* uppt, Sel* sel) {
  // The order decides who gets the press: plots and popups first, then the graph's own area. The
  // icon square is tested before RClickGraph is called, otherwise the graph could take a press
  // meant for the menu.
  if (GraphPlotsAndPopups(graph, downpt, uppt, sel, RClickIsIn)) return;
  if (!InGraphIcon(downpt) && RClickGraph(graph, downpt)) {
    SetWholeSel(sel, nullptr, 0);
    return;
  }
  rcAllProps(graph, downpt, uppt, sel, false);
}

void rcComment(Obj**, oPoint* downpt, oPoint*, Sel*) { popContextMenu(kCommentContextMenu, downpt); }

// Definitions, declarations, rules, plots and tables: their slots and
// popups as a click has them, else the context menu.
void rcSlottedProp(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel) {
  if (!RClickSlotsAndPopups(prop, downpt, uppt, sel)) rcAllProps(prop, downpt, uppt, sel, false);
}

// A table: its name (a leaf: no menu), then its details button, buttons
// and cells as a click has them, else the context menu.
void rcTable(Obj** table, oPoint* downpt, oPoint* uppt, Sel* sel) {
  // The name is tried before RClickTable, so a press on it never reaches the buttons and cells.
  if (RClickIsIn(TableName(table), downpt, uppt, sel)) return;
  if (RClickTable(table, downpt, uppt, sel)) return;
  rcAllProps(table, downpt, uppt, sel, false);
}

// Fills the entries that fillTable does not list, so a new kind of node trips the assertion until
// it is given a handler.
void rcFailing(Obj**, oPoint*, oPoint*, Sel*) { oASSERT(!"a kind that is never laid out was right-clicked"); }

bool fillTable() {
  // A character in these strings is a type letter, and the handler beside it serves the whole
  // string. A letter should stand in one string, or its handler would depend on the order of
  // filling.
  FillMsgTable<RClickHandler>(RClickMsg, rcFailing,
                              {{"!#$%()/:;<=>?[\\]^_`acdfjlpsx{|", rcExpr},
                               {"-", rcNegate},
                               {"*+", rcNary},
                               {"'nvir", rcLeaf},
                               {"m", rcMat},
                               {"AC", rcEquation},
                               {"MT", rcTheory},
                               {"B", rcProp},
                               {"GZ", rcGraph},
                               {"Q", rcComment},
                               {"N", rcTable},
                               {"DFHILORSVXY", rcSlottedProp}});
  // The value serves to let the initialiser of tableFilled run this function at start-up.
  return true;
}

const bool tableFilled = fillTable();

void rightClickInside(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  // Cleared again at each node entered, so what remains is what the handlers set after their
  // children had their turn.
  ZeroSel(sel);
  RClickMsg[TypeIndex(obj)](obj, downpt, uppt, sel);
}

// A right click on the brackets of a node does nothing.
bool onBracketsDoesNothing(Obj** obj, const oZone& zone, const oPoint* downpt, const oPoint* uppt, Sel*) {
  return OnBrackets(obj, zone, downpt, uppt);
}

void type(int32_t code) { tUserCommand(code, 0); }

// An action is keyed by menu and item position; MenuItemCode turns the pair into the code a popup
// returns.
struct CtxAction {
  int32_t menu;
  int32_t item;
  void (*run)();
};

// Positions left out, such as item 6 of menu 232, have no action. Some commands hang in two menus:
// items 1 to 6 of 231 and 239 match, and so do items 3 and 4 of 232 with 1 and 2 of 242. A change
// to one usually belongs in the other too. The lambdas capture nothing, which lets them convert to
// plain function pointers beside the named commands.
const CtxAction kCtxActions[] = {
    {231, 1, [] { type(0x6113); }},   {231, 2, [] { type(0x6114); }},   {231, 3, [] { type(0x6124); }},
    {231, 4, [] { type(0x6125); }},   {231, 5, [] { type(0x6115); }},   {231, 6, [] { type(0x6116); }},
    {232, 1, [] { type(0x4203); }},   {232, 2, [] { type(0x4202); }},   {232, 3, [] { type(0x4304); }},
    {232, 4, [] { type(0x4303); }},   {232, 5, [] { type(0x4004); }},   {232, 7, [] { type(0x4801); }},
    {232, 8, [] { type(0x4608); }},   {233, 1, [] { type(0x4809); }},   {233, 2, [] { type(0x4813); }},
    {233, 4, [] { type(0x4600); }},   {233, 5, [] { type(0x4800); }},   {233, 7, [] { type(0x480E); }},
    {233, 8, [] { type(0x4811); }},   {233, 9, [] { type(0x4812); }},   {233, 11, [] { type(0x4806); }},
    {233, 12, [] { type(0x4805); }},  {233, 14, [] { type(0x480A); }},  {233, 15, [] { type(0x480B); }},
    {235, 1, DoCalculate},            {235, 2, DoUnCalculate},          {235, 3, DoSimplify},
    {235, 4, DoExpand},               {235, 6, DoFactor},               {235, 7, DoCollect},
    {235, 9, DoIsolate},              {235, 10, DoTransform},           {235, 11, DoMoveOver},
    {236, 10, DoCalculate},           {236, 11, DoSimplify},            {236, 12, DoExpand},
    {237, 10, DoCalculate},           {237, 11, DoSimplify},            {237, 12, DoExpand},
    {237, 14, DoCollect},             {237, 15, DoFactor},              {237, 16, DoIsolate},
    {237, 17, DoApply},               {237, 18, DoTransform},           {238, 4, [] { type(0x6400); }},
    {239, 1, [] { type(0x6113); }},   {239, 2, [] { type(0x6114); }},   {239, 3, [] { type(0x6124); }},
    {239, 4, [] { type(0x6125); }},   {239, 5, [] { type(0x6115); }},   {239, 6, [] { type(0x6116); }},
    {240, 1, [] { SetComStyle(3); }}, {240, 3, [] { SetComStyle(4); }}, {240, 4, [] { SetComStyle(5); }},
    {240, 5, [] { SetComStyle(12); }},
    {241, 1, [] { SetComColor(255, 255, 255); }},
    {241, 2, [] { SetComColor(182, 182, 182); }},
    {241, 3, [] { SetComColor(73, 73, 73); }},
    {241, 4, [] { SetComColor(0, 0, 0); }},
    {241, 6, [] { SetComColor(255, 0, 0); }},
    {241, 7, [] { SetComColor(255, 109, 0); }},
    {241, 8, [] { SetComColor(255, 255, 0); }},
    {241, 9, [] { SetComColor(0, 255, 0); }},
    {241, 10, [] { SetComColor(0, 255, 255); }},
    {241, 11, [] { SetComColor(0, 0, 255); }},
    {241, 12, [] { SetComColor(145, 0, 255); }},
    {241, 13, [] { SetComColor(255, 0, 255); }},
    {241, 15, [] { SetComColor(255, 182, 36); }},
    {241, 16, [] { SetComColor(109, 36, 0); }},
    {241, 18, SetOtherComColor},
    {242, 1, [] { type(0x4304); }},
    {242, 2, [] { type(0x4303); }},
};
}  // namespace

uint8_t RClickIsIn(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  // The first function receives a press inside the node, the second decides about one on its
  // brackets.
  static const NodeHit rightClick = {rightClickInside, onBracketsDoesNothing};
  return HitNode(obj, downpt, uppt, sel, rightClick);
}

uint8_t RClickChildren(Obj** obj, int32_t first, oPoint* downpt, oPoint* uppt, Sel* sel) {
  return OfferChildren(obj, first, downpt, uppt, sel, RClickIsIn);
}

uint8_t RClickSel(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  // Handlers such as rcEquation measure from tWhere, so a value left by an earlier walk or drawing
  // would shift the hits.
  tWhere = {0, 0, 0, 0, 0, 0};
  ZeroSel(sel);
  return RClickIsIn(obj, downpt, uppt, sel);
}

// The fallback for props: it looks at nothing but the press, so callers must have tried the prop's
// parts before.
void rcAllProps(Obj**, oPoint* downpt, oPoint*, Sel*, bool) { popContextMenu(kContextMenu, downpt); }

void ForwardCtxMessage(oPane*, int32_t ctxcommand) {
  // Compares the code with that of each entry in turn and stops at the first match. The code of
  // item 1 in menu 235, for example, runs DoCalculate.
  for (const CtxAction& a : kCtxActions) {
    if (MenuItemCode(a.menu, a.item) != ctxcommand) continue;
    a.run();
    return;
  }
}
