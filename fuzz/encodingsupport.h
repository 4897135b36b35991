// What the encoding targets share: the run-time with the program's named
// styles, a family-name pool of each input's own, and the block of a tree.
#pragma once

#include <cstdint>
#include <string>

#include "eqedit/familytable.h"

class eExpr;

void StartEncodingFuzzRuntime();

// The program keeps every family name it meets in one pool that only
// grows; each input gets a pool of its own, freed at its end, so that the
// names of earlier inputs do not slow the later ones down.
class FreshFamilyPool {
 public:
  FreshFamilyPool();
  ~FreshFamilyPool();
  FreshFamilyPool(const FreshFamilyPool&) = delete;
  FreshFamilyPool& operator=(const FreshFamilyPool&) = delete;

 private:
  char* savedTab;
  int32_t savedAlloc;
  int32_t savedLast;
};
// The block of the tree without line breaks (which would cut words the
// reader then gathers anew), opaque white; 0 or the error that stopped
// the writing.
int16_t WrittenBlock(eExpr* tree, std::string* text);
