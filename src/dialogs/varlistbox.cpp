/*
 * Collects variable names from the current theory into one shared list and serves list boxes from
 * it by cell number. PrepVarListBox rebuilds the list and its settings; NewVarListBox,
 * GetVarListBox and the drawing hook then index it, shifted by one when there are label cells. The
 * boxes are given no names of their own, so a new collection changes what the cell numbers of
 * earlier boxes mean. The list owns its names, and callers get copies.
 */
#include "dialogs/varlistbox.h"

#include <string>
#include <vector>

#include "base/assert.h"
#include "base/error.h"
#include "expr/construct.h"
#include "expr/knowledge.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "layout/ports.h"
#include "layout/engine.h"
#include "layout/updateprefs.h"
#include "platform/listbox.h"
#include "rewrite/equiv.h"

namespace {
constexpr int16_t kErrNoVariables = 13208;
constexpr size_t kFirstListAlloc = 20;
constexpr int kMaxLabels = 7;

struct NullLabel {
  bool used = false;
  int32_t resid = 0;
  std::string text;
};

// The one collected list: the names shown, in cell order, owned here.
std::vector<Obj**> linearlist;
uint8_t includessubs = 0;
uint8_t includeconstants = 0;
uint8_t includemlinears = 0;
// Kept as 0 or 1 because it is also added to indexes: with a label cell, cell 3 shows
// linearlist[2], without one linearlist[3].
uint8_t hasNullLabels = 0;
NullLabel nullLabels[kMaxLabels];

int32_t linearlistsize() { return static_cast<int32_t>(linearlist.size()); }

// Room for 20 names at first, doubled whenever it is full.
void append(Obj** name) {
  if (linearlist.size() == linearlist.capacity()) {
    linearlist.reserve(linearlist.empty() ? kFirstListAlloc : 2 * linearlist.capacity());
  }
  // The name belongs to the list from here on; callers may still read through the pointer but must
  // not dispose of it.
  linearlist.push_back(name);
}

void disposeNames() {
  for (Obj** name : linearlist) DispObj(name);
  linearlist.clear();
}

knowledge& theoryRecord(int32_t index) { return KnowList(TheTheoryKnowledge)->records[index]; }

Obj** nameOfVariable(const knowledge& record) { return DupObj(VarDefOf(record.vardef)->name); }

// The subscript an element's code stands for: an integer, or the name of
// the variable with that record in the current theory.
Obj** subscriptOf(int32_t code) {
  // The code ranges are half open: kIntegerSubscript + 3 gives the integer 3, kVariableSubscript +
  // 3 the name in record 3.
  if (code >= kIntegerSubscript && code < kVariableSubscript) return NewInt(code - kIntegerSubscript);
  oASSERT(code >= kVariableSubscript && code < kUnknowableSubscript);
  const int32_t varid = code - kVariableSubscript;
  oASSERT(varid < KnowList(TheTheoryKnowledge)->count);
  return nameOfVariable(theoryRecord(varid));
}

bool classIsListed(const knowledge& record) {
  const int32_t cls = VarDefOf(record.vardef)->classpop.value;
  // Class 2 is listed whatever the settings; a class other than 1, 2 and 3 is left out.
  return cls == 2 || (cls == 1 && includeconstants) || (cls == 3 && includemlinears);
}

// Every element of every depth, each after the element that owns it.
void appendElements(ObjHandle elements, Obj** ownerName) {
  for (int32_t i = 0; i < KnowList(elements)->count; ++i) {
    const int32_t code = ElementCode(KnowList(elements)->records[i]);
    // A zero code skips the element together with whatever is nested in it.
    if (code == 0) continue;
    // The owner's name stays in the list, so a copy goes into the indexed one. For x with elements
    // 1 and 2, and 5 inside 1, the order is x, x[1], x[1][5], x[2].
    Obj** name = nIndex(DupObj(ownerName), subscriptOf(code));
    append(name);
    ObjHandle inner = KnowList(elements)->records[i].elements;
    if (inner) appendElements(inner, name);
  }
}

void appendVariable(int32_t index) {
  Obj** name = nameOfVariable(theoryRecord(index));
  append(name);
  ObjHandle elements = theoryRecord(index).elements;
  if (includessubs && elements) appendElements(elements, name);
}

const std::string& labelOf(int32_t resid) {
  for (const NullLabel& label : nullLabels) {
    if (label.used && label.resid == resid) return label.text;
  }
  oASSERT(!"a label cell of a list box without a label");
  return nullLabels[0].text;
}

void registerLabel(int32_t itemno, const char* text) {
  for (NullLabel& label : nullLabels) {
    // Slots are freed by PrepVarListBox alone, so the seven must do for the labelled boxes made
    // since the last collection.
    if (!label.used) {
      label = {true, itemno, text};
      return;
    }
  }
  oASSERT(!"more list boxes with labels than label slots");
}

int32_t entryOf(Obj** selvar) {
  // A null or unknowable variable gives -1 like an unlisted one, and is turned away before
  // GetVarKnowledge can raise an error for it.
  if (!selvar || !IsKnowable(selvar)) return -1;
  GetVarKnowledge(selvar);
  for (int32_t i = 0; i < linearlistsize(); ++i) {
    if (IsSameThing(linearlist[i], selvar)) return i;
  }
  return -1;
}

// The label in the small plain font, then a line one screen point wide
// along the cell's bottom.
void drawLabel(oListBox* listbox) {
  listbox->drawString(labelOf(listbox->resid).c_str(), dPlain[2], dTwo, dTinySize);
  const oZone& cell = listbox->portzone;
  listbox->startLine(oScreenOnePoint);
  listbox->moveTo(cell.left, cell.bottom - oScreenOnePoint);
  listbox->lineTo(cell.right, cell.bottom - oScreenOnePoint);
  listbox->endLine();
}

void drawName(oListBox* listbox, Obj** name) {
  const oZone cell = listbox->portzone;
  SizeTree(name, 0);
  const oZone& laid = (*name)->where;
  // Half the spare room goes on each side: a name 40 wide in a cell 100 wide moves by 30. A name
  // wider than its cell gets a negative offset.
  OffsetObj(name, ((cell.right - cell.left) - (laid.right - laid.left)) / 2,
            ((cell.bottom - cell.top) - (laid.bottom - laid.top)) / 2);
  VisDrawArea = cell;
  DrawTree(name);
}

// The list box is the drawing port of its cell; the port and visible area
// of whatever drawing was going on come back afterwards, also on an error.
struct CellDrawing {
  // Both members are filled before the constructor's body runs, so they hold the old port and area
  // and not those of the list box.
  oGraphPort* port = DrawPort;
  oZone visible = VisDrawArea;
  explicit CellDrawing(oListBox* listbox) { SetDrawPort(listbox); }
  ~CellDrawing() {
    SetDrawPort(port);
    VisDrawArea = visible;
  }
  CellDrawing(const CellDrawing&) = delete;
  CellDrawing& operator=(const CellDrawing&) = delete;
};
}  // namespace

