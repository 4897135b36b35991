// The native components of a picture object in the embedded-object
// stream (eqedit/ufostream.h): its picture as "p", then its movie as "q".
#pragma once

#include "platform/mufo.h"

class oOStream;

// breaker goes between "|" marks, as in the rest of the stream.
void oWriteUFOComponents(oOStream* stream, const char* breaker, const mUFO* ufo);
