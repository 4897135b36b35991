// Normal-mode page cutting: the laid-out main theory walked prop by prop
// into the rows of the page table (output/paginate.h), a page ended where
// the next object does not fit. Comments are cut between their lines or
// the rows of a table they hold, plots between their setting lines,
// graphs between frame, animation row, settings and plots, and a graph or
// any other prop taller than a page into page-high slices. Where a case
// theory that is a theory's first prop cannot start on the page, an empty
// comment may be put before it for the time of printing; CleanUpInserts
// takes such comments out again. Lengths are device units of the page.
#pragma once

#include <cstdint>

struct Obj;

// Cuts the active notebook's main theory (laid out for the page) into
// pages; an empty theory is one page.
void NewPaginate();
// Removes the comments the last normal-mode pagination inserted, once:
// the rows that named them no longer do.
void CleanUpInserts();
// The height of the steps of the object's line walk before step linenum
// (a comment's lines or table rows, a plot's setting lines), as the page
// markers measure where a cut lies; the pagination's state is untouched.
int32_t MeasureLinesBefore(Obj** obj, int32_t linenum);

// The cutting state, as the walk leaves it (the tests read it).
extern int32_t currentpageheight, extrapageheight, temppageheight;
extern int32_t linebreakernum, linebreakercoord;
