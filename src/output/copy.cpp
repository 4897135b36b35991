#include "output/copy.h"

#include <memory>
#include <vector>

#include "base/assert.h"
#include "base/clipboard.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/filename.h"
#include "base/fileops.h"
#include "base/macroman.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "base/specialfolders.h"
#include "boxes/expr.h"
#include "eqedit/encoding.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/conclusion.h"
#include "notebook/dependencies.h"
#include "notebook/filewriter.h"
#include "notebook/lock.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/textwriter.h"
#include "expr/outline.h"
#include "expr/theory.h"
#include "graphs/graphlayout.h"
#include "layout/engine.h"
#include "layout/exprboxes.h"
#include "layout/highlight.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/views.h"
#include "layout/desize.h"
#include "notebook/nbinfo.h"
#include "output/notebookfonts.h"
#include "output/pdfconvert.h"
#include "output/printstate.h"
#include "output/psport.h"
#include "output/textcopy.h"
#include "platform/desktop.h"
#include "platform/mufo.h"
#include "platform/pictport.h"

namespace {
constexpr int16_t kErrSeveralForAnEquation = 13319;
constexpr int32_t kContinueLinesAfter = 45;
constexpr int32_t kEncodingStreamSize = 256;

int32_t selectedItems() {
  int32_t n = 0;
  if (TheSelection)
    while (TheSelection[n].obj) ++n;
  return n;
}

bool isWholeProp(const Sel& item) {
  return IsProp(item.obj) && (*item.obj)->parent && (item.whole == kSelWhole || item.whole == kSelWidened);
}

// The props of a whole selected line: the line and those indented below it.
int32_t lineEnd(Obj** prop) { return PropAndKids((*prop)->parent, (*prop)->parentindex); }

// Whether node is one of the props the line copies: indented below it, or
// inside one of them.
bool isUnderLine(Obj** node, Obj** line) {
  for (; node && (*node)->parent; node = (*node)->parent) {
    if (node == line) return true;
    if ((*node)->parent == (*line)->parent && (*node)->parentindex > (*line)->parentindex &&
        (*node)->parentindex < lineEnd(line))
      return true;
  }
  return false;
}

// A whole line that another selected whole line copies already.
bool isCopiedWithAnotherLine(const Sel& item) {
  for (const Sel* other = TheSelection; other->obj; ++other)
    if (other->obj != item.obj && isWholeProp(*other) && isUnderLine(item.obj, other->obj)) return true;
  return false;
}

// A whole line copied with the lines below it, and not with another's.
bool isCopiedLine(const Sel& item) { return isWholeProp(item) && !isCopiedWithAnotherLine(item); }

// The selected part of the item, or the empty place.
Obj** partOf(const Sel& item) {
  Obj** part = ExtrSel(item.obj, item.whole, false);
  return part ? part : NewUnk();
}

// A copy refuses a locked notebook; false when nothing is selected.
bool readyToCopy() {
  if (selectedItems() == 0) return false;
  CheckForEnkryptedNotebook(nullptr);
  return true;
}

// The writer's settings for a copy, put back afterwards.
class CopySettings {
 public:
  CopySettings()
      : steps_(SavingConclusionSteps), caches_(SavingGraphCaches), digits_(CopyDisplayedDigits),
        newLine_(ShouldNewLineHere) {
    SavingConclusionSteps = true;
    SavingGraphCaches = ThePrefs && (ThePrefs->saveGraphDataCache & 2);
    CopyDisplayedDigits = ThePrefs && ThePrefs->copyDisplayedDigits;
  }
  ~CopySettings() {
    SavingConclusionSteps = steps_;
    SavingGraphCaches = caches_;
    CopyDisplayedDigits = digits_;
    ShouldNewLineHere = newLine_;
  }
  CopySettings(const CopySettings&) = delete;
  CopySettings& operator=(const CopySettings&) = delete;

 private:
  bool steps_, caches_, digits_;
  int32_t newLine_;
};
}  // namespace

