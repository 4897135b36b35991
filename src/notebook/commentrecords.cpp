#include "notebook/commentrecords.h"

#include "base/color.h"
#include "base/error.h"
#include "base/istream.h"
#include "base/ostream.h"
#include "boxes/expr.h"
#include "boxes/string.h"
#include "eqedit/encoding.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "notebook/comment.h"
#include "notebook/fields.h"
#include "notebook/recordreaders.h"
#include "notebook/textwriter.h"

namespace {
// The fields of a kind's line, read and not used.
constexpr int32_t kKindFieldLimit = 16000000;
constexpr int kKindFields = 3;

// Where a paragraph's line is broken in the block: the line end and two
// blanks, which the reader passes over.
constexpr const char* kBlockBreaker = "\n  ";

bool isKindLetter(int c) { return c >= 'a' && c <= 'z'; }
}  // namespace

void txCommData(Obj** comment) {
  const ComBlock* record = CommentRecord(comment);
  oColor background;
  oUnpackColor(&background, record->bgcolor, occBGR);
  background.alpha = 255;
  if (record->kind == 'c')
    putstream->putString("~Q\n");
  else
    putstream->putF("~Q%c ? ? ?\n", record->kind);
  WriteEncoding(putstream, CommentTop(comment), kBlockBreaker, &background, 0, 1, 1, 0);
}

void rdComm(Sel* sel) {
  char kind = 'c';
  int c = getstream->getChar();
  if (isKindLetter(c)) {
    for (int i = 0; i < kKindFields; ++i) GetLong(-kKindFieldLimit, kKindFieldLimit);
    kind = static_cast<char>(c);
    c = getstream->getChar();
  }
  if (c == '\n') c = getstream->getChar();
  if (c != ']') oError(kErrBadStreamData);
  getstream->unGetChar(c);
  eExpr* tree = ReadEncoding(getstream);
  if (!tree->isString()) {
    delete tree;
    oError(kErrBadStreamData);
  }
  oColor background = DecodedBackColor;
  background.alpha = 255;
  Obj** comment = NewCommentFromExprWithBGColor(static_cast<eString*>(tree), kind, oPackColor(&background, occBGR));
  PlaceProp(comment, sel);
  Select(comment, kSelWhole);
}
