// The families of the block being written or read, by id in order of
// first use; at most 50 a block.
#pragma once

constexpr int kMaxBlockFamilies = 50;
constexpr int kErrTooManyFamilies = 13161;

void initFamTab();
// The id of the family of that exact name, or -1.
int getFamID(const char* famname);
// Appends the family with its font mapping class; 13161 past the 50th.
int registerFamID(const char* famname, char mapping);
// The name and class of a registered id; false for any other id.
bool lookupFamID(int famid, const char** familyname, char* mapping);
