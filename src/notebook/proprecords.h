// The records by which a document carries the props of an outline: every
// prop's record, its expressions and its info record, and after all props
// the contingency records that link conclusions to the props they rest on.
// The writers are the prop handlers of the text table.
#pragma once

struct Obj;

// Puts the prop writers into the text table.
void InstallPropRecordWriters();
// The info record that ends every prop: "~p", flags (1 collapsed, 2
// locked), LF, the outline level and a blank.
void txPropInfo(Obj** prop);
// "~c" for one conclusion: the number of its contingencies that can be
// located, LF, its path, then their paths.
void SaveContingencies(Obj** conclusion);
// The contingency records of every conclusion in the container and the
// containers inside it.
void txAllConc(Obj** theory);
// The path of a prop from the main theory, innermost index first, ended by
// "-1 "; false (writing only "-1 ") when it does not lie in the tree.
bool SaveSpot(Obj** obj);
