// Copying the equation editor's selections to the clipboard.
#include <functional>
#include <string>

#include "base/breath.h"
#include "base/clipboard.h"
#include "base/error.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "boxes/picture.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "eqedit/catalogue.h"
#include "eqedit/command.h"
#include "eqedit/edit.h"
#include "eqedit/encoding.h"
#include "eqedit/exprpicture.h"
#include "eqedit/textgen.h"
#include "output/textcopy.h"

namespace {
// A block of text and its length, freed unless the clipboard took it.
struct Text {
  char* data = nullptr;
  int32_t size = 0;
  ~Text() {
    if (data) oDisposeMem(data);
  }
  void put(int32_t kind) {
    if (size <= 0) return;
    oSetClipboardText(data, size, kind, 0);
    data = nullptr;
  }
};

// Copies of the selections, in order, in one row.
eString* rowOfSelections() {
  eString* row = eNewString(0);
  try {
    for (esel* sel = eTheSelection; sel->expr; ++sel) {
      if (eExpr* part = eExtract(sel)) row = row->replaceString(row->count, row->count, part);
    }
  } catch (...) {
    delete row;
    throw;
  }
  return row;
}

void copyPicture(const mUFO* ufo, uint8_t cut, int cbTarget) {
  if (!oStartToCopy()) return;
  oSetClipboardUFO(ufo, cut, cbTarget);
  oFlushCopy();
}

// The row's text, with its equation encoding or its text as RTF beside it
// when asked.
void copyEncodingAndText(eString* row, bool withEncoding, bool withRichText = false) {
  const ExprContext* context = TheExprContext;
  Text encoding, text;
  oOMemoryStream* stream = oNewOMemoryStream(256);
  const int16_t error = oPROTECT(WriteEncoding(stream, row, "\n", &context->backColor, context->backTransparent, 1, 1, 0));
  stream->finish(&encoding.data, &encoding.size);
  oCheck(error);
  LoadVoskTextCatalogue();
  FormatAsText(row, &context->backColor, context->backTransparent, &text.data, &text.size);
  const std::string rich = withRichText && text.size > 0 ? RichTextOf(text.data, text.size) : std::string();
  if (!oStartToCopy()) return;
  if (withEncoding) encoding.put(kClipEncoding);
  text.put(kClipText);
  if (!rich.empty()) oSetClipboardFlavour("text/rtf", rich);
  oFlushCopy();
}

void copyAsPicture(eString* row, uint8_t cut, int cbTarget) {
  const ExprContext* context = TheExprContext;
  oTakeABreath();
  mUFO* picture = ExprToUFO(row, row, &context->backColor, context->backTransparent);
  const int16_t error = oPROTECT({
    oTakeABreath();
    oClipUFObase = row->where.base;
    oClipUFOmath = row->where.math;
    oClipUFOfontsize = row->fontsize;
    copyPicture(picture, cut, cbTarget);
  });
  oDisposeUFO(picture);
  oCheck(error);
}

void copyRow(eString* row, uint8_t cut, uint8_t aspict, int cbTarget) {
  if (row->count == 1 && row->get(0)->isUFO()) return copyPicture(static_cast<eUFO*>(row->get(0))->ufo, cut, cbTarget);
  if (aspict) return copyAsPicture(row, cut, cbTarget);
  // A cut puts what a copy puts, so that cutting and pasting in a comment
  // keeps the styles.
  copyEncodingAndText(row, cut || cbTarget == 1);
}
}  // namespace

namespace {
// The copy of the selections' row, released afterwards; nothing without
// a selection.
void copySelectedRow(const std::function<void(eString*)>& copy) {
  if (!TheExprContext || !eTheSelection) return;
  eString* row = rowOfSelections();
  if (row->count == 0) {
    delete row;
    return;
  }
  const int16_t error = oPROTECT(copy(row));
  delete row;
  oCheck(error);
}
}  // namespace

void eDoCopy(uint8_t cut, uint8_t aspict, int cbTarget) {
  if (!TheExprContext || !eTheSelection) return;
  cbBackupEPSTarget = cbTarget;
  copySelectedRow([&](eString* row) { copyRow(row, cut, aspict, cbTarget); });
}

void eDoCopyAsText(bool styled) {
  copySelectedRow([styled](eString* row) { copyEncodingAndText(row, false, styled); });
}