namespace {
// The props copied so far, each beside its copy; the copies' dependencies
// are redirected through it.
struct PropPair {
  Obj** source;
  Obj** copy;
};
std::vector<PropPair> mtable;

int32_t propsOfLines(Obj** prop) {
  int32_t n = 0;
  Obj** theory = (*prop)->parent;
  for (int32_t i = (*prop)->parentindex; i < lineEnd(prop); ++i) n += countem(Slot(theory, i));
  return n;
}

Obj** copyOf(Obj** source) {
  for (const PropPair& pair : mtable)
    if (pair.source == source) return pair.copy;
  return nullptr;
}

// The prop's dependencies on props copied with it point at their copies;
// at the first it rests on that was not copied, it rests on nothing.
void redirectContingencies(Obj** prop) {
  std::vector<Obj**> copies;
  for (int32_t i = 0; i < ContingCount(prop); ++i) {
    Obj** copy = copyOf(ContingAt(prop, i));
    if (!copy) {
      if ((*prop)->type == 'C') DeContingentConclusion(prop);
      else ZeroContings(prop);
      return;
    }
    copies.push_back(copy);
  }
  ZeroContings(prop);
  for (Obj** copy : copies) AppendConting(prop, copy);
}

// Records the copy of a prop, and of each prop inside a theory.
void listem(Obj** source, Obj** copy) {
  mtable.push_back({source, copy});
  if (!IsTheory(source)) return;
  for (int32_t i = FirstProp(source); i < (*source)->count; ++i) listem(Slot(source, i), Slot(copy, i));
}

// Redirects the dependencies of the theory's props (and of the props of
// theories inside it) to the recorded copies.
void AdjustContingencies(Obj** theory) {
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if (HasContings(prop)) redirectContingencies(prop);
    if (IsTheory(prop)) AdjustContingencies(prop);
  }
}

// The copied lines of one selected prop at the end of the theory, their
// outline shifted to start from level 0.
void appendLines(Obj** theory, Obj** prop) {
  Obj** from = (*prop)->parent;
  const uint8_t level = (*prop)->level;
  for (int32_t i = (*prop)->parentindex; i < lineEnd(prop); ++i) {
    Obj** source = Slot(from, i);
    Obj** copy = DupObj(source);
    if ((*copy)->level != kContinuesRow) (*copy)->level = static_cast<uint8_t>((*copy)->level - level);
    InsertObj(theory, (*theory)->count, copy);
    listem(source, copy);
  }
}
}  // namespace

int32_t countem(Obj** node) {
  if (!IsTheory(node)) return 1;
  int32_t n = 1;
  for (int32_t i = FirstProp(node); i < (*node)->count; ++i) n += countem(Slot(node, i));
  return n;
}

Obj** ScrapeUpProps(int32_t maxnprops) {
  Obj** theory = NewMainTheory(nullptr);
  mtable.clear();
  mtable.reserve(maxnprops);
  const int16_t code = oPROTECT({
    for (const Sel* item = TheSelection; item->obj; ++item) {
      if (isCopiedLine(*item)) appendLines(theory, item->obj);
      else if (!isWholeProp(*item)) InsertObj(theory, (*theory)->count, NewAssum(partOf(*item)));
    }
    AdjustContingencies(theory);
  });
  mtable.clear();
  if (code) DispObj(theory);
  oCheck(code);
  return theory;
}

Obj** BakeUpSelection() {
  if (!readyToCopy()) return nullptr;
  const int32_t n = selectedItems();
  int32_t maxnprops = 0;
  bool props = false;
  for (int32_t i = 0; i < n; ++i) {
    if (!isWholeProp(TheSelection[i])) continue;
    props = true;
    if (isCopiedLine(TheSelection[i])) maxnprops += propsOfLines(TheSelection[i].obj);
  }
  if (props) return ScrapeUpProps(maxnprops);
  if (n == 1) return partOf(TheSelection[0]);
  Obj** row = NewMatrix(1, n);
  for (int32_t i = 0; i < n; ++i) SetObj(row, i, partOf(TheSelection[i]));
  return row;
}

char* ObjToText(Obj** node, int32_t* length) {
  CopySettings settings;
  OpenMemoryStream();
  ShouldNewLineHere = putstream->bytes + kContinueLinesAfter;
  const int16_t code = oPROTECT(PutObj(node, false));
  char* text = CloseMemoryStream(length);
  if (code) oDisposeMem(text);
  oCheck(code);
  return text;
}

namespace {
// Puts the block as a kind, or disposes of it when it is empty.
void putBlock(char* block, int32_t length, int32_t kind) {
  oSetClipboardText(block, length, kind, 0);
  if (length <= 0) oDisposeMem(block);
}
}  // namespace

GatheredSelection::~GatheredSelection() {
  if (tree) DispObj(tree);
}

char* CopySelAsText(int32_t* length) {
  const GatheredSelection gathered;
  return gathered.tree ? ObjToText(gathered.tree, length) : nullptr;
}