void PreflightVarListBox(Obj** var) { GetVarKnowledge(var); }

void PrepVarListBox(uint8_t substoo, uint8_t consts, uint8_t mlinears, uint8_t nullItems) {
  // Tested before anything is disposed of, so this error leaves the earlier collection as it was.
  if (!TheTheoryKnowledge || KnowList(TheTheoryKnowledge)->count == 0) oError(kErrNoVariables);
  disposeNames();
  includessubs = substoo;
  includeconstants = consts;
  includemlinears = mlinears;
  for (int32_t i = 0; i < KnowList(TheTheoryKnowledge)->count; ++i) {
    const knowledge& record = theoryRecord(i);
    // classIsListed reads through vardef, so a record without one must be dropped first.
    if (record.vardef && classIsListed(record)) appendVariable(i);
  }
  hasNullLabels = nullItems ? 1 : 0;
  for (NullLabel& label : nullLabels) label = {};
}

oListBox* NewVarListBox(int32_t itemno, Obj** selvar, const char* nulllabel) {
  // Looked up before the label is registered, so an error raised for selvar uses up no label slot.
  const int32_t entry = entryOf(selvar);
  if (nulllabel) registerLabel(itemno, nulllabel);
  const oCoord cellheight = 3 * dMainDescent + dMainSize;
  // An entry of -1 becomes cell 0, the label, when there are label cells, and otherwise stays -1
  // for no selection.
  return oNewListBox(itemno, hasNullLabels + linearlistsize(), hasNullLabels + entry, cellheight, drawNameItem);
}

Obj** GetVarListBox(int32_t cell) {
  // With a label and three names the cells run from 0 to 3, and cell 1 is the first name.
  if (cell < 0 || cell >= hasNullLabels + linearlistsize()) return nullptr;
  if (hasNullLabels && cell == 0) return nullptr;
  return DupObj(linearlist[cell - hasNullLabels]);
}

void drawNameItem(oListBox* listbox, int cell) {
  // Set up ahead of the label test so that both ways out restore the port and area.
  const CellDrawing drawing(listbox);
  if (hasNullLabels && cell == 0) {
    drawLabel(listbox);
    return;
  }
  oASSERT(cell >= hasNullLabels && cell < hasNullLabels + linearlistsize());
  drawName(listbox, linearlist[cell - hasNullLabels]);
}
