// The outline of a theory's props: rows (a head prop and the continuation
// props of level 255 after it) and their kids (the following rows of a
// deeper level).
#pragma once

#include <cstdint>

struct Obj;

constexpr uint8_t kContinuesRow = 255;

// The slot after the prop, its continuation props and all its kids; for a
// continuation prop, the slot after the continuations that follow it.
int32_t PropAndKids(Obj** theory, int32_t headindex);
// The slot after the prop and the continuation props that follow it.
int32_t PropAndInlaws(Obj** theory, int32_t headindex);
// The slot of the next visible row after the row of the prop: past its
// kids when the prop is collapsed, else past its continuations; the
// theory's count at the end.
int32_t NextPropRow(Obj** theory, int32_t index);
// The head of the row holding the prop of a node.
Obj** StartOfRowProp(Obj** obj);
// Unfolds the collapsed nodes and outline rows that hide the node,
// re-lays it out and scrolls to the selection; returns the node, or the
// outermost collapse-locked row that still hides it.
Obj** ExposeThis(Obj** obj);
// ExposeThis, then (with an active selection) selects whole the node it
// returned; returns that node.
Obj** ExposeAndSelectThis(Obj** obj);