bool CopySel() {
  const GatheredSelection gathered;
  if (!gathered.tree) return false;
  int32_t length = 0, readableLength = 0;
  char* text = ObjToText(gathered.tree, &length);
  // Whole lines go out as notebook text and, for other programs, as the
  // text of their equations; when that text cannot be made (no
  // catalogue), the notebook text stands alone.
  char* readable = nullptr;
  if ((*gathered.tree)->type == 'M' && oPROTECT(readable = ReadableText(gathered.tree, &readableLength))) {
    oDropError();
    readable = nullptr;
  }
  if (!oStartToCopy()) {
    oDisposeMem(text);
    if (readable) oDisposeMem(readable);
    return false;
  }
  if (readable) {
    putBlock(text, length, kClipNotebook);
    putBlock(readable, readableLength, kClipText);
  } else {
    putBlock(text, length, kClipText);
  }
  if (oPROTECT(CopySelAsExpr())) oDropError();
  return oFlushCopy();
}

namespace {
// The boxes of the selected part, brackets where the notebook puts them.
eExpr* selectedPartAsBoxes() {
  const struct Part {
    Obj** tree;
    ~Part() { DispObj(tree); }
  } part{partOf(TheSelection[0])};
  const uint8_t parens = t2edoparens;
  t2edoparens = 1;
  eExpr* boxes = nullptr;
  const int16_t code = oPROTECT(boxes = VoskToExpr(part.tree));
  t2edoparens = parens;
  oCheck(code);
  return boxes;
}

// The equation encoding of the boxes on a transparent background, with no
// pictures of embedded objects: a new block (oDisposeMem) and its length.
char* encodingOf(eExpr* boxes, int32_t* length) {
  const std::unique_ptr<eExpr> owned(boxes);
  oOMemoryStream* stream = oNewOMemoryStream(kEncodingStreamSize);
  const int16_t code = oPROTECT(WriteEncoding(stream, boxes, "\n", &oWhite, 1, 0, 0, 0));
  char* text = nullptr;
  stream->finish(&text, length);
  if (code) oDisposeMem(text);
  oCheck(code);
  return text;
}
}  // namespace

void CopySelAsExpr() {
  if (!readyToCopy()) return;
  if (selectedItems() > 1) oError(kErrSeveralForAnEquation);
  int32_t length = 0;
  char* text = encodingOf(selectedPartAsBoxes(), &length);
  if (length <= 0 || !oStartToCopy()) {
    oDisposeMem(text);
    return;
  }
  oSetClipboardText(text, length, kClipEncoding, 0);
  oFlushCopy();
}

namespace {
void unite(oZone* into, const oZone& zone, bool* first) {
  if (zone.right < zone.left) return;  // not laid out
  if (*first) *into = zone;
  else oUnionZone(into, &zone, into);
  *first = false;
}

// The laid-out zone of a node relative to the main theory.
oZone zoneInTheory(Obj** node) {
  SettWhere(MainTheory);
  const oPoint origin = {tWhere.left, tWhere.top};
  SettWhere(node);
  oZone zone = tWhere;
  if (zone.right >= zone.left) oOffsetZone(&zone, -origin.x, -origin.y);
  return zone;
}
}  // namespace

void GetGlobalCoords(Obj** node, oZone* zone) {
  oASSERT(node != nullptr);
  *zone = (*node)->where;
  for (Obj** up = (*node)->parent; up && (*up)->type != 'M'; up = (*up)->parent)
    oOffsetZone(zone, (*up)->where.left, (*up)->where.top);
}

oZone FindEnclosingZone(const Sel* selection) {
  oZone zone = {0, 0, 0, 0, 0, 0};
  bool first = true;
  for (const Sel* item = selection; item->obj; ++item) {
    Obj** node = item->obj;
    if ((*node)->type == '(' && (*node)->count > 0) node = (*node)->data.subobj[0];
    unite(&zone, zoneInTheory(node), &first);
    if ((*node)->collapsed) continue;
    Obj** line = GetObjProp(node);
    Obj** parent = line ? (*line)->parent : nullptr;
    if (!parent) continue;
    const int32_t end = PropAndKids(parent, (*line)->parentindex);
    for (int32_t i = (*line)->parentindex; i < end && i < (*parent)->count; ++i) {
      Obj** kid = (*parent)->data.subobj[i];
      if (kid && !(*kid)->hidden) unite(&zone, zoneInTheory(kid), &first);
    }
  }
  return zone;
}

