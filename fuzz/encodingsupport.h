// What the encoding targets share: the run-time with the program's named
// styles and a first family pool, and the block of a tree.
#pragma once

#include <cstdint>
#include <string>

#include "eqedit/familytable.h"

class eExpr;

void StartEncodingFuzzRuntime();
// The block of the tree without line breaks (which would cut words the
// reader then gathers anew), opaque white; 0 or the error that stopped
// the writing.
int16_t WrittenBlock(eExpr* tree, std::string* text);
