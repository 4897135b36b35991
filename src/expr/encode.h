// Encoding of leaves: the form the algebra works on. A number as typed
// becomes an integer or real node; a name becomes a reference to its
// declaration once name lookup is in place.
#pragma once

struct Obj;

// Encodes one leaf in place (the node keeps its handle and its slot);
// other nodes are left alone.
void EncodeOneObj(Obj** obj);
