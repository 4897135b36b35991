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

// The prop a path of a contingency record names, read from getstream:
// indexes innermost first, ended by -1, the outermost counted from where
// reading started at this place; 13136 when it names nothing.
Obj** RecoverSpot();
