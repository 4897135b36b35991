// Comments of one or two texts in one font and face, made as an older
// document's comment of one style run is.
#pragma once

struct Obj;
struct oColor;

// A comment of kind 'c' of the text in the family and size of font table
// entry fontix, bold when bit 0 of style is set, in the colour, wrapped at
// 468 points; each line end starts a paragraph.
Obj** CreateCommentWithStyle(const char* text, int fontix, int style, const oColor* color);
// The same at 12 points, followed by textb in the zero type style and
// colour byte 0.
Obj** CreateCommentWithStyle2(const char* text, const char* textb, int fontix, int style, const oColor* color);
