// The comment record "~Q": the comment's kind, then its top paragraph as
// one equation-encoding block whose background is the comment's colour.
// The prop writer follows it with the info record.
#pragma once

#include "expr/selection.h"

struct Obj;

// Writes "~Q", the kind's line and the block to putstream.
void txCommData(Obj** comment);

// The reader for the letter 'Q': reads the kind and the block, places the
// comment after the place's entry and selects it as a whole.
void rdComm(Sel* sel);
