// Moving a prop one outline level out or in.
#pragma once

struct Sel;

// The prop of the entry moves one level out (IndentLeft) or in
// (IndentRight); not available yet (13134).
void IndentLeft(Sel* sel);
void IndentRight(Sel* sel);
