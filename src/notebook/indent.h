// Moving a prop one outline level out or in.
#pragma once

struct Sel;

// The prop of the entry moves one level out (IndentLeft) or in
// (IndentRight), and the entry is selected again. What cannot move (a
// level-0 prop left, a continuation right, or no earlier prop of the level
// needed) beeps and stays.
void IndentLeft(Sel* sel);
void IndentRight(Sel* sel);
