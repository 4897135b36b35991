/*
 * Moves a table's values as text between the table and a file or the clipboard. WriteOutTable and
 * ReadInTable do the conversion on whichever stream they are given. Calls that may fail run under
 * oPROTECT, which turns an error into a code, so that streams, buffers and new tables are released
 * before the error is shown or raised again.
 */
#include "notebook/tablebuttons.h"

#include <memory>

#include "base/clipboard.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/filekinds.h"
#include "base/filename.h"
#include "base/fileops.h"
#include "base/istream.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "layout/typing.h"
#include "notebook/dependencies.h"
#include "notebook/manipulate.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"
#include "numeric/table.h"
#include "numeric/tablebuild.h"
#include "numeric/tabletext.h"

namespace {
constexpr int32_t kDefaultName = 170, kSavePrompt = 171, kOpenPrompt = 182;
constexpr int32_t kCopyBufferSize = 1000;

bool clipboardHasText() {
  int32_t kinds = 0;
  oGetClipboardInfo(&kinds);
  return (kinds & kClipText) != 0;
}

void readText(Obj** table, const ClipboardText& text) {
  oIMemoryStream* in = oNewIMemoryStream(text.data, text.size);
  const int16_t code = oPROTECT(ReadInTable(table, -1, in));
  // Closed before oCheck raises the code, or a failed read would leave the stream open.
  in->close();
  oCheck(code);
}

// After the values changed: the notebook learns it, the table is laid out
// again and shown.
void valuesChanged(Obj** table) {
  ChangeObj(table);
  DeSizeObj(table);
  ScrollToCurrentSel();
  ChangeNotebook();
}
}  // namespace

void TableSave(Obj** table) {
  oFilename name;
  oConstructFilename(&name, nullptr, oGetString(kDefaultName), nullptr);
  if (!oSaveFileDialog(oGetString(kSavePrompt), &name)) return;
  oOFileStream* out = oNewOFileStream(&name, false);
  int16_t code = oPROTECT(WriteOutTable(table, out));
  if (code) out->abandon();
  else code = oPROTECT(out->close());
  if (code) {
    oErrorDialog(code);
    oDropError();
    return;
  }
  oSetFileType(name, 't', 't');
}

void TableLoad(Obj** table) {
  oFilename name;
  if (!oOpenFileDialog(oGetString(kOpenPrompt), &name, "t")) return;
  // Comes after the file dialog, so that cancelling leaves the table untouched.
  ForeModify(table);
  oIFileStream* in = oNewIFileStream(&name);
  const int16_t code = oPROTECT(ReadInTable(table, -1, in));
  if (code) {
    oErrorDialog(code);
    oDropError();
  }
  in->close();
  // Done after a failed read too, as values may have changed before the failure.
  valuesChanged(table);
}

void TableCopy(Obj** table) {
  oOMemoryStream* out = oNewOMemoryStream(kCopyBufferSize);
  const int16_t code = oPROTECT(WriteOutTable(table, out));
  char* data = nullptr;
  int32_t length = 0;
  // Called before the code is looked at, so that the buffer is in hand to be freed on failure.
  out->finish(&data, &length);
  if (code) {
    if (data) oDisposeMem(data);
    oError(code);
  }
  if (!oStartToCopy()) {
    if (data) oDisposeMem(data);
    return;
  }
  oSetClipboardText(data, length, kClipText, 0);
  // Text of some length is left to the clipboard; an empty buffer is freed here.
  if (length <= 0 && data) oDisposeMem(data);
  oFlushCopy();
}

void TablePaste(Obj** table) {
  if (!clipboardHasText()) return;
  const ClipboardText text(kClipText);
  HiliteSel(0);
  ResetUndo();
  ForeModify(table);
  const int16_t code = oPROTECT(readText(table, text));
  valuesChanged(table);
  // Raised only once the table has been laid out again with what was read.
  oCheck(code);
}

void PasteNewTable() {
  const ClipboardText text(kClipText);
  if (!text.data) return;
  Obj** table = NewR1Table(0, 1, 0, nullptr);
  if (oPROTECT(readText(table, text))) {
    oDropError();
    DispObj(table);
    // The second attempt starts from a fresh table, so nothing read by the first is carried over.
    // Only its error reaches the caller; the first one has been dropped.
    table = NewC1Table(0, 1, 0, nullptr);
    const int16_t code = oPROTECT(readText(table, text));
    if (code) {
      DispObj(table);
      oError(code);
    }
  }
  InsertProp(table, nullptr);
  DeSizeObj(table);
  ZeroTheSel();
  Select(TableOf(table)->funcname, kSelWhole);
  ScrollToCurrentSel();
}
