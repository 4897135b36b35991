// Notebook comments and their editing in the equation editor.
#pragma once

// Ends the editing of a comment, if one is being edited.
void ZeroComment();
