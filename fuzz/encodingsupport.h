// What the encoding targets share: the run-time with the program's named
// styles and a first family pool, and the block of a tree as the copy
// command writes it.
#pragma once

#include <cstdint>
#include <string>

class eExpr;

constexpr int16_t kErrTooManyFamiliesInBlock = 13161;

void StartEncodingFuzzRuntime();
// The block of the tree without line breaks (which would cut words the
// reader then gathers anew), opaque white; 0 or the error that stopped
// the writing.
int16_t WrittenBlock(eExpr* tree, std::string* text);