namespace {
// A precalculating draw, which graphs do not interrupt, for its lifetime.
class Precalculating {
 public:
  Precalculating() : was(gPrecalculating) { gPrecalculating = true; }
  ~Precalculating() { gPrecalculating = was; }
  Precalculating(const Precalculating&) = delete;
  Precalculating& operator=(const Precalculating&) = delete;

 private:
  bool was;
};
}  // namespace

void CopySelAsPict() {
  if (!readyToCopy()) return;
  const oZone zone = FindEnclosingZone(TheSelection);
  std::vector<Sel> saved(kMaxSelItems + 1);
  HiliteSel(0);
  SaveSel(saved.data());
  ZeroTheSel();
  oGraphPort* const previousPort = DrawPort;
  const oZone previousArea = VisDrawArea;
  oPictPort* port = oNewPictPort(zone, occColorScreen, 0, 0, 0);
  int16_t code = 0;
  {
    OutputDrawingFlags flags;
    Precalculating precalculating;
    if (ActiveNotebook) SetUpdatePrefs(&ActiveNotebook->prefs);
    SetDrawPort(port);
    VisDrawArea = zone;
    port->eraseZone(&zone);
    const oPoint origin = {0, 0};
    code = oPROTECT(DrawMainTheory(MainTheory, &origin));
  }
  // Finishing deletes the port: neither the drawing nor the measuring
  // port may be left on it, even when no port was in force before.
  mUFO* ufo = port->finishUFO();
  SetDrawPort(previousPort);
  if (!previousPort) SetSizePort(ScreenMeasurePort());
  VisDrawArea = previousArea;
  if (!code) code = oPROTECT(oSetClipboardUFO(ufo, false, kClipPicture));
  oDisposeUFO(ufo);
  RestoreSel(saved.data());
  HiliteSel(1);
  if (saved[0].obj) ScrollToSel(saved[0].obj, saved[0].whole);
  oCheck(code);
}

namespace {
constexpr int kSaveEPS = 0x6127;
constexpr int kCopyPDFToClipboard = 0x6128;
constexpr int kSavePDF = 0x6129;
// EPS is laid out and written at 67 device units to 16 points.
constexpr int32_t kEPSUnits = 67;
constexpr int32_t kEPSStreamSize = 4096;
// The code text written invisibly into a copied PDF.
constexpr char kPDFCode[] = "1";
// General texts: the proposed names and the save dialogs' prompts; the
// program's version and name.
constexpr int32_t kEPSFileName = 605, kEPSSavePrompt = 607, kPDFFileName = 608, kPDFSavePrompt = 610;
constexpr int32_t kVersionText = 628, kProductNameText = 630;

std::string generalTextUtf8(int32_t n) {
  const char* text = oGetString(n);
  return oMacRomanToUtf8(text ? text : "");
}

// A PDF's entries: the name of the notebook it comes from, the user's
// name, and the program with its version.
oPDFEntries pdfEntries() {
  oPDFEntries entries;
  if (const auto* view = dynamic_cast<const FileView*>(ActiveNBView))
    entries.title = oMacRomanToUtf8(oGetFriendlyFilename(view->filename));
  entries.author = oUserRealName();
  entries.creator = generalTextUtf8(kProductNameText) + " " + generalTextUtf8(kVersionText);
  return entries;
}

bool isPDF(int command) { return command == kCopyPDFToClipboard || command == kSavePDF; }
bool isSave(int command) { return command == kSaveEPS || command == kSavePDF; }

// The whole notebook laid out afresh for the port.
void layOutNotebookFor(oMeasurePort* port) {
  SetUpdatePrefs(&ActiveNotebook->prefs);
  SetSizePort(port);
  DeSizeNotebook(ActiveNotebook);
  SizeTree(MainTheory, 0);
}

// What an EPS or PDF copy changes, put back however it ends: the drawing
// port, the visible area, the exports' clip flag, the selection, and the
// notebook laid out for the screen and redrawn, the screen's port then
// measuring (the port that measured before may be gone: an equation
// editor's, closed since).
class ScreenLayoutKept {
 public:
  ScreenLayoutKept()
      : drawPort_(DrawPort), area_(VisDrawArea), clipped_(0), saved_(kMaxSelItems + 1) {
    SaveSel(saved_.data());
  }
  ~ScreenLayoutKept() {
    if (restore()) oDropError();
  }
  ScreenLayoutKept(const ScreenLayoutKept&) = delete;
  ScreenLayoutKept& operator=(const ScreenLayoutKept&) = delete;

