// The fonts a notebook's printout and its PostScript copies name.
#pragma once

// Empties the document-font list and fills it with the active notebook's
// fonts: the plain and italic fonts at the main size step, the symbol
// font's when the program's own symbol font is in use, and the fonts of
// every laid-out comment, in case theories too.
void CollectNotebookFonts();
