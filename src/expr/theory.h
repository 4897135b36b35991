// Theories: the main theory M of a notebook, case theories T nested in it,
// and the graphs G and Z, which are theories of their plots. A theory's
// props are its children from FirstProp on; slot 0 holds its knowledge
// table, slot 1 of an M its document (the notebook that owns it).
#pragma once

#include <cstdint>

#include "base/objmem.h"

struct Obj;

// The main theory of the active document (the notebook sets it when it
// becomes active); null when no document is active.
extern Obj** MainTheory;

// The current theory, whose knowledge variable lookups use, and its table.
extern Obj** TheTheory;
extern ObjHandle TheTheoryKnowledge;

void SetTheory(Obj** theory);
void ResetTheory();
// Leaves the current theory when it goes out of scope, however the work
// in it ends.
struct TheoryLeaver {
  ~TheoryLeaver() { ResetTheory(); }
};

int32_t FirstProp(Obj** theory);
Obj** NewTheory();
Obj** NewMainTheory(oObject* document);
// Inserts a declaration at the top of the theory, after a leading comment
// and its continuation props (one level deeper) when there is one; false
// when that comment is collapsed, hiding the declaration.
bool InsertDeclaration(Obj** decl, Obj** theory);
// The knowledge table of a theory (null until it is compiled).
ObjHandle& TheoryKnowledge(Obj** theory);

// The theory of a node's prop; for a node in no prop the current theory,
// else the active document's main theory.
Obj** GetObjTheory(Obj** obj);
// The document of the main theory at the root of a node's tree, or null.
oObject* GetObjDocument(Obj** obj);
// The inner of two nested theories, or null when they are not nested.
Obj** LCTheory(Obj** a, Obj** b);

// Placing new props. The place is next to the prop holding where (after
// its row and kids, at its level), or inside where when it is an empty
// theory, else next to the first selected item, else at the end of the
// main theory; 13136 when there is no theory to put it in.
void InsertProp(Obj** prop, Obj** where);
void InsertGraphProp(Obj** prop, Obj** where);
// Puts a declaration at the top of a theory (after a leading comment's
// row); false when it lands under a collapsed comment.
bool InsertDeclaration(Obj** decl, Obj** theory);
// Appends a prop at level 0 after the theory's last prop.
void AppendProp(Obj** prop, Obj** theory);

// The case command: a new case theory in front of the innermost selected
// prop, into which the selected props move with their rows, their kids and
// the conclusions that depend on them (13198 when the selected props do
// not lie on one chain of nested theories); with nothing selected, a new
// empty case with an empty assumption selected.
void DoNewCase();
// Moves a prop with its row and kids into the case K, and the conclusions
// of its old theory that depend on the moved props.
void PullOver(Obj** prop, Obj** caseTheory);

// Recursion guard of deep walks: raises 13176 showing obj when the stack
// runs low, else lets events through.
void GoDeeper(Obj** obj);
void ComeBack();
