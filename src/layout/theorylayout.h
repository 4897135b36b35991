// The outline layout of a theory's props: rows of props, each row indented
// by its level, continuation props beside their predecessors, and the rows
// under a collapsed prop hidden.
#pragma once

struct Obj;
struct oZone;

// Lays the props out in outline rows from the zone's left and top; sets
// its right, bottom and math. Props under a collapsed prop are hidden. A
// prop the last walk left measured and at the place it gets now (or
// hidden) is passed as it is: after a change of one row only the changed
// props are measured again and only the rows that moved are placed again.
void SizeTheory(Obj** theory, oZone* zone);
// Draws the props that are not hidden, then puts the port's colours back
// to black on white.
void DrawTheory(Obj** theory);
// Erases the part of zone that no visible prop covers.
void EraseTheory(oZone* zone, Obj** theory);
