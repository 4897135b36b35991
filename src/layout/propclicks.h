// The click handlers of props: assumptions and conclusions, theories, page
// breaks, comments, and the props that carry popups, graphs and tables.
#pragma once

struct Obj;
struct oPoint;
struct Sel;

// Assumptions and conclusions: the equation, also for a press right of it
// on its row; the icon column selects the prop. A press right of the icon
// of a conclusion waiting for a new derivation queues that derivation.
void cEquation(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel);
// Theories: their props in order, then the icon column of a case.
void cTheory(Obj** theory, oPoint* downpt, oPoint* uppt, Sel* sel);
void cPageBreak(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel);
// The icon column selects a comment; a press on its text goes to the
// comment editor.
void cComment(Obj** comment, oPoint* downpt, oPoint* uppt, Sel* sel);
// Definitions, declarations, rules, plots and tables: their expression
// slots, else the prop whole.
void cSlottedProp(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel);
// The end of a press on a prop that none of its parts took: the prop
// selected whole when wholepropok or the press was in the icon column.
void cAllProps(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel, bool wholepropok);
// Graphs: the icon square selects the graph.
void cGraph(Obj** graph, oPoint* downpt, oPoint* uppt, Sel* sel);
