// The buttons of a table's details and pasting text as a new table: the
// values as text, one a line, saved to and loaded from text files and
// copied to and pasted from the clipboard.
#pragma once

struct Obj;

// Saves the values into a text file chosen in the save chooser; an error
// is shown and leaves the file as it was.
void TableSave(Obj** table);
// Replaces the values by those of a text file chosen in the open chooser;
// after an error, shown, the values read before it stay.
void TableLoad(Obj** table);
// Puts the values on the clipboard as text.
void TableCopy(Obj** table);
// Replaces the values by the clipboard's text, when it has text; an error
// is raised with the values read before it kept.
void TablePaste(Obj** table);
// A new table of the clipboard's text after the selection, or at the end
// of the main theory, its name selected: a real table when the text reads
// as one, else a complex one (whose error is raised).
void PasteNewTable();
