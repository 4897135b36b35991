// What notebook layout does for the equation editor's boxes: the
// apostrophe flag of text drawing, the guide colours, and the ends of
// changes made to boxes of comments, which re-lay out and repaint the
// comment and scroll to the editor's selection.
#pragma once

#include <cstdint>

class eExpr;

// Set while boxes are drawn: the apostrophe is shown as a prime.
extern uint8_t PrimeHack;
// Called before the guide-mode background is used.
void SetGuideColors();
// After a change to boxes made outside an editing command.
void PostLazyModify(eExpr* box);
// Ends an editing command of the box editor.
void PostPostModify();