  // Lays the notebook out for the screen; the error of doing so, or 0.
  int16_t restore() {
    if (restored_) return 0;
    restored_ = true;
    DrawPort = drawPort_;
    VisDrawArea = area_;
    return oPROTECT({
      layOutNotebookFor(ScreenMeasurePort());
      ResizeToBirddog(nullptr, kSelWhole, nullptr);
      RestoreSel(saved_.data());
      DoClarify();
    });
  }

 private:
  oGraphPort* drawPort_;
  oZone area_;
  EPSFileScope clipped_;
  std::vector<Sel> saved_;
  bool restored_ = false;
};

// Draws the main theory at the shift into a PostScript port over the zone.
void drawEPS(oOStream* stream, const oZone& zone, const oPoint& shift) {
  const oPoint origin = {0, 0};
  std::unique_ptr<oPostScriptPort> port(
      oNewPostScriptPort(stream, &zone, &origin, nullptr, kEPSUnits, 0, 1, 0, 1));
  SetDrawPort(port.get());
  layOutNotebookFor(port.get());
  {
    OutputDrawingFlags flags;
    Precalculating precalculating;
    DrawMainTheory(MainTheory, &shift);
  }
  oEndPostScriptPort(port.release());
}

// A block of the base layer freed with the object.
struct Block {
  char* bytes = nullptr;
  int32_t length = 0;
  ~Block() { oDisposeMem(bytes); }
  // Hands the bytes to the clipboard, which then owns them.
  void putOnClipboard(int kind) {
    oSetClipboardText(bytes, length, kind, 0);
    if (length > 0) bytes = nullptr;
  }
};

// The selected lines as EPS.
void selectionAsEPS(Block* eps) {
  const std::unique_ptr<oMeasurePort> measure(oNewMeasurePort(kEPSUnits, 1));
  layOutNotebookFor(measure.get());
  oZone zone = FindEnclosingZone(TheSelection);
  const oPoint shift = {-zone.left, -zone.top};
  oOffsetZone(&zone, shift.x, shift.y);
  VisDrawArea = zone;
  CollectNotebookFonts();
  opsIncludeDocFont(dSymbol[0]);
  oOMemoryStream* stream = oNewOMemoryStream(kEPSStreamSize);
  const int16_t code = oPROTECT(drawEPS(stream, zone, shift));
  stream->finish(&eps->bytes, &eps->length);
  oCheck(code);
}

// Asks for the file on the desktop under the proposed name; false when
// the dialog was cancelled.
bool chooseFile(int command, oFilename* file) {
  oGetDesktopFilename(file);
  file->set_name(oGetString(isPDF(command) ? kPDFFileName : kEPSFileName));
  return oSaveFileDialog(oGetString(isPDF(command) ? kPDFSavePrompt : kEPSSavePrompt), file);
}

// Writes the EPS as text or the PDF's bytes unchanged through a safe save;
// a failure names the file.
void writeFile(const oFilename& file, const Block& output, bool text) {
  oOFileStream* stream = oNewOFileStream(&file, !text);
  int16_t code = oPROTECT({
    if (text) stream->putText(output.bytes, output.length);
    else stream->putBytes(output.bytes, output.length);
  });
  if (code) stream->abandon();
  else code = oPROTECT(stream->close());
  if (code && !oGetErrorAuxString()) oErrorAuxString(file.get_Cname());
  oCheck(code);
}

void copyOrSave(int command) {
  Block eps, pdf;
  selectionAsEPS(&eps);
  if (isPDF(command)) oConvertPStoPDF(eps.bytes, eps.length, kPDFCode, 1, pdfEntries(), &pdf.bytes, &pdf.length);
  Block& output = isPDF(command) ? pdf : eps;
  if (isSave(command)) {
    oFilename file;
    if (chooseFile(command, &file)) writeFile(file, output, !isPDF(command));
  } else if (oStartToCopy()) {
    output.putOnClipboard(isPDF(command) ? kClipPDF : kClipEPS);
    oFlushCopy();
  }
}
}  // namespace

void CopySelAsEPSPDF(int command) {
  if (!readyToCopy()) return;
  ScreenLayoutKept kept;
  const int16_t code = oPROTECT(copyOrSave(command));
  const int16_t layout = kept.restore();
  oCheck(code ? code : layout);
}
