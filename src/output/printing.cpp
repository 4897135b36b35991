#include "output/printing.h"

#include <string>

#include "base/backend.h"
#include "base/color.h"
#include "base/error.h"
#include "base/macroman.h"
#include "base/port.h"
#include "dialogs/gendialogs.h"
#include "dialogs/itemformat.h"
#include "dialogs/palette.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/views.h"
#include "output/paginate.h"
#include "output/pagecut.h"
#include "output/pagemarkers.h"
#include "output/printheader.h"
#include "output/printsession.h"
#include "output/printstate.h"

uint8_t oPageSetupRun = 0;

namespace {
constexpr int16_t kPagesAcrossItem = 3;

// Set while the print command's page loop runs; then set once the first
// page has laid the notebook out for the pages. Nothing changes the layout
// between two pages of a job, so the other pages draw on that layout.
bool inPrintJob = false;
bool laidOutForTheJob = false;

// The screen's icon flags from the notebook's icon mode.
void restoreScreenIcons() {
  if (!ActiveNotebook) return;
  dShowIcons = ActiveNotebook->prefs.showIcons > 1;
  gShowIcons = ActiveNotebook->prefs.showIcons > 3;
}

void layOutForTheScreen() {
  SizeTree(MainTheory, 0);
  ResizeToBirddog(nullptr, kSelWhole, nullptr);
}

// What printing changes, put back however the print ends: the notebook
// laid out for the screen and repainted, its icons, the ports and visible
// area, the printing flags and the highlight.
class PrintScope {
 public:
  PrintScope()
      : drawPort(DrawPort), sizePort(SizePort), visible(VisDrawArea), showIcons(dShowIcons), graphIcons(gShowIcons),
        printing(oDoingPrinting), inhibit(InhibitNBDrawing) {}
  ~PrintScope() {
    if (!oldPrintStyle && oPROTECT(CleanUpInserts())) oDropError();
    oDoingPrinting = printing;
    InhibitNBDrawing = inhibit;
    restoreScreenIcons();
    DeSizeNotebook(ActiveNotebook);
    DrawPort = drawPort;
    SetSizePort(sizePort ? sizePort : ScreenMeasurePort());
    // The layout is made again at the next paint when an interruption
    // stops it here: nothing leaves this destructor.
    if (oPROTECT(layOutForTheScreen())) oDropError();
    VisDrawArea = visible;
    dShowIcons = showIcons;
    gShowIcons = graphIcons;
    oPageSetupRun = 1;
    inPrintJob = laidOutForTheJob = false;
    InvalidatePalette();
    HiliteSel(1);
  }
  PrintScope(const PrintScope&) = delete;
  PrintScope& operator=(const PrintScope&) = delete;

 private:
  oGraphPort* drawPort;
  oMeasurePort* sizePort;
  oZone visible;
  uint8_t showIcons, graphIcons, printing, inhibit;
};

// The notebook's name with ".pdf" in place of its ending, on the desktop.
std::string proposedPrintFile(Notebook* notebook) {
  const auto* view = notebook->nviews > 0 ? dynamic_cast<FileView*>(notebook->views[0]) : nullptr;
  std::string name = view ? oMacRomanToUtf8(view->filename.get_name()) : std::string();
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return oGetBackend().desktopFolder() + "/" + name + ".pdf";
}

// Asks dialog 848 whether to print the pages across; false when cancelled.
bool pagesAcrossAccepted() {
  PrintWideAnswers answers = {};
  InhibitNBDrawing = 1;
  const int32_t status = DoPrintWideDialog(&answers);
  InhibitNBDrawing = 0;
  return status != 0;
}
}  // namespace

void SetPrintStyle() { oldPrintStyle = ActiveNotebook && ActiveNotebook->prefs.printHoriz == 1; }

void PrintNotebook(Notebook* notebook) {
  if (!notebook || notebook != ActiveNotebook) return;
  SetPrintStyle();
  const PrintScope scope;
  HiliteSel(0);
  if (!oDoPrintingDialog(true, proposedPrintFile(notebook))) return;
  if (oldPrintStyle) PrecalcDoc();
  else NewPrecalcDoc();
  if (maxpagesacross > 1 && oldPrintStyle && !pagesAcrossAccepted()) return;
  restoreScreenIcons();
  inPrintJob = true;
  laidOutForTheJob = false;
  oPrintPages(true, totalpages, DrawOnePage);
}

void DrawOnePage(oGraphPort* port, int32_t page) {
  if (!laidOutForTheJob) {
    LayOutNotebookAt(PageSixteenPoints);
    laidOutForTheJob = inPrintJob;
  }
  SetDrawPort(port);
  PrecalcPage(page - 1);
  const oPoint origin = {PSShiftForMargins.x - horoffset, PageSixteenPoints - vertoffset + PSShiftForMargins.y};
  DeDrawObj(MainTheory);
  port->clipToZone(&VisDrawArea);
  DrawMainTheory(MainTheory, &origin);
  port->clipToZone(nullptr);
  oZone right = VisDrawArea;
  right.left = right.right;
  right.right = paperBounds.right - paperBounds.left;
  port->eraseZone(&right);
  DrawHeader();
  if (cliphere >= 1) {
    oZone below = VisDrawArea;
    below.top = cliphere + PageSixteenPoints;
    below.bottom += PageHeight + PageSixteenPoints;
    port->paintZone(&below, &oWhite);
  }
}

void InitPrintWide() { FormatDText(kPagesAcrossItem, static_cast<int>(maxpagesacross)); }

bool DoPageSetup() {
  oInSpankBaby = 1;
  oDoPageSetup();
  oPageSetupRun = 1;
  oInSpankBaby = 0;
  const bool postScript = PrecalcPrinting();
  RepaintPageMarkers();
  return postScript;
}
