// The readers of the records that make the props of an outline, each
// serving one reading place (notebook/textreader.h) from the selection
// entry it had before the record; each ends by selecting where the text
// after the record goes.
#pragma once

#include "expr/selection.h"

struct Obj;

void rdAssum(Sel* sel);        // A
void rdPageBreak(Sel* sel);    // B
void rdRule(Sel* sel);         // H
void rdIndep(Sel* sel);        // I
void rdTable(Sel* sel);        // N
void rdCaseTheory(Sel* sel);   // T
void rdVarDef(Sel* sel);       // V
void rdContingency(Sel* sel);  // c
void rdDefinition(Sel* sel);   // d
void rdPropInfo(Sel* sel);     // p
void rdSteps(Sel* sel);        // s
void rdThEnd(Sel* sel);        // t

// Puts a prop read from a record next to the place's entry (disposing it
// when it cannot be placed).
void PlaceProp(Obj** prop, const Sel* sel);
// Places a container whose props follow its record up to "~t", and
// selects first, where its header expressions begin.
void OpenContainer(Obj** container, const Sel* sel, Obj** first);

// The prop a path of a contingency record names, read from getstream:
// indexes innermost first, ended by -1, the outermost counted from where
// reading started at this place; 13136 when it names nothing.
Obj** RecoverSpot();
