// The props as rows of a theory: the size and draw handlers of every prop
// kind (an icon at the left, then an equation, a sentence, a comment, a
// table or a graph), the marks under collapsed props, and page breaks.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "base/port.h"

struct Obj;

// Failed conclusions are drawn in these colours (the darker one for
// error 13279).
extern const oColor ErrorColor, AuxErrorColor;

void sMTheory(Obj** obj);
void dMTheory(Obj** obj);
void sTheory(Obj** obj);
void dTheory(Obj** obj);
void sAssum(Obj** obj);
void dAssum(Obj** obj);
void sConc(Obj** obj);
void dConc(Obj** obj);
void sVarDef(Obj** obj);
void dVarDef(Obj** obj);
void sIndep(Obj** obj);
void dIndep(Obj** obj);
void sRule(Obj** obj);
void dRule(Obj** obj);
void sTable(Obj** obj);
void dTable(Obj** obj);
void sGraph(Obj** obj);
void dGraph(Obj** obj);
void sComm(Obj** obj);
void dComm(Obj** obj);
void sPageBreak(Obj** obj);
void dPageBreak(Obj** obj);

// The width a table or graph row takes for its content's width: a multiple
// of 32 at least 3 units wider.
oCoord RowWidthOfBox(oCoord width);
// The marks under the prop at tWhere: dots for the props folded under a
// collapsed one, a bar when it is also locked; whiteout erases the old
// marks line too.
void dPropDots(Obj** prop, unsigned char whiteout);
// The width a prop's sentence wraps to: that of the graph holding it, else
// the page's (0 while the page width is not known).
oCoord TargetWidth(Obj** obj);
// A new page-break prop.
Obj** NewPageBreak();
// The page-break command: a page break after the first selected object's
// row (at the end of the notebook when nothing is selected), the selection
// emptied.
void DoNewPageBreak();
