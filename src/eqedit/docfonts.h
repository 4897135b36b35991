// The fonts an equation's characters were laid out in, for the fonts a
// PostScript document declares.
#pragma once

class eExpr;

// Adds the font of every laid-out character of the tree to opsDocFonts
// (opsIncludeDocFont), each once.
void CollectDocFonts(eExpr* expr);
