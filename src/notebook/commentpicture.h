// Comments made of a picture: the clipboard's picture, or the equation a
// picture copied from this program carries, in a new comment.
#pragma once

#include "expr/obj.h"
#include "platform/mufo.h"

class eExpr;

// The boxes a picture stands for in a comment: the equation a picture this
// program made carries, when it has any items (the picture is then
// disposed), else the picture itself as a picture character, which owns
// it. On an error the picture is disposed.
eExpr* PictureBoxes(mUFO* picture);

// A new comment of the clipboard's picture after nearprop, selected as a
// whole and scrolled to, without undo; false when the clipboard holds no
// picture.
bool DoNewPict(Obj** nearprop);
